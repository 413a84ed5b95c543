#include "engine/render/PixelRenderDriver.h"

namespace engine {

PixelRenderDriver::PixelRenderDriver(std::set<int> frames, FrameHandler onFrame)
    : m_Frames(std::move(frames)), m_OnFrame(std::move(onFrame))
{}

void PixelRenderDriver::RenderFrame(Application& /*app*/)
{
    ++m_Seen;
    if (m_Frames.erase(m_Seen) == 0) {
        return;
    }
    const Frame frame = Frame::Capture();
    if (m_OnFrame) {
        m_OnFrame(m_Seen, frame);
    }
}

void AttachRenderDriver(Application& app, std::shared_ptr<RenderDriver> driver)
{
    app.SetRenderDriver(std::move(driver));
}

} // namespace engine
