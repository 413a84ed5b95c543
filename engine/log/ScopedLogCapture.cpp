/*
 * Records log lines for as long as the object lives, by adding a listener to Log and removing it
 * on destruction. The listener runs on whichever thread logs, so the recording and the queries
 * share the object's own mutex, separate from the log's. Standard error can be muted meanwhile.
 */
#include "engine/log/ScopedLogCapture.h"

namespace engine {

ScopedLogCapture::ScopedLogCapture(bool silenceStderr) : m_SilencedStderr(silenceStderr)
{
    // The lambda keeps this, so the object must stay at one address while registered. The text is
    // copied because a string_view does not own it.
    m_ListenerId = Log::AddListener([this](LogLevel level, std::string_view message) {
        const std::lock_guard lock(m_Mutex);
        m_Entries.push_back(LogEntry{level, std::string(message)});
    });
    if (m_SilencedStderr) {
        // Read before muting; nested captures must end in reverse order for the right setting to
        // come back.
        m_StderrWasEnabled = Log::IsStderrEnabled();
        Log::SetStderrEnabled(false);
    }
}

ScopedLogCapture::~ScopedLogCapture()
{
    Log::RemoveListener(m_ListenerId);
    if (m_SilencedStderr) {
        Log::SetStderrEnabled(m_StderrWasEnabled); // nested captures restore what they found
    }
}

std::vector<LogEntry> ScopedLogCapture::Entries() const
{
    const std::lock_guard lock(m_Mutex);
    // Returns a copy, so the caller can walk it while other threads go on logging.
    return m_Entries;
}

bool ScopedLogCapture::Contains(std::string_view text, LogLevel level) const
{
    const std::lock_guard lock(m_Mutex);
    for (const LogEntry& entry : m_Entries) {
        // A case-sensitive substring match; an empty text matches any entry of the level.
        if (entry.level == level && entry.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool ScopedLogCapture::Contains(std::string_view text) const
{
    const std::lock_guard lock(m_Mutex);
    for (const LogEntry& entry : m_Entries) {
        if (entry.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t ScopedLogCapture::Count(LogLevel level) const
{
    const std::lock_guard lock(m_Mutex);
    std::size_t count = 0;
    for (const LogEntry& entry : m_Entries) {
        count += entry.level == level ? 1 : 0;
    }
    return count;
}

void ScopedLogCapture::Clear()
{
    const std::lock_guard lock(m_Mutex);
    m_Entries.clear();
}

} // namespace engine
