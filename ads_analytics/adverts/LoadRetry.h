#pragma once
// What the two advert loaders share: the growing wait before a failed load is tried again, and a
// load scheduled on the loader's own clock (engine time, so it stops with the loader).

#include "engine/core/Component.h"

#include <cstdint>
#include <functional>

namespace corvane::Mediation {

/// Seconds to wait after the n-th failed load in a row: 2 ^ min(6, n), so 2, 4, 8 ... 64.
float RetryDelaySeconds(std::int32_t retryAttempt);

/// Runs action after seconds of engine time, as a routine of owner.
void InvokeAfter(engine::Component& owner, float seconds, std::function<void()> action);

} // namespace corvane::Mediation
