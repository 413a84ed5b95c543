/*
 * Runs the load, show and reload cycle of one rewarded unit and translates SDK events into result
 * codes. Init subscribes before the first load request, so no early event is missed. ShowAd stores
 * the sender and starts the display; afterwards the event handlers call that same sender for each
 * stage they pass on. Failed loads are retried through the shared delay helper, and a finished or
 * failed display asks for the next advert.
 */
#include "ads_analytics/adverts/RewardAdsManager.h"

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/adverts/LoadRetry.h"
#include "ads_analytics/analytics/AppsFlyerLogger.h"
#include "ads_analytics/analytics/FireBaseGameLogger.h"
#include "ads_analytics/analytics/GameBaseEventLogger.h"
#include "services/AppConfig.h"

#include "engine/sdk/Sdks.h"

namespace corvane::Mediation {

namespace {

engine::sdk::AdMediation& Sdk() { return engine::sdk::Sdks::Current().GetAdMediation(); }

// Loaders pass this fixed text as places, whatever the caller asked with.
constexpr const char* kPlaces = "places";

} // namespace

void RewardAdsManager::Init()
{
    // Subscribing twice would send each result and each revenue report twice.
    if (mInit) {
        return;
    }
    adUnitId = AppConfig::RewardId();
    using engine::sdk::AdError;
    using engine::sdk::AdInfo;
    using engine::sdk::AdReward;
    engine::sdk::AdEvents& events = Sdk().Rewarded();
    // Resets the failure count, so waits grow only over failures in a row.
    m_Subscriptions.emplace_back(
        events.Loaded.Subscribe([this](const std::string&, const AdInfo&) { retryAttempt = 0; }));
    m_Subscriptions.emplace_back(
        events.LoadFailed.Subscribe([this](const std::string&, const AdError&) { OnLoadFailed(); }));
    m_Subscriptions.emplace_back(
        events.Displayed.Subscribe([this](const std::string&, const AdInfo& info) { OnDisplayed(info); }));
    m_Subscriptions.emplace_back(
        events.Clicked.Subscribe([this](const std::string&, const AdInfo& info) { Send(AdResult::AD_CLICK, info); }));
    // Revenue paid is the front's own subscription.
    m_Subscriptions.emplace_back(events.Hidden.Subscribe([this](const std::string&, const AdInfo& info) {
        // The sender hears of the close before the next advert is requested.
        Send(AdResult::AD_Video_Dismiss, info);
        LoadRewardedAd();
    }));
    m_Subscriptions.emplace_back(events.DisplayFailed.Subscribe(
        [this](const std::string&, const AdError&, const AdInfo&) { LoadRewardedAd(); }));
    // The earned reward has its own event, so AD_SUCCESS means the reward was granted; display and
    // close are told with other codes.
    m_Subscriptions.emplace_back(events.ReceivedReward.Subscribe(
        [this](const std::string&, const AdReward&, const AdInfo& info) { Send(AdResult::AD_SUCCESS, info); }));
    LoadRewardedAd();
    mInit = true;
}

void RewardAdsManager::LoadRewardedAd() { Sdk().LoadRewardedAd(adUnitId); }

bool RewardAdsManager::IsCanShow() const { return Sdk().IsRewardedAdReady(adUnitId); }

void RewardAdsManager::ShowAd(SendResult sender, const std::string& /*places*/)
{
    mSender = std::move(sender);
    hasShow = true;
    if (IsCanShow()) {
        Sdk().ShowRewardedAd(adUnitId);
    }
}

// Leaves the sender in place, because one show can produce several results: display, click, reward
// and dismiss all go to the same callback.
void RewardAdsManager::Send(AdResult result, const engine::sdk::AdInfo& info) const
{
    if (mSender) {
        mSender(result, info.NetworkName, info.NetworkPlacement, kPlaces, info.Revenue);
    }
}

void RewardAdsManager::OnLoadFailed()
{
    // Raised before the delay is computed, so the waits run 2, 4, 8 seconds and stay at 64 from
    // the sixth failure.
    ++retryAttempt;
    InvokeAfter(*this, RetryDelaySeconds(retryAttempt), [this] { LoadRewardedAd(); });
}

void RewardAdsManager::OnDisplayed(const engine::sdk::AdInfo& info)
{
    // The sender is told first, then the display is reported to the analytics services and the
    // advert front.
    Send(AdResult::AD_Video_Display, info);
    AppsFlyerLogger::TrackAdEvents(info.Revenue);
    FireBaseGameLogger::Instance().ReportedAd(info);
    GameBaseEventLogger::ReportedAd(info);
    AdMediationManager::Instance().ReportVideo(info.NetworkName, info.NetworkPlacement, info.Revenue);
}

} // namespace corvane::Mediation
