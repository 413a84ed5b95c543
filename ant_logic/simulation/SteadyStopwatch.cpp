/*
 * Measures elapsed time on the steady clock, so changes to the system's wall clock do not disturb
 * a reading.
 */
#include "ant_logic/simulation/SteadyStopwatch.h"

SteadyStopwatch::SteadyStopwatch() : m_Start(std::chrono::steady_clock::now()) {}

void SteadyStopwatch::Restart() { m_Start = std::chrono::steady_clock::now(); }

double SteadyStopwatch::ElapsedMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_Start).count();
}
