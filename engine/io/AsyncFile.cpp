/*
 * Queues whole-file reads and writes as closures for one background thread and hands each outcome
 * back through MainThread::Post. The returned handle and the queued job share one result object:
 * the job does the disk work into its own storage, and a posted closure then moves that into the
 * shared result and completes the operation. The queue, the pending count and the stop flag are
 * guarded by one mutex, which is released while a job runs.
 */
#include "engine/io/AsyncFile.h"

#include "engine/core/MainThread.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

namespace engine::AsyncFile {

namespace {

// One worker for every file job of the process, started on first use and joined at exit.
class Worker {
public:
    // Jobs still queued are run before the join returns, because Run leaves its loop only once the
    // queue is empty.
    ~Worker()
    {
        {
            const std::lock_guard lock(m_Mutex);
            // Set under the mutex so that the worker cannot miss it between testing its wait
            // condition and falling asleep.
            m_Stop = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable()) {
            m_Thread.join();
        }
    }

    void Add(std::function<void()> job)
    {
        {
            const std::lock_guard lock(m_Mutex);
            m_Jobs.push_back(std::move(job));
            ++m_Pending;
            // Tested under the lock, so two first callers cannot both start a thread. The new
            // thread blocks in Run until this scope releases the mutex.
            if (!m_Thread.joinable()) {
                m_Thread = std::thread([this] { Run(); });
            }
        }
        m_Wake.notify_all();
    }

    std::size_t Pending()
    {
        const std::lock_guard lock(m_Mutex);
        return m_Pending;
    }

    void WaitForIdle()
    {
        std::unique_lock lock(m_Mutex);
        m_Idle.wait(lock, [this] { return m_Pending == 0; });
    }

private:
    void Run()
    {
        std::unique_lock lock(m_Mutex);
        while (true) {
            m_Wake.wait(lock, [this] { return m_Stop || !m_Jobs.empty(); });
            if (m_Jobs.empty()) {
                return; // stopping with nothing left to do
            }
            // Moved out before unlocking, since Add may push into the deque while the job runs.
            std::function<void()> job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
            // Lowered only after the job has returned, so the running job still counts: one
            // running and two queued make 3.
            --m_Pending;
            if (m_Pending == 0) {
                m_Idle.notify_all();
            }
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Jobs;
    std::size_t m_Pending = 0;
    bool m_Stop = false;
    std::thread m_Thread;
};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}

std::string Describe(const char* what, const std::filesystem::path& file, const std::error_code& ec)
{
    return std::string(what) + " " + file.string() + ": " + (ec ? ec.message() : std::string("failed"));
}

// The file's bytes, or an error text.
bool ReadWhole(const std::filesystem::path& file, std::string& text, std::string& error)
{
    std::error_code ec;
    // A directory gives false with ec clear, so the not-found code is used to give the message a
    // reason.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = Describe("cannot read", file, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = Describe("cannot open", file, std::make_error_code(std::errc::permission_denied));
        return false;
    }
    std::ostringstream buffer;
    // An empty file inserts no characters, which sets failbit on buffer and not on in, so it still
    // reads as a success with empty text.
    buffer << in.rdbuf();
    if (in.bad()) {
        error = Describe("cannot read", file, std::make_error_code(std::errc::io_error));
        return false;
    }
    text = std::move(buffer).str();
    return true;
}

bool WriteWhole(const std::filesystem::path& file, const std::string& content, std::string& error)
{
    std::filesystem::path temporary = file;
    // Appends to the name without a separator, so "a.json" becomes "a.json.tmp" in the same folder
    // and the rename stays within one directory.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = Describe("cannot create", temporary, std::make_error_code(std::errc::permission_denied));
            return false;
        }
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Pushes the buffered bytes out now, so that a full disk shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            error = Describe("cannot write", temporary, std::make_error_code(std::errc::io_error));
            // Closed first because Windows does not remove a file that is still open this way.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The scope above has ended, so the stream is closed before the rename.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = Describe("cannot replace", file, ec);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace

ReadOperation ReadText(std::filesystem::path file)
{
    ReadOperation read{AsyncOperation(), std::make_shared<ReadResult>()};
    TheWorker().Add([file = std::move(file), read]() {
        // The worker fills this private result, and read.result is touched only in the posted
        // closure. Being a shared pointer, it also keeps copies of that closure from copying the
        // text.
        auto done = std::make_shared<ReadResult>();
        const bool ok = ReadWhole(file, done->text, done->error);
        MainThread::Post([read, done, ok]() {
            *read.result = std::move(*done);
            read.operation.Complete(ok);
        });
    });
    return read;
}

WriteOperation WriteText(std::filesystem::path file, std::string content)
{
    WriteOperation write{AsyncOperation(), std::make_shared<std::string>()};
    TheWorker().Add([file = std::move(file), content = std::move(content), write]() {
        std::string error;
        const bool ok = WriteWhole(file, content, error);
        MainThread::Post([write, error = std::move(error), ok]() mutable {
            *write.error = std::move(error);
            // Completes after the error is in place, because callbacks may read it.
            write.operation.Complete(ok);
        });
    });
    return write;
}

std::size_t PendingJobs() { return TheWorker().Pending(); }

void WaitForIdle() { TheWorker().WaitForIdle(); }

} // namespace engine::AsyncFile
