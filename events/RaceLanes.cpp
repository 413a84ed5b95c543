/*
 * Merges the standings shown last with the latest report into one lane order. Arrange collects
 * pointers to the rows, appends newcomers, then moves the player's own row to the front; MoveOf
 * later finds the move for a lane's racer. No row is copied.
 */
#include "events/RaceLanes.h"

#include <algorithm>

namespace RaceLanes {

namespace {

bool Contains(const std::vector<const RankListItem*>& rows, const RankListItem& row)
{
    // Rows match by userId alone, and two rows without an id count as the same racer.
    return std::any_of(rows.begin(), rows.end(),
                       [&row](const RankListItem* shown) { return shown != nullptr && shown->userId == row.userId; });
}

const RankListItem* LastOwn(const std::vector<const RankListItem*>& rows,
                            const std::function<bool(const RankListItem&)>& isMine)
{
    const RankListItem* found = nullptr;
    for (const RankListItem* row : rows) {
        if (row != nullptr && isMine(*row)) {
            found = row;
        }
    }
    return found;
}

} // namespace

// The result points into old and latest, so both must outlive it unchanged.
LaneRows Arrange(const std::optional<corvane::Modules::RespRaceData>& old, const corvane::Modules::RespRaceData& latest,
                 const std::function<bool(const RankListItem&)>& isMine)
{
    LaneRows lanes;
    std::vector<const RankListItem*> oldRows;
    if (old) {
        for (const RankListItem& row : old->Rows()) {
            oldRows.push_back(&row);
        }
    }
    for (const RankListItem& row : latest.Rows()) {
        lanes.latest.push_back(&row);
    }
    lanes.shown = old ? oldRows : lanes.latest;
    if (old) {
        for (const RankListItem* row : lanes.latest) {
            // shown grows during the loop, so a repeated newcomer is added once: old A, B and
            // latest B, C, C give A, B, C. B keeps its old row, with its old progress.
            if (!Contains(oldRows, *row) && !Contains(lanes.shown, *row)) {
                lanes.shown.push_back(row);
            }
        }
    }
    lanes.ownShown = LastOwn(lanes.shown, isMine);
    lanes.ownLatest = LastOwn(lanes.latest, isMine);
    if (lanes.ownShown != nullptr) {
        lanes.order.push_back(lanes.ownShown);
    }
    for (const RankListItem* row : lanes.shown) {
        // Compares addresses, not ids, so only that one row moves: A, B, own becomes own, A, B.
        if (row != lanes.ownShown) {
            lanes.order.push_back(row);
        }
    }
    return lanes;
}

const corvane::Modules::RaceMoveData* MoveOf(const std::vector<corvane::Modules::RaceMoveData>& moves,
                                             std::string_view userId)
{
    // A later move replaces an earlier one of the same id; the result points into moves.
    const corvane::Modules::RaceMoveData* move = nullptr;
    for (const corvane::Modules::RaceMoveData& candidate : moves) {
        if (candidate.userId == userId) {
            move = &candidate;
        }
    }
    return move;
}

} // namespace RaceLanes
