#pragma once
// Frame time: scaled and unscaled delta, time scale, frame count, time since start and since the scene
// loaded. Advanced only by Application::Tick, so a test that steps frames controls every value here.

#include <cstdint>

namespace engine {

/// Process-wide frame clock (read on the main thread).
class Time {
public:
    /// Scaled seconds of the current frame (unscaled delta times TimeScale).
    static float DeltaTime();
    /// Real seconds of the current frame.
    static float UnscaledDeltaTime();
    /// Multiplier from real to game time; 0 pauses scaled time.
    static float TimeScale();
    /// Sets the time scale (negative values are taken as 0).
    static void SetTimeScale(float scale);
    /// The fixed step of physics work, 0.02 s.
    static float FixedDeltaTime();
    /// Number of the frame being run; 1 during the first Tick, 0 before it.
    static std::int64_t FrameCount();
    /// Scaled seconds since start, this frame's delta included.
    static double TimeSinceStartup();
    /// Unscaled seconds since start, this frame's delta included.
    static double UnscaledTime();
    /// Real seconds since start (the sum of every frame's real delta).
    static double RealtimeSinceStartup();
    /// Scaled seconds since the current scene finished loading.
    static double TimeSinceLevelLoad();

    /// Starts a frame of the given real length (called by Application::Tick only).
    static void BeginFrame(float unscaledDelta);
    /// Restarts the scene timer (called when a scene load completes).
    static void MarkSceneLoaded();
    /// Back to the state before the first frame (called when an Application starts).
    static void Reset();
};

} // namespace engine
