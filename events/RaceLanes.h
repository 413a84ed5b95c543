#pragma once
// How the racing panels (the sailing race, the airship race) lay their standings on lanes: the rows
// shown last keep their lanes and newcomers follow them (or the latest rows when nothing was shown
// yet), the player's own row first; and which move of the latest report belongs to a lane's racer.

#include "events/RaceRecords.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace RaceLanes {

using corvane::Modules::RankListItem;

/// The standings as the lanes show them.
struct LaneRows {
    /// The latest report's rows.
    std::vector<const RankListItem*> latest;
    /// Those shown last, then the latest ones not among them; the latest rows when nothing was shown.
    std::vector<const RankListItem*> shown;
    /// The player's own row among shown and among latest (the last such row; null for none).
    const RankListItem* ownShown = nullptr;
    const RankListItem* ownLatest = nullptr;
    /// shown with the own row first.
    std::vector<const RankListItem*> order;
};

LaneRows Arrange(const std::optional<corvane::Modules::RespRaceData>& old, const corvane::Modules::RespRaceData& latest,
                 const std::function<bool(const RankListItem&)>& isMine);

/// The last move of that racer; null when the report moved nobody of that id.
const corvane::Modules::RaceMoveData* MoveOf(const std::vector<corvane::Modules::RaceMoveData>& moves,
                                             std::string_view userId);

} // namespace RaceLanes
