/*
 * Time comes from the system clock or a manual counter, chosen by an atomic flag. Seconds,
 * milliseconds and dates all derive from NowMicros, so with a step set each read of a manual clock
 * also moves it. UseSystemClock clears both the flag and the step.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace engine {

namespace {

// Manual time in microseconds, so that many small frame steps add up without drift.
std::atomic<bool> g_Manual{false};
std::atomic<std::int64_t> g_ManualMicros{0};
std::atomic<std::int64_t> g_StepMicros{0};

std::int64_t SystemMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t NowMicros()
{
    if (!g_Manual.load()) {
        return SystemMicros();
    }
    // fetch_add returns the value before the step, so the first read after setting the clock gives
    // exactly the time set.
    return g_ManualMicros.fetch_add(g_StepMicros.load());
}

std::int64_t FloorDivide(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // Integer division truncates toward zero, so times before 1970 need a correction: -1,500,000
    // microseconds divide to -1 and become -2 seconds.
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

} // namespace

std::int64_t Clock::UnixSeconds() { return FloorDivide(NowMicros(), 1'000'000); }
std::int64_t Clock::UnixMilliseconds() { return FloorDivide(NowMicros(), 1000); }
DateTime Clock::UtcNow() { return DateTime::FromUnixMilliseconds(UnixMilliseconds(), DateTimeKind::Utc); }
DateTime Clock::Now() { return DateTime::FromUnixMilliseconds(UnixMilliseconds(), DateTimeKind::Local); }
DateTime Clock::Today() { return Now().Date(); }
std::int64_t Clock::LocalUtcOffsetSeconds() { return engine::LocalUtcOffsetSeconds(UnixSeconds()); }

void Clock::SetStepPerRead(std::int64_t stepMs) { g_StepMicros.store(stepMs > 0 ? stepMs * 1000 : 0); }
std::int64_t Clock::StepPerRead() { return g_StepMicros.load() / 1000; }

void Clock::SetUnixMilliseconds(std::int64_t unixMs)
{
    // The time is stored before the flag, so a reader that finds the clock manual does not get the
    // earlier counter.
    g_ManualMicros.store(unixMs * 1000);
    g_Manual.store(true);
}

void Clock::SetUnixSeconds(std::int64_t unixSeconds) { SetUnixMilliseconds(unixSeconds * 1000); }

void Clock::AdvanceSeconds(double seconds)
{
    if (g_Manual.load()) {
        // Rounds to the nearest microsecond: 0.0166667 s adds 16667, not 16666.
        g_ManualMicros.fetch_add(static_cast<std::int64_t>(std::llround(seconds * 1e6)));
    }
}

void Clock::UseSystemClock()
{
    g_Manual.store(false);
    g_StepMicros.store(0);
}
bool Clock::IsManual() { return g_Manual.load(); }

void Clock::SetTimeZone(std::string_view timeZone)
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // setenv needs a null-terminated string, which a string_view does not guarantee.
    const std::string zone(timeZone);
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
}

} // namespace engine
