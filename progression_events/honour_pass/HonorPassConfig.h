#pragma once
// The honour pass's record: one season's configuration as the server sends it and the player's progress
// in it, saved whole as one JSON object. Levels are listed in order, the list position being the level
// number; each level has a free award (position 0) and a premium award (position 1). A level that came
// with fewer awards simply lacks them: readers treat a missing award as absent, never claimable.

#include "events/ActivityBase.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/tools/StringTools.h"

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One award of a pass level.
struct HonorPassAwardsItem {
    /// "id,count;id,count"; on a premium award "0,0" means no item.
    std::optional<std::string> reward;
    /// 1 on a free award that takes an advert while the premium track is not owned.
    std::int32_t isAd = 0;
    /// "0".."3": the chest picture and opening of a several-item award.
    std::optional<std::string> treasureImage;
    bool isGet = false;

    /// The parsed reward list (none for a missing text).
    std::optional<std::vector<PropData>> GetRewardData() const;
    /// The reward summed by item id, in order of first appearance; a text that does not read gives
    /// nothing (with a warning).
    FlatTextMap<std::int32_t, std::int32_t> RewardMap() const;
    /// Entries in the reward text (ids counted apart, duplicates included).
    std::size_t RewardEntryCount() const;
};

template <class A>
void JsonFields(A& a, HonorPassAwardsItem& r)
{
    a("reward", r.reward)("isAd", r.isAd)("treasureImage", r.treasureImage)("isGet", r.isGet);
}

/// One pass level.
struct HonorPassLevelConfigItem {
    /// Points from the level before to this one (0 for the first).
    std::int32_t exp = 0;
    std::int32_t level = 0;
    std::vector<HonorPassAwardsItem> passAwards;

    /// The award at position type (0 free, 1 premium), or null when the level lacks it.
    HonorPassAwardsItem* Award(std::int32_t type);
    const HonorPassAwardsItem* Award(std::int32_t type) const;
};

template <class A>
void JsonFields(A& a, HonorPassLevelConfigItem& r)
{
    a("exp", r.exp)("level", r.level)("passAwards", r.passAwards);
}

/// The season and the player's progress in it.
class HonorPassConfig : public corvane::Modules::ActivityBase {
public:
    bool isOpen = false;
    /// The pass level reached; also its index in passLevelConfig.
    std::int32_t myLevel = 0;
    /// Points toward level myLevel + 1.
    std::int32_t myExp = 0;
    /// Points earned and not yet applied by the pass panel.
    std::int32_t waitAddExp = 0;
    bool isBuy = false;
    /// The premium track's store product.
    std::optional<std::string> sku;
    std::optional<std::string> tipCount1;
    std::optional<std::string> tipCount2;
    std::optional<std::string> tipCount3;
    std::optional<std::vector<HonorPassLevelConfigItem>> passLevelConfig;

    /// Number of levels (0 without a list).
    std::int32_t LevelCount() const;
    /// The level at index, or null.
    HonorPassLevelConfigItem* LevelAt(std::int32_t index);
    const HonorPassLevelConfigItem* LevelAt(std::int32_t index) const;

    /// A reward is waiting to be claimed.
    bool IsNoReceive() const;
    /// myLevel + 1, or -1 at the last level or without levels.
    std::int32_t GetNextLevel() const;
    /// Progress toward the next level, 1 when there is none.
    float GetSchedule() const;
    /// The level number of the last level (0 without levels).
    std::int32_t GetMax() const;
    /// The last level is reached; also true without levels, which earn nothing.
    bool IsMax() const;
    /// "myExp/exp" of the next level, "Max/Max" at the last.
    std::string GetNextExpStr() const;
    /// Adds pending points (dropped at the last level), sends 143 with the value and saves.
    void AddExp(std::int32_t value);
    /// The pass's icons show: open, or a reward waiting.
    bool IsShowIcon();
    /// The built-in test season's text.
    static std::string GetJson();
    /// The season window holds now and the premium track is owned.
    bool IsPassVip() const;
    std::int32_t IsPassVipToInt() const { return IsPassVip() ? 1 : 0; }

    /// The points the pass panel applies in its next step: what is pending, up to the next level's need;
    /// 0 when nothing is pending or the last level is reached.
    std::int32_t NextExpStep() const;
    /// Applies step points (moved from waitAddExp to myExp); true when the level rose. Not saved.
    bool ApplyExpStep(std::int32_t step);
};

template <class A>
void JsonFields(A& a, HonorPassConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("isOpen", r.isOpen)("myLevel", r.myLevel)("myExp", r.myExp)("waitAddExp", r.waitAddExp)("isBuy", r.isBuy)(
        "sku", r.sku)("tipCount1", r.tipCount1)("tipCount2", r.tipCount2)("tipCount3", r.tipCount3)("passLevelConfig",
                                                                                                    r.passLevelConfig);
}
