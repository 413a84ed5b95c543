#pragma once
// HTTP over libcurl on a worker thread; each result comes back on the main thread (frame step 1,
// through the main-thread queue). Requests carry their method, headers in the given order, body and
// time-out. Certificates are always verified. A transport failure, a time-out and a status outside
// 200-299 are reported as such, never as success.

#include "engine/core/AsyncOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One header line.
struct HttpHeader {
    std::string name;
    std::string value;
};

/// What to send.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    /// Sent in this order after the transport's own Host line.
    std::vector<HttpHeader> headers;
    std::string body;
    /// Whole-request limit in seconds (connection included): a finite number above 0.
    float timeoutSeconds = 10.0f;
    /// Limit on connecting alone (TCP and TLS); 0 leaves connecting to the whole-request limit. A
    /// request that has not connected when a limit ends fails as ConnectTimeout.
    float connectTimeoutSeconds = 0.0f;
};

/// Why a request cannot be sent as it stands, or "": a time-out that is not a finite positive number,
/// a connect time-out that is not a finite number of 0 or more, a header name that is empty or holds a colon, blank or line break, or a header value that holds a
/// line break or a NUL byte (it would put another line on the wire). Send answers such a request with
/// a TransportError that says so, without a connection.
std::string HttpRequestProblem(const HttpRequest& request);

/// How a request ended.
enum class HttpResult {
    Success,        ///< a 2xx status
    HttpError,      ///< the server answered with another status (statusCode and body hold it)
    Timeout,        ///< no complete answer within the time-out
    TransportError, ///< no answer: refused, unreachable, bad certificate, bad address...
    ConnectTimeout, ///< no connection within the connect limit (or the whole limit, when it ends first)
    Aborted,        ///< ended by Abort before an answer came
};

/// What came back.
struct HttpResponse {
    HttpResult result = HttpResult::TransportError;
    long statusCode = 0;
    std::string body;
    std::vector<HttpHeader> headers;
    /// Why it failed, for logs.
    std::string error;

    bool Succeeded() const { return result == HttpResult::Success; }
    /// The first response header of that name (any letter case), or "".
    std::string Header(std::string_view name) const;
};

/// Called on the main thread with the outcome.
using HttpCallback = std::function<void(const HttpResponse&)>;

/// A pending request that a routine can co_await (operation), with its response once done.
struct HttpOperation {
    std::uint64_t id = 0;
    AsyncOperation operation;
    std::shared_ptr<HttpResponse> response;
};

/// An HTTP client with its own worker thread; many requests may be in flight.
class HttpClient {
public:
    HttpClient();
    /// At most maxConnectionsPerServer connections to one host at a time (0: no limit); requests
    /// beyond it wait for a free connection, their time-outs running.
    explicit HttpClient(std::size_t maxConnectionsPerServer);
    /// Ends the worker; callbacks not yet delivered are dropped.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; onDone runs on the main thread. Returns its id.
    std::uint64_t Send(HttpRequest request, HttpCallback onDone);
    /// Starts a request whose operation completes (on the main thread) when the response is in.
    HttpOperation SendAsync(HttpRequest request);
    /// Abandons a request: its callback will not run.
    void Cancel(std::uint64_t id);
    /// Ends a request still in flight: its callback runs with HttpResult::Aborted. A request whose
    /// answer is already in keeps that answer; an unknown id does nothing.
    void Abort(std::uint64_t id);
    /// Requests started and not yet delivered.
    std::size_t InFlight() const;

    /// Largest response body kept (longer answers fail as transport errors): 64 MiB.
    static constexpr std::size_t kMaxBodyBytes = 64u * 1024u * 1024u;

private:
    struct Shared;
    struct Transfer;
    struct Worker;
    void Run();

    std::shared_ptr<Shared> m_Shared;
};

} // namespace engine
