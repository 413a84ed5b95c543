/*
 * Takes its time from the system's wall clock, which can jump when adjusted.
 */
#include "server/core/ServerClock.h"

#include <chrono>

namespace gameserver {

std::int64_t SystemClock::NowMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace gameserver
