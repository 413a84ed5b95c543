/*
 * Starts the outside services in two steps, OnInit and the object's Start, and holds back the
 * income tracker until two independent answers are in. Init registers the attribution callback and
 * the advertising-id fetch; InitCorvaneAds subscribes to the mediation SDK. The answers return
 * through OnConversion and OnAdSideReady, which set a flag each and call CheckTracker. Platform
 * messages enter through OnPlatformMessage and can reach InitCorvaneAds too, so _Init, mInitAds
 * and m_TrackerStarted keep repeated calls from doing the work twice.
 */
#include "ads_analytics/startup/ThridManager.h"

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/adverts/MainThreadActionQueue.h"
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/analytics/FireBaseGameLogger.h"
#include "ads_analytics/analytics/GameReportLoger.h"
#include "ads_analytics/analytics/KRVAdNetWorkManager.h"
#include "ads_analytics/device/DeviceFunction.h"
#include "ads_analytics/mediation/TimeUtils.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "ads_analytics/reporting/CinderwellTrack.h"
#include "ads_analytics/startup/AppsFlyerPlugin.h"
#include "ads_analytics/startup/MyFaceBookManager.h"
#include "services/AppConfig.h"
#include "services/CommonDataManager.h"
#include "services/CustomPrefs.h"
#include "services/GameService.h"
#include "services/ServerGameData.h"
#include "services/server/HttpService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/sdk/Sdks.h"

#include <algorithm>
#include <cctype>

namespace tallowplay {

namespace {

engine::sdk::Sdks& Sdks() { return engine::sdk::Sdks::Current(); }

} // namespace

// Constructor and destructor are defined here, not in the header, because the unique_ptr member
// needs the complete AppsFlyerPlugin type, which the header only declares.
ThridManager::ThridManager() = default;
ThridManager::~ThridManager() = default;

void ThridManager::OnInit()
{
    if (_Init) {
        return;
    }
    // Set before Init runs, so a service that calls OnInit again during the sequence does not
    // restart it.
    _Init = true;
    Init();
}

void ThridManager::Init()
{
    GetGameObject().SetName(kObjectName);
    GameService::Instance().OnInit();
    HttpService::Instance().OnInit();
    engine::Device::SetSleepTimeout(engine::Device::kSleepNeverSleep);

    m_AppsFlyerPlugin = std::make_unique<AppsFlyerPlugin>();
    // The attribution receiver is a separate object that survives scene loads and may outlive this
    // one, hence a tested Ref instead of a plain this.
    const engine::Ref<ThridManager> self(this);
    m_AppsFlyerPlugin->Init(AppConfig::AppsFlyer(), AppConfig::AppId(), [self](const std::string& data) {
        if (self) {
            self->OnConversion(data);
        }
    });

    // Has to come before the "game_open" event below, which goes through the same logger.
    EventLogger::Instance().Init(kEventGroup);

    engine::sdk::CrashReport& crashReport = Sdks().GetCrashReport();
    crashReport.Init(AppConfig::BuglyId());
    crashReport.EnableExceptionHandler(true);

    InitGooleId();
    MyFaceBookManager::Start();
    EventLogger::Instance().LogEventTotal("game_open", "1", "");

    CommonDataManager& common = CommonDataManager::Instance();
    // Zero stands for no install time stored yet; once a time is set, later runs skip this block
    // and keep the first value.
    if (common.FirstInstallTime() == 0) {
        common.SetFirstInstallTime(corvane::Mediation::TimeUtils::GetCurrentUTSeconds());
        common.SetOpenTimes(common.OpenTimes() + 1);
    }

    GameCinderwellNetwork::GameReportLoger::Instance().OnInit();
    KRVAdNetWorkManager::Instance().Init();

    // The income tracker's timed upload of an earlier run's records and the business queue's stored
    // records wait for these two from the start, not for the tracker check. The queue's flush points
    // (end of loading, focus loss, quit) are the app shell's: BussinessEventTrack::SubmitAllData.
    CinderwellNetwork::CinderwellTrack::Instance();
    BussinessEventTrack::Instance();
}

void ThridManager::Start()
{
    const engine::Ref<ThridManager> self(this);
    Sdks().GetMobileAnalytics().CheckAndFixDependencies([self](const std::string& status) {
        if (status == "Available") {
            FireBaseGameLogger::Instance().OnInit();
            engine::Log::Info("FireBaseGameLogger: the analytics service is available");
        } else {
            engine::Log::Error("FireBaseGameLogger: could not resolve all dependencies: " + status);
        }
    });
    // Called outside the callback above, so the adverts start whatever status the analytics check
    // reports.
    InitCorvaneAds();
}

void ThridManager::Update() { corvane::CustomPrefs::Instance().SaveToDisk(false); }

void ThridManager::InitCorvaneAds()
{
    // Start, the "InitAds" message, Timer and UserMessagingPlatformLogger all lead here; the first
    // to arrive does the work and the rest return.
    if (mInitAds) {
        return;
    }
    engine::sdk::HeaderBidding& bidding = Sdks().GetHeaderBidding();
    bidding.Initialize(AppConfig::AmazonId());
    bidding.EnableLogging(true);
    bidding.UseGeoLocation(true);
    bidding.SetMRAIDPolicy("CUSTOM");
    bidding.SetAdNetworkInfo("MAX");
    bidding.SetMRAIDSupportedVersions({"1.0", "2.0", "3.0"});
    mInitAds = true;

    engine::sdk::AdMediation& mediation = Sdks().GetAdMediation();
    const engine::Ref<ThridManager> self(this);
    // Subscribed before InitializeSdk, so the "initialised" event cannot pass unheard. The
    // subscription is stored in a member because a local one would end with this function.
    m_Subscriptions.emplace_back(mediation.SdkInitialized().Subscribe([self] {
        if (self) {
            self->OnAdSideReady();
        }
    }));
    mediation.SetSdkKey(AppConfig::ApplovinId());
    mediation.SetUserId(DeviceFunction::DeviceId());
    mediation.InitializeSdk();
    mediation.SetHasUserConsent(true);

    AdMediationManager::Instance().Init();
}

void ThridManager::InitGooleId()
{
    const engine::Ref<ThridManager> self(this);
    // The success flag is ignored: a failed fetch also counts as an answer, so the tracker does
    // not wait forever on a device without an advertising id.
    DeviceFunction::StartFetch([self](bool /*success*/) {
        if (!self) {
            return;
        }
        CommonDataManager& common = CommonDataManager::Instance();
        const std::string deviceId = DeviceFunction::AdvertiseId();
        // Only an empty store is filled, and only with a non-empty id, so a stored id is never
        // replaced here. This happens before OnAdSideReady, which may start the tracker at once.
        if (common.AdvertiseId().empty() && !deviceId.empty()) {
            common.SetAdvertiseId(deviceId);
        }
        self->OnAdSideReady();
    });
}

std::string ThridManager::getGameData() const { return CommonDataManager::Instance().LastPlayInfo(); }

std::string ThridManager::GameUserId() const { return ServerGameData::Instance().user().id; }

void ThridManager::Timer()
{
    StartRoutine(engine::RoutineFrom([this]() -> engine::Routine {
        co_await engine::WaitForSeconds(kTimerSeconds);
        // If the adverts were started during the wait, mInitAds makes this call return at once.
        InitCorvaneAds();
    }));
}

// Compares the whole lower-cased text without trimming: "TRUE" gives true, "False" gives false,
// while "1", " true" and an empty text give nothing.
std::optional<bool> ThridManager::ParseGaid(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    return std::nullopt;
}

void ThridManager::handleGaid(const std::string& text)
{
    const std::optional<bool> flag = ParseGaid(text);
    if (!flag) {
        engine::Log::Warning("ThridManager handleGaid: not a boolean: " + text);
        return;
    }
    // The flag is captured by value, so the queued action depends neither on the text nor on this
    // object when it runs later.
    MainThreadActionQueue::Enqueue([ok = *flag] { DeviceFunction::handleGaid(ok); });
}

void ThridManager::InitAds(const std::string& /*text*/) { InitCorvaneAds(); }

void ThridManager::onAppLovinEventReceived(const std::string& text)
{
    AdMediationManager::Instance().OnAppLovinEventReceived(text);
}

// Method names must match exactly, letter case included. The result tells whether the name was
// known, not whether the text was usable: "handleGaid" with the text "maybe" logs a warning and
// still returns true.
bool ThridManager::OnPlatformMessage(const std::string& method, const std::string& text)
{
    if (method == "handleGaid") {
        handleGaid(text);
    } else if (method == "InitAds") {
        InitAds(text);
    } else if (method == "onAppLovinEventReceived") {
        onAppLovinEventReceived(text);
    } else {
        return false;
    }
    return true;
}

void ThridManager::OnConversion(const std::string& /*conversionData*/)
{
    m_AttributionReceived = true;
    CheckTracker();
}

void ThridManager::OnAdSideReady()
{
    m_AdSideReady = true;
    CheckTracker();
}

// Safe to call after every signal, in any order. Say the id fetch answers first:
// m_AttributionReceived is still false and nothing happens. The conversion data then starts the
// tracker, and when the mediation event calls again, m_TrackerStarted stops it.
void ThridManager::CheckTracker()
{
    if (m_AdSideReady && m_AttributionReceived && !m_TrackerStarted) {
        AdReportUtil::InitCinderTrack();
        m_TrackerStarted = true;
    }
}

} // namespace tallowplay
