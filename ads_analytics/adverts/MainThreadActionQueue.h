#pragma once
// The main-thread action queue of the advert layer: work queued from any thread (the platform side's
// messages) runs on the main thread in the queue component's next update. The advert front adds the
// component to its object when it starts; work queued before then waits for it.

#include "engine/core/Component.h"

#include <cstddef>
#include <functional>

/// Scene component that runs queued actions every frame.
class MainThreadActionQueue : public engine::Component {
public:
    /// Queues an action; safe from any thread.
    static void Enqueue(std::function<void()> action);
    /// Actions waiting.
    static std::size_t PendingCount();

protected:
    /// Runs what was queued before this update (actions queued meanwhile wait for the next).
    void Update() override;
    /// The process keeps no work for an application that has gone.
    void OnDestroy() override;
};
