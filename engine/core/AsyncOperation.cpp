/*
 * Copies of an operation share one state, so completing any copy completes them all. Callbacks
 * added earlier wait in that state and run in registration order. One added after completion runs
 * inside OnCompleted.
 */
#include "engine/core/AsyncOperation.h"

#include <utility>

namespace engine {

AsyncOperation::AsyncOperation() : m_State(std::make_shared<State>()) {}

bool AsyncOperation::IsDone() const { return m_State->done; }
float AsyncOperation::Progress() const { return m_State->done ? 1.0f : m_State->progress; }
bool AsyncOperation::Succeeded() const { return m_State->done && m_State->success; }

void AsyncOperation::OnCompleted(std::function<void(const AsyncOperation&)> callback) const
{
    if (!callback) {
        return;
    }
    if (m_State->done) {
        callback(*this);
        return;
    }
    m_State->callbacks.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) const
{
    if (!m_State->done) {
        m_State->progress = progress;
    }
}

void AsyncOperation::Complete(bool success) const
{
    if (m_State->done) {
        return;
    }
    m_State->done = true;
    m_State->success = success;
    m_State->progress = 1.0f;
    // The list is moved out after done is set, so a callback registering another has it run at
    // once instead of growing the vector being walked.
    auto callbacks = std::move(m_State->callbacks);
    m_State->callbacks.clear();
    for (auto& callback : callbacks) {
        callback(*this);
    }
}

} // namespace engine
