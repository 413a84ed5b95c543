#pragma once

#include "ant_logic/simulation/IStopwatch.h"

#include <chrono>

// The stopwatch over the system's monotonic clock.
class SteadyStopwatch final : public IStopwatch {
public:
    SteadyStopwatch();
    void Restart() override;
    double ElapsedMilliseconds() override;

private:
    std::chrono::steady_clock::time_point m_Start;
};
