#pragma once
// The squash-and-stretch entrance of a small icon that then hops onto its button (the home screen's
// coin and star pops, event buttons' progress pops, the win screen's icons), and the button's bounce.
// Pops of one batch start 0.2 s apart: callers reset Delay before the batch.

#include <functional>

namespace engine {
class Transform;
}

/// Static pop-in helpers.
class PopIconUtil {
public:
    PopIconUtil() = delete;

    /// The start delay of the next pop; every pop adds 0.2 s.
    static inline float Delay = 0.0f;

    /// Pops popTran in and onto its parent; cb runs when it has landed. Returns the time from now at
    /// which the pop is over (its delay + 1.2); 0 for null.
    static float PlayPopAni(engine::Transform* popTran, std::function<void()> cb);
    /// A short bounce of iconTran; nothing for null.
    static void PlayJumpInAni(engine::Transform* iconTran);
};
