#pragma once
// The request log of the game server: one line per request on a stream, and, when asked, the same
// requests as JSON lines in a file, each {"time", "method", "path", "target", "headers", "body",
// "status", "reply", "error"} with the body and the reply parsed when they are JSON (tests read them
// back as values, never as text). Safe from every answering thread at once.

#include "server/core/ServerRequest.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

namespace gameserver {

class RequestJournal {
public:
    /// Lines go to out (none when null); the clock stamps them.
    RequestJournal(std::FILE* out, std::function<std::int64_t()> nowMilliseconds);

    /// Also writes JSON lines to the file (appended); false when it cannot be opened.
    bool Record(const std::filesystem::path& file);

    /// Logs one answered request.
    void Write(const ServerRequest& request, const ServerReply& reply, std::chrono::microseconds elapsed);

    /// The log line of a request ("2026-03-01T10:00:00.123Z POST /config/info/query 200 ...").
    static std::string Line(std::int64_t nowMilliseconds, const ServerRequest& request, const ServerReply& reply,
                            std::chrono::microseconds elapsed);
    /// The JSON record of a request.
    static engine::Json RecordOf(std::int64_t nowMilliseconds, const ServerRequest& request, const ServerReply& reply);

private:
    std::FILE* m_Out;
    std::function<std::int64_t()> m_Now;
    std::mutex m_Mutex;
    std::ofstream m_Record;
};

} // namespace gameserver
