/*
 * Ties each remote-configuration entry to the function that receives it in one table, and starts
 * and refreshes the live-event managers. InitAllActivity does not use the table: its start order
 * is written out line by line. RefreshAllActivity walks the table and passes each name to
 * ParseConfig, which reads the stored text and searches the same table for the receiver. One
 * receiver, LevelConfig, comes back into ParseConfig through RefreshHonorPass, so one hand-over
 * can run inside another.
 */
#include "events/RequestActivityManager.h"

#include "events/airship_race/AirshipRaceManager.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/pearl_rush/PearlRushManager.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/team_collect/TeamCollectManager.h"
#include "home/ActFreeCoinManager.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"
#include "services/content/MapUpdateManager.h"
#include "shell/level/LevelDataManager.h"
#include "shop/ContinuousGiftManager.h"
#include "shop/ContinuousGiftVerticalManager.h"
#include "shop/ConvertStoreManager.h"
#include "shop/DiscountGiftOffer.h"
#include "shop/GiftPackManager.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/PickOneManager.h"
#include "shop/PurchaseManager.h"
#include "shop/ThreeBoxManager.h"
#include "shop/WatchAdRemoveAdManager.h"
#include "shop/WinningStreakManager.h"

#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"

#include <array>
#include <string>

namespace {

using Receiver = void (*)(const std::string& json);

// One row of the refresh table. A null handOn marks a type that is known but has no receiver; the
// receiver text serves the trace alone and does not choose what is called.
struct Entry {
    std::string_view name;
    std::string_view receiver;
    Receiver handOn;
};

// Wraps a singleton's member call in a plain function, so that its address fits Receiver and can
// stand in a constexpr table. It suits managers with Instance() and RefreshConfig(json); a static
// call, as for ModelManager, needs its own lambda.
template <class Manager>
void RefreshOf(const std::string& json)
{
    Manager::Instance().RefreshConfig(json);
}

// Refreshes the honour pass before the level table is replaced. In a full refresh the honour pass
// already had its turn in the fifth row, so when both entries are filled its manager gets its text
// twice: once there and once from here, in the last row.
void LevelConfig(const std::string& json)
{
    RequestActivityManager::Instance().RefreshHonorPass();
    // A record that does not map is logged by the level data; the refresh goes on with the rest.
    LevelDataManager::Instance().SetRefreshConfig(json);
}

// The refresh order of the event entries, with their receivers.
constexpr std::array<Entry, 24> kRefreshOrder = {{
    {RemoteConfigType::GiftPack, "GiftPackManager", &RefreshOf<GiftPackManager>},
    {RemoteConfigType::WatchAdRemoveAd, "WatchAdRemoveAdManager", &RefreshOf<WatchAdRemoveAdManager>},
    {RemoteConfigType::PearlRush, "PearlRushManager", &RefreshOf<PearlRushManager>},
    {RemoteConfigType::AirshipRace, "AirshipRaceManager", &RefreshOf<AirshipRaceManager>},
    {RemoteConfigType::HonorPass, "HonorPassManager", &RefreshOf<HonorPassManager>},
    {RemoteConfigType::PickOne, "PickOneManager", &RefreshOf<PickOneManager>},
    {RemoteConfigType::LimitedTimePack, "LimitedTimePackManager", &RefreshOf<LimitedTimePackManager>},
    {RemoteConfigType::ThreeBox, "ThreeBoxManager", &RefreshOf<ThreeBoxManager>},
    {RemoteConfigType::SoloRace, "SoloRaceManage", &RefreshOf<SoloRaceManage>},
    {RemoteConfigType::WinningStreak, "WinningStreakManager", &RefreshOf<WinningStreakManager>},
    {RemoteConfigType::ContinuousGiftVertical, "ContinuousGiftVerticalManager",
     &RefreshOf<ContinuousGiftVerticalManager>},
    {RemoteConfigType::ActFreeCoin, "ActFreeCoinManager",
     [](const std::string& json) { ActFreeCoinManager::Instance().RefreshConfig(json); }},
    {RemoteConfigType::ClimbingTower, "ClimbingTowerMgr", &RefreshOf<ClimbingTowerMgr>},
    {RemoteConfigType::SailingRace, "SailingRaceManager", &RefreshOf<SailingRaceManager>},
    {RemoteConfigType::HundredRace, "HundredRaceManager", &RefreshOf<HundredRaceManager>},
    {RemoteConfigType::TeamCollect, "TeamCollectManager", &RefreshOf<TeamCollectManager>},
    {RemoteConfigType::DiscountGift, "ModelManager",
     [](const std::string& json) { ModelManager::RefreshDiscountGift(json); }},
    {RemoteConfigType::ContinuousGift, "ContinuousGiftManager", &RefreshOf<ContinuousGiftManager>},
    {RemoteConfigType::ConvertStore, "ConvertStoreManager", &RefreshOf<ConvertStoreManager>},
    {RemoteConfigType::SpaceTrip, "SpaceTripManager", &RefreshOf<SpaceTripManager>},
    {RemoteConfigType::CardsCollect, "CardCollectManager", &RefreshOf<CardCollectManager>},
    {RemoteConfigType::FindItem, "", nullptr},
    {RemoteConfigType::Unscrew, "", nullptr},
    {RemoteConfigType::LevelConfig, "LevelDataManager", &LevelConfig},
}};

// Calling an empty std::function throws, so the hook is tested first; with no hook set the step is
// dropped.
void Trace(const std::string& step)
{
    if (RequestActivityManager::s_Trace) {
        RequestActivityManager::s_Trace(step);
    }
}

// The step is told before OnInit runs, so if a start-up does not return, the last traced name is
// the manager that was starting.
template <class Manager>
void StartManager(const char* name)
{
    Trace(std::string("OnInit ") + name);
    Manager::Instance().OnInit();
}

} // namespace

// This order is kept apart from the refresh table and differs from it: LimitedTimePackManager and
// ThreeBoxManager start after SoloRaceManage and WinningStreakManager but are refreshed before
// them. A new event therefore needs a line here as well as a row in the table.
void RequestActivityManager::InitAllActivity()
{
    StartManager<MapUpdateManager>("MapUpdateManager");
    StartManager<GiftPackManager>("GiftPackManager");
    StartManager<WatchAdRemoveAdManager>("WatchAdRemoveAdManager");
    StartManager<PearlRushManager>("PearlRushManager");
    StartManager<AirshipRaceManager>("AirshipRaceManager");
    StartManager<HonorPassManager>("HonorPassManager");
    StartManager<PickOneManager>("PickOneManager");
    StartManager<SoloRaceManage>("SoloRaceManage");
    StartManager<WinningStreakManager>("WinningStreakManager");
    StartManager<LimitedTimePackManager>("LimitedTimePackManager");
    StartManager<ThreeBoxManager>("ThreeBoxManager");
    StartManager<ContinuousGiftVerticalManager>("ContinuousGiftVerticalManager");
    StartManager<ActFreeCoinManager>("ActFreeCoinManager");
    StartManager<ClimbingTowerMgr>("ClimbingTowerMgr");
    StartManager<SailingRaceManager>("SailingRaceManager");
    StartManager<HundredRaceManager>("HundredRaceManager");
    StartManager<TeamCollectManager>("TeamCollectManager");
    StartManager<ContinuousGiftManager>("ContinuousGiftManager");
    StartManager<ConvertStoreManager>("ConvertStoreManager");
    StartManager<SpaceTripManager>("SpaceTripManager");
    StartManager<CardCollectManager>("CardCollectManager");
    // Not an event: the store may answer a purchase of the last run as soon as the profile is up.
    DiscountGiftOffer::ListenForEarlierPurchases();
    // Comes after the listener above is set up, so that an early answer from the store finds it.
    // It is called directly instead of through StartManager, so no "OnInit" step is traced for it.
    PurchaseManager::Instance().OnInit();
}

void RequestActivityManager::RefreshAllActivity()
{
    for (const Entry& entry : kRefreshOrder) {
        ParseConfig(entry.name);
    }
    // Sent once, after the whole table has been walked, so the home screen is not told while some
    // managers still hold their earlier configuration. It goes out even if every entry was empty.
    NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
}

// Looks the receiver up by name on each call, so a single type can be refreshed outside the full
// round. A name that is not in the table ends the loop without effect.
void RequestActivityManager::ParseConfig(std::string_view eventName)
{
    // A local string that the receiver sees by reference: it lives only until this call returns,
    // so a receiver must copy what it wants to keep. A nested call has its own.
    const std::string json = RemoteConfig::GetConfig(eventName);
    // With nothing stored the receiver is not called at all, so an empty entry does not reach a
    // manager as a configuration to read.
    if (json.empty()) {
        return;
    }
    for (const Entry& entry : kRefreshOrder) {
        if (entry.name == eventName && entry.handOn != nullptr) {
            entry.handOn(json);
            // Told once the receiver has it: the level table's own honour-pass refresh comes first.
            Trace(std::string(entry.name) + " -> " + std::string(entry.receiver));
            return;
        }
    }
}
