#pragma once
// The team collection's records: its configuration (the remote "TeamCollect" entry with its box
// milestones and place awards) and the save record "TeamCollectData" with the player's team, count,
// opened boxes and the team's last standings. JSON keys are the field names.

#include "events/ActivityBase.h"
#include "events/RaceRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One box milestone.
struct TeamCollectBoxAwardData {
    std::int32_t id = 0;
    /// Team total at which the box is reached.
    std::int32_t amount = 0;
    /// "id,count;id,count".
    std::optional<std::string> rewards;
};

template <class Archive>
void JsonFields(Archive& a, TeamCollectBoxAwardData& r)
{
    a("id", r.id)("amount", r.amount)("rewards", r.rewards);
}

/// The event's configuration.
class TeamCollectConfig : public corvane::Modules::ActivityBase {
public:
    /// The server's grouping rule, sent as mapping.
    std::optional<std::string> groupingConfig;
    /// Entry i: the award of place i + 1.
    std::optional<std::vector<std::string>> rankAwards;
    std::int32_t groupNum = 0;
    std::optional<std::string> randCreateNum;
    std::optional<std::string> activityName;
    std::optional<std::vector<TeamCollectBoxAwardData>> boxAwards;

    /// The milestones, empty when none are configured.
    const std::vector<TeamCollectBoxAwardData>& Boxes() const;
};

template <class Archive>
void JsonFields(Archive& a, TeamCollectConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("groupingConfig", r.groupingConfig)("rankAwards", r.rankAwards)("groupNum", r.groupNum)(
        "randCreateNum", r.randCreateNum)("activityName", r.activityName)("boxAwards", r.boxAwards);
}

/// Box states.
enum class TeamBoxState : std::int32_t { Below = 1, Ready = 2, Opened = 3, ReachedNoCount = 4 };

/// The save record.
class TeamCollectData {
public:
    /// Boxes opened in this edition; none until the first.
    std::optional<std::vector<std::int32_t>> DoneAwards;
    std::int32_t MyCollectionsCount = 0;
    /// The team's group; 0: not in a team.
    std::int64_t GroupId = 0;
    std::int64_t Seq = 0;
    std::optional<std::string> Level;
    bool RankAwardDone = false;
    bool AllAwardDone = false;
    /// The team total the panel showed last.
    std::int32_t LastTotalCount = 0;
    std::optional<::TeamCollectConfig> TeamCollectConfig;
    std::optional<corvane::Modules::RespRaceData> rankData;

    /// amount of the last milestone (0 without one).
    std::int32_t GetMaxAmount() const;
    /// Sum of the team's counts in the last standings.
    std::int32_t GetTotalCollectCount() const;
    bool IsJoin() const { return GroupId != 0; }
    /// Fill of the milestone bar for a total.
    float CalculateProgress(std::int32_t total) const;
    /// 1 below, 2 ready, 3 opened, 4 reached but nothing collected.
    std::int32_t GetAwardState(std::int32_t boxId, bool useOldata) const;
    bool IsDone(std::int32_t boxId) const;
};

template <class Archive>
void JsonFields(Archive& a, TeamCollectData& r)
{
    a("DoneAwards", r.DoneAwards)("MyCollectionsCount", r.MyCollectionsCount)("GroupId", r.GroupId)("Seq", r.Seq)(
        "Level", r.Level)("RankAwardDone", r.RankAwardDone)("AllAwardDone", r.AllAwardDone)(
        "LastTotalCount", r.LastTotalCount)("TeamCollectConfig", r.TeamCollectConfig)("rankData", r.rankData);
}
