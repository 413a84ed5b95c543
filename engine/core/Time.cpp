/*
 * Keeps one process-wide clock in g_State. BeginFrame advances it by one frame, and the getters
 * return what was last stored, so times and deltas hold still between calls to it.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double sceneLoadTime = 0.0;
};

TimeState g_State;

} // namespace

float Time::DeltaTime() { return g_State.deltaTime; }
float Time::UnscaledDeltaTime() { return g_State.unscaledDeltaTime; }
float Time::TimeScale() { return g_State.timeScale; }
// Reaches DeltaTime at the next BeginFrame, since the current frame's delta is already computed.
void Time::SetTimeScale(float scale) { g_State.timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return 0.02f; }
std::int64_t Time::FrameCount() { return g_State.frameCount; }
double Time::TimeSinceStartup() { return g_State.time; }
double Time::UnscaledTime() { return g_State.unscaledTime; }
double Time::RealtimeSinceStartup() { return g_State.unscaledTime; }
double Time::TimeSinceLevelLoad() { return g_State.time - g_State.sceneLoadTime; }

// At scale 0.5, a 0.02 s frame adds 0.02 to unscaledTime and 0.01 to time. A negative length
// counts as 0, yet the frame is still counted.
void Time::BeginFrame(float unscaledDelta)
{
    const float real = std::max(0.0f, unscaledDelta);
    // A frame's delta is the time since the previous frame, so the running totals include it.
    g_State.unscaledDeltaTime = real;
    g_State.deltaTime = real * g_State.timeScale;
    g_State.unscaledTime += real;
    g_State.time += g_State.deltaTime;
    ++g_State.frameCount;
}

void Time::MarkSceneLoaded() { g_State.sceneLoadTime = g_State.time; }

void Time::Reset() { g_State = TimeState{}; }

} // namespace engine
