#include "engine/window/WindowRenderDriver.h"

#include "engine/core/Application.h"
#include "engine/render/Frame.h"
#include "engine/render/FrameRenderer.h"

#include <chrono>
#include <utility>

namespace engine {

WindowRenderDriver::WindowRenderDriver(std::set<int> pngFrames, PixelRenderDriver::FrameHandler onFrame)
    : m_Frames(std::move(pngFrames)), m_OnFrame(std::move(onFrame))
{}

void WindowRenderDriver::RenderFrame(Application& app)
{
    ++m_Seen;
    const bool wanted = m_Frames.erase(m_Seen) != 0;
    // While a scene load is pending the window keeps its last picture (its screens are closed already).
    m_Drew = (m_Visible || wanted) && !(app.SceneLoadPending() && m_Seen > 1 && !wanted);
    m_LastDrawMs = 0.0;
    if (!m_Drew) {
        return;
    }
    // Measured on the steady clock: a duration, not a time of day.
    const auto start = std::chrono::steady_clock::now();
    const raster::PixelBuffer& picture = FrameRenderer::RenderScreen();
    m_LastDrawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (wanted && m_OnFrame) {
        m_OnFrame(m_Seen, Frame(picture));
    }
}

} // namespace engine
