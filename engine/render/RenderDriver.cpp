#include "engine/render/RenderDriver.h"

namespace engine {

void HeadlessRenderDriver::RenderFrame(Application& /*app*/) { ++m_Frames; }

FrameHookHandle InstallRenderDriver(Application& app, std::shared_ptr<RenderDriver> driver)
{
    Application* target = &app;
    return app.AddFrameHook(
        FramePhase::Render, [target, driver = std::move(driver)](float) { driver->RenderFrame(*target); }, 100);
}

} // namespace engine
