#pragma once
// The main-thread action queue: any thread posts, the frame runs what was posted at its start
// (step 1 of Application::Tick), outside the queue's lock.

#include <cstddef>
#include <functional>

namespace engine::MainThread {

/// Queues an action for the next frame; safe from any thread.
void Post(std::function<void()> action);
/// Runs the actions queued before this call, in order (actions they post wait for the next call).
void RunPending();
/// Number of queued actions.
std::size_t PendingCount();
/// Drops every queued action (application shutdown).
void Clear();
/// Makes the calling thread the main thread.
void SetMainThread();
/// True on the main thread.
bool IsMainThread();

} // namespace engine::MainThread
