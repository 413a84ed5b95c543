/*
 * Runs HTTP requests through one libcurl multi handle on a worker thread per client and posts the
 * answers to the main-thread queue. Send fills a mutex-guarded queue and wakes the worker; each
 * pass of Loop starts what is queued, applies cancels and aborts, then moves libcurl on. Finish
 * turns the curl code and status into a result, and Deliver hands it over and settles the
 * in-flight count. Queued deliveries hold Shared only weakly, so an answer that outlives its
 * client is dropped. Transfer owns the memory libcurl points into and must stay in place until its
 * handle is removed.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/MainThread.h"
#include "engine/log/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <unordered_set>

namespace engine {

using namespace std::string_view_literals;

namespace {

// Runs in each client's constructor, but call_once lets only the first one initialise libcurl,
// even when clients are built on several threads. The matching cleanup waits for process exit, so
// it is not tied to any one client.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::atexit([] { curl_global_cleanup(); });
    });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The size test comes first because this form of std::equal takes no end for b and would read
    // past a shorter one. The casts are needed because tolower is undefined for negative char
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Upper(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The longest time-out libcurl is given, about 24 days; longer ones mean "no limit" in practice.
constexpr double kMaxTimeoutMs = 2147483647.0;

} // namespace

std::string HttpRequestProblem(const HttpRequest& request)
{
    // The isfinite test is needed for NaN, which would pass the <= 0 comparison.
    if (!std::isfinite(request.timeoutSeconds) || request.timeoutSeconds <= 0.0f) {
        std::ostringstream given;
        given << request.timeoutSeconds;
        return "the time-out must be a finite number of seconds above 0, not " + given.str();
    }
    if (!std::isfinite(request.connectTimeoutSeconds) || request.connectTimeoutSeconds < 0.0f) {
        std::ostringstream given;
        given << request.connectTimeoutSeconds;
        return "the connect time-out must be a finite number of seconds, 0 or above, not " + given.str();
    }
    for (const HttpHeader& header : request.headers) {
        // The sv suffix keeps the NUL inside the search set; a plain C string would end before it
        // and let NUL bytes through.
        if (header.name.empty() || header.name.find_first_of(":\r\n\t \0"sv) != std::string::npos) {
            return "header name \"" + header.name + "\" is empty or holds a colon, a blank or a line break";
        }
        // A line break would end the header line and start another one on the wire.
        if (header.value.find_first_of("\r\n\0"sv) != std::string::npos) {
            return "the value of header \"" + header.name + "\" holds a line break or a NUL byte";
        }
    }
    return {};
}

std::string HttpResponse::Header(std::string_view name) const
{
    // The list holds only the last response's headers, in order of arrival, because OnHeader
    // clears it at each status line. A header with an empty value and a missing one both give "".
    for (const HttpHeader& header : headers) {
        if (EqualsIgnoreCase(header.name, name)) {
            return header.value;
        }
    }
    return {};
}

// State shared by the client, its worker and the callbacks queued on the main thread.
struct HttpClient::Shared {
    struct Pending {
        std::uint64_t id;
        HttpRequest request;
        HttpCallback callback;
    };

    // Guards pending, cancelled, abandoned and aborted. The atomics are used without it, and multi
    // is set before the worker starts.
    std::mutex mutex;
    std::vector<Pending> pending;
    std::unordered_set<std::uint64_t> cancelled; // worker side: transfers to drop
    std::unordered_set<std::uint64_t> abandoned; // main side: callbacks not to run
    std::unordered_set<std::uint64_t> aborted;   // worker side: transfers to end as aborted
    long maxConnectionsPerServer = 0;
    std::atomic<bool> stop{false};
    // Read by deliveries on the main thread, while stop is what ends the worker's loop.
    std::atomic<bool> alive{true};
    // Starts at 1, so the 0 in a fresh HttpOperation names no request.
    std::atomic<std::uint64_t> nextId{1};
    // Raised by Send and lowered when a delivery runs on the main thread, so an answer still
    // waiting in that queue counts as in flight.
    std::atomic<std::size_t> inFlight{0};
    CURLM* multi = nullptr;
    std::thread worker;
};

// One transfer on the worker thread.
struct HttpClient::Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpCallback callback;
    HttpResponse response;
    // libcurl writes its message here during the transfer, so the buffer has to live as long as
    // the easy handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    ~Transfer()
    {
        // The easy handle goes first because libcurl does not copy the header list and may use it
        // until then. A handle added to the multi must already have been removed from it.
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Checked before appending, so the stored body never exceeds the limit; a body of exactly
        // kMaxBodyBytes is still accepted. tooLarge lets Finish name the cause instead of
        // reporting a plain write error.
        if (self->response.body.size() + bytes > kMaxBodyBytes) {
            self->tooLarge = true;
            return 0; // aborts the transfer
        }
        self->response.body.append(data, bytes);
        return bytes;
    }

    // libcurl calls this once per header line, with text that is not NUL-terminated. The split is
    // at the first colon, so "X: 1:2\r\n" gives the name "X" and the value "1:2". The blank line
    // that ends the headers has no colon and is ignored.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        if (line.rfind("HTTP/", 0) == 0) {
            self->response.headers.clear(); // a new response (after a redirect or a 100)
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') {
                value.remove_prefix(1);
            }
            self->response.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
        }
        // Any other count than the one received would make libcurl abort the transfer.
        return bytes;
    }

    // Configures the easy handle from request, which must already have passed HttpRequestProblem
    // since header text goes in as it stands. Returns false only when libcurl gives no handle.
    bool Setup()
    {
        easy = curl_easy_init();
        if (easy == nullptr) {
            return false;
        }
        const std::string method = Upper(request.method.empty() ? std::string("GET") : request.method);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // Keeps libcurl from using signals for time-outs, which does not work well in a program
        // with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Certificates are always checked; there is no switch to turn this off.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        const double wantedMs = static_cast<double>(request.timeoutSeconds) * 1000.0;
        // 10 s becomes 10000 ms. A tiny limit such as 0.0001 s would round to 0, which libcurl
        // takes as no limit, so at least 1 ms is given.
        const long timeoutMs =
            wantedMs >= kMaxTimeoutMs ? static_cast<long>(kMaxTimeoutMs) : std::max(1L, std::lround(wantedMs));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        const double connectWantedMs = static_cast<double>(request.connectTimeoutSeconds) * 1000.0;
        // A connect limit of 0 takes over the whole-request limit, because libcurl would read 0 as
        // its own default connect time-out.
        const long connectMs = request.connectTimeoutSeconds <= 0.0f ? timeoutMs
                               : connectWantedMs >= kMaxTimeoutMs    ? static_cast<long>(kMaxTimeoutMs)
                                                                     : std::max(1L, std::lround(connectWantedMs));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        // Lets Perform get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);

        bool hasContentType = false;
        for (const HttpHeader& header : request.headers) {
            hasContentType |= EqualsIgnoreCase(header.name, "Content-Type");
            // "Name;" sends a header with an empty value; "Name:" would remove it.
            const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
        // No "Expect: 100-continue" pause, and no content type the caller did not ask for.
        headerList = curl_slist_append(headerList, "Expect:");
        if (!hasContentType) {
            headerList = curl_slist_append(headerList, "Content-Type:");
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            // Tells libcurl not to wait for a body, which a HEAD answer does not have even when it
            // states a length.
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else {
            if (method == "POST") {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
            } else {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
            }
            // A POST sets these even for an empty body, or libcurl would ask its read callback for
            // data. Other methods send a body only when there is one, and a body given with GET or
            // HEAD is not sent.
            if (method == "POST" || !request.body.empty()) {
                // The explicit size lets the body hold NUL bytes. libcurl keeps only the pointer
                // set next, so request.body must not change or move while the transfer runs.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            }
        }
        return true;
    }

    // Whether the connection (TLS included) was made and the request began to go out.
    bool ReachedTransfer() const
    {
        // Stays 0 if the query fails or the transfer did not get that far, and Finish then reports
        // a time-out as ConnectTimeout.
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        return pretransfer > 0;
    }

    // Must run while the easy handle still exists, since it queries it. CURLE_OK only means that
    // an answer came in full: 204 becomes Success, while 404 becomes HttpError and keeps its body.
    void Finish(CURLcode code)
    {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.statusCode = status;
        if (code == CURLE_OK) {
            if (status >= 200 && status < 300) {
                response.result = HttpResult::Success;
            } else {
                response.result = HttpResult::HttpError;
                response.error = "HTTP status " + std::to_string(status);
            }
        } else if (code == CURLE_OPERATION_TIMEDOUT && !ReachedTransfer()) {
            response.result = HttpResult::ConnectTimeout;
            response.error = "no connection within the time-out";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            response.result = HttpResult::Timeout;
            response.error = "timed out after " + std::to_string(request.timeoutSeconds) + " s";
        } else {
            response.result = HttpResult::TransportError;
            response.error =
                tooLarge ? std::string("response larger than the limit")
                         : (errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code)));
        }
    }
};

HttpClient::HttpClient() : HttpClient(0) {}

// The worker starts last because it uses multi at once. A limit of 0 sets no option and leaves
// libcurl's default, which is unlimited.
HttpClient::HttpClient(std::size_t maxConnectionsPerServer) : m_Shared(std::make_shared<Shared>())
{
    InitCurlOnce();
    m_Shared->multi = curl_multi_init();
    m_Shared->maxConnectionsPerServer = static_cast<long>(maxConnectionsPerServer);
    if (maxConnectionsPerServer > 0) {
        curl_multi_setopt(m_Shared->multi, CURLMOPT_MAX_HOST_CONNECTIONS, m_Shared->maxConnectionsPerServer);
    }
    m_Shared->worker = std::thread([this] { Run(); });
}

// The order matters: alive stops deliveries from running callbacks, stop ends the loop, and the
// wakeup cuts short a poll that may be waiting. Only after the join is multi unused and can be
// cleaned up.
HttpClient::~HttpClient()
{
    m_Shared->alive = false;
    m_Shared->stop = true;
    curl_multi_wakeup(m_Shared->multi);
    if (m_Shared->worker.joinable()) {
        m_Shared->worker.join();
    }
    curl_multi_cleanup(m_Shared->multi);
    m_Shared->multi = nullptr;
}

std::uint64_t HttpClient::Send(HttpRequest request, HttpCallback onDone)
{
    const std::uint64_t id = m_Shared->nextId++;
    {
        const std::lock_guard lock(m_Shared->mutex);
        m_Shared->pending.push_back({id, std::move(request), std::move(onDone)});
    }
    ++m_Shared->inFlight;
    // Makes the worker's poll return at once instead of after up to 100 ms. Unlike most multi
    // calls, this one may be made from another thread.
    curl_multi_wakeup(m_Shared->multi);
    return id;
}

HttpOperation HttpClient::SendAsync(HttpRequest request)
{
    HttpOperation result;
    result.response = std::make_shared<HttpResponse>();
    const AsyncOperation operation = result.operation;
    const std::shared_ptr<HttpResponse> response = result.response;
    // The response is filled before Complete, so code that resumes on completion finds it there.
    result.id = Send(std::move(request), [operation, response](const HttpResponse& r) {
        *response = r;
        operation.Complete(r.Succeeded());
    });
    return result;
}

void HttpClient::Cancel(std::uint64_t id)
{
    {
        const std::lock_guard lock(m_Shared->mutex);
        // The two sets cover both sides: cancelled makes the worker stop a running transfer, and
        // abandoned suppresses the callback even if the answer is already queued for the main
        // thread.
        m_Shared->cancelled.insert(id);
        m_Shared->abandoned.insert(id);
    }
    curl_multi_wakeup(m_Shared->multi);
}

void HttpClient::Abort(std::uint64_t id)
{
    {
        const std::lock_guard lock(m_Shared->mutex);
        // Nothing goes into abandoned here, so the callback still runs.
        m_Shared->aborted.insert(id);
    }
    curl_multi_wakeup(m_Shared->multi);
}

std::size_t HttpClient::InFlight() const { return m_Shared->inFlight.load(); }

// The worker thread's side: the transfers it runs, from the queue to the callback.
struct HttpClient::Worker {
    Shared& shared;
    // Copied into each queued delivery, so that the main-thread queue does not keep a destroyed
    // client's state alive.
    std::weak_ptr<Shared> weak;
    // Touched by the worker thread alone, so it needs no lock. The unique_ptr keeps each Transfer
    // at a fixed address, which libcurl's callbacks rely on.
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;

    // Hands the answer to the main thread: there, while the client lives, the in-flight count drops and
    // the callback runs unless the request was cancelled.
    void Deliver(std::uint64_t id, HttpCallback callback, HttpResponse response) const
    {
        MainThread::Post([client = weak, id, callback = std::move(callback), response = std::move(response)] {
            const std::shared_ptr<Shared> state = client.lock();
            if (!state || !state->alive) {
                return;
            }
            bool abandoned = false;
            {
                // Released before the callback runs, so a callback may call Send, Cancel or Abort
                // on the same client without a deadlock.
                const std::lock_guard lock(state->mutex);
                abandoned = state->abandoned.erase(id) > 0;
            }
            // Lowered before the callback, which therefore no longer sees its own request in
            // InFlight.
            --state->inFlight;
            if (!abandoned && callback) {
                callback(response);
            }
        });
    }

    // A request from the queue starts, or is answered at once when it cannot.
    void Start(Shared::Pending& item)
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = item.id;
        transfer->request = std::move(item.request);
        transfer->callback = std::move(item.callback);
        // A refused request still goes through Deliver, so its callback runs on the main thread
        // and the in-flight count is settled.
        if (std::string problem = HttpRequestProblem(transfer->request); !problem.empty()) {
            Log::Warning("HttpClient: a request is refused: " + problem);
            transfer->response.result = HttpResult::TransportError;
            transfer->response.error = "request refused: " + problem;
            Deliver(transfer->id, std::move(transfer->callback), std::move(transfer->response));
            return;
        }
        if (!transfer->Setup()) {
            transfer->response.result = HttpResult::TransportError;
            transfer->response.error = "cannot start the transfer";
            Deliver(transfer->id, std::move(transfer->callback), std::move(transfer->response));
            return;
        }
        // Only registers the transfer; it begins to move in the Perform call of the same pass.
        curl_multi_add_handle(shared.multi, transfer->easy);
        transfers.emplace(transfer->id, std::move(transfer));
    }

    // A cancelled transfer ends without its callback.
    void Drop(std::uint64_t id)
    {
        // Nothing is found when the transfer has already finished; the delivery on its way then
        // finds the id in abandoned and skips the callback.
        const auto it = transfers.find(id);
        if (it != transfers.end()) {
            curl_multi_remove_handle(shared.multi, it->second->easy);
            HttpResponse dropped;
            dropped.error = "cancelled";
            Deliver(id, nullptr, std::move(dropped)); // settles the in-flight count
            transfers.erase(it);
        }
    }

    // An aborted transfer ends with its callback told so.
    void EndAborted(std::uint64_t id)
    {
        const auto it = transfers.find(id);
        if (it != transfers.end()) {
            curl_multi_remove_handle(shared.multi, it->second->easy);
            // A fresh response is sent, so a status, headers or part of a body received before the
            // abort are discarded.
            HttpResponse ended;
            ended.result = HttpResult::Aborted;
            ended.error = "aborted";
            Deliver(id, std::move(it->second->callback), std::move(ended));
            transfers.erase(it);
        }
    }

    // Moves every transfer on and delivers those that are done.
    void Perform()
    {
        int running = 0;
        // Calls OnBody and OnHeader on this thread, so a Transfer's response needs no lock.
        curl_multi_perform(shared.multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(shared.multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before the handle is removed, because the message does not survive that call.
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(shared.multi, message->easy_handle);
            if (raw == nullptr) {
                continue;
            }
            raw->Finish(code);
            Deliver(raw->id, std::move(raw->callback), std::move(raw->response));
            transfers.erase(raw->id);
        }
    }

    void Loop()
    {
        while (!shared.stop) {
            std::vector<Shared::Pending> incoming;
            std::unordered_set<std::uint64_t> cancelled;
            std::unordered_set<std::uint64_t> aborted;
            {
                // Taking all three lists under one lock keeps a request and its cancel in order.
                // The lock is free again before any transfer work, so Send does not wait on the
                // network.
                const std::lock_guard lock(shared.mutex);
                incoming.swap(shared.pending);
                cancelled.swap(shared.cancelled);
                aborted.swap(shared.aborted);
            }
            // New requests start before cancels and aborts are applied, so one that was sent and
            // cancelled between two passes is already in transfers when Drop looks for it.
            for (Shared::Pending& item : incoming) {
                Start(item);
            }
            for (const std::uint64_t id : cancelled) {
                Drop(id);
            }
            for (const std::uint64_t id : aborted) {
                EndAborted(id);
            }
            Perform();
            // Sleeps until there is network activity, a libcurl timer or a wakeup, and for 100 ms
            // at most.
            curl_multi_poll(shared.multi, nullptr, 0, 100, nullptr);
        }
        // Handles leave the multi before ~Transfer cleans them up. Nothing is delivered here, and
        // the callbacks left over are destroyed on the worker thread without running.
        for (auto& [id, transfer] : transfers) {
            curl_multi_remove_handle(shared.multi, transfer->easy);
        }
        transfers.clear();
    }
};

void HttpClient::Run()
{
    // Runs on the worker thread; this and m_Shared stay valid throughout because the destructor
    // joins the thread before they go.
    Worker worker{*m_Shared, m_Shared, {}};
    worker.Loop();
}

} // namespace engine
