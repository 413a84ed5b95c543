/*
 * Decides at a break in the level flow whether an interstitial is requested, and makes sure the
 * flow goes on afterwards. ShowIntersitial stores the caller's continuation, then either runs it
 * at once or hands the advert front a handler marked with an attempt number. From then on the
 * handler and the WaitForResult timer compete, and whichever comes first clears s_WaitingForResult
 * and runs the continuation. The loser sees the cleared flag or a newer s_Attempt and does
 * nothing. All of this state is static, so one request is tracked at a time.
 */
#include "shell/level/IntersitalAdController.h"

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "foundation/timing/IEnumeratorHelper.h"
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
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; a second
    // call then finds nothing to run.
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
    s_WaitingForResult = false;
    // Counted up rather than zeroed, so a handler or timer still pending from before the reset
    // carries an older number and is ignored.
    ++s_Attempt;
}

bool IntersitalAdController::bADTimeOk() { return RealTime() >= nNextAdTime; }

void IntersitalAdController::ResetNextAdTime()
{
    // The fraction is cut off before the gap is added: at 125.8 s with a gap of 30 the next time
    // is 155, which is 29.2 s away.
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
    // The front is asked only when an interstitial is due, so "not ready" is reported only for a
    // real try.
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
        const std::uint64_t attempt = ++s_Attempt;
        // Set before the front is called, because the result may arrive inside that call and would
        // otherwise be dropped as late.
        s_WaitingForResult = true;
        const AdResultHandle handler = [attempt](AdResult result, const std::string& networkName,
                                                 const std::string& placementId, const std::string& places) {
            // A different number means a newer request or a Reset; a cleared flag means this
            // attempt was already answered or timed out.
            if (attempt != s_Attempt || !s_WaitingForResult) {
                engine::Log::Info(std::string("IntersitalAdController: a late interstitial result is dropped: ") +
                                  std::string(EnumName(result)));
                return;
            }
            AdMediationResult(result, networkName, placementId, places);
        };
        const bool accepted =
            s_ShowInterstitial ? s_ShowInterstitial(handler, "default") : front.ShowInterstitial(handler, "default");
        if (accepted) {
            AdReportUtil::ShowInterstitialEvent("default", true);
            // No timer is needed if the result came during the call. The number is compared too,
            // since that result's continuation may have started another request.
            if (s_WaitingForResult && attempt == s_Attempt) {
                Nimbus::IEnumeratorHelper::Instance().StartRoutine(WaitForResult(attempt));
            }
            return;
        }
        s_WaitingForResult = false;
        // Refused by the front: no result will come, so the flow goes on now.
        engine::Log::Warning("IntersitalAdController: the advert front refused the interstitial; going on");
    }
    // Reached when the advert was not due, not ready or refused.
    RunContinuation(OnWatchVideoSuccess);
}

engine::Routine IntersitalAdController::WaitForResult(std::uint64_t attempt)
{
    co_await engine::WaitForSecondsRealtime(kResultWaitSeconds);
    if (attempt != s_Attempt || !s_WaitingForResult) {
        co_return;
    }
    // An advert that never reports back must not hold the level flow for good.
    s_WaitingForResult = false;
    engine::Log::Warning("IntersitalAdController: no interstitial result within 10 s; going on");
    RunContinuation(OnWatchVideoSuccess);
}

void IntersitalAdController::AdMediationResult(AdResult result, const std::string& networkName,
                                               const std::string& placementId, const std::string& places)
{
    // Cleared before the continuation runs: the continuation may make a new request, whose flag
    // must stay set.
    s_WaitingForResult = false;
    engine::Log::Info(engine::Format("qvqvqvqvqvqv  AdMediationResult {0}  {1}  {2}  {3}", networkName, placementId,
                                     EnumName(result), places));
    // The outcome only selects the event name; the flow continues in the same way after a failure.
    const bool success = result == AdResult::AD_Interstitial_SUCCESS || result == AdResult::AD_SUCCESS;
    EventLogger::Instance().LogEventTotal(success ? "showInterstitialAd_success" : "showInterstitialAd_fail",
                                          std::string(EnumName(result)), "");
    RunContinuation(OnWatchVideoSuccess);
    UserData::AddIntersitialAdsCount();
}
