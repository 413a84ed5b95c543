/*
 * Sends each log line to standard error, to a file if one is open and to the registered listeners,
 * all from one process-wide state behind one mutex. Info, Warning and Error forward to Write,
 * which does its output under the lock and calls the listeners after releasing it. The remaining
 * Log functions take the same lock, and std::mutex is not recursive, so none of them may be called
 * while it is held.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool stderrEnabled = true;
    std::uint64_t nextListenerId = 1;
    std::vector<std::pair<std::uint64_t, Log::Listener>> listeners;
};

LogState& State()
{
    // Built on the first call, which the language makes thread-safe, so code that runs during
    // static initialisation can already log.
    static LogState state;
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    }
    return "Info";
}

namespace Log {

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

void Write(LogLevel level, std::string_view message)
{
    LogState& state = State();
    std::vector<Listener> listeners;
    {
        const std::lock_guard lock(state.mutex);
        const std::string_view name = LogLevelName(level);
        if (state.stderrEnabled) {
            // The explicit lengths are needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                         static_cast<int>(message.size()), message.data());
        }
        if (state.file.is_open()) {
            state.file << '[' << name << "] " << message << '\n';
            // Flushing per line hands the text to the system at once, so the last lines before a
            // crash are not left in the stream's buffer.
            state.file.flush();
        }
        listeners.reserve(state.listeners.size());
        for (const auto& entry : state.listeners) {
            listeners.push_back(entry.second);
        }
    }
    // Listeners run outside the lock so that one may log or remove itself.
    for (const Listener& listener : listeners) {
        listener(level, message);
    }
}

bool OpenFile(const std::filesystem::path& path)
{
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // An ofstream that already has a file refuses to open another, so the old one goes first. If
    // the new path then fails, no file is open at all.
    state.file.close();
    // Passing an error code stops a folder failure from throwing; the open below then fails and
    // reports it.
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    state.file.open(path, std::ios::app | std::ios::binary);
    return state.file.is_open();
}

void CloseFile()
{
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.file.close();
}

void SetStderrEnabled(bool enabled)
{
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

bool IsStderrEnabled()
{
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    return state.stderrEnabled;
}

std::uint64_t AddListener(Listener listener)
{
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // Ids count up from 1 and are not handed out again, so an old id cannot remove a newer
    // listener.
    const std::uint64_t id = state.nextListenerId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(std::uint64_t id)
{
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

} // namespace Log

} // namespace engine
