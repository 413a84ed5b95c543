#pragma once
// The desktop loop: each frame polls the window's events and hands them to the game, ticks the
// application with the real time since the last frame from the engine's clock (at most 0.1 s; or
// 1/60 s with a fixed step), in which the window's render driver draws at the render step, then
// presents the picture and sleeps to the application's target frame rate. It keeps running without
// focus; minimised, it ticks without drawing. Frame times are kept and logged at the end.

#include "engine/window/DesktopWindow.h"
#include "engine/window/WindowInputFeed.h"
#include "engine/window/WindowRenderDriver.h"

#include <cstdint>
#include <memory>

namespace engine {

class Application;

/// How the loop runs.
struct WindowLoopOptions {
    /// Every frame 1/60 s instead of the real time.
    bool fixedStep = false;
    /// Frames to run; 0 runs until the game quits or the window closes.
    int frames = 0;
    /// Sleeps to the target frame rate (off for tests that step as fast as they can).
    bool paced = true;
};

/// Times of the frames run, in milliseconds.
struct WindowLoopStats {
    int frames = 0;
    int drawn = 0;
    double tickMs = 0.0; // the tick without the drawing in it
    double drawMs = 0.0;
    double presentMs = 0.0;

    double MeanTick() const { return frames > 0 ? tickMs / frames : 0.0; }
    double MeanDraw() const { return drawn > 0 ? drawMs / drawn : 0.0; }
    double MeanPresent() const { return drawn > 0 ? presentMs / drawn : 0.0; }
};

/// Runs an application in a window.
class WindowLoop {
public:
    /// Installs driver as the application's render driver.
    WindowLoop(Application& app, DesktopWindow& window, std::shared_ptr<WindowRenderDriver> driver,
               WindowLoopOptions options = {});

    /// One frame: events, tick (drawing inside), present.
    void RunFrame();
    /// Frames until the options' count, a quit or a closed window; returns how many ran.
    int Run();
    const WindowLoopStats& Stats() const { return m_Stats; }
    /// "Window: N frames, mean tick T ms, draw D ms, present P ms" to the log.
    void LogStats() const;
    /// Actions handed to the game in the last frame (tests).
    const std::vector<WindowAction>& LastDelivered() const { return m_LastDelivered; }

private:
    float NextDelta();

    Application& m_App;
    DesktopWindow& m_Window;
    std::shared_ptr<WindowRenderDriver> m_Driver;
    WindowLoopOptions m_Options;
    WindowInputFeed m_Feed;
    std::vector<WindowAction> m_LastDelivered;
    WindowLoopStats m_Stats;
    std::int64_t m_LastClockMs = -1;
};

} // namespace engine
