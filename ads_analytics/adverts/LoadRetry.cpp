/*
 * Computes the retry wait and runs a delayed action as a routine of the component that asked for
 * it.
 */
#include "ads_analytics/adverts/LoadRetry.h"

#include "engine/core/Routine.h"

#include <algorithm>
#include <cmath>

namespace corvane::Mediation {

float RetryDelaySeconds(std::int32_t retryAttempt)
{
    // The clamp caps the wait: attempt 9 counts as 6, giving 64 seconds.
    return std::pow(2.0f, static_cast<float>(std::clamp<std::int32_t>(retryAttempt, 0, 6)));
}

void InvokeAfter(engine::Component& owner, float seconds, std::function<void()> action)
{
    owner.StartRoutine(engine::RoutineFrom([seconds, action = std::move(action)]() -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        action();
    }));
}

} // namespace corvane::Mediation
