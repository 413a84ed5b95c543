/*
 * Turns show requests into loader calls and sends the loaders' results back to the request they
 * belong to, while a second path turns impressions and paid revenue into reports. Init has to run
 * first: until then both readiness checks are false and every show is refused. Results carry no
 * request identity, so ownership follows from the state of the waiting queues and m_VideoOwner at
 * the moment a result arrives. Caller code and reports run through Answer or Contained, which keep
 * an exception from reaching the SDK or loader that made the call.
 */
#include "ads_analytics/AdMediationManager.h"

#include "ads_analytics/adverts/InterstitialAdsManager.h"
#include "ads_analytics/adverts/MainThreadActionQueue.h"
#include "ads_analytics/adverts/RewardAdsManager.h"
#include "ads_analytics/analytics/AppsFlyerLogger.h"
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/analytics/KRVAdNetWorkManager.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/Format.h"

#include <exception>

using corvane::Mediation::InterstitialAdsManager;
using corvane::Mediation::RewardAdsManager;

namespace {

constexpr const char* kLogTag = "AdMediationManager: ";
// The words of every contained failure, the reports' included.
constexpr const char* kExceptionLine = "ShowVideoResult ex:";
// The places text of every impression report.
constexpr const char* kReportPlaces = "default";

void ReportException(const std::string& message)
{
    engine::sdk::Sdks::Current().GetCrashReport().ReportError(kExceptionLine + message);
}

// Joins the parts with underscores: places "default", network "netA" and placement "p1" give
// "default_netA_p1".
std::string PlatformText(const std::string& places, const AdReporterModel& model)
{
    return engine::Format("{0}_{1}_{2}", places, model.AdId, model.Placement);
}

// The setters return a reference to the temporary builder, and build() copies the fields out
// before that temporary dies at the end of the statement. AdId receives the network name, and Ecpm
// the revenue exactly as passed.
AdReporterModel BuildModel(const std::string& network, const std::string& placement, double revenue)
{
    return AdReporterModel::Build().SetAdId(network).SetPlacement(placement).SetEcpm(revenue).build();
}

} // namespace

// Members are destroyed in reverse order of declaration, so m_Subscriptions goes first, before the
// queues and the loader references that its handlers reach through this.
AdMediationManager::~AdMediationManager() = default;

void AdMediationManager::Start() { GetGameObject().GetOrAddComponent<MainThreadActionQueue>(); }

void AdMediationManager::Init()
{
    // A second call must not add the components or subscribe again, or each paid event would be
    // reported twice.
    if (!isInited) {
        mReward = &GetGameObject().AddComponent<RewardAdsManager>();
        m_InterstitialAds = &GetGameObject().AddComponent<InterstitialAdsManager>();
        adBannerManager = std::make_unique<AdBannerManager>();
        engine::sdk::AdMediation& sdk = engine::sdk::Sdks::Current().GetAdMediation();
        // The handlers are subscribed before the loaders start below, so an event raised during
        // their Init already finds its listener.
        m_Subscriptions.emplace_back(sdk.Interstitial().RevenuePaid.Subscribe(
            [this](const std::string& unit, const engine::sdk::AdInfo& info) { OnAdInterPaidEvent(unit, info); }));
        m_Subscriptions.emplace_back(sdk.Rewarded().RevenuePaid.Subscribe(
            [this](const std::string& unit, const engine::sdk::AdInfo& info) { OnAdVideoPaidEvent(unit, info); }));
        // A failed display ends the newest accepted request: that is the advert the SDK tried to show.
        m_Subscriptions.emplace_back(sdk.Rewarded().DisplayFailed.Subscribe(
            [this](const std::string&, const engine::sdk::AdError&, const engine::sdk::AdInfo&) {
                if (!m_VideoWaiting.empty()) {
                    // Taken out of the queue before the listener runs, because the listener may
                    // call ShowVideo and push a new request into the same queue.
                    Request failed = std::move(m_VideoWaiting.back());
                    m_VideoWaiting.pop_back();
                    EndShow(failed, false);
                }
            }));
        mReward->Init();
        m_InterstitialAds->Init();
        adBannerManager->Init([this] { RunBannerLoadCallbacks(); });
    }
    // Set only after the loaders have started, so a show requested from inside their Init is still
    // refused.
    isInited = true;
}

RewardAdsManager* AdMediationManager::RewardLoader() const { return mReward.Get(); }

InterstitialAdsManager* AdMediationManager::InterstitialLoader() const { return m_InterstitialAds.Get(); }

bool AdMediationManager::IsCanShow() const { return isInited && mReward && mReward->IsCanShow(); }

bool AdMediationManager::CanShowInterstital() const
{
    return isInited && m_InterstitialAds && m_InterstitialAds->IsCanShow();
}

bool AdMediationManager::ShowVideo(AdResultHandle callback, const std::string& places)
{
    // An empty listener is allowed; EndShow skips it.
    return ShowVideo(std::move(callback), places, RewardShowEnded{});
}

bool AdMediationManager::ShowVideo(AdResultHandle callback, const std::string& places, RewardShowEnded showEnded)
{
    // Copied, since the request below still needs the callback. It is stored even when the show is
    // then refused, and only HasPendingCallback reads it: results are answered from the queued
    // request.
    action = callback;
    if (!IsCanShow()) {
        return false;
    }
    EventLogger::Instance().LogEventTotal("RewardVideo", "1");
    // Registered before the show: the SDK may display the advert inside the call.
    m_VideoWaiting.push_back(Request{std::move(callback), false, std::move(showEnded)});
    // The closure captures only this and not the request, so ShowVideoResult has to work out the
    // owner from the queue.
    mReward->ShowAd([this](AdResult result, const std::string& name, const std::string& placement,
                           const std::string& where,
                           double revenue) { ShowVideoResult(result, name, placement, where, revenue); },
                    places);
    return true;
}

bool AdMediationManager::ShowInterstitial(AdResultHandle callback, const std::string& places)
{
    action = callback;
    if (!CanShowInterstital()) {
        return false;
    }
    EventLogger::Instance().LogEventTotal("InterVideo", "1");
    // Queued before ShowAd for the same reason as a rewarded request: a result delivered inside
    // the call must find it. The last field stays empty because interstitials have no show-ended
    // listener.
    m_InterstitialWaiting.push_back(Request{std::move(callback), false, {}});
    m_InterstitialAds->ShowAd(
        [this](AdResult result, const std::string& name, const std::string& placement, const std::string& where,
               double revenue) { ShowInterstitialResult(result, name, placement, where, revenue); },
        places);
    return true;
}

std::size_t AdMediationManager::WaitingVideoRequests() const
{
    // The displayed request counts until its reward comes, even after its advert has closed. Two
    // queued requests and an unanswered owner give 3; once the owner is answered, 2.
    return m_VideoWaiting.size() + (m_VideoOwner && !m_VideoOwner->answered ? 1 : 0);
}

// Display picks the owner, success answers it and dismissal ends its show; other results are
// ignored. With A and B both accepted, a display makes B the owner and discards A, the next
// AD_SUCCESS goes to B, and a further one is dropped because B is already answered.
void AdMediationManager::ShowVideoResult(AdResult result, const std::string& networkName,
                                         const std::string& placementId, const std::string& places, double /*revenue*/)
{
    if (result == AdResult::AD_Video_Display) {
        // The advert on screen is the newest accepted request's: older ones never displayed (a failed
        // display tells the front nothing) and hear nothing.
        if (!m_VideoWaiting.empty()) {
            m_VideoOwner = std::move(m_VideoWaiting.back());
            m_VideoWaiting.clear();
        }
        return;
    }
    if (result == AdResult::AD_Video_Dismiss) {
        if (m_VideoOwner) {
            // The owner is kept after closing so that a late reward still finds it. Reward then
            // close passes true; close then reward passes false, and the callback still gets the
            // reward.
            EndShow(*m_VideoOwner, m_VideoOwner->answered);
        }
        return;
    }
    if (result != AdResult::AD_SUCCESS) {
        return;
    }
    if (!m_VideoOwner || m_VideoOwner->answered) {
        engine::Log::Info(std::string(kLogTag) + "a reward that no waiting request owns is dropped");
        return;
    }
    // Marked before the callback runs, so a second reward arriving during the call is dropped.
    m_VideoOwner->answered = true;
    // A copy, because the callback may start another show whose display replaces m_VideoOwner,
    // which would destroy the function while it is running.
    const AdResultHandle callback = m_VideoOwner->callback;
    Answer(callback, result, networkName, placementId, places);
}

void AdMediationManager::ShowInterstitialResult(AdResult result, const std::string& networkName,
                                                const std::string& placementId, const std::string& places,
                                                double /*revenue*/)
{
    // Only these two results use up a request. Letting a dismissal through would answer the next
    // waiting request with the close of an earlier advert.
    if (result != AdResult::AD_Interstitial_SUCCESS && result != AdResult::AD_Interstitial_Display_Failed) {
        return;
    }
    if (m_InterstitialWaiting.empty()) {
        engine::Log::Info(std::string(kLogTag) + "an interstitial result that no waiting request owns is dropped: " +
                          std::string(EnumName(result)));
        return;
    }
    // Moved out and popped before the call, so a callback that asks for another interstitial
    // changes a queue that is already up to date. With A and B waiting, the first result answers A
    // and the second B.
    const AdResultHandle callback = std::move(m_InterstitialWaiting.front().callback);
    m_InterstitialWaiting.pop_front();
    Answer(callback, result, networkName, placementId, places);
}

void AdMediationManager::EndShow(Request& request, bool rewarded)
{
    // The listener is moved to a local so that it may replace or destroy the request while it
    // runs. A moved-from std::function has an unspecified value, so it is cleared explicitly; that
    // makes a second EndShow on the same request do nothing.
    RewardShowEnded ended = std::move(request.showEnded);
    request.showEnded = nullptr;
    if (ended) {
        Contained([&] { ended(rewarded); });
    }
}

void AdMediationManager::Answer(const AdResultHandle& callback, AdResult result, const std::string& networkName,
                                const std::string& placementId, const std::string& places)
{
    if (!callback) {
        return;
    }
    try {
        callback(result, networkName, placementId, places);
    } catch (const std::exception& e) {
        ReportException(e.what());
    } catch (...) {
        ReportException("unknown exception");
    }
}

// Runs the report at once, before returning, so the callers' lambdas can capture their locals by
// reference.
template <class Report>
void AdMediationManager::Contained(Report&& report)
{
    try {
        report();
    } catch (const std::exception& e) {
        ReportException(e.what());
    } catch (...) {
        ReportException("unknown exception");
    }
}

bool AdMediationManager::IsCanShowBanner() const { return adBannerManager && adBannerManager->IsLoadSucBanner(); }

void AdMediationManager::ShowBanner()
{
    // Before the banner has loaded the call leaves the flag as it was; the wish is not remembered
    // for a later load.
    if (IsCanShowBanner()) {
        m_IsRealShowBanner = true;
        adBannerManager->ShowBanner();
    }
}

void AdMediationManager::HideBanner(const std::string& /*from*/)
{
    if (adBannerManager) {
        m_IsRealShowBanner = false;
        adBannerManager->HideBanner();
    }
}

float AdMediationManager::GetBannerHeight() const
{
    return engine::sdk::Sdks::Current().GetAdMediation().GetAdaptiveBannerHeight(
        static_cast<float>(engine::Screen::Width()));
}

// Each call appends one more callback, and all of them run at every load. The banner object is
// hidden directly because this class's HideBanner would set the flag back to false.
void AdMediationManager::InitBannerLoadEvent()
{
    onBannerLoad.emplace_back([this] {
        m_IsRealShowBanner = true;
        if (adBannerManager) {
            adBannerManager->HideBanner();
        }
    });
}

void AdMediationManager::RunBannerLoadCallbacks()
{
    // Iterates over a copy, since a callback may append to onBannerLoad and a reallocation would
    // invalidate the loop. One added this way first runs at the next load.
    const std::vector<OnBannerLoad> callbacks = onBannerLoad;
    for (const OnBannerLoad& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

void AdMediationManager::OnAppLovinEventReceived(const std::string& text)
{
    if (mReward) {
        mReward->SendMsg(text);
    }
    if (m_InterstitialAds) {
        m_InterstitialAds->SendMsg(text);
    }
}

// The price goes out before the impression events, so if building the model or reporting the price
// throws, OnVideoReport is skipped. A failure inside OnVideoReport is contained there.
void AdMediationManager::ReportVideo(const std::string& network, const std::string& placement, double revenue)
{
    Contained([&] {
        const AdReporterModel model = BuildModel(network, placement, revenue);
        KRVAdNetWorkManager::Instance().ReportAdsPrice(revenue);
        OnVideoReport(model, kReportPlaces);
    });
}

void AdMediationManager::ReportInter(const std::string& network, const std::string& placement, double revenue)
{
    Contained([&] {
        const AdReporterModel model = BuildModel(network, placement, revenue);
        KRVAdNetWorkManager::Instance().ReportAdsPrice(revenue);
        OnInterstitialReport(model, kReportPlaces);
    });
}

void AdMediationManager::OnVideoReport(const AdReporterModel& model, const std::string& places)
{
    // The reports run in order within one containment: a throw from one skips those after it but
    // does not reach the caller.
    Contained([&] {
        EventLogger::Instance().LogEventTotal("play_video_platform", PlatformText(places, model));
        EventLogger::Instance().LogEventTotal("watch_video", places);
        AdReportUtil::ReportAdEvent(CinderwellNetwork::CinderAdEventNameEnum::video_imp, model, places);
    });
}

void AdMediationManager::OnInterstitialReport(const AdReporterModel& model, const std::string& places)
{
    Contained([&] {
        const std::string text = PlatformText(places, model);
        EventLogger::Instance().LogEventTotal("play_interstitial_platform", text);
        AdReportUtil::ReportAdEvent(CinderwellNetwork::CinderAdEventNameEnum::interstitial_imp, model, places);
        BussinessEventTrack::Instance().ReportCustomEvent("play_interstitial_platform", text);
    });
}

void AdMediationManager::OnAdVideoPaidEvent(const std::string& /*unitId*/, const engine::sdk::AdInfo& info)
{
    // The comparison also turns NaN into 0, because NaN > 0.0 is false; -1 becomes 0 and 0.02
    // stays 0.02.
    const double revenue = info.Revenue > 0.0 ? info.Revenue : 0.0;
    AppsFlyerLogger::reportVRevenve("video", revenue);
    AppsFlyerLogger::reportEventVal("RewardVideo_val", "video", revenue);
}

void AdMediationManager::OnAdInterPaidEvent(const std::string& /*unitId*/, const engine::sdk::AdInfo& info)
{
    const double revenue = info.Revenue > 0.0 ? info.Revenue : 0.0;
    AppsFlyerLogger::reportVRevenve("inter", revenue);
    AppsFlyerLogger::reportEventVal("InterVideo_val", "inter", revenue);
}
