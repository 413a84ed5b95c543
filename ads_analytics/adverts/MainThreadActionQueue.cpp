/*
 * Hands work from other threads to the main thread through one process-wide queue guarded by one
 * mutex. Enqueue appends under the lock, and Update takes the whole batch and runs it in order.
 */
#include "ads_analytics/adverts/MainThreadActionQueue.h"

#include "engine/log/Log.h"

#include <deque>
#include <exception>
#include <mutex>

namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::function<void()>>& Queue()
{
    static std::deque<std::function<void()>> queue;
    return queue;
}

} // namespace

void MainThreadActionQueue::Enqueue(std::function<void()> action)
{
    if (!action) {
        return;
    }
    const std::lock_guard<std::mutex> guard(Lock());
    Queue().push_back(std::move(action));
}

std::size_t MainThreadActionQueue::PendingCount()
{
    const std::lock_guard<std::mutex> guard(Lock());
    return Queue().size();
}

void MainThreadActionQueue::Update()
{
    std::deque<std::function<void()>> batch;
    {
        const std::lock_guard<std::mutex> guard(Lock());
        // The swap empties the shared queue in one step, so the lock is held only briefly.
        batch.swap(Queue());
    }
    // Outside the lock: an action may queue more.
    for (const std::function<void()>& action : batch) {
        // Caught per action, so one that throws a standard exception does not stop those behind
        // it.
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("MainThreadActionQueue: ") + e.what());
        }
    }
}

void MainThreadActionQueue::OnDestroy()
{
    const std::lock_guard<std::mutex> guard(Lock());
    Queue().clear();
}
