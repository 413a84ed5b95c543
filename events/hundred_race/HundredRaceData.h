#pragma once
// The hundred-player race's records: its configuration (the remote "HundredRace" entry), one racer of
// the field simulated on the device, and the save record "Module_HundredRaceData" with the field, the
// elimination plan and the race's state. JSON keys are the field names.

#include "events/ActivityBase.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// The award of a boat stage.
struct HundredRaceAwardrData {
    std::int32_t level = 0;
    /// "id,count;id,count".
    std::optional<std::string> reward;
};

template <class Archive>
void JsonFields(Archive& a, HundredRaceAwardrData& r)
{
    a("level", r.level)("reward", r.reward);
}

/// The race's configuration.
class HundredRaceConfig : public corvane::Modules::ActivityBase {
public:
    std::optional<std::string> groupingConfig;
    /// Entry 0: the award of stage 7's boat; entry 1: that of every other boat stage.
    std::optional<std::vector<HundredRaceAwardrData>> levelAwards;
    std::int32_t maxLevelCount = 0;
    std::int32_t maxPlayerCount = 0;
    /// "a,b": the finishers of a race are drawn from a <= n < b.
    std::optional<std::string> successCount;
    std::int32_t finalCoinCount = 0;
    /// Seconds before a new sign-up after a failure, a departure or the claimed pot.
    std::int32_t applyInterval = 0;
    bool canQuit = false;
};

template <class Archive>
void JsonFields(Archive& a, HundredRaceConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("groupingConfig", r.groupingConfig)("levelAwards", r.levelAwards)("maxLevelCount", r.maxLevelCount)(
        "maxPlayerCount", r.maxPlayerCount)("successCount", r.successCount)("finalCoinCount", r.finalCoinCount)(
        "applyInterval", r.applyInterval)("canQuit", r.canQuit);
}

/// One racer.
struct HundredRacePlayerData {
    /// 0 the player, 1 .. maxPlayerCount - 1 the rivals.
    std::int32_t index = 0;
    /// Avatar number.
    std::int32_t playerId = 0;
    /// Spot on a map point.
    std::int32_t posIndex = 0;
    bool isMyself = false;

    friend bool operator==(const HundredRacePlayerData&, const HundredRacePlayerData&) = default;
};

template <class Archive>
void JsonFields(Archive& a, HundredRacePlayerData& r)
{
    a("index", r.index)("playerId", r.playerId)("posIndex", r.posIndex)("isMyself", r.isMyself);
}

enum class HundredRaceState : std::int32_t { NotJoin = 0, Join = 1, Leave = 2, Fail = 3, Complete = 4 };

/// The save record.
class HundredRaceData {
public:
    /// Racers still in, by index; the player stays first even when eliminated.
    std::vector<HundredRacePlayerData> Players;
    HundredRaceState RaceState = HundredRaceState::NotJoin;
    /// Stages cleared.
    std::int32_t MyCurrentLevel = 0;
    /// Rivals eliminated when each stage ends.
    std::vector<std::int32_t> LevelFailCount;
    /// Stage to rivals who leave on its boat.
    std::map<std::int32_t, std::int32_t> LevelBoatLeaveCount;
    std::optional<::HundredRaceConfig> HundredRaceConfig;
    std::vector<std::int32_t> BoatGone;
    bool FinalAwardGet = false;
    std::int64_t NextApplyTime = 0;
};

template <class Archive>
void JsonFields(Archive& a, HundredRaceData& r)
{
    a("Players", r.Players)("RaceState", r.RaceState)("MyCurrentLevel", r.MyCurrentLevel)("LevelFailCount",
                                                                                          r.LevelFailCount)(
        "LevelBoatLeaveCount", r.LevelBoatLeaveCount)("HundredRaceConfig", r.HundredRaceConfig)("BoatGone", r.BoatGone)(
        "FinalAwardGet", r.FinalAwardGet)("NextApplyTime", r.NextApplyTime);
}
