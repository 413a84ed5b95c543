#pragma once
// The climbing tower's records: its configuration (the remote "ClimbingTower" entry) and the saved
// record "ClimbingTowerData" with the floor reached, the claimed reward floors and the panel's state.
// Floors run from 0 (the ground) to the top floor, the last reward floor.

#include "events/ActivityBase.h"

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A floor that carries a chest.
struct ClimbingTowerRewardItem {
    std::int32_t level = 0;
    /// 1..11: the chest kind (opening type 15 + boxType, skin "bx" + boxType).
    std::int32_t boxType = 0;
    std::string reward;
};

template <class A>
void JsonFields(A& a, ClimbingTowerRewardItem& r)
{
    a("level", r.level)("boxType", r.boxType)("reward", r.reward);
}

/// A reward floor whose chest was claimed.
struct ClimbingTowerRewardClaimed {
    std::int32_t level = 0;
    bool isClaimed = false;
};

template <class A>
void JsonFields(A& a, ClimbingTowerRewardClaimed& r)
{
    a("level", r.level)("isClaimed", r.isClaimed);
}

/// One tower.
class ClimbingTowerConfig : public corvane::Modules::ActivityBase {
public:
    /// The package's asset version.
    std::optional<std::string> version;
    /// Reward floors in ascending order.
    std::vector<ClimbingTowerRewardItem> rewardList;

    /// The top floor (0 without reward floors).
    std::int32_t GetMaxLevel() const { return rewardList.empty() ? 0 : rewardList.back().level; }
};

template <class A>
void JsonFields(A& a, ClimbingTowerConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("version", r.version)("rewardList", r.rewardList);
}

/// The saved record.
class ClimbingTowerData {
public:
    ClimbingTowerConfig config;
    std::int32_t curLevel = 0;
    /// Claimed reward floors in the order of claiming (ascending).
    std::vector<ClimbingTowerRewardClaimed> claimedList;
    /// The tower panel has not yet been shown for this tower.
    bool isFirst = true;
    /// Where the panel last left the avatar.
    std::int32_t lastLevel = 0;
    bool isJoined = false;
};

template <class A>
void JsonFields(A& a, ClimbingTowerData& r)
{
    a("config", r.config)("curLevel", r.curLevel)("claimedList", r.claimedList)("isFirst", r.isFirst)(
        "lastLevel", r.lastLevel)("isJoined", r.isJoined);
}

/// Names of the tower list's cells and of the chest-tap notification.
namespace ClimbingTowerConst {
inline constexpr const char* ItemBottom = "ItemBottom";
inline constexpr const char* Item1 = "Item1";
inline constexpr const char* Item2 = "Item2";
inline constexpr const char* ItemTop = "ItemTop";
inline constexpr const char* Notice1 = "ClimbingTower.Notice1";
} // namespace ClimbingTowerConst
