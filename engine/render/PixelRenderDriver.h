#pragma once
// A render driver that draws chosen frames into pixels (the headless driver draws nothing): frame N is
// the picture of the N-th frame's render step (the first is 1). The program's --png option and tools
// use it; tests usually call Driver::Render() instead. While a scene load is pending (the old scene's
// screens are closed, the new scene comes at the next frame) the screen keeps its last picture, as a
// device's does when nothing draws: so the frame before each asked one is drawn as well.

#include "engine/render/Frame.h"
#include "engine/render/RenderDriver.h"

#include <functional>
#include <memory>
#include <set>

namespace engine {

/// Draws the frames it is asked for.
class PixelRenderDriver : public RenderDriver {
public:
    using FrameHandler = std::function<void(int frameNumber, const Frame& frame)>;

    /// Draws the listed frames (numbers from 1) and hands each to onFrame.
    PixelRenderDriver(std::set<int> frames, FrameHandler onFrame);

    void RenderFrame(Application& app) override;
    /// Render steps seen so far.
    int FramesSeen() const { return m_Seen; }
    /// The highest frame it still waits for (0 when none).
    int LastWanted() const { return m_Frames.empty() ? 0 : *m_Frames.rbegin(); }

private:
    std::set<int> m_Frames;
    FrameHandler m_OnFrame;
    int m_Seen = 0;
    /// The last picture drawn and its frame number.
    Frame m_Last;
    int m_LastNumber = 0;
};

/// Makes driver draw the application's frames: the one place a driver is installed.
void AttachRenderDriver(Application& app, std::shared_ptr<RenderDriver> driver);

} // namespace engine
