#pragma once
// Records the log lines written while it lives, so that tests can assert what was logged.

#include "engine/log/Log.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One recorded log line.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

/// Captures log lines between construction and destruction (optionally silencing standard error).
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool silenceStderr = true);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    /// Every line captured so far, in order.
    std::vector<LogEntry> Entries() const;
    /// True when a captured line at the level contains the text.
    bool Contains(std::string_view text, LogLevel level) const;
    /// True when any captured line contains the text.
    bool Contains(std::string_view text) const;
    /// Number of captured lines at the level.
    std::size_t Count(LogLevel level) const;
    /// Forgets what was captured.
    void Clear();

private:
    mutable std::mutex m_Mutex;
    std::vector<LogEntry> m_Entries;
    std::uint64_t m_ListenerId = 0;
    bool m_SilencedStderr = false;
    bool m_StderrWasEnabled = true;
};

} // namespace engine
