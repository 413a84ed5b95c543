/*
 * Delays an action by reposting it through the main-thread queue with a falling count.
 */
#include "engine/sdk/FrameDelay.h"

#include "engine/core/MainThread.h"

namespace engine::sdk {

void AfterFrames(std::weak_ptr<bool> alive, int frames, std::function<void()> action)
{
    if (alive.expired() || !action) {
        return;
    }
    if (frames <= 0) {
        action();
        return;
    }
    // With frames at 2, the hops carry 1 and then 0, and the second runs the action.
    MainThread::Post([alive = std::move(alive), frames, action = std::move(action)]() mutable {
        AfterFrames(std::move(alive), frames - 1, std::move(action));
    });
}

} // namespace engine::sdk
