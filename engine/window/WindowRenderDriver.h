#pragma once
// The desktop window's render driver: draws every frame into the screen picture at the render step
// (the window loop presents it after the frame), timing the drawing, and hands the frames asked for
// with --png to a handler. While the window is minimised it draws only those.

#include "engine/render/PixelRenderDriver.h"
#include "engine/render/RenderDriver.h"

#include <set>

namespace engine {

/// Draws each frame of a windowed run.
class WindowRenderDriver : public RenderDriver {
public:
    /// pngFrames (numbers from 1) are also handed to onFrame.
    explicit WindowRenderDriver(std::set<int> pngFrames = {}, PixelRenderDriver::FrameHandler onFrame = {});

    void RenderFrame(Application& app) override;
    /// False while nothing shows the picture (a minimised window).
    void SetVisible(bool visible) { m_Visible = visible; }
    /// Render steps seen so far.
    int FramesSeen() const { return m_Seen; }
    /// Whether the last render step drew, and how long it took.
    bool DrewLastFrame() const { return m_Drew; }
    double LastDrawMilliseconds() const { return m_LastDrawMs; }
    /// The highest PNG frame still to come (0 when none).
    int LastWanted() const { return m_Frames.empty() ? 0 : *m_Frames.rbegin(); }

private:
    std::set<int> m_Frames;
    PixelRenderDriver::FrameHandler m_OnFrame;
    bool m_Visible = true;
    int m_Seen = 0;
    bool m_Drew = false;
    double m_LastDrawMs = 0.0;
};

} // namespace engine
