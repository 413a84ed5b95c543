#pragma once
// The interstitial gate of the level flow: at a break (leaving, replaying, retrying, next level) it
// shows an interstitial only from a configured level on, never after adverts were removed, and at most
// once per gap of real time; the flow's continuation always runs, at once or once the advert has
// been displayed or has failed to display. Each attempt and outcome is reported.

#include "ads_analytics/adverts/AdResult.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

class IntersitalAdController {
public:
    IntersitalAdController() = delete;

    /// The request: bypass and play-test run onSuccess at once; else reports the try, shows when due and
    /// ready, and runs onSuccess at once when not shown (or when the advert front refuses the showing).
    static void ShowIntersitial(std::int32_t level, std::function<void()> onSuccess, std::function<void()> onFail);
    /// The real-time clock has reached the next allowed time.
    static bool bADTimeOk();
    /// The next interstitial may play nWatchAdGap seconds of real time from now.
    static void ResetNextAdTime();
    /// The advert front's result: logs and reports it, runs the continuation, counts the interstitial.
    static void AdMediationResult(AdResult result, const std::string& networkName, const std::string& placementId,
                                  const std::string& places);

    /// Seconds of real time the continuation waits for an accepted interstitial's result; then the flow
    /// goes on once, and a result that comes later does nothing.
    static constexpr float kResultWaitSeconds = 10.0f;

    static std::int32_t NextAdTime() { return nNextAdTime; }
    /// Tests: asks in place of the advert front whether it takes the showing.
    static inline std::function<bool(AdResultHandle, const std::string&)> s_ShowInterstitial;
    /// Back to the start of a process (tests).
    static void Reset();

private:
    /// Runs the continuation when the attempt's result has not come within kResultWaitSeconds.
    static engine::Routine WaitForResult(std::uint64_t attempt);

    static inline std::function<void()> OnWatchVideoSuccess;
    static inline std::function<void()> OnWatchVideoFail;
    static inline std::int32_t nNextAdTime = 0;
    /// The latest interstitial accepted by the advert front, and whether the flow still waits for it.
    static inline std::uint64_t s_Attempt = 0;
    static inline bool s_WaitingForResult = false;
};
