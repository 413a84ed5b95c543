/*
 * Runs the application frame by frame in a window and adds up the time spent. RunFrame goes from
 * events to input to tick to present; the driver, shared with the application, draws during the
 * tick and then tells the loop whether there is a new picture and how long it took. Run repeats
 * this and paces it.
 */
#include "engine/window/WindowLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Screen.h"
#include "engine/text/Format.h"
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace engine {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
constexpr float kLongestStep = 0.1f;

using Steady = std::chrono::steady_clock;

double MillisecondsSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

} // namespace

WindowLoop::WindowLoop(Application& app, DesktopWindow& window, std::shared_ptr<WindowRenderDriver> driver,
                       WindowLoopOptions options)
    : m_App(app), m_Window(window), m_Driver(std::move(driver)), m_Options(options)
{
    // RunFrame uses the driver without a check, so it must not be null.
    m_App.SetRenderDriver(m_Driver);
}

float WindowLoop::NextDelta()
{
    const std::int64_t now = Clock::UnixMilliseconds();
    // The stored reading starts at -1, so the first frame has nothing to measure from and takes
    // 1/60 s. Later, a gap of 250 ms is cut to 0.1 s and a negative one becomes 0.
    const std::int64_t last = std::exchange(m_LastClockMs, now);
    if (m_Options.fixedStep || last < 0) {
        return kFixedStep;
    }
    // A clock set back or a long stall (a dragged window, a debugger) must not jump the game.
    return std::clamp(static_cast<float>(now - last) / 1000.0f, 0.0f, kLongestStep);
}

void WindowLoop::RunFrame()
{
    std::vector<WindowAction> actions;
    m_Window.Poll(actions);
    m_Feed.Push(actions);
    m_LastDelivered = m_Feed.DeliverFrame(m_App);

    // Must come before the tick, since the driver reads the flag while drawing inside it.
    m_Driver->SetVisible(!m_Window.Minimised());
    const float delta = NextDelta();
    const auto tickStart = Steady::now();
    m_App.Tick(delta);
    const double tickMs = MillisecondsSince(tickStart);
    ++m_Stats.frames;
    const double drawMs = m_Driver->DrewLastFrame() ? m_Driver->LastDrawMilliseconds() : 0.0;
    // Drawing happens inside the tick, so it is taken out: a 12 ms tick with 7 ms of drawing
    // counts as 5 ms.
    m_Stats.tickMs += std::max(0.0, tickMs - drawMs);
    if (m_Driver->DrewLastFrame()) {
        // The game may have changed the screen's size in this frame: the window follows first.
        m_Window.FitToScreen(Screen::Width(), Screen::Height());
        const auto presentStart = Steady::now();
        m_Window.Present(FrameRenderer::ScreenBuffer());
        m_Stats.presentMs += MillisecondsSince(presentStart);
        m_Stats.drawMs += drawMs;
        ++m_Stats.drawn;
    }
}

int WindowLoop::Run()
{
    int ran = 0;
    // Quitting is tested between frames, so the frame in which it is requested still runs to its
    // end.
    while (!m_App.QuitRequested() && (m_Options.frames <= 0 || ran < m_Options.frames)) {
        const auto frameStart = Steady::now();
        RunFrame();
        ++ran;
        const int fps = m_App.TargetFrameRate();
        // The wait runs from the frame's start, so work counts toward it: at 60 fps, 10 ms of work
        // leaves about 6.7 ms of sleep. A late frame does not sleep, and the next starts from a
        // fresh time, so lost time is not caught up. A rate of 0 or less runs unpaced.
        if (m_Options.paced && fps > 0) {
            std::this_thread::sleep_until(
                frameStart + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / fps)));
        }
    }
    return ran;
}

void WindowLoop::LogStats() const
{
    Log::Info(Format("Window: {0} frames ({1} drawn on {2} thread(s)), mean tick {3} ms, draw {4} ms, present {5} ms",
                     m_Stats.frames, m_Stats.drawn, FrameRenderer::Threads(), ToString(m_Stats.MeanTick(), "F2"),
                     ToString(m_Stats.MeanDraw(), "F2"), ToString(m_Stats.MeanPresent(), "F2")));
}

} // namespace engine
