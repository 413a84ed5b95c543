/*
 * Shares the numbered tasks of one job among sleeping threads. Start publishes the job under the
 * mutex and wakes the workers; each one taking part draws task numbers from a shared counter until
 * they run out, and the last to finish wakes Wait. Run does the same with the caller working
 * alongside. A job must be waited for before the next Start, because its fields are read without
 * the lock while it runs.
 */
#include "engine/render/raster/BandWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::raster {

namespace {

// More band threads than this gain nothing on the machines we draw on.
constexpr int kMaxThreads = 32;

} // namespace

struct BandWorkers::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::vector<std::thread> threads;
    bool stopping = false;
    // The job on offer: workers with an index below helpers take part in it.
    std::uint64_t generation = 0;
    int helpers = 0;
    const std::function<void(int)>* task = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    int busy = 0;

    void TakeTasks()
    {
        // Each fetch_add hands out a different number, so no task runs twice. With count 3,
        // numbers 0 to 2 run and a thread that draws 3 or more stops.
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            (*task)(i);
        }
    }

    void Work(int index)
    {
        std::uint64_t seen = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || (generation != seen && index < helpers); });
            if (stopping) {
                return;
            }
            // Remembering the generation makes a worker join each job once, so busy, set to the
            // number of helpers, comes down to exactly 0.
            seen = generation;
            lock.unlock();
            TakeTasks();
            lock.lock();
            if (--busy == 0) {
                finished.notify_all();
            }
        }
    }
};

BandWorkers& BandWorkers::Get()
{
    static BandWorkers workers;
    return workers;
}

BandWorkers::BandWorkers() : m_State(std::make_unique<State>()) {}

BandWorkers::~BandWorkers()
{
    State& s = *m_State;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_all();
    for (std::thread& t : s.threads) {
        t.join();
    }
}

int BandWorkers::WorkerCount() const
{
    State& s = *m_State;
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.threads.size());
}

void BandWorkers::Run(int count, int threads, const std::function<void(int)>& task)
{
    if (count <= 0) {
        return;
    }
    // The caller is one of the threads, hence the minus one: 3 tasks on 8 threads need 2 helpers,
    // and a single task runs right here.
    const int helpers = std::clamp(std::min(threads, count), 1, kMaxThreads) - 1;
    if (helpers == 0) {
        for (int i = 0; i < count; ++i) {
            task(i);
        }
        return;
    }
    Start(count, helpers, task);
    m_State->TakeTasks();
    Wait();
}

void BandWorkers::Start(int count, int workers, const std::function<void(int)>& task)
{
    State& s = *m_State;
    const int helpers = std::clamp(workers, 1, kMaxThreads);
    {
        std::lock_guard lock(s.mutex);
        // New workers block on the mutex held here, so they first look at the job once it is
        // completely set up.
        while (static_cast<int>(s.threads.size()) < helpers) {
            const int index = static_cast<int>(s.threads.size());
            s.threads.emplace_back([&s, index] { s.Work(index); });
        }
        s.task = &task;
        s.count = std::max(0, count);
        s.next.store(0);
        s.helpers = helpers;
        s.busy = helpers;
        ++s.generation;
    }
    s.wake.notify_all();
}

void BandWorkers::Wait()
{
    State& s = *m_State;
    std::unique_lock lock(s.mutex);
    s.finished.wait(lock, [&] { return s.busy == 0; });
    // The function belongs to the caller and may go away after this, so the pointer is not kept.
    s.task = nullptr;
}

} // namespace engine::raster
