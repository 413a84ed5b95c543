// The profile's shop and offer state: shop purchases and expiries, shop advert views, the discount
// gift's window, the coin reserve, the free-coin event, the turntable, tips, rate-us and the store page.
#include "services/UserData.h"

#include "services/ActivitySwitch.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/ItemConfig.h"
#include "services/ModelManager.h"
#include "services/SavedRange.h"
#include "services/SavedText.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/notify/AppMessenger.h"
#include "home/ActFreeCoinManager.h"
#include "home/Enum_MainHome_But.h"
#include "home/MainUIPanel.h"
#include "home/NodeNames.h"
#include "home/VoteUIPanel.h"
#include "shop/GoldReserveUnlockTip.h"
#include "shop/RemoveAdManager.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Keeps the saved state of the shop and of the timed offers and side events around it. Most of it
// follows one pattern: a load method fills a member from EncryptSet, queries read the member, and
// changes go to the member and the store together. Some queries also write: asking for an item's
// expiry starts its countdown, and asking whether the discount gift or the coin reserve is open
// can change their state. The coin reserve works from a tier table indexed by the number of
// claims, and adding coins drives its red dots.
constexpr const char* kShopBoughtIDsKey = "ShopBoughtIDs";
constexpr const char* kShopItemExpireKey = "ShopItemExpire";
constexpr const char* kShopWatchAdLeftTimeKey = "ShopWatchAdLeftTime";
constexpr const char* kDiscountGiftDicKey = "DiscountGiftDic";
constexpr const char* kAmassGoldNumKey = "AmassGoldNum";
constexpr const char* kAmassGoldRedCountKey = "nAmassGoldRedCount";
constexpr const char* kGoldReserveNumKey = "GoldReserveNum";
constexpr const char* kGoldReserveIsUnlockKey = "GoldReserveIsUnlock";
constexpr const char* kGoldReserveToadyIsShowKey = "GoldReserveToadyIsShow";
constexpr const char* kActFreeCoinCurFloorKey = "ActFreeCoinCurFloor";
constexpr const char* kActFreeCoinHasShowKey = "ActFreeCoinHasShow";
constexpr const char* kTurntableNumKey = "TurntableNum";
constexpr const char* kCacheTodayTurnCountKey = "CacheTodayTurnCount";
constexpr const char* kBattleWheelIsTipKey = "BattleWheelIsTip";
constexpr const char* kHotBallonIsClickKey = "HotBallonIsClick";
constexpr const char* kVoteDataKey = "VoteData";

// The coin-reserve tier in use, or null (warned once per process) when the table has no tier with
// a claim amount and a capacity.
const GoldReserveData* UsableTier()
{
    static bool warned = false;
    const GoldReserveData* tier = UserData::GetCurGoldReserveData();
    // Entry 1 of CoinList is used as the claim amount and entry 2 as the capacity, so three
    // entries are the least that callers can index.
    if (tier != nullptr && tier->CoinList.size() >= 3) {
        return tier;
    }
    if (!warned) {
        warned = true;
        engine::Log::Warning("UserData: the coin reserve has no tier with a claim amount and a capacity "
                             "(Configs/GoldReserve); it neither fills nor can be claimed");
    }
    return nullptr;
}

// The share of the claim amount reached, at most 1: 300 of 1200 gives 0.25. The check on claim
// avoids a division by zero.
float Progress(std::int32_t amount, std::int32_t claim)
{
    if (amount >= claim) {
        return 1.0f;
    }
    return claim > 0 ? static_cast<float>(amount) / static_cast<float>(claim) : 0.0f;
}

} // namespace

// ----- shop -----

bool UserData::bCanBeBought(const ShopModel* shopModel)
{
    // A BuyTime of 0 or less means no purchase limit; a null model is treated the same way.
    if (shopModel == nullptr || shopModel->BuyTime <= 0) {
        return true;
    }
    const auto it = m_MapShopBoughtDict.find(shopModel->ID);
    const std::int32_t bought = it == m_MapShopBoughtDict.end() ? 0 : it->second;
    return bought < shopModel->BuyTime;
}

// Counts a purchase and then tells whether another is allowed. With a BuyTime of 2 the first call
// returns true and the second false. Items without a limit are not counted.
bool UserData::CanBoughtAfterBought(const ShopModel* shopModel)
{
    if (shopModel == nullptr || shopModel->BuyTime <= 0) {
        return true;
    }
    const auto it = m_MapShopBoughtDict.find(shopModel->ID);
    m_MapShopBoughtDict[shopModel->ID] = (it == m_MapShopBoughtDict.end() ? 0 : it->second) + 1;
    SavedText::WriteMap(kShopBoughtIDsKey, m_MapShopBoughtDict);
    return bCanBeBought(shopModel);
}

std::pair<bool, std::int32_t> UserData::GetShopItemExpire(const ShopModel* shopModel)
{
    // The first part of the result tells whether the item has a time limit at all; the second is
    // the seconds left.
    if (shopModel == nullptr || shopModel->LimitedTime <= 0) {
        return {false, 0};
    }
    const std::int64_t now = engine::Clock::UnixSeconds();
    auto it = m_mapShopExpireTimeDict.find(shopModel->ID);
    // The clock starts at the first query, not at a fixed date. With a LimitedTime of 3600 first
    // asked at 1000, the sale ends at 4600, and a query at 4000 returns 600. The end is saved, so
    // a restart does not extend it.
    if (it == m_mapShopExpireTimeDict.end()) {
        m_mapShopExpireTimeDict[shopModel->ID] = now + shopModel->LimitedTime;
        SavedText::WriteMap(kShopItemExpireKey, m_mapShopExpireTimeDict);
        // The iterator was the end position, so the new element has to be looked up.
        it = m_mapShopExpireTimeDict.find(shopModel->ID);
    }
    // Seconds left fit the countdown's 32 bits; a sale ended long ago reads as just ended.
    const std::int64_t left = it->second - now;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return {true, static_cast<std::int32_t>(std::clamp<std::int64_t>(left, -kMax, kMax))};
}

// The number is added, so using up a view takes a negative n: 2 left and -1 gives 1. A result
// below zero is refused, which leaves the count as it is, sends no message and returns false.
bool UserData::bMinusWatchAdLeftTime(std::int32_t n)
{
    const std::int32_t left = m_nShopWatchAdLeftTime + n;
    if (left >= 0) {
        m_nShopWatchAdLeftTime = left;
        EncryptSet::SetInt(kShopWatchAdLeftTimeKey, left);
        AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::ShopWatchAd));
    }
    return left >= 0;
}

void UserData::AddShopItem(const ShopModel* shopModel)
{
    if (shopModel == nullptr) {
        return;
    }
    // The entry's contents in one commit (the purchase flag that follows joins a caller's scope).
    engine::PrefsTransaction grant;
    // Types 2 and 5 both remove the adverts. Type 2 is nothing more than that and ends here, while
    // type 5 goes on to its rewards.
    if (shopModel->Type == 2 || shopModel->Type == 5) {
        RemoveAdManager::Instance().SetIsAdRemoved(true);
        if (shopModel->Type == 2) {
            return;
        }
    }
    for (const auto& [id, n] : shopModel->GetRewardDict()) {
        // This reward goes to the cached energy instead of being added as an item.
        if (id == ItemConfig::Item_EnergyVIP) {
            AddCacheEnergyNum(n);
        } else {
            bAddItem(id, n, false);
        }
    }
}

// ----- discount gift -----

void UserData::LoadDiscountGift()
{
    const std::string text = EncryptSet::GetString(kDiscountGiftDicKey, "");
    // Reset before reading, so an empty save gives a fresh gift and not the state of an earlier
    // load.
    DiscountGiftLoc = {};
    if (text.empty()) {
        return;
    }
    std::string error;
    if (!engine::FromJsonText(text, DiscountGiftLoc, &error)) {
        engine::Log::Warning("UserData: the saved \"" + EncryptSet::GetKeyName(kDiscountGiftDicKey) +
                             "\" cannot be read (" + error + "); the discount gift starts anew");
        DiscountGiftLoc = {};
    }
}

// A query with a side effect: when no window is running and the conditions hold, it starts and
// saves a new one. The activity switch skips the purchase and level conditions that apply
// otherwise.
bool UserData::IsDiscountGiftOpen()
{
    const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
    // Without a loaded configuration the defaults of DiscountGiftData apply.
    const DiscountGiftData config = ModelManager::DiscountGiftConfig.value_or(DiscountGiftData{});
    const auto newWindow = [&]() {
        DiscountGiftLoc.BeginTime = now;
        DiscountGiftLoc.EndTime = now + config.LimitedTime;
        DiscountGiftLoc.Save();
        return true;
    };
    if (ActivitySwitch::Instance().IsOpen(ActivitySwitchType::DiscountGift)) {
        // With the switch on, the pause after the window still belongs to it. For a window from
        // 1000 to 4600 and an interval of 600, the answer up to 5199 depends only on Buy; from
        // 5200 a new window starts.
        if (DiscountGiftLoc.BeginTime != 0 && now < DiscountGiftLoc.EndTime + config.IntervalTime) {
            return DiscountGiftLoc.Buy != 1;
        }
        return newWindow();
    }
    // The level range includes OpenLevel and excludes CloseLevel. Any earlier purchase, or a
    // recorded Buy, rules the gift out on this path.
    if (!config.OpenPurchase || IsPurchaseUser() || PlayLevel() < config.OpenLevel ||
        PlayLevel() >= config.CloseLevel || DiscountGiftLoc.Buy != 0) {
        return false;
    }
    if (DiscountGiftLoc.BeginTime != 0) {
        if (DiscountGiftLoc.BeginTime <= now && now <= DiscountGiftLoc.EndTime) {
            return true;
        }
        // The pause between windows. With the same window from 1000 to 4600 and an interval of
        // 600, the gift is closed from 4601 to 5199 and opens anew at 5200.
        if (now < DiscountGiftLoc.EndTime + config.IntervalTime) {
            return false;
        }
    }
    return newWindow();
}

void UserData::DiscountGiftBuy()
{
    DiscountGiftLoc.Buy = 1;
    DiscountGiftLoc.Save();
}

// ----- coin reserve -----

void UserData::LoadGoldReserve()
{
    m_nAmassGoldNum = EncryptSet::GetInt(kAmassGoldNumKey, 0);
    m_nAmassGoldRedCount = EncryptSet::GetInt(kAmassGoldRedCountKey, 0);
    m_nGetGoldReserveNum = EncryptSet::GetInt(kGoldReserveNumKey, 0);
    mGoldReserveToadyIsShow = EncryptSet::GetInt(kGoldReserveToadyIsShowKey, 0) > 0;
    // The reserve counts as unlocked after each load, whatever was stored, so whether it runs then
    // depends on IsOpenGoldReserve alone.
    mGoldReserveIsUnlock = true;
    EncryptSet::SetInt(kGoldReserveIsUnlockKey, 1);
}

bool UserData::IsOpenGoldReserve()
{
    if (ActivitySwitch::Instance().IsOpen(ActivitySwitchType::GoldReserve)) {
        // With the switch on, each call tops the reserve up, bounded by the tier's capacity. It
        // must be the Ex variant: AddAmassGoldNum asks GoldReserveIsStarting, which calls this
        // method again and would recurse without end.
        AddAmassGoldNumEx(30000, false);
        return true;
    }
    return PassLevel() > 5;
}

bool UserData::GoldReserveIsStarting() { return IsOpenGoldReserve() && mGoldReserveIsUnlock; }

const GoldReserveData* UserData::GetCurGoldReserveData()
{
    if (!ModelManager::GoldReserveList || ModelManager::GoldReserveList->empty()) {
        return nullptr;
    }
    const std::vector<GoldReserveData>& tiers = *ModelManager::GoldReserveList;
    // The number of claims made is the tier index, held at the last tier: with 3 tiers, 5 claims
    // still give index 2. A negative count reads as 0.
    const std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(m_nGetGoldReserveNum, 0)), tiers.size() - 1);
    return &tiers[index];
}

// The tier number counted from 1, for example 1 before the first claim. The upper bound is at
// least 1 because std::clamp needs bounds in order, which matters when the table is missing.
std::int32_t UserData::GoldReserveGetLevel()
{
    const auto count =
        static_cast<std::int32_t>(ModelManager::GoldReserveList ? ModelManager::GoldReserveList->size() : 0);
    return std::clamp(m_nGetGoldReserveNum + 1, 1, std::max(count, 1));
}

bool UserData::IsCanGetAmassReward()
{
    const GoldReserveData* tier = UsableTier();
    // Without a usable tier there is nothing to claim, so the answer is false.
    return tier != nullptr && m_nAmassGoldNum >= tier->CoinList[1];
}

bool UserData::IsTotalAmassNum()
{
    const GoldReserveData* tier = UsableTier();
    return tier != nullptr && m_nAmassGoldNum >= tier->CoinList[2];
}

float UserData::GetAmassCanGetPro()
{
    const GoldReserveData* tier = UsableTier();
    return tier != nullptr ? Progress(m_nAmassGoldNum, tier->CoinList[1]) : 0.0f;
}

// The progress as it was before the coins held in CacheAmassGoldNum. With 700 coins, 200 of them
// cached, and a claim amount of 1000 this gives 0.5, where GetAmassCanGetPro gives 0.7. Once the
// claim amount is reached it is 1.
float UserData::GetCacheAmassPro()
{
    const GoldReserveData* tier = UsableTier();
    if (tier == nullptr) {
        return 0.0f;
    }
    if (m_nAmassGoldNum >= tier->CoinList[1]) {
        return 1.0f;
    }
    return Progress(m_nAmassGoldNum - CacheAmassGoldNum, tier->CoinList[1]);
}

void UserData::AddAmassGoldNum(std::int32_t num, bool isBroad)
{
    // While the reserve is not running, nothing is added and the cached gain is dropped, so that
    // GetCacheAmassPro does not subtract coins that never came in.
    if (!GoldReserveIsStarting()) {
        CacheAmassGoldNum = 0;
        return;
    }
    const GoldReserveData* tier = UsableTier();
    if (tier == nullptr) {
        CacheAmassGoldNum = 0;
        return;
    }
    // Added in 64 bits so that a large num cannot overflow before the clamp brings the sum back
    // between 0 and the capacity.
    m_nAmassGoldNum =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{m_nAmassGoldNum} + num, 0, tier->CoinList[2]));
    EncryptSet::SetInt(kAmassGoldNumKey, m_nAmassGoldNum);
    engine::Messenger& messenger = AppMessenger::Instance();
    // The red count records which dots were given: 0 to 1 when the claim amount is reached, 1 to 2
    // when the reserve is full. Being saved, each step gives its dot once. One large gain can pass
    // through both steps in the same call.
    if (IsCanGetAmassReward() && m_nAmassGoldRedCount == 0) {
        m_nAmassGoldRedCount = 1;
        EncryptSet::SetInt(kAmassGoldRedCountKey, m_nAmassGoldRedCount);
        bAddRedPoint(NodeNames::GoldReserve, 1);
    }
    if (IsTotalAmassNum() && m_nAmassGoldRedCount == 1) {
        m_nAmassGoldRedCount = 2;
        EncryptSet::SetInt(kAmassGoldRedCountKey, m_nAmassGoldRedCount);
        bAddRedPoint(NodeNames::GoldReserve, 1);
        messenger.Broadcast<>(static_cast<int>(MessageDefines::RedPointChange));
    }
    messenger.Broadcast<>(static_cast<int>(MessageDefines::RedPointChange));
    if (isBroad) {
        messenger.Broadcast<int>(static_cast<int>(MessageDefines::AmassCoinChange), 0);
    }
}

// Raises and saves the amount and does nothing else: no check that the reserve is running, no
// dots, no messages. The second argument is ignored.
void UserData::AddAmassGoldNumEx(std::int32_t num, bool)
{
    const GoldReserveData* tier = UsableTier();
    if (tier == nullptr) {
        return;
    }
    m_nAmassGoldNum =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{m_nAmassGoldNum} + num, 0, tier->CoinList[2]));
    EncryptSet::SetInt(kAmassGoldNumKey, m_nAmassGoldNum);
}

void UserData::WinAddAmassGoldNum()
{
    const GoldReserveData* tier = UsableTier();
    if (tier == nullptr) {
        CacheAmassGoldNum = 0;
        return;
    }
    std::int32_t num = tier->AddAmassNum;
    // The first win of an empty reserve, at PassLevel 6 with no coins and no claims saved, adds
    // 500 in place of the tier's amount.
    if (PassLevel() == 6 && EncryptSet::GetInt(kAmassGoldNumKey, 0) == 0 &&
        EncryptSet::GetInt(kGoldReserveNumKey, 0) == 0) {
        num = 500;
    }
    // Has to be asked before the coins are added below, as the same win may fill the reserve. A
    // reserve that is already full gains nothing, so nothing is cached for it.
    if (!IsTotalAmassNum()) {
        CacheAmassGoldNum += num;
    }
    AddAmassGoldNum(num, false);
}

void UserData::AddGetGoldReserveNum(std::int32_t num)
{
    if (!GoldReserveIsStarting()) {
        return;
    }
    // A higher count moves GetCurGoldReserveData to the next tier, which changes the claim amount
    // and the capacity.
    m_nGetGoldReserveNum += num;
    EncryptSet::SetInt(kGoldReserveNumKey, m_nGetGoldReserveNum);
}

void UserData::AddAmassGoldRedCount()
{
    ++m_nAmassGoldRedCount;
    EncryptSet::SetInt(kAmassGoldRedCountKey, m_nAmassGoldRedCount);
}

void UserData::GoldReserveUnlock()
{
    mGoldReserveIsUnlock = true;
    EncryptSet::SetInt(kGoldReserveIsUnlockKey, 1);
    // The saved flag does not depend on the home panel; only the button and the message do.
    if (MainUIPanel* home = MainUIPanel::Existing()) {
        if (home->m_HomePage != nullptr) {
            home->m_HomePage->OnInitGoldReserveBtn();
        }
        AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::RedPointChange));
    }
}

void UserData::GoldReserveShowUnlockTip(bool isCheckNext)
{
    if (IsOpenGoldReserve() && !mGoldReserveIsUnlock) {
        GoldReserveUnlockTip::ShowView(isCheckNext);
    }
}

// ----- free-coin event -----

std::int32_t UserData::ActFreeCoinCurFloor() { return EncryptSet::GetInt(kActFreeCoinCurFloorKey, 0); }

void UserData::SetActFreeCoinCurFloor(std::int32_t floor) { EncryptSet::SetInt(kActFreeCoinCurFloorKey, floor); }

bool UserData::ActFreeCoinHasShow() { return EncryptSet::GetInt(kActFreeCoinHasShowKey, 0) > 0; }

void UserData::SetActFreeCoinHasShow(bool shown) { EncryptSet::SetInt(kActFreeCoinHasShowKey, shown ? 1 : 0); }

void UserData::InitActFreeCoinData()
{
    SetActFreeCoinHasShow(false);
    // Floors 0..4 are to take; 5 means every floor of the day was taken.
    bool changed = false;
    const std::int32_t floor = SavedRange::Clamp(kActFreeCoinCurFloorKey, ActFreeCoinCurFloor(), 0, 5, &changed);
    // Written back only when the saved floor was out of range.
    if (changed) {
        SetActFreeCoinCurFloor(floor);
    }
    const std::optional<ActFreeCoinModel>& config = ActFreeCoinManager::Instance().actFreeCoinConfig;
    if (!config || config->OpenLevel.empty()) {
        // Without an opening level the event is kept shut by a level of 9999, which
        // IsOpenActFreeCoin compares with the player's.
        ActFreeCoinOpenLevel = 9999;
        return;
    }
    const std::string_view openLevel = config->OpenLevel;
    // Takes the part before the dash, so "12-40" gives 12. A text without a dash is used whole, as
    // find then returns npos. One that is not a number gives 0.
    ActFreeCoinOpenLevel = StringTools::ParseIntNumber(openLevel.substr(0, openLevel.find('-')), 0);
}

void UserData::ResetActFreeCoin()
{
    SetActFreeCoinHasShow(false);
    SetActFreeCoinCurFloor(0);
    // Tells the home screen's free-coin button that the floor has changed; it is sent after both
    // values are saved.
    AppMessenger::Instance().Broadcast<Enum_MainHome_But>(static_cast<int>(MessageDefines::MainHome_But_Msg),
                                                          Enum_MainHome_But::Em_ButFreeCoin);
}

bool UserData::IsOpenActFreeCoin() { return PlayLevel() >= ActFreeCoinOpenLevel; }

// ----- turntable and tips -----

void UserData::LoadTurntable()
{
    // Spins of the cycle run 0..80 (80 waits for the wheel to start the next cycle); spins today 0..5.
    m_nTurntableNum = SavedRange::Clamp(kTurntableNumKey, EncryptSet::GetInt(kTurntableNumKey, 0), 0, 80);
    m_nCacheTodayTurnCount =
        SavedRange::Clamp(kCacheTodayTurnCountKey, EncryptSet::GetInt(kCacheTodayTurnCountKey, 0), 0, 5);
    mBattleWheelIsTip = EncryptSet::GetInt(kBattleWheelIsTipKey, 0) > 0;
    mHotBallonIsClick = EncryptSet::GetInt(kHotBallonIsClickKey, 0) > 0;
}

// True from PassLevel 15 on, since 15 + 1 is the first sum above 15.
bool UserData::IsOpenTurntable() { return PassLevel() + 1 > 15; }

void UserData::AddTurntableNum(std::int32_t num, bool isClear)
{
    // Clearing ignores num. The sum is not limited here; the range is applied when LoadTurntable
    // reads it back.
    m_nTurntableNum = isClear ? 0 : m_nTurntableNum + num;
    EncryptSet::SetInt(kTurntableNumKey, m_nTurntableNum);
}

void UserData::AddTodayTurnCount(std::int32_t num, bool isClear)
{
    // Unlike the cycle count, today's count is held between 0 and 5 with each change: 4 plus 3
    // gives 5.
    m_nCacheTodayTurnCount = isClear ? 0 : std::clamp(m_nCacheTodayTurnCount + num, 0, 5);
    EncryptSet::SetInt(kCacheTodayTurnCountKey, m_nCacheTodayTurnCount);
}

void UserData::BattleWheelTipIsShow()
{
    mBattleWheelIsTip = true;
    EncryptSet::SetInt(kBattleWheelIsTipKey, 1);
}

void UserData::HotBallonIsClick()
{
    mHotBallonIsClick = true;
    EncryptSet::SetInt(kHotBallonIsClickKey, 1);
}

bool UserData::IsOpenHotBallon() { return mOpenHotBallon >= 0; }

// Draws an index with a chance in proportion to its weight. The list is expanded to one slot per
// unit of weight and a slot is drawn: {20, 30, 50} gives slots 0 to 19 for index 0, 20 to 49 for
// index 1 and 50 to 99 for index 2.
std::int32_t UserData::Probabilitys(const std::vector<std::int32_t>& weights)
{
    const std::vector<std::int32_t> copy = weights;
    // A sum other than 100 is only logged. The draw below still works, with the weights taken
    // relative to their real sum.
    if (copy.empty() || std::accumulate(copy.begin(), copy.end(), std::int64_t{0}) != 100) {
        engine::Log::Warning("所有概率值总和不等于100%");
    }
    std::vector<std::int32_t> expanded;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        // A weight of 0 or less adds no slot, so that index cannot be drawn.
        for (std::int32_t k = 0; k < copy[i]; ++k) {
            expanded.push_back(static_cast<std::int32_t>(i));
        }
    }
    // With no slot at all there is nothing to draw from, and index 0 is returned.
    if (expanded.empty()) {
        return 0;
    }
    return expanded[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(expanded.size())))];
}

// ----- rate-us and the store page -----

void UserData::LoadVote() { m_VoteData = EncryptSet::GetData<VoteData>(kVoteDataKey); }

bool UserData::VoteWinIsCanOpenView(std::int32_t level)
{
    // The data is loaded on demand, as it is dereferenced right after.
    if (!m_VoteData) {
        LoadVote();
    }
    return !m_VoteData->m_bVoted &&
           std::find(VoteOpenLevelList.begin(), VoteOpenLevelList.end(), level) != VoteOpenLevelList.end();
}

// The callback carries the caller's flow onward. It is handed to the panel when that opens and
// otherwise runs at once, so the caller need not know which happened.
void UserData::OpenVoteUIPanel(std::int32_t level, const std::function<void()>& callback)
{
    if (VoteWinIsCanOpenView(level)) {
        VoteUIPanel::ShowView(callback);
    } else if (callback) {
        callback();
    }
}

void UserData::VoteConfirmVote()
{
    // Loaded first so that the other saved fields are kept when the whole record is written back.
    // Once the flag is set, VoteWinIsCanOpenView answers false.
    if (!m_VoteData) {
        LoadVote();
    }
    m_VoteData->m_bVoted = true;
    EncryptSet::SetData(kVoteDataKey, *m_VoteData);
}

void UserData::JumpMarketShop(std::string_view appPackage, std::string_view marketPackage)
{
    engine::Log::Info("JumpMarketShop: " + std::string(appPackage));
    // The store page is an Android view intent; this platform has no Android activity to start it from.
    engine::Log::Error("Jump to Martket Shop Error\uFFFD\uFFFD" + std::string("no Android activity to open ") +
                       "market://details?id=" + std::string(appPackage) + " in " + std::string(marketPackage));
}
