#pragma once
// The renderer behind an interface: the application calls its driver at the render step of every
// frame. The headless driver draws nothing and counts frames; a window or PNG driver comes later.

#include "engine/core/Application.h"

#include <memory>

namespace engine {

/// Draws a frame of an application.
class RenderDriver {
public:
    virtual ~RenderDriver() = default;
    /// Called once per frame at the render step.
    virtual void RenderFrame(Application& app) = 0;
};

/// Draws nothing.
class HeadlessRenderDriver : public RenderDriver {
public:
    void RenderFrame(Application& app) override;
    /// Frames it was asked to draw.
    int FramesRendered() const { return m_Frames; }

private:
    int m_Frames = 0;
};

/// Makes the driver draw every frame of the application (the hook keeps it alive).
FrameHookHandle InstallRenderDriver(Application& app, std::shared_ptr<RenderDriver> driver);

} // namespace engine
