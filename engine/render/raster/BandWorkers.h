#pragma once
// The small thread pool that draws row bands: a few workers that sleep until a job comes, then take
// its tasks one by one with the calling thread until none is left. One job at a time (the main
// thread's); the workers are made on first need and live until the program ends.

#include <functional>
#include <memory>

namespace engine::raster {

/// Runs the tasks of one job on several threads.
class BandWorkers {
public:
    /// The pool of this process.
    static BandWorkers& Get();
    ~BandWorkers();

    /// Runs task(0) .. task(count - 1) on at most threads threads (the caller is one of them) and
    /// returns when all are done. Tasks run in any order and at the same time.
    void Run(int count, int threads, const std::function<void(int)>& task);
    /// Starts task(0) .. task(count - 1) on workers workers (the caller goes on with its own work) and
    /// returns at once; Wait returns when they are done. task must outlive the job.
    void Start(int count, int workers, const std::function<void(int)>& task);
    void Wait();
    /// Workers made so far.
    int WorkerCount() const;

private:
    BandWorkers();
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace engine::raster
