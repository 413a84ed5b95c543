#pragma once
// The window's actions on their way into the game, a frame at a time. A button or key changes at
// most once a frame: a press and a release that arrive within one frame reach the game on two
// frames (as the test driver's tap does), so a quick click is still a tap; whatever came after the
// second change waits with it. Typed text, Backspace and Return edit the focused input field.

#include "engine/window/WindowEvents.h"

#include <deque>
#include <vector>

namespace engine {

class Application;

/// Queues window actions and hands them to the game frame by frame.
class WindowInputFeed {
public:
    /// Adds actions after those still waiting.
    void Push(const std::vector<WindowAction>& actions);
    /// Hands this frame's share to the game: input is queued for the frame's input step, quitting,
    /// focus and pause go to the application now. Returns the actions handed over.
    std::vector<WindowAction> DeliverFrame(Application& app);
    /// Actions waiting for a later frame.
    std::size_t Waiting() const { return m_Waiting.size(); }

private:
    std::deque<WindowAction> m_Waiting;
};

} // namespace engine
