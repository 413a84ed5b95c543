/*
 * Runs the load, show and reload cycle of one interstitial unit. Init subscribes to the SDK events
 * before it asks for the first advert, and from then on those events drive the cycle: a failed
 * load schedules another try, and a close or a failed display asks for the next advert. ShowAd
 * only stores the caller's sender and starts the display; the result reaches that sender later,
 * from an event handler.
 */
#include "ads_analytics/adverts/InterstitialAdsManager.h"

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

// Given to the sender as its places value, since ShowAd ignores the one it receives.
constexpr const char* kPlaces = "places";

} // namespace

void InterstitialAdsManager::Init()
{
    // A second pass would subscribe again, and each displayed advert would then be reported twice.
    if (mInit) {
        return;
    }
    adUnitId = AppConfig::InterstitalId();
    using engine::sdk::AdError;
    using engine::sdk::AdInfo;
    engine::sdk::AdEvents& events = Sdk().Interstitial();
    // A successful load ends the run of failures, so the next failure waits 2 seconds again.
    m_Subscriptions.emplace_back(
        events.Loaded.Subscribe([this](const std::string&, const AdInfo&) { retryAttempt = 0; }));
    m_Subscriptions.emplace_back(
        events.LoadFailed.Subscribe([this](const std::string&, const AdError&) { OnLoadFailed(); }));
    // The revenue reports do not depend on a stored sender; they are made before Send, which may
    // find none.
    m_Subscriptions.emplace_back(events.Displayed.Subscribe([this](const std::string&, const AdInfo& info) {
        AppsFlyerLogger::TrackAdEvents(info.Revenue);
        FireBaseGameLogger::Instance().ReportedAd(info);
        GameBaseEventLogger::ReportedAd(info);
        AdMediationManager::Instance().ReportInter(info.NetworkName, info.NetworkPlacement, info.Revenue);
        Send(AdResult::AD_Interstitial_SUCCESS, info);
    }));
    m_Subscriptions.emplace_back(
        events.DisplayFailed.Subscribe([this](const std::string&, const AdError&, const AdInfo& info) {
            // The reload is requested first, so it is already under way when the sender's code
            // runs.
            LoadInterstitial();
            Send(AdResult::AD_Interstitial_Display_Failed, info);
        }));
    m_Subscriptions.emplace_back(events.Hidden.Subscribe([this](const std::string&, const AdInfo& info) {
        LoadInterstitial();
        Send(AdResult::AD_Interstitial_Dismiss, info);
    }));
    // Clicks report nothing.
    LoadInterstitial();
    mInit = true;
}

void InterstitialAdsManager::LoadInterstitial() { Sdk().LoadInterstitial(adUnitId); }

bool InterstitialAdsManager::IsCanShow() const { return Sdk().IsInterstitialReady(adUnitId); }

void InterstitialAdsManager::ShowAd(SendResult sender, const std::string& /*places*/)
{
    mSender = std::move(sender);
    if (IsCanShow()) {
        Sdk().ShowInterstitial(adUnitId);
    }
}

void InterstitialAdsManager::Send(AdResult result, const engine::sdk::AdInfo& info)
{
    if (!mSender) {
        return;
    }
    // Cleared before the call, so that a show requested from inside the result keeps its own sender.
    const SendResult sender = std::exchange(mSender, nullptr);
    sender(result, info.NetworkName, info.NetworkPlacement, kPlaces, info.Revenue);
}

void InterstitialAdsManager::OnLoadFailed()
{
    // Counted before the wait is computed: the first failure gives 2 seconds, the third 8.
    ++retryAttempt;
    InvokeAfter(*this, RetryDelaySeconds(retryAttempt), [this] { LoadInterstitial(); });
}

} // namespace corvane::Mediation
