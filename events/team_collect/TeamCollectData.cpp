/*
 * Answers questions about the stored team record without changing it: the team's total, the fill
 * of the milestone bar and the state of a box. The total is summed from the last standings, so it
 * is as old as the last accepted report.
 */
#include "events/team_collect/TeamCollectData.h"

#include <algorithm>

const std::vector<TeamCollectBoxAwardData>& TeamCollectConfig::Boxes() const
{
    // Static, so the returned reference stays valid when no boxes are configured.
    static const std::vector<TeamCollectBoxAwardData> kNone;
    return boxAwards ? *boxAwards : kNone;
}

std::int32_t TeamCollectData::GetMaxAmount() const
{
    if (!TeamCollectConfig || TeamCollectConfig->Boxes().empty()) {
        return 0;
    }
    // This is the highest amount as long as the milestones are configured in rising order.
    return TeamCollectConfig->Boxes().back().amount;
}

std::int32_t TeamCollectData::GetTotalCollectCount() const
{
    if (!rankData) {
        return 0;
    }
    // Summed in 64 bits and clamped afterwards, so large counts cannot overflow the 32-bit result.
    std::int64_t total = 0;
    for (const corvane::Modules::RankListItem& row : rankData->Rows()) {
        total += row.progress;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

// With milestones 100, 300 and 600, a total of 200 gives 1/3 for the first box plus (200 - 100) /
// 3 / 200 = 1/6, so half the bar.
float TeamCollectData::CalculateProgress(std::int32_t total) const
{
    if (!TeamCollectConfig || TeamCollectConfig->Boxes().size() < 3) {
        return 0.0f;
    }
    const auto& boxes = TeamCollectConfig->Boxes();
    const auto a0 = static_cast<float>(boxes[0].amount);
    const auto a1 = static_cast<float>(boxes[1].amount);
    const auto a2 = static_cast<float>(boxes[2].amount);
    const auto t = static_cast<float>(total);
    // Each box owns a third of the bar; a milestone no higher than the one before fills its third at once.
    auto part = [](float from, float to, float value) {
        return to > from ? (value - from) / 3.0f / (to - from) : 1.0f / 3.0f;
    };
    if (t <= a0) {
        return a0 > 0.0f ? t / 3.0f / a0 : 1.0f / 3.0f;
    }
    if (t <= a1) {
        return part(a0, a1, t) + 1.0f / 3.0f;
    }
    if (t <= a2) {
        return part(a1, a2, t) + 2.0f / 3.0f;
    }
    return 1.0f;
}

bool TeamCollectData::IsDone(std::int32_t boxId) const
{
    return DoneAwards && std::find(DoneAwards->begin(), DoneAwards->end(), boxId) != DoneAwards->end();
}

// The boxId is the position in Boxes(), not the record's id field. The amount is tested first, so
// even an opened box reads as Below when the total is under its milestone.
std::int32_t TeamCollectData::GetAwardState(std::int32_t boxId, bool useOldata) const
{
    if (!TeamCollectConfig || boxId < 0 || static_cast<std::size_t>(boxId) >= TeamCollectConfig->Boxes().size()) {
        return static_cast<std::int32_t>(TeamBoxState::Below);
    }
    const std::int32_t total = useOldata ? LastTotalCount : GetTotalCollectCount();
    if (total < TeamCollectConfig->Boxes()[static_cast<std::size_t>(boxId)].amount) {
        return static_cast<std::int32_t>(TeamBoxState::Below);
    }
    if (!IsDone(boxId)) {
        return static_cast<std::int32_t>(MyCollectionsCount >= 1 ? TeamBoxState::Ready : TeamBoxState::ReachedNoCount);
    }
    return static_cast<std::int32_t>(TeamBoxState::Opened);
}
