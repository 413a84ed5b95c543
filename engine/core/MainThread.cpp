/*
 * Holds posted actions in one mutex-guarded vector and takes them out by swapping the whole vector
 * away, so the lock is not held while an action runs or is destroyed. The same mutex guards the
 * main-thread id.
 */
#include "engine/core/MainThread.h"

#include "engine/log/Log.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::MainThread {

namespace {

std::mutex g_Mutex;
std::vector<std::function<void()>> g_Queue;
// Starts as the thread that runs static initialization.
std::thread::id g_MainThread = std::this_thread::get_id();

} // namespace

void Post(std::function<void()> action)
{
    const std::lock_guard lock(g_Mutex);
    g_Queue.push_back(std::move(action));
}

void RunPending()
{
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(g_Mutex);
        batch.swap(g_Queue);
    }
    for (auto& action : batch) {
        if (!action) {
            continue;
        }
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread action failed: ") + e.what());
        }
    }
}

std::size_t PendingCount()
{
    const std::lock_guard lock(g_Mutex);
    return g_Queue.size();
}

void Clear()
{
    // Declared outside the locked block so that captured objects are destroyed after unlocking; a
    // destructor that posts would otherwise lock the mutex twice.
    std::vector<std::function<void()>> dropped;
    {
        const std::lock_guard lock(g_Mutex);
        dropped.swap(g_Queue);
    }
}

void SetMainThread()
{
    const std::lock_guard lock(g_Mutex);
    g_MainThread = std::this_thread::get_id();
}

bool IsMainThread()
{
    const std::lock_guard lock(g_Mutex);
    return g_MainThread == std::this_thread::get_id();
}

} // namespace engine::MainThread
