/*
 * Turns each answered request into a text line for a stream and, once a file is open, a JSON
 * record appended to that file. Write is the entry for the answering threads: it reads the clock
 * once, so line and record carry the same time, and prints under a mutex. Record takes the same
 * mutex to open the file, so it may be called while requests are being logged. The static Line and
 * RecordOf read no member, so they work without a journal.
 */
#include "server/http/RequestJournal.h"

#include <ctime>

namespace gameserver {

namespace {

// Headers the HTTP library adds about the connection; not the client's.
bool IsConnectionHeader(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// 1772359200123 gives "2026-03-01T10:00:00.123Z": the whole seconds go through the calendar, and
// the remainder, padded to three digits, is put back as the fraction.
std::string UtcStamp(std::int64_t milliseconds)
{
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    // gmtime_r fills the caller's own struct; the shared buffer of gmtime would not do, as Line
    // runs on several threads outside the lock.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(milliseconds % 1000));
    return full;
}

// A substring test, so parameters do not matter: "application/json; charset=utf-8" counts.
bool IsJsonType(const std::string& contentType) { return contentType.find("json") != std::string::npos; }

// A log line stays one line whatever a client sends.
std::string OneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return text.size() > 300 ? text.substr(0, 300) + "..." : text;
}

} // namespace

// The stream is neither owned nor closed here, so it must outlive the journal. Write calls the
// clock before it takes the lock, so the clock must bear calls from several threads at once.
RequestJournal::RequestJournal(std::FILE* out, std::function<std::int64_t()> nowMilliseconds)
    : m_Out(out), m_Now(std::move(nowMilliseconds))
{}

bool RequestJournal::Record(const std::filesystem::path& file)
{
    const std::lock_guard lock(m_Mutex);
    std::error_code ec;
    if (file.has_parent_path()) {
        // A failure here is not reported by itself; the open below then fails and gives the
        // answer.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    m_Record.open(file, std::ios::app | std::ios::binary);
    return m_Record.is_open();
}

std::string RequestJournal::Line(std::int64_t nowMilliseconds, const ServerRequest& request, const ServerReply& reply,
                                 std::chrono::microseconds elapsed)
{
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.1f ms", static_cast<double>(elapsed.count()) / 1000.0);
    std::string line = UtcStamp(nowMilliseconds) + " " + OneLine(request.method) + " " + OneLine(request.target) + " " +
                       std::to_string(reply.status) + " " + std::to_string(request.body.size()) + " B in, " +
                       std::to_string(reply.body.size()) + " B out, " + timing;
    if (const std::optional<std::string> uid = request.Header("uid"); uid && !uid->empty()) {
        line += " uid=" + OneLine(*uid);
    }
    if (!reply.error.empty()) {
        line += " error: " + OneLine(reply.error);
    }
    return line;
}

engine::Json RequestJournal::RecordOf(std::int64_t nowMilliseconds, const ServerRequest& request,
                                      const ServerReply& reply)
{
    engine::Json record = engine::Json::object();
    record["time"] = nowMilliseconds;
    record["method"] = request.method;
    record["path"] = request.path;
    record["target"] = request.target;
    engine::Json headers = engine::Json::object();
    for (const auto& [name, value] : request.headers) {
        // Of a header sent more than once, the first value met is kept.
        if (!IsConnectionHeader(name) && !headers.contains(name)) {
            headers[name] = value;
        }
    }
    record["headers"] = std::move(headers);
    if (request.body.empty()) {
        record["body"] = nullptr;
    } else if (std::optional<engine::Json> parsed = engine::TryParseJson(request.body)) {
        record["body"] = std::move(*parsed);
    } else {
        record["body"] = request.body;
    }
    record["status"] = reply.status;
    if (IsJsonType(reply.contentType)) {
        // A reply labelled JSON that does not parse is recorded as plain text.
        record["reply"] = engine::TryParseJson(reply.body).value_or(engine::Json(reply.body));
    } else {
        record["reply"] = std::to_string(reply.body.size()) + " bytes";
    }
    record["error"] = reply.error;
    return record;
}

void RequestJournal::Write(const ServerRequest& request, const ServerReply& reply, std::chrono::microseconds elapsed)
{
    const std::int64_t now = m_Now();
    const std::string line = Line(now, request, reply, elapsed);
    // The stamp was taken before the lock, so two threads may write their lines in another order
    // than their times.
    const std::lock_guard lock(m_Mutex);
    if (m_Out != nullptr) {
        std::fprintf(m_Out, "%s\n", line.c_str());
        std::fflush(m_Out);
    }
    if (m_Record.is_open()) {
        m_Record << engine::DumpJson(RecordOf(now, request, reply)) << '\n';
        m_Record.flush();
    }
}

} // namespace gameserver
