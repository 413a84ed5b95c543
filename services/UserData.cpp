/*
 * Holds the player's profile in shared static state and keeps it in step with the saved
 * preferences. Init must run first: it loads and checks the saved values, applies first-login and
 * new-day changes and subscribes the once-a-second countdown. After that, item grants and spends
 * pass through bAddItem, which updates the map, saves it and tells the rest of the game by
 * broadcasts and events. Grants of several items open a transaction so that they are stored
 * together. ResetForNewRun returns the state to its unloaded form, after which Init can load
 * again.
 */
#include "services/UserData.h"

#include "services/ConfigConstants.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/ItemConfig.h"
#include "services/ModelManager.h"
#include "services/SavedRange.h"
#include "services/SavedText.h"
#include "services/ServerLimits.h"

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/text/Parse.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/tools/GameDateTools.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/tools/StringUtil.h"
#include "home/AreasDataManager.h"
#include "home/EnergyController.h"
#include "home/I18n.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shop/RemoveAdManager.h"
#include "shop/WatchAdRemoveAdManager.h"

#include <algorithm>
#include <climits>

namespace {

// These names, odd spellings included, identify data in players' saves. Renaming one makes the
// value saved under it read as missing.
constexpr const char* kItemKey = "Item";
constexpr const char* kPassedLevelKey = "PassedLevel";
constexpr const char* kFirstLoginKey = "FirstLogin";
constexpr const char* kLastLoginDataKey = "LastLoginData";
constexpr const char* kCacheLoginTimeKey = "CacheLoginTime";
constexpr const char* kCacheEnergyNumKey = "CacheEnergyNum";
constexpr const char* kUnlockItemSkillKey = "UnlockItemSkill";
constexpr const char* kEndlessItemsKey = "EndlessItems";
constexpr const char* kContinueLoginKey = "ContinueLogin";
constexpr const char* kLoginTimeKey = "LoginTime";
constexpr const char* kShopItemExpireKey = "ShopItemExpire";
constexpr const char* kShopBoughtIDsKey = "ShopBoughtIDs";
constexpr const char* kShopWatchAdLeftTimeKey = "ShopWatchAdLeftTime";
constexpr const char* kCacheTodayTurnCountKey = "CacheTodayTurnCount";
constexpr const char* kGoldReserveToadyIsShowKey = "GoldReserveToadyIsShow";
// Counters kept without prefix.
constexpr const char* kVideoAdsKey = "VideoAds";
// This counter, like its two neighbours, goes straight through PlayerPrefs instead of EncryptSet,
// so reads and writes must both stay on that route.
constexpr const char* kIntersitialAdsKey = "IntersitialAds";
constexpr const char* kPurchaseFlagKey = "PurchaseFlag";

// The local calendar date of unix seconds.
engine::DateTime LocalDate(std::int64_t unixSeconds)
{
    // Days are compared as local calendar dates, not as spans of 24 hours: 23:59 and 00:01 two
    // minutes later are different days.
    return engine::DateTime::FromUnixSeconds(unixSeconds, engine::DateTimeKind::Local).Date();
}

// "M/d/yyyy" (the short date of en-US).
std::string ShortDate(const engine::DateTime& date)
{
    // Written without leading zeros, so 5 March 2024 becomes "3/5/2024". ParseShortDate reads the
    // same order back.
    return std::to_string(date.Month()) + "/" + std::to_string(date.Day()) + "/" + std::to_string(date.Year());
}

// A short date back into a local midnight; nothing when the text is not one.
std::optional<engine::DateTime> ParseShortDate(std::string_view text)
{
    const std::vector<std::string_view> parts = StringTools::detail::SplitKeepEmpty(text, '/');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    int month = 0;
    int day = 0;
    int year = 0;
    // Month and year are range-checked before DaysInMonth is called, so it only sees valid ones.
    // "2/29/2024" passes, while "2/29/2023" is refused because that February has 28 days.
    if (!engine::TryParseInt(parts[0], month) || !engine::TryParseInt(parts[1], day) ||
        !engine::TryParseInt(parts[2], year) || month < 1 || month > 12 || year < 1 || year > 9999 || day < 1 ||
        day > engine::DateTime::DaysInMonth(year, month)) {
        return std::nullopt;
    }
    return engine::DateTime(year, month, day, 0, 0, 0, 0, engine::DateTimeKind::Local);
}

// Items whose amount is a duration rather than a count. They are sent on as events and never enter
// the item map, so GetItemNum gives 0 for them.
bool IsTimedProp(std::int32_t id)
{
    return (id >= ItemConfig::Item_Rocket_Ex && id <= ItemConfig::Item_Festoon_Ex) ||
           id == ItemConfig::TopCollectDouble;
}

} // namespace

// ----- items -----

bool UserData::bAddItem(std::int32_t nItemId, std::int32_t nValue, bool bBorad)
{
    // Summed in 64 bits so that a large grant cannot wrap; the result is capped at INT32_MAX
    // below. With 3 held, -3 gives 0 and succeeds, while -4 gives -1 and is refused with the map
    // untouched. Both drop the id from the selected items.
    const std::int64_t a = std::int64_t{GetItemNum(nItemId)} + nValue;
    if (a <= 0) {
        CacheSelectItemRemoveItem(nItemId);
    }
    if (a < 0) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(a, INT32_MAX));
    // Timed props and lives are passed on to their own systems with the amount added, not a new
    // total. As neither is held in the map, the sum above starts from 0 for them and a negative
    // amount has already been refused.
    if (IsTimedProp(nItemId)) {
        AppArchitecture::Interface().SendEvent(EvtInfinitePropGet{nItemId, nValue});
    } else if (nItemId == ItemConfig::Item_Energy) {
        EnergyController::Instance().bAddEnergy(nValue);
    } else {
        // A count of 0 is stored as no entry at all, which GetItemNum reads back as 0.
        if (count == 0) {
            m_mapItemDict.erase(nItemId);
        } else {
            m_mapItemDict[nItemId] = count;
        }
        SaveItems();
        engine::Messenger& messenger = AppMessenger::Instance();
        if (nItemId == ItemConfig::Item_StarID) {
            messenger.Broadcast<bool>(static_cast<int>(MessageDefines::StarAchivmentProChange), false);
            messenger.Broadcast<>(static_cast<int>(MessageDefines::RedPointChange));
            // Reports the change in stars, not the new total, so a spend is reported as a negative
            // number.
            ReportRankWinLevelAndStar(PlayLevel(), nValue);
        }
        // Gains of these three items stay silent unless bBorad asks for the broadcast. Spending
        // them, and any change of another item in the map, is broadcast whatever bBorad says.
        const bool quietGain = nItemId == ItemConfig::Item_CoinID || nItemId == ItemConfig::Item_EnergyVIP ||
                               nItemId == ItemConfig::Item_Decorate_Flower;
        if (bBorad || nValue < 0 || !quietGain) {
            messenger.Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), nItemId);
        }
    }
    if (IsAGamePropItem(nItemId)) {
        // Carries the new total, unlike EvtInfinitePropGet, which carries the amount added.
        AppArchitecture::Interface().SendEvent(EvtPropChange{nItemId, count});
    }
    return true;
}

// Passing false silences gains only: adding 50 coins sends no ItemChange, spending 50 does.
bool UserData::bAddCoin(std::int32_t n) { return bAddItem(ItemConfig::Item_CoinID, n, false); }

bool UserData::bAddStar(std::int32_t n) { return bAddItem(ItemConfig::Item_StarID, n, false); }

bool UserData::bAddFlower(std::int32_t n)
{
    if (!bAddItem(ItemConfig::Item_Decorate_Flower, n, false)) {
        return false;
    }
    // Only a successful spend gets the next area's assets; a gain or a refused spend does not.
    if (n < 0) {
        AreasDataManager::Instance().DownNextAreasAsset();
    }
    return true;
}

std::int32_t UserData::m_nCoin() { return GetItemNum(ItemConfig::Item_CoinID); }

std::int32_t UserData::m_nStar() { return GetItemNum(ItemConfig::Item_StarID); }

std::int32_t UserData::m_nFlower() { return GetItemNum(ItemConfig::Item_Decorate_Flower); }

std::int32_t UserData::GetItemNum(std::int32_t id)
{
    const auto it = m_mapItemDict.find(id);
    return it == m_mapItemDict.end() ? 0 : it->second;
}

// Adds all rewards in one go. With messenger false, gains of coins, flowers and the like stay
// silent, but other items still send ItemChange through bAddItem. The flag also decides about
// energy VIP: true starts its time at once, false puts the amount in the cache.
void UserData::AddItemNotBroad(const ItemCountMap& rewards, bool messenger)
{
    // One commit for the whole grant, the item map written once.
    engine::PrefsTransaction grant;
    for (const auto& [id, n] : rewards) {
        if (id == ItemConfig::Item_SpaceTripBall) {
            SpaceTripManager::Instance().UpdateBallCount(n, false);
        } else if (id == ItemConfig::Item_EnergyVIP) {
            if (messenger) {
                EnergyController::Instance().AddEnergyVipTime(n, true);
            } else {
                AddCacheEnergyNum(n);
            }
        } else {
            bAddItem(id, n, messenger);
        }
    }
}

void UserData::AddItemNotBroad(const std::vector<ChestItemInfo>& items)
{
    // Keeps the whole chest in one commit. Energy VIP from this overload always goes to the cache.
    engine::PrefsTransaction grant;
    for (const ChestItemInfo& item : items) {
        if (item.Id == ItemConfig::Item_EnergyVIP) {
            AddCacheEnergyNum(item.Num);
        } else {
            bAddItem(item.Id, item.Num, false);
        }
    }
}

// Grants a reward text such as "3:10#5:1", here 10 of item 3 and 1 of item 5. An entry without a
// pair separator is skipped with a warning and the rest are still granted.
void UserData::AddReward(std::string_view text, char entrySeparator, char pairSeparator)
{
    if (text.empty()) {
        return;
    }
    engine::PrefsTransaction grant;
    for (const std::string_view entry : StringTools::detail::SplitKeepEmpty(text, entrySeparator)) {
        const std::size_t split = entry.find(pairSeparator);
        if (split == std::string_view::npos) {
            engine::Log::Warning("UserData.AddReward: the entry \"" + std::string(entry) + "\" of \"" +
                                 std::string(text) + "\" has no id and count; skipped");
            continue;
        }
        const std::int32_t id = StringTools::ParseIntNumber(entry.substr(0, split), 0);
        std::string_view countText = entry.substr(split + 1);
        // Cuts anything after a second pair separator, so "3:10:7" grants 10 of item 3.
        countText = countText.substr(0, countText.find(pairSeparator));
        const std::int32_t count = StringTools::ParseIntNumber(countText, 0);
        // Starts the VIP time at once, where the silent grants above would cache it.
        if (id == ItemConfig::Item_EnergyVIP) {
            EnergyController::Instance().AddEnergyVipTime(count, true);
        } else {
            bAddItem(id, count, false);
        }
    }
}

// A negative n does not subtract: it empties the cache. With 30 cached, 10 makes 40, and -10 makes
// 0.
void UserData::AddCacheEnergyNum(std::int32_t n)
{
    m_nCacheEnergyNum = n >= 0 ? m_nCacheEnergyNum + n : 0;
    EncryptSet::SetInt(kCacheEnergyNumKey, m_nCacheEnergyNum);
}

bool UserData::IsAGamePropItem(std::int32_t id)
{
    return (id >= ItemConfig::Item_Hammer && id <= ItemConfig::Item_Magnet) ||
           (id >= ItemConfig::Item_Rocket && id <= ItemConfig::Item_Festoon);
}

bool UserData::JudgeIsEndlessItemId(std::int32_t id) { return IsTimedProp(id); }

// Each id is held at most once, so selecting the same item again changes nothing.
void UserData::CacheSelectItemAddItem(std::int32_t id)
{
    if (!CacheSelectIsHaveItem(id)) {
        CacheSelectItemIds.push_back(id);
    }
}

bool UserData::CacheSelectIsHaveItem(std::int32_t id)
{
    return std::find(CacheSelectItemIds.begin(), CacheSelectItemIds.end(), id) != CacheSelectItemIds.end();
}

void UserData::CacheSelectItemRemoveItem(std::int32_t id)
{
    CacheSelectItemIds.erase(std::remove(CacheSelectItemIds.begin(), CacheSelectItemIds.end(), id),
                             CacheSelectItemIds.end());
}

bool UserData::bIsSkillUnlocked(std::int32_t id)
{
    return std::find(m_ListUnlockedItemSkill.begin(), m_ListUnlockedItemSkill.end(), id) !=
           m_ListUnlockedItemSkill.end();
}

void UserData::AddUnlockSkill(std::int32_t id)
{
    // A known skill is neither saved nor broadcast again, so listeners hear SkillUnlock once for
    // each new id.
    if (bIsSkillUnlocked(id)) {
        return;
    }
    m_ListUnlockedItemSkill.push_back(id);
    SavedText::WriteList(kUnlockItemSkillKey, m_ListUnlockedItemSkill);
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::SkillUnlock), id);
}

std::int64_t UserData::GetEndlessItemFinishSecond(std::int32_t id)
{
    const auto it = mEndlessItemDict.find(id);
    return it == mEndlessItemDict.end() ? 0 : it->second;
}

bool UserData::JudgeIsEndlessItem(std::int32_t id)
{
    // The finish second itself already counts as over. An id without an entry has finish time 0
    // and is therefore never running.
    return engine::Clock::UnixSeconds() < GetEndlessItemFinishSecond(id);
}

std::string UserData::EndlessItemGetCD(std::int32_t id)
{
    // An expired item shows zero instead of a negative time, and the clamp keeps the difference
    // within the 32-bit parameter.
    const std::int64_t left = GetEndlessItemFinishSecond(id) - engine::Clock::UnixSeconds();
    return StringTools::GetTimeStampFromSecond(static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, INT32_MAX)));
}

void UserData::EndlessItemAddSecond(std::int32_t id, std::int32_t seconds)
{
    // Time bought under an endless id is stored under the id of the item it affects. The lookups
    // above do not translate, so they must be asked with the item id.
    if (id == ItemConfig::Endless_LightningID) {
        id = ItemConfig::Item_LightningID;
    } else if (id == ItemConfig::Endless_AddTimeID) {
        id = ItemConfig::Item_AddTimeID;
    } else if (id == ItemConfig::Endless_MagnifierID) {
        id = ItemConfig::Item_MagnifierID;
    }
    const std::int64_t now = engine::Clock::UnixSeconds();
    // Extends a running period or starts a new one from now. At time 1000, adding 300 to an item
    // ending at 1600 gives 1900; if it had ended at 900, the result is 1300.
    mEndlessItemDict[id] = std::max(now, GetEndlessItemFinishSecond(id)) + seconds;
    SavedText::WriteMap(kEndlessItemsKey, mEndlessItemDict);
}

void UserData::SaveItems()
{
    // Inside a grant's scope the map is written once, when the grant commits.
    const auto write = [] { SavedText::WriteMap(kItemKey, m_mapItemDict); };
    // The map is static, so the deferred write reads it as it stands at the commit and includes
    // every later change of the same grant. Without an open transaction Defer returns false and
    // the map is written here.
    if (!engine::PrefsTransaction::Defer(&m_mapItemDict, write)) {
        write();
    }
}

void UserData::CheckLoadedItems()
{
    // Counts below 0, and ids the map never holds (lives, timed props), cannot have been saved by the
    // game: they are dropped with a warning.
    std::string dropped;
    for (auto it = m_mapItemDict.begin(); it != m_mapItemDict.end();) {
        const bool never = it->first == ItemConfig::Item_Energy || IsTimedProp(it->first);
        // Ids of 0 or less are dropped as well. A count of 0 is harmless and stays.
        if (it->first > 0 && it->second >= 0 && !never) {
            ++it;
            continue;
        }
        dropped += (dropped.empty() ? "" : ", ") + std::to_string(it->first) + ":" + std::to_string(it->second);
        // erase returns the next entry, so the loop must not advance again after it.
        it = m_mapItemDict.erase(it);
    }
    if (!dropped.empty()) {
        engine::Log::Warning("The saved \"" + EncryptSet::GetKeyName(kItemKey) + "\" holds entries no grant makes (" +
                             dropped + "); they are dropped");
        // Saving the cleaned map keeps the same warning from coming back on the next start.
        SaveItems();
    }
}

// ----- levels, days and counters -----

std::int32_t UserData::PassLevel() { return EncryptSet::GetInt(kPassedLevelKey, 0); }

void UserData::SetLevelPass(std::int32_t levelId) { EncryptSet::SetInt(kPassedLevelKey, levelId); }

bool UserData::IsFirstLogin() { return EncryptSet::GetInt(kFirstLoginKey, 0) == 0; }

void UserData::SetFirstLogin()
{
    if (IsFirstLogin()) {
        EncryptSet::SetInt(kFirstLoginKey, 1);
    }
}

bool UserData::IsOpenGameBanner() { return PassLevel() >= GameBannerOpenLevel; }

bool UserData::IsAdRemoved()
{
    return RemoveAdManager::Instance().IsAdRemoved() || WatchAdRemoveAdManager::Instance().IsEffective();
}

std::int32_t UserData::GetVideoAdsCount()
{
    // A negative value marks a counter not yet read from the preferences. The other two counters
    // work in the same way.
    if (mVideoAdsCount < 0) {
        mVideoAdsCount = engine::PlayerPrefs::GetInt(kVideoAdsKey, 0);
    }
    return mVideoAdsCount;
}

void UserData::AddVideoAdsCount()
{
    // Goes through the getter so that the stored count is loaded first: with 5 stored and nothing
    // read yet, the result is 6, not 0.
    mVideoAdsCount = GetVideoAdsCount() + 1;
    engine::PlayerPrefs::SetInt(kVideoAdsKey, mVideoAdsCount);
}

std::int32_t UserData::GetIntersitialAdsCount()
{
    if (mIntersitialAdsCount < 0) {
        mIntersitialAdsCount = engine::PlayerPrefs::GetInt(kIntersitialAdsKey, 0);
    }
    return mIntersitialAdsCount;
}

void UserData::AddIntersitialAdsCount()
{
    mIntersitialAdsCount = GetIntersitialAdsCount() + 1;
    engine::PlayerPrefs::SetInt(kIntersitialAdsKey, mIntersitialAdsCount);
}

std::int32_t UserData::PurchaseFlag()
{
    if (mPurchaseFlag < 0) {
        mPurchaseFlag = engine::PlayerPrefs::GetInt(kPurchaseFlagKey, 0);
    }
    return mPurchaseFlag;
}

void UserData::SetIsPurchaseUser(bool value)
{
    // The flag counts purchases and false is ignored, so a caller cannot clear it this way.
    if (!value) {
        return;
    }
    mPurchaseFlag = PurchaseFlag() + 1;
    engine::PlayerPrefs::SetInt(kPurchaseFlagKey, mPurchaseFlag);
}

// Builds the snapshot from the live profile. Only props with a count add to the totals and to the
// text, which lists them as "id:count" joined by ";".
ReportUserData UserData::GetReportUserData()
{
    ReportUserData data;
    data.level = PassLevel();
    data.coin = m_nCoin();
    std::int64_t value = 0;
    std::string text;
    for (const std::int32_t id :
         {ItemConfig::Item_Hammer, ItemConfig::Item_LightTip, ItemConfig::Item_Bomb, ItemConfig::Item_Magnet,
          ItemConfig::Item_Rocket, ItemConfig::Item_Clock, ItemConfig::Item_Festoon}) {
        const std::int32_t count = GetItemNum(id);
        if (count == 0) {
            continue;
        }
        data.prop_count += count;
        // Multiplied and summed in 64 bits, then clamped, so a huge stock reports the limit
        // instead of a wrapped value.
        value += std::int64_t{count} * ModelManager::GetPropPrice(id);
        text += std::to_string(id) + ":" + std::to_string(count) + ";";
    }
    const std::size_t first = text.find_first_not_of(';');
    // Removes the ";" left after the last entry. Without any props the text is empty, yet
    // prop_data is still set, so it is not written as null.
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(';') - first + 1);
    data.prop_value = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    data.prop_data = text;
    data.iapFlag = PurchaseFlag();
    data.videoCount = GetVideoAdsCount();
    data.interCount = GetIntersitialAdsCount();
    return data;
}

// Only works out the day; nothing is saved until SaveContinueLoginDayReward. With 3 saved
// yesterday the result is day 4 and isFirst true. If the saved date is today or later, the saved
// day comes back unchanged with isFirst false.
void UserData::GetContinueLoginDay(std::int32_t& day, bool& isFirst)
{
    day = EncryptSet::GetInt(kContinueLoginKey, 0);
    if (EncryptSet::HasKey(kLoginTimeKey)) {
        const std::optional<engine::DateTime> saved = ParseShortDate(EncryptSet::GetString(kLoginTimeKey, ""));
        if (saved && !(*saved < engine::Clock::Today())) {
            isFirst = false;
            return;
        }
    }
    // Reached for any earlier date, a missing one or one that does not parse, so skipped days do
    // not restart the count.
    isFirst = true;
    day += 1;
}

void UserData::SaveContinueLoginDayReward(std::int32_t day)
{
    // Day 7 is stored as 0, so the next day's login counts as day 1 of a new round.
    EncryptSet::SetInt(kContinueLoginKey, day < 7 ? day : 0);
    EncryptSet::SetString(kLoginTimeKey, ShortDate(engine::Clock::Today()));
}

// The first call of a day records the time, so a second call that day returns false. Init
// therefore keeps the answer in m_bIsTodayFirstLogin for later use.
bool UserData::IsTodayFirstLogin()
{
    const std::int64_t now = engine::Clock::UnixSeconds();
    if (EncryptSet::HasKey(kLastLoginDataKey)) {
        std::int64_t last = 0;
        if (engine::TryParseInt64(EncryptSet::GetString(kLastLoginDataKey, ""), last) &&
            LocalDate(last) == LocalDate(now)) {
            return false;
        }
    }
    EncryptSet::SetString(kLastLoginDataKey, std::to_string(now));
    return true;
}

// More than a test: on a new day it resets the turn count and the gold reserve's shown mark and
// stores the new time. A missing time reads as 0, a date in 1970, and so counts as a new day.
bool UserData::IsSameDay()
{
    const std::int64_t now = engine::Clock::UnixSeconds();
    if (LocalDate(EncryptSet::GetInt(kCacheLoginTimeKey, 0)) == LocalDate(now)) {
        engine::Log::Info("今日已登录");
        return true;
    }
    AddTodayTurnCount(0, true);
    EncryptSet::SetInt(kCacheLoginTimeKey, static_cast<std::int32_t>(now));
    mGoldReserveToadyIsShow = false;
    EncryptSet::SetInt(kGoldReserveToadyIsShowKey, 0);
    return false;
}

void UserData::GetTodayLeftSecond()
{
    s_TodayLeftSeconds = std::clamp(Nimbus::GameDateTools::ToBeforeDawnTimeToCommon() + 1, 0, 86400);
}

void UserData::MsgTodayLeftSecond()
{
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::TodayCountingDown), s_TodayLeftSeconds);
}

void UserData::OnUpdate(float deltaTime)
{
    // Reads the clock again when the count has run out or was never set, which also carries it
    // over midnight.
    if (s_TodayLeftSeconds <= 0) {
        GetTodayLeftSecond();
    }
    mDeltTime += deltaTime;
    // Counts whole seconds and carries the rest over. A frame of 2.5 seconds from a carry of 0
    // gives two ticks and leaves 0.5 for the next frame.
    while (mDeltTime >= 1.0f) {
        mDeltTime -= 1.0f;
        --s_TodayLeftSeconds;
        AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                                s_TodayLeftSeconds);
    }
}

// Finds the highest level from the resource names that are plain numbers below 1000. Among "7",
// "12" and "1000" the result is 12; with no usable name it is 0.
void UserData::LoadMaxLevel()
{
    std::int32_t best = INT32_MIN;
    for (const std::string& name : engine::Resources::ListNames("Configs/Ant")) {
        std::int32_t level = 0;
        if (engine::TryParseInt(name, level) && level < 1000) {
            best = std::max(best, level);
        }
    }
    MaxLevel = best == INT32_MIN ? 0 : best;
}

void UserData::Init()
{
    if (_init) {
        return;
    }
    // Set before loading, so a call to Init from within one of the loaders returns at once.
    _init = true;
    // A new day's resets and the day they belong to reach the store together.
    engine::PrefsTransaction load;
    m_bIsTodayFirstLogin = IsTodayFirstLogin();
    GetTodayLeftSecond();
    // Drops an older subscription first; two of them would run the countdown at double speed.
    s_TickHandle.Unsubscribe();
    s_TickHandle = AppArchitecture::Interface().RegisterEvent<EvtGlobalRealtimeUpdate>(
        [](const EvtGlobalRealtimeUpdate& tick) { OnUpdate(tick.DeltaTime); });

    m_mapShopExpireTimeDict = SavedText::ReadMap<std::int32_t, std::int64_t>(kShopItemExpireKey);
    m_mapItemDict = SavedText::ReadMap<std::int32_t, std::int32_t>(kItemKey);
    // Must follow the read directly, so that nothing later works with invalid counts.
    CheckLoadedItems();
    m_ListUnlockedItemSkill = SavedText::ReadList<std::int32_t>(kUnlockItemSkillKey);
    m_MapShopBoughtDict = SavedText::ReadMap<std::int32_t, std::int32_t>(kShopBoughtIDsKey);
    bool changed = false;
    m_nCacheEnergyNum =
        SavedRange::Clamp(kCacheEnergyNumKey, EncryptSet::GetInt(kCacheEnergyNumKey, 0), 0, INT32_MAX, &changed);
    if (changed) {
        EncryptSet::SetInt(kCacheEnergyNumKey, m_nCacheEnergyNum);
    }
    const std::int32_t passed = PassLevel();
    // Clamp is called for its warning and for changed, which it sets on every call, so the value
    // from the energy check does not linger. With the built-in limit, -5 is saved as 0 and 100001
    // as 100000.
    if (SavedRange::Clamp(kPassedLevelKey, passed, 0, ServerLimits::Get().MaxLevel, &changed); changed) {
        SetLevelPass(std::clamp(passed, 0, ServerLimits::Get().MaxLevel));
    }

    LoadGoldReserve();
    LoadDiscountGift();
    LoadStarChestData();
    LoadTurntable();
    LoadEndlessItems();
    LoadSettingData();
    InitRankData();
    LoadLevelChestData();
    InitActFreeCoinData();
    LoadVote();
    LoadMaxLevel();
    InitSign();

    // Stays true until SetFirstLogin is called, so this can run on more than one start. Filling
    // only ids without an entry keeps the counts already held.
    if (IsFirstLogin()) {
        for (const auto& [id, count] : GameConfig::DefaultItem) {
            if (m_mapItemDict.find(id) == m_mapItemDict.end()) {
                m_mapItemDict[id] = count;
            }
        }
        SaveItems();
    }
    // Refills the day's advert allowance on the first login of the day; later starts continue with
    // what was left.
    if (m_bIsTodayFirstLogin) {
        m_nShopWatchAdLeftTime = ShopAdConfig::nMaxAdPerDay;
        EncryptSet::SetInt(kShopWatchAdLeftTimeKey, m_nShopWatchAdLeftTime);
    } else {
        m_nShopWatchAdLeftTime = EncryptSet::GetInt(kShopWatchAdLeftTimeKey, 0);
    }
    // Comes after the loaders so that they cannot overwrite its new-day resets with the saved
    // values.
    IsSameDay();
}

void UserData::LoadEndlessItems()
{
    mEndlessItemDict = SavedText::ReadMap<std::int32_t, std::int64_t>(kEndlessItemsKey);
}

// Puts the static state back to its starting values, since it would otherwise outlive the run. A
// new static member that Init or play changes needs its reset here too.
void UserData::ResetForNewRun()
{
    EncryptSet::ResetForNewRun();
    ServerLimits::Reload();
    // Stops the ticks before the state is cleared; Init subscribes again.
    s_TickHandle.Unsubscribe();
    m_mapItemDict.clear();
    m_nCacheEnergyNum = 0;
    MaxLevel = 0;
    _init = false;
    m_bIsTodayFirstLogin = false;
    mDeltTime = 0.0f;
    CacheSelectItemIds.clear();
    m_ListUnlockedItemSkill.clear();
    mEndlessItemDict.clear();
    GameBannerOpenLevel = 2;
    serverGameDataInfo.reset();
    LevelChestCache = 0;
    CacheWinGetStarNum = 0;
    m_MapShopBoughtDict.clear();
    m_mapShopExpireTimeDict.clear();
    m_nShopWatchAdLeftTime = 0;
    DiscountGiftLoc = {};
    m_nAmassGoldNum = 0;
    m_nAmassGoldRedCount = 0;
    m_nGetGoldReserveNum = 0;
    mGoldReserveIsUnlock = false;
    mGoldReserveToadyIsShow = false;
    m_nTurntableNum = 0;
    m_nCacheTodayTurnCount = 0;
    mBattleWheelIsTip = false;
    mHotBallonIsClick = false;
    m_VoteData.reset();
    CacheAmassGoldNum = 0;
    CacheGoldReserveOpen = false;
    ActFreeCoinOpenLevel = 9999;
    m_SignModel.reset();
    m_SignData.reset();
    m_LevelChestData.reset();
    m_StarChestData.reset();
    m_mapRedPointDict.clear();
    m_cacheAppVersion.clear();
    s_TodayLeftSeconds = 0;
    // These three go back to -1, the mark for not yet read. With 0 the getters would take it for a
    // real count and never load the stored one.
    mVideoAdsCount = -1;
    mIntersitialAdsCount = -1;
    mPurchaseFlag = -1;
    m_SettingData.reset();
    s_RankConfig = {};
    s_RankPullData.reset();
}

// ----- presentation -----

std::pair<std::string, bool> UserData::GetItemNumTxt(std::int32_t itemId, std::int32_t itemNum)
{
    // For timed props itemNum is a duration, so it is shown as time instead of "x" and a number.
    if (IsTimedProp(itemId)) {
        return {StringUtil::TimeFormatHour(itemNum), true};
    }
    switch (itemId) {
    case ItemConfig::Item_CoinID: return {std::to_string(itemNum), false};
    case ItemConfig::Item_EnergyVIP: return {StringUtil::TimeFormatHour(itemNum), false};
    case ItemConfig::Item_CardBag_1: return {I18n::GetValueOr("Item_CardBag_1", "2 Cards"), true};
    case ItemConfig::Item_CardBag_2: return {I18n::GetValueOr("Item_CardBag_2", "3 Cards"), true};
    case ItemConfig::Item_CardBag_3: return {I18n::GetValueOr("Item_CardBag_3", "4 Cards"), true};
    case ItemConfig::Item_CardBag_4: return {I18n::GetValueOr("Item_CardBag_4", "6 Cards"), true};
    case ItemConfig::Item_CardBag_5: return {I18n::GetValueOr("Item_CardBag_5", "Min.1 New"), true};
    default: return {"x" + std::to_string(itemNum), false};
    }
}

std::shared_ptr<const engine::Sprite> UserData::GetItemSprite(std::int32_t itemId, bool bigGold)
{
    if (itemId == ItemConfig::Item_CoinID && bigGold) {
        return SpritesTool::GetSpriteByName("icon_gold", "ImgAtlas");
    }
    // A timed prop in this range shares the picture of the item whose id is 100 lower.
    // TopCollectDouble is outside the range and uses its own id.
    const std::int32_t shown =
        itemId >= ItemConfig::Item_Rocket_Ex && itemId <= ItemConfig::Item_Festoon_Ex ? itemId - 100 : itemId;
    return SpritesTool::GetSpriteByName("Items_" + std::to_string(shown), "ImgAtlas");
}

std::string UserData::GetItemColor(std::int32_t itemId)
{
    if (IsTimedProp(itemId) || itemId == ItemConfig::Item_EnergyVIP) {
        return "tape_102";
    }
    return itemId == ItemConfig::Item_CoinID ? "tape_101" : "tape_103";
}

std::string UserData::GetItemNumDesc(std::int32_t id, std::int32_t num)
{
    if (ItemConfig::bIsEndlessItem(id)) {
        return StringTools::GetEnergyVIP(num);
    }
    return "x" + std::to_string(num);
}

engine::GameObject* UserData::CreatCommonAwardItemCell()
{
    engine::Transform* cell =
        PoolManager::Instance().GetOneFromPool<engine::Transform>("UIManager/EndlessUI/CommonAwardItemCell", 1, 15);
    // Gives null when the pool has no cell to offer, so callers must check before use.
    return cell != nullptr ? &cell->GetGameObject() : nullptr;
}
