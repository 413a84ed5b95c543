#pragma once
// The space trip's records: a season's configuration with its stage ladder, the player's progress,
// and the saved record that holds both with the guide's progress. Each record is written with the
// keys of its fields and, for the members that have accessors, under the accessor's name as well;
// reading takes the field's key, else the accessor's.

#include "events/ActivityBase.h"

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SpaceTrip {

/// One stage of the ladder.
struct StageConfig {
    /// 1 for the first stage, in list order.
    std::int32_t id = 0;
    /// Tokens that complete the stage.
    std::int32_t needExp = 0;
    /// "id,count;id,count": one entry shows as a single reward, more as a box.
    std::string rewards;
};

template <class Archive>
void JsonFields(Archive& a, StageConfig& r)
{
    a("id", r.id)("needExp", r.needExp)("rewards", r.rewards);
}

/// One season of the trip.
class SpaceTripConfig : public corvane::Modules::ActivityBase {
public:
    std::vector<StageConfig> stageConfigs;

    /// Stage n (1-based) or null.
    const StageConfig* Stage(std::int32_t n) const
    {
        return n >= 1 && n <= static_cast<std::int32_t>(stageConfigs.size()) ? &stageConfigs[n - 1] : nullptr;
    }
    std::int32_t StageCount() const { return static_cast<std::int32_t>(stageConfigs.size()); }
};

namespace detail {

// Reading takes a member's field key, else its accessor's key.
template <class Archive, class T>
void Read(Archive& a, const char* field, const char* property, T& member)
{
    a(a.Has(field) ? field : property, member);
}

} // namespace detail

// Written accessors first, then the fields (the configuration base's among them).
template <class Archive>
void JsonFields(Archive& a, SpaceTripConfig& r)
{
    if constexpr (Archive::IsReading) {
        detail::Read(a, "activityId", "ActivityId", r.activityId);
        detail::Read(a, "periods", "Periods", r.periods);
        detail::Read(a, "startTime", "StartTime", r.startTime);
        detail::Read(a, "endTime", "EndTime", r.endTime);
        detail::Read(a, "forbiddenTime", "ForbiddenTime", r.forbiddenTime);
        detail::Read(a, "openLevel", "OpenLevel", r.openLevel);
        detail::Read(a, "newSkinId", "NewSkinId", r.newSkinId);
        a("hotUpdateAssetVersion", r.hotUpdateAssetVersion)("stageConfigs", r.stageConfigs);
    } else {
        a("NewSkinId", r.newSkinId)("ActivityId", r.activityId)("Periods", r.periods)("StartTime", r.startTime)(
            "EndTime", r.endTime)("ForbiddenTime", r.forbiddenTime)("OpenLevel", r.openLevel);
        corvane::Modules::ActivityBaseFields(a, r);
        a("stageConfigs", r.stageConfigs);
    }
}

/// The player's progress in the current season.
struct PlayerDataSpaceTrip {
    /// Win multiplier on the ladder 1, 2, 4, 6, 10.
    std::int32_t multiple = 1;
    std::int32_t ballCount = 0;
    /// Stage in progress (1-based); N + 1 once the last is complete.
    std::int32_t curlevel = 1;
    /// Tokens inside the stage in progress.
    std::int32_t curExp = 0;
    /// Shot multiplier 1, 5, 10, 20 or 50; 0 reads as 1.
    std::int32_t curMult = 0;
    /// The season is over for this player.
    bool isGetReward = false;

    std::int32_t ShotMultiple() const { return curMult == 0 ? 1 : curMult; }
};

template <class Archive>
void JsonFields(Archive& a, PlayerDataSpaceTrip& r)
{
    a("multiple", r.multiple)("ballCount", r.ballCount)("curlevel", r.curlevel)("curExp", r.curExp)(
        "curMult", r.curMult)("isGetReward", r.isGetReward);
}

/// The saved record.
class SpaceTripData {
public:
    /// 0: first guide step to show, 1: second pending, 2 or more: done. Never reset.
    std::int32_t guideStep = 0;
    std::optional<SpaceTrip::SpaceTripConfig> spaceTripConfig;
    std::optional<SpaceTrip::PlayerDataSpaceTrip> playerDataSpaceTrip;

    /// The stored configuration; an empty one (periods 0) is stored first when there is none.
    SpaceTrip::SpaceTripConfig& SpaceTripConfig()
    {
        if (!spaceTripConfig) {
            spaceTripConfig.emplace();
        }
        return *spaceTripConfig;
    }
    /// The player's progress; a fresh one is stored first when there is none.
    SpaceTrip::PlayerDataSpaceTrip& PlayerDataSpaceTrip()
    {
        if (!playerDataSpaceTrip) {
            playerDataSpaceTrip.emplace();
        }
        return *playerDataSpaceTrip;
    }
};

template <class Archive>
void JsonFields(Archive& a, SpaceTripData& r)
{
    if constexpr (Archive::IsReading) {
        detail::Read(a, "spaceTripConfig", "SpaceTripConfig", r.spaceTripConfig);
        detail::Read(a, "playerDataSpaceTrip", "PlayerDataSpaceTrip", r.playerDataSpaceTrip);
        a("guideStep", r.guideStep);
    } else {
        r.SpaceTripConfig();
        r.PlayerDataSpaceTrip();
        a("SpaceTripConfig", r.spaceTripConfig)("PlayerDataSpaceTrip", r.playerDataSpaceTrip)("guideStep", r.guideStep)(
            "spaceTripConfig", r.spaceTripConfig)("playerDataSpaceTrip", r.playerDataSpaceTrip);
    }
}

} // namespace SpaceTrip
