/*
 * Holds the rules of the season record: reading award texts, finding levels, deciding whether a
 * reward waits, and moving points. Points travel in two stages: AddExp only adds them to
 * waitAddExp, then NextExpStep and ApplyExpStep move them into myExp one level at a time. The
 * lookups rely on a level's list position being its number, and they answer null or a neutral
 * value when the list is missing. The second half builds a test season as JSON, which IsShowIcon
 * can load over the record.
 */
#include "progression_events/honour_pass/HonorPassConfig.h"

#include "progression_events/honour_pass/HonorPassManager.h"

#include "engine/log/Log.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/FlatTextError.h"
#include "services/ActivitySwitch.h"
#include "services/DateTools.h"
#include "services/UserData.h"

#include <algorithm>

// ----- awards and levels -----

std::optional<std::vector<PropData>> HonorPassAwardsItem::GetRewardData() const
{
    // A missing text gives no list, while an unreadable one gives an empty list; RewardMap and
    // RewardEntryCount treat both as nothing.
    if (!reward) {
        return std::nullopt;
    }
    try {
        return RewardTools::ParseRewards(*reward);
    } catch (const FlatTextError& error) {
        engine::Log::Warning(std::string("[HonorPass] an award's reward does not read, it gives nothing: ") +
                             error.what());
        return std::vector<PropData>{};
    }
}

FlatTextMap<std::int32_t, std::int32_t> HonorPassAwardsItem::RewardMap() const
{
    // Repeated ids add up: "10011,2;10012,2;10011,2" gives 10011 a count of 4 and 10012 a count of
    // 2, though RewardEntryCount reports 3 for the same text.
    FlatTextMap<std::int32_t, std::int32_t> map;
    if (const auto list = GetRewardData()) {
        for (const PropData& prop : *list) {
            if (prop.propsId <= 0) {
                continue; // "0,0": no item
            }
            map[static_cast<std::int32_t>(prop.propsId)] += static_cast<std::int32_t>(prop.count);
        }
    }
    return map;
}

std::size_t HonorPassAwardsItem::RewardEntryCount() const
{
    const auto list = GetRewardData();
    return list ? list->size() : 0;
}

HonorPassAwardsItem* HonorPassLevelConfigItem::Award(std::int32_t type)
{
    return type >= 0 && static_cast<std::size_t>(type) < passAwards.size() ? &passAwards[static_cast<std::size_t>(type)]
                                                                           : nullptr;
}

const HonorPassAwardsItem* HonorPassLevelConfigItem::Award(std::int32_t type) const
{
    // Shares the non-const lookup, which changes nothing itself; the const return type still keeps
    // the caller from writing.
    return const_cast<HonorPassLevelConfigItem*>(this)->Award(type);
}

// ----- the season -----

std::int32_t HonorPassConfig::LevelCount() const
{
    return passLevelConfig ? static_cast<std::int32_t>(passLevelConfig->size()) : 0;
}

HonorPassLevelConfigItem* HonorPassConfig::LevelAt(std::int32_t index)
{
    // LevelCount is 0 without a list, so the optional is read only when it holds one.
    return index >= 0 && index < LevelCount() ? &(*passLevelConfig)[static_cast<std::size_t>(index)] : nullptr;
}

const HonorPassLevelConfigItem* HonorPassConfig::LevelAt(std::int32_t index) const
{
    return const_cast<HonorPassConfig*>(this)->LevelAt(index);
}

bool HonorPassConfig::IsNoReceive() const
{
    if (LevelCount() == 0) {
        return false;
    }
    // Pending points that already cover the next level decide the answer from that level's awards
    // alone, and earlier levels are not looked at. With 6 points applied, 4 pending and a need of
    // 10, one unclaimed award there, free or premium, gives true.
    if (const HonorPassLevelConfigItem* next = LevelAt(myLevel + 1);
        next != nullptr && myExp + waitAddExp >= next->exp) {
        return std::any_of(next->passAwards.begin(), next->passAwards.end(),
                           [](const HonorPassAwardsItem& award) { return !award.isGet; });
    }
    for (const HonorPassLevelConfigItem& item : *passLevelConfig) {
        // Levels not yet reached cannot have a claimable award.
        if (item.level > myLevel) {
            continue;
        }
        const HonorPassAwardsItem* free = item.Award(0);
        const HonorPassAwardsItem* pay = item.Award(1);
        // A free award that takes an advert does not count as waiting here, and a premium one
        // counts only once the track is owned.
        if ((free != nullptr && !free->isGet && free->isAd == 0) || (isBuy && pay != nullptr && !pay->isGet)) {
            return true;
        }
    }
    return false;
}

std::int32_t HonorPassConfig::GetNextLevel() const
{
    // With 31 levels numbered 0 to 30, level 29 gives 30 and level 30 gives -1. Callers must test
    // for -1 before using LevelAt, which returns null for it.
    if (!passLevelConfig || myLevel + 1 >= LevelCount()) {
        return -1;
    }
    return myLevel + 1;
}

float HonorPassConfig::GetSchedule() const
{
    const std::int32_t next = GetNextLevel();
    if (next == -1) {
        return 1.0f;
    }
    // Only applied points count here; pending ones are left out, unlike in the entry icon's fill.
    const std::int32_t need = LevelAt(next)->exp;
    // A level that needs nothing is as good as reached.
    return need > 0 ? static_cast<float>(myExp) / static_cast<float>(need) : 1.0f;
}

std::int32_t HonorPassConfig::GetMax() const { return LevelCount() > 0 ? passLevelConfig->back().level : 0; }

bool HonorPassConfig::IsMax() const { return myLevel >= GetMax(); }

std::string HonorPassConfig::GetNextExpStr() const
{
    if (myLevel + 1 >= LevelCount()) {
        return "Max/Max";
    }
    return std::to_string(myExp) + "/" + std::to_string(LevelAt(myLevel + 1)->exp);
}

void HonorPassConfig::AddExp(std::int32_t value)
{
    // At the last level the points are dropped with no message and no save.
    if (IsMax()) {
        return;
    }
    // The points must be added before the message goes out, because the entry icon reads
    // waitAddExp while handling it. The level does not change here; that is left to ApplyExpStep.
    waitAddExp += value;
    NotificationController::Instance().SendNotification(NotifyConst::HonorPassExpChange, {std::any(value)});
    HonorPassManager::Instance().Save();
}

bool HonorPassConfig::IsShowIcon()
{
    // Both answers are taken from the real record before the test season can replace it.
    const bool open = IsOpen(0);
    const bool waiting = IsNoReceive();
    if (!ActivitySwitch::Instance().IsOpen(ActivitySwitchType::HornorPass)) {
        return open || waiting;
    }
    // Test mode (nothing switches it on): the built-in season over this record, in memory only.
    HonorPassConfig test;
    // Parsing goes into a separate record, so a failure leaves this one as it was.
    if (!engine::FromJsonText(GetJson(), test)) {
        return open || waiting;
    }
    *this = test;
    if (IsOpen(0)) {
        return true;
    }
    // The test season's level range is widened only when the player's level falls outside it.
    if (!IsOpenLevel(UserData::PlayLevel())) {
        openLevel = "1-999999";
    }
    const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
    // A closed window is replaced by one that starts now and lasts 259200 seconds, which is three
    // days.
    if (!IsTimeOpen()) {
        startTime = now;
        endTime = now + 259200;
    }
    return true;
}

bool HonorPassConfig::IsPassVip() const { return IsTimeOpen() && isBuy; }

std::int32_t HonorPassConfig::NextExpStep() const
{
    if (waitAddExp <= 0 || IsMax()) {
        return 0;
    }
    const HonorPassLevelConfigItem* next = LevelAt(myLevel + 1);
    if (next == nullptr) {
        return 0;
    }
    // The step stops at the next level's need. With need 10, 6 applied and 7 pending, it is 4; the
    // remaining 3 wait for the following call. The floor of 0 covers a record whose applied points
    // already exceed the need.
    return myExp + waitAddExp < next->exp ? waitAddExp : std::max(next->exp - myExp, 0);
}

bool HonorPassConfig::ApplyExpStep(std::int32_t step)
{
    // The step should come from NextExpStep: a level-up sets myExp to 0, so points beyond the need
    // would be lost, and one call raises at most one level. Continuing the case of need 10, a step
    // of 4 takes 6 to 10, the level rises, and 3 points stay pending.
    myExp += step;
    waitAddExp -= step;
    const HonorPassLevelConfigItem* next = LevelAt(myLevel + 1);
    if (next != nullptr && myExp >= next->exp) {
        myLevel += 1;
        myExp = 0;
        return true;
    }
    return false;
}

// ----- the built-in test season -----

namespace {

// One row of the test season; its position in the table becomes its level number, and a null chest
// leaves the picture key out of the JSON.
struct TestLevel {
    std::int32_t exp;
    const char* freeReward;
    std::int32_t isAd; // -1: the key is absent
    const char* freeChest;
    const char* payReward;
    const char* payChest;
};

// clang-format off
constexpr TestLevel kTestSeason[] = {
    {0, "10011,1", 0, nullptr, "0,0", nullptr},
    {2, "10012,1", 0, nullptr, "99991,1000", nullptr},
    {2, "10012,1", 1, nullptr, "10013,2", nullptr},
    {3, "10013,1", 0, nullptr, "10012,2", nullptr},
    {4, "99991,100", 0, nullptr, "10011,2", nullptr},
    {5, "10011,1;10014,1", 1, "0", "99991,100", "1"},
    {5, "99993,600", 0, nullptr, "10013,2", nullptr},
    {6, "10013,1", 0, nullptr, "10011,1", nullptr},
    {6, "10011,1", 1, nullptr, "10012,2", nullptr},
    {8, "99991,100", 0, nullptr, "10014,2", nullptr},
    {10, "99993,900; 10011,1; 10012,1", 1, "0", "99991,400;10012,2", "1"},
    {10, "10012,1", 0, nullptr, "10012,2", nullptr},
    {10, "99991,400", 1, nullptr, "10011,1", nullptr},
    {12, "10013,1", 0, nullptr, "10013,2", nullptr},
    {14, "10014,2", -1, nullptr, "10011,1", nullptr},
    {18, "10011,1;10012,1;10013,1", 1, "0", "99991,400;99993,900;10011,2;10012,2;10011,2", "2"},
    {18, "10012,1", 0, nullptr, "10013,2", nullptr},
    {18, "10013,1", 0, nullptr, "10011,1", nullptr},
    {20, "10014,2", -1, nullptr, "10011,1", nullptr},
    {20, "10011,1", 0, nullptr, "10011,2", nullptr},
    {22, "99991,100;10011,1;10013,1", 1, "0", "99991,600;10012,3;10013,3;10013,3", "2"},
    {22, "10014,1", 0, nullptr, "10013,2", nullptr},
    {22, "99993,1800", -1, nullptr, "10011,1", nullptr},
    {25, "99993,1800", 1, nullptr, "10011,2", nullptr},
    {25, "10012,1", 0, nullptr, "10014,2", nullptr},
    {28, "10011,1;10012,1", 1, "0", "99991,600;99993,1800;10011,3;10012,3;10012,3;10013,3", "2"},
    {28, "10011,1", 0, nullptr, "10012,2", nullptr},
    {28, "10012,2", 0, nullptr, "10011,1", nullptr},
    {30, "10013,3", -1, nullptr, "10011,1", nullptr},
    {30, "10013,2", 0, nullptr, "10014,3", nullptr},
    {40, "10011,1;10012,1;10013,1;10011,1;10014,1", 1, "0", "99991,1000;99993,3600;10011,3;10012,3;10013,3;10014,3", "3"},
};
// clang-format on

engine::Json TestAward(const char* reward, std::int32_t isAd, const char* chest)
{
    engine::Json award = engine::Json::object();
    award["reward"] = reward;
    // A negative value omits the key altogether, which is not the same text as writing 0.
    if (isAd >= 0) {
        award["isAd"] = isAd;
    }
    if (chest != nullptr) {
        award["treasureImage"] = chest;
    }
    return award;
}

} // namespace

std::string HonorPassConfig::GetJson()
{
    engine::Json season = engine::Json::object();
    season["periods"] = 2;
    season["newSkinId"] = 1;
    season["tipCount1"] = "100";
    season["tipCount2"] = "3600";
    season["tipCount3"] = "7h";
    season["openLevel"] = "25-10000";
    season["startTime"] = 0;
    season["endTime"] = 0;
    season["sku"] = "honor_pass";
    engine::Json levels = engine::Json::array();
    std::int32_t number = 0;
    for (const TestLevel& level : kTestSeason) {
        engine::Json item = engine::Json::object();
        item["exp"] = level.exp;
        // Counting from 0 in table order keeps the level number equal to the list position, which
        // myLevel and LevelAt depend on; the 31 rows become levels 0 to 30.
        item["level"] = number++;
        // The free award must come first and the premium one second, as Award finds them by
        // position. Premium awards pass -1 and so carry no advert key.
        item["passAwards"] = engine::Json::array(
            {TestAward(level.freeReward, level.isAd, level.freeChest), TestAward(level.payReward, -1, level.payChest)});
        levels.push_back(item);
    }
    season["passLevelConfig"] = levels;
    return season.dump();
}
