#pragma once
// The renderer behind an interface: the application calls its driver at the render step of every
// frame (Application::SetRenderDriver puts one in; the headless driver is the default). The headless
// driver draws nothing and counts frames.

#include "engine/core/Application.h"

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

} // namespace engine
