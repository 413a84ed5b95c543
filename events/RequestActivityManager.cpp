#include "events/RequestActivityManager.h"

#include "home/ActFreeCoinManager.h"
#include "progression_events/HonorPassManager.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"
#include "services/content/MapUpdateManager.h"
#include "shell/level/LevelDataManager.h"
#include "shop/PurchaseManager.h"

#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"

#include <array>
#include <string>

namespace {

// The refresh order of the event entries.
constexpr std::array<std::string_view, 24> kRefreshOrder = {
    RemoteConfigType::GiftPack,
    RemoteConfigType::WatchAdRemoveAd,
    RemoteConfigType::PearlRush,
    RemoteConfigType::AirshipRace,
    RemoteConfigType::HonorPass,
    RemoteConfigType::PickOne,
    RemoteConfigType::LimitedTimePack,
    RemoteConfigType::ThreeBox,
    RemoteConfigType::SoloRace,
    RemoteConfigType::WinningStreak,
    RemoteConfigType::ContinuousGiftVertical,
    RemoteConfigType::ActFreeCoin,
    RemoteConfigType::ClimbingTower,
    RemoteConfigType::SailingRace,
    RemoteConfigType::HundredRace,
    RemoteConfigType::TeamCollect,
    RemoteConfigType::DiscountGift,
    RemoteConfigType::ContinuousGift,
    RemoteConfigType::ConvertStore,
    RemoteConfigType::SpaceTrip,
    RemoteConfigType::CardsCollect,
    RemoteConfigType::FindItem,
    RemoteConfigType::Unscrew,
    RemoteConfigType::LevelConfig,
};

} // namespace

void RequestActivityManager::RefreshAllActivity()
{
    for (const std::string_view name : kRefreshOrder) {
        ParseConfig(name);
    }
    NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
}

void RequestActivityManager::ParseConfig(std::string_view eventName)
{
    const std::string json = RemoteConfig::GetConfig(eventName);
    if (json.empty()) {
        return;
    }
    if (eventName == RemoteConfigType::DiscountGift) {
        ModelManager::RefreshDiscountGift(json);
    } else if (eventName == RemoteConfigType::ActFreeCoin) {
        ActFreeCoinManager::Instance().RefreshConfig(json);
    } else if (eventName == RemoteConfigType::LevelConfig) {
        RefreshHonorPass();
        // A record that does not map is logged by the level data; the refresh goes on with the rest.
        LevelDataManager::Instance().SetRefreshConfig(json);
    }
}

void RequestActivityManager::InitAllActivity()
{
    // The level-map refresher first; the event managers follow as they are built.
    MapUpdateManager::Instance().OnInit();
    ActFreeCoinManager::Instance().OnInit();
    HonorPassManager::Instance().OnInit();
    // The store may answer a purchase of the last run as soon as it starts.
    PurchaseManager::Instance().OnInit();
}
