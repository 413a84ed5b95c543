/*
 * Runs the season pass on one live record, m_Config, which is loaded at start and written back
 * whole. Server text passes through RefreshConfig into DataCheck, which merges it into the running
 * season, closes that season or replaces it. Wins add points through GameWin, while the purchase
 * and claim methods set the owned and claimed flags in the same record. The panel holds a pointer
 * to that record, so a new season is assigned into m_Config and the address stays the same.
 */
#include "progression_events/honour_pass/HonorPassManager.h"

#include "events/SavedRecord.h"
#include "progression_events/honour_pass/HonorPassPannel.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "engine/arch/Delegate.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/logging/LogTools.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "home/EnergyController.h"
#include "rewards/DialogInfo.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"
#include "services/ShopModel.h"
#include "services/UserData.h"
#include "shop/PurchaseManager.h"

namespace {

constexpr const char* kTag = "HonorPass";
/// The shop table's kind of the pass's premium track.
constexpr std::int32_t kPremiumPackType = 6;

/// The server's levels with the claims of the old list carried over by level number.
void CarryClaims(const std::vector<HonorPassLevelConfigItem>* old, std::vector<HonorPassLevelConfigItem>& levels)
{
    // Levels are paired by number and not by position, so claims survive when the server inserts
    // or reorders levels. A level the old list does not have keeps the flags the server sent.
    if (old == nullptr) {
        return;
    }
    for (HonorPassLevelConfigItem& item : levels) {
        const auto match = std::find_if(old->begin(), old->end(),
                                        [&](const HonorPassLevelConfigItem& o) { return o.level == item.level; });
        if (match == old->end()) {
            continue;
        }
        if (item.passAwards.size() < 2 || match->passAwards.size() < 2) {
            // A level without both awards cannot say which claim is which; the server's flags stand.
            engine::Log::Warning("[HonorPass] level " + std::to_string(item.level) +
                                 " lacks an award; its claims are not carried over");
            continue;
        }
        item.passAwards[0].isGet = match->passAwards[0].isGet;
        item.passAwards[1].isGet = match->passAwards[1].isGet;
    }
}

void AddInto(HonorPassManager::RewardMap& into, const HonorPassManager::RewardMap& items)
{
    for (const auto& [id, count] : items) {
        into[id] += count;
    }
}

} // namespace

void HonorPassManager::OnInit()
{
    Load();
    RegisterEvents();
}

void HonorPassManager::Load() { m_Config = LoadSavedRecord<HonorPassConfig>(kTag, SaveKey, BadSaveKey); }

void HonorPassManager::Save() const { EncryptSet::SetString(SaveKey, engine::ToJsonText(m_Config)); }

void HonorPassManager::SetConfig(const HonorPassConfig& config)
{
    m_Config = config;
    Save();
}

void HonorPassManager::RegisterEvents()
{
    // The remove takes out an equal listener left by an earlier call; without it a second call
    // would answer each CheckDialog twice.
    const auto listener = engine::Delegate<void(DialogInfo*)>::Of(this, &HonorPassManager::OnCheckDialog);
    engine::Messenger& messenger = AppMessenger::Instance();
    const int id = static_cast<int>(MessageDefines::CheckDialog);
    messenger.RemoveListener<DialogInfo*>(id, listener);
    messenger.AddListener<DialogInfo*>(id, listener);
}

void HonorPassManager::RefreshConfig(const std::string& json)
{
    // The text is mapped into a local record, so a failure halfway through leaves the live season
    // as it was.
    HonorPassConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[HonorPass] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void HonorPassManager::RefreshConfig(const engine::Json& json) { RefreshConfig(json.dump()); }

// Chooses by season number. With season 5 stored, a server 5 updates settings and levels in place,
// a server 6 replaces it or closes it first, and a server 4 changes nothing. An empty record,
// number 0, takes the server's season only while that is open. The same-season case does not copy
// points, level or ownership, since they are the player's. Pointers to the record stay valid
// across a call, but pointers to its levels may not.
void HonorPassManager::DataCheck(const HonorPassConfig& server)
{
    HonorPassConfig& live = m_Config;
    if (live.periods != 0) {
        if (live.periods == server.periods) {
            live.sku = server.sku;
            live.startTime = server.startTime;
            live.endTime = server.endTime;
            live.openLevel = server.openLevel;
            live.newSkinId = server.newSkinId;
            std::optional<std::vector<HonorPassLevelConfigItem>> levels = server.passLevelConfig;
            // Claims are carried over before the move below, which discards the old list they are
            // read from.
            if (levels) {
                CarryClaims(live.passLevelConfig ? &*live.passLevelConfig : nullptr, *levels);
            }
            live.passLevelConfig = std::move(levels);
        } else if (live.periods < server.periods) {
            if (live.IsNoReceive()) {
                // The old season closes now; the new one comes once its rewards are claimed.
                live.endTime = DateTools::GetTimestampOrServerTime_10() - 1000;
            } else {
                live = server;
                RemoveTipFlag();
            }
        }
    } else if (server.IsOpen(0)) {
        live = server;
        RemoveTipFlag();
        LogTools::Log("不存在活动 直接使用");
    }
    Save();
}

void HonorPassManager::RemoveTipFlag() { EncryptSet::SetString(TipKey, ""); }

void HonorPassManager::GameWin(std::int32_t level)
{
    // Set before the open check, so that a win outside a season reports 1 and not an earlier win's
    // value. In an open season a hardness of 2 gives 4 points.
    s_WinScore = 1;
    HonorPassManager& pass = Instance();
    if (!pass.m_Config.IsOpen(0)) {
        return;
    }
    if (const std::int32_t hard = RemoteConfig::GetLevelHard(level); hard > 0) {
        s_WinScore = 2 * hard;
    }
    pass.m_Config.AddExp(s_WinScore);
}

bool HonorPassManager::IsVip()
{
    const HonorPassConfig& config = Instance().m_Config;
    // isBuy can stay set after the season has ended, so ownership alone is not enough.
    return config.IsOpen(0) && config.isBuy;
}

void HonorPassManager::BuyVipSuccess()
{
    m_Config.isBuy = true;
    // Only the mark is set here, no items of this award are granted. Left unmarked, it could be
    // claimed again or counted in GetEndTotals.
    if (HonorPassLevelConfigItem* first = m_Config.LevelAt(0)) {
        if (HonorPassAwardsItem* premium = first->Award(1)) {
            premium->isGet = true;
        }
    }
    LogTools::Log("TODO 购买成功，修改体力值为8，并添加体力值");
    Save();
    LogTools::Log("TODO 购买成功，上报");
    NotificationController::Instance().SendNotification(NotifyConst::HonorPassUnlockAnimation);
    LogTools::Log("TODO 购买成功，如果排行榜有战令信息需更新");
    NotificationController::Instance().SendNotification(NotifyConst::RankingListRefresh);
    LogTools::Log("TODO 购买成功，显示头像框红点， 头像框变为战令头像框");
    EnergyController::Instance().bAddEnergy(GameConfig::HonorPassLife);
}

std::optional<ShopModel> HonorPassManager::PremiumPack() const
{
    ModelManager::LoadShopModel();
    if (!ModelManager::m_mapShopItemDict) {
        return std::nullopt;
    }
    for (const auto& [id, pack] : *ModelManager::m_mapShopItemDict) {
        if (pack.Type == kPremiumPackType) {
            // Works on a copy, so that putting in the season's sku does not alter the shared shop
            // table.
            ShopModel premium = pack;
            if (m_Config.sku && !m_Config.sku->empty()) {
                premium.GoogleItemId = *m_Config.sku;
            }
            return premium;
        }
    }
    return std::nullopt;
}

std::string HonorPassManager::PremiumPriceText() const
{
    const std::optional<ShopModel> pack = PremiumPack();
    return pack && !pack->Price.empty() ? "US$ " + pack->Price : "$9.99";
}

bool HonorPassManager::BuyPremium(std::function<void()> onBought, std::function<bool()> screenExists)
{
    if (m_Config.isBuy) {
        return false;
    }
    std::optional<ShopModel> pack = PremiumPack();
    if (!pack) {
        engine::Log::Warning("[HonorPass] the shop table has no pass entry; the premium track cannot be bought");
        return false;
    }
    PurchaseManager::Order order;
    order.pack = std::move(*pack);
    // A second completion of the same purchase finds the track owned and grants nothing more.
    order.grantAndMark = [] {
        if (!HonorPassManager::Instance().m_Config.isBuy) {
            HonorPassManager::Instance().BuyVipSuccess();
        }
    };
    // Kept apart from the grant, which goes through Instance() and captures nothing, so the grant
    // does not depend on the asking screen still being there.
    order.present = std::move(onBought);
    order.screenExists = std::move(screenExists);
    return PurchaseManager::Instance().Buy(std::move(order));
}

void HonorPassManager::OnCheckDialog(DialogInfo* info)
{
    if (info == nullptr || info->Type != DialogType::HonorPass) {
        return;
    }
    info->MarkChecked();
    if (!m_Config.IsOpen(0) || !EncryptSet::GetString(TipKey, "").empty()) {
        AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog));
        return;
    }
    // Marked before the panel opens, so the season's single opening is used up even if ShowView
    // finds no panel; in that case ShowView passes the queue's turn on.
    EncryptSet::SetString(TipKey, "1");
    HonorPassPannel::ShowView(true);
}

// ----- claims -----

bool HonorPassManager::ClaimAward(std::int32_t levelIndex, std::int32_t type, bool messenger)
{
    // levelIndex is a position in the list, not the level's own number, which the logged event
    // carries. Either lookup may give null, and the check below refuses before anything has
    // changed.
    HonorPassLevelConfigItem* level = m_Config.LevelAt(levelIndex);
    HonorPassAwardsItem* award = level != nullptr ? level->Award(type) : nullptr;
    if (award == nullptr || award->isGet || (type == 1 && !m_Config.isBuy)) {
        engine::Log::Warning("[HonorPass] award " + std::to_string(type) + " of level " + std::to_string(levelIndex) +
                             " is not claimable; nothing is granted");
        return false;
    }
    if (type == 0 && award->isAd == 1) {
        LogTools::Log("本次领取需要播放广告 播放完毕后进行领取");
    }
    const RewardMap items = award->RewardMap();
    {
        // Mark, items and save share this transaction, and its block ends before the event is
        // logged, so the report follows the stored claim.
        engine::PrefsTransaction grant;
        award->isGet = true;
        UserData::AddItemNotBroad(items, messenger);
        Save();
    }
    EventLogger::Instance().LogEvent("PassRewardGet", std::to_string(type) + "_" + std::to_string(level->level));
    return true;
}

// Adds to the maps it is given without clearing them, so callers pass empty ones. With myLevel 4,
// level 4 still counts and level 5 does not. The advert test applies to free awards; premium ones
// are taken whatever their isAd says.
void HonorPassManager::GetEndTotals(RewardMap& freeTotal, RewardMap& payTotal) const
{
    if (!m_Config.passLevelConfig) {
        return;
    }
    for (const HonorPassLevelConfigItem& item : *m_Config.passLevelConfig) {
        if (item.level > m_Config.myLevel) {
            continue;
        }
        if (const HonorPassAwardsItem* free = item.Award(0); free != nullptr && !free->isGet && free->isAd == 0) {
            AddInto(freeTotal, free->RewardMap());
        }
        if (const HonorPassAwardsItem* pay = item.Award(1); m_Config.isBuy && pay != nullptr && !pay->isGet) {
            AddInto(payTotal, pay->RewardMap());
        }
    }
}

HonorPassManager::RewardMap HonorPassManager::ClaimAllEnd()
{
    RewardMap freeTotal;
    RewardMap payTotal;
    // Totals are taken before the marking, because GetEndTotals skips claimed awards and would
    // otherwise find nothing to grant. A second call therefore returns an empty map.
    GetEndTotals(freeTotal, payTotal);
    RewardMap granted;
    AddInto(granted, freeTotal);
    AddInto(granted, payTotal);
    {
        engine::PrefsTransaction grant;
        if (m_Config.passLevelConfig) {
            for (HonorPassLevelConfigItem& item : *m_Config.passLevelConfig) {
                for (HonorPassAwardsItem& award : item.passAwards) {
                    award.isGet = true;
                }
            }
        }
        UserData::AddItemNotBroad(granted, false);
        Save();
    }
    return granted;
}
