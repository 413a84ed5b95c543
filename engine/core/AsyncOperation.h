#pragma once
// A shared handle to work that ends later (a scene load, a request): progress, done, success, and
// callbacks on completion. Routines can co_await it. Main thread only.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Progress and completion of one operation; copies share the same state.
class AsyncOperation {
public:
    AsyncOperation();

    bool IsDone() const;
    /// 0 to 1; 1 once done.
    float Progress() const;
    /// True when it ended well (false while running).
    bool Succeeded() const;
    /// Calls callback when the operation completes, or at once when it already has.
    void OnCompleted(std::function<void(const AsyncOperation&)> callback) const;

    /// Producer: reports progress.
    void SetProgress(float progress) const;
    /// Producer: ends the operation (only the first call counts) and runs the completion callbacks.
    void Complete(bool success) const;

private:
    struct State {
        bool done = false;
        bool success = false;
        float progress = 0.0f;
        std::vector<std::function<void(const AsyncOperation&)>> callbacks;
    };
    std::shared_ptr<State> m_State;
};

} // namespace engine
