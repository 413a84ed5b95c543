#include "shell/level/IntersitalAdController.h"

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/UserData.h"
#include "shell/level/LevelDataManager.h"

#include <cmath>
#include <utility>

namespace {

double RealTime() { return engine::Time::RealtimeSinceStartup(); }

void RunContinuation(std::function<void()>& continuation)
{
    // Taken first: the continuation may start another request.
    std::function<void()> run = std::move(continuation);
    continuation = nullptr;
    if (run) {
        run();
    }
}

} // namespace

void IntersitalAdController::Reset()
{
    OnWatchVideoSuccess = nullptr;
    OnWatchVideoFail = nullptr;
    nNextAdTime = 0;
    s_ShowInterstitial = nullptr;
}

bool IntersitalAdController::bADTimeOk() { return RealTime() >= nNextAdTime; }

void IntersitalAdController::ResetNextAdTime()
{
    nNextAdTime = static_cast<std::int32_t>(std::trunc(RealTime())) + GameConfig::nWatchAdGap;
}

void IntersitalAdController::ShowIntersitial(std::int32_t level, std::function<void()> onSuccess,
                                             std::function<void()> onFail)
{
    if (GameData::VideoOpen || LevelDataManager::Instance().IsDebugRun()) {
        if (onSuccess) {
            onSuccess();
        }
        return;
    }
    OnWatchVideoSuccess = std::move(onSuccess);
    OnWatchVideoFail = std::move(onFail);

    const bool due = !UserData::IsAdRemoved() && level >= GameConfig::ShowInterstitalLevel && bADTimeOk();
    AdMediationManager& front = AdMediationManager::Instance();
    const bool ready = due && front.CanShowInterstital();
    if (due) {
        const std::string key = std::to_string(level);
        EventLogger::Instance().LogEventTotal("showInterstitialAd_try", key, "");
        BussinessEventTrack::Instance().ReportCustomEvent("showInterstitialAd_try", "");
        if (!ready) {
            EventLogger::Instance().LogEventTotal("showInterstitialAd_notReady", key, "");
            BussinessEventTrack::Instance().ReportCustomEvent("showInterstitialAd_notReady", "");
            EventLogger::Instance().LogEventTotal("play_interstitial_platform", "action", "Not Ready");
            BussinessEventTrack::Instance().ReportCustomEvent("play_interstitial_platform", "");
        }
    }
    if (ready) {
        // The gap counts from the request, before the advert shows.
        ResetNextAdTime();
        const bool accepted = s_ShowInterstitial
                                  ? s_ShowInterstitial(&IntersitalAdController::AdMediationResult, "default")
                                  : front.ShowInterstitial(&IntersitalAdController::AdMediationResult, "default");
        if (accepted) {
            AdReportUtil::ShowInterstitialEvent("default", true);
            return;
        }
        // Refused by the front: no result will come, so the flow goes on now.
        engine::Log::Warning("IntersitalAdController: the advert front refused the interstitial; going on");
    }
    RunContinuation(OnWatchVideoSuccess);
}

void IntersitalAdController::AdMediationResult(AdResult result, const std::string& networkName,
                                               const std::string& placementId, const std::string& places)
{
    engine::Log::Info(engine::Format("qvqvqvqvqvqv  AdMediationResult {0}  {1}  {2}  {3}", networkName, placementId,
                                     EnumName(result), places));
    const bool success = result == AdResult::AD_Interstitial_SUCCESS || result == AdResult::AD_SUCCESS;
    EventLogger::Instance().LogEventTotal(success ? "showInterstitialAd_success" : "showInterstitialAd_fail",
                                          std::string(EnumName(result)), "");
    RunContinuation(OnWatchVideoSuccess);
    UserData::AddIntersitialAdsCount();
}
