/*
 * Counts render steps and captures a picture only for an asked frame or the one just before it.
 * With frame 5 asked, step 4 is captured but not handed out; if a scene load is pending at step 5,
 * the handler gets that picture instead.
 */
#include "engine/render/PixelRenderDriver.h"

#include "engine/core/Application.h"

namespace engine {

PixelRenderDriver::PixelRenderDriver(std::set<int> frames, FrameHandler onFrame)
    : m_Frames(std::move(frames)), m_OnFrame(std::move(onFrame))
{}

void PixelRenderDriver::RenderFrame(Application& app)
{
    ++m_Seen;
    const bool asked = m_Frames.count(m_Seen) > 0;
    if (!asked && m_Frames.count(m_Seen + 1) == 0) {
        return;
    }
    const bool held = app.SceneLoadPending() && m_LastNumber == m_Seen - 1 && m_Last.Width() > 0;
    if (!held) {
        m_Last = Frame::Capture();
    }
    m_LastNumber = m_Seen;
    if (asked) {
        // Erased before the handler runs, so LastWanted called from inside it no longer counts
        // this frame.
        m_Frames.erase(m_Seen);
        if (m_OnFrame) {
            m_OnFrame(m_Seen, m_Last);
        }
    }
}

void AttachRenderDriver(Application& app, std::shared_ptr<RenderDriver> driver)
{
    app.SetRenderDriver(std::move(driver));
}

} // namespace engine
