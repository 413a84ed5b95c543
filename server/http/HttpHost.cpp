#include "server/http/HttpHost.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <exception>

namespace gameserver {

namespace {

// What the answering thread knows of the request in hand, for the observer that runs after it.
struct InFlight {
    bool started = false;
    std::chrono::steady_clock::time_point start;
    bool handled = false;
    std::string error;
};
thread_local InFlight t_InFlight;

constexpr int kListenBacklog = 512;

ServerRequest Convert(const httplib::Request& request)
{
    ServerRequest converted;
    converted.method = request.method;
    converted.path = request.path;
    converted.target = request.target.empty() ? request.path : request.target;
    converted.headers.assign(request.headers.begin(), request.headers.end());
    converted.query.assign(request.params.begin(), request.params.end());
    converted.body = request.body;
    return converted;
}

std::unique_ptr<httplib::Server> MakeServer(const HostOptions& options)
{
    if (options.certificate != nullptr) {
        return std::make_unique<httplib::SSLServer>(options.certificate, options.key);
    }
    if (!options.certificateFile.empty()) {
        return std::make_unique<httplib::SSLServer>(options.certificateFile.string().c_str(),
                                                    options.keyFile.string().c_str());
    }
    return std::make_unique<httplib::Server>();
}

// Threads, body limit, socket options and time-outs; listenSocket learns the socket the library makes.
void Configure(httplib::Server& server, const HostOptions& options, int& listenSocket)
{
    if (options.threads > 0) {
        const int threads = options.threads;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    }
    if (options.maxBodyBytes > 0) {
        server.set_payload_max_length(options.maxBodyBytes);
    }
    // Reusing the address lets a restarted server bind while old connections linger; the library's
    // default also shares the port, which would let a second server answer half of the requests.
    server.set_socket_options([&listenSocket](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket = socket;
    });
    // A reply's head and body go out in separate writes; without this each would wait for the
    // client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(options.readTimeout);
    server.set_write_timeout(options.writeTimeout);
    server.set_keep_alive_max_count(options.keepAliveMaxCount);
    server.set_keep_alive_timeout(options.keepAliveTimeout.count());
}

// Every method on every path goes to the one handler; what it throws is a 500.
void Route(httplib::Server& server, const HostHandler& hostHandler)
{
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_InFlight = InFlight{};
        t_InFlight.started = true;
        t_InFlight.start = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const httplib::Server::Handler handler = [&hostHandler](const httplib::Request& request,
                                                            httplib::Response& response) {
        ServerReply reply;
        try {
            reply = hostHandler(Convert(request));
        } catch (const std::exception& failure) {
            reply = ServerReply::Error(500, std::string("internal error: ") + failure.what());
        } catch (...) {
            reply = ServerReply::Error(500, "internal error");
        }
        t_InFlight.handled = true;
        t_InFlight.error = reply.error;
        response.status = reply.status;
        if (reply.dropConnection) {
            response.set_content_provider(reply.body.size() + 1, reply.contentType.c_str(),
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        response.set_content(reply.body, reply.contentType.c_str());
    };
    for (const char* pattern : {".*"}) {
        server.Get(pattern, handler);
        server.Post(pattern, handler);
        server.Put(pattern, handler);
        server.Patch(pattern, handler);
        server.Delete(pattern, handler);
        server.Options(pattern, handler);
    }
}

// Error replies without a body get one (when the options ask for it), and the observer hears of every
// answered request.
void Report(httplib::Server& server, const HostOptions& options, const HostObserver& observer)
{
    const bool fill = options.fillErrorBodies;
    const std::size_t limit = options.maxBodyBytes;
    const httplib::Server::HandlerWithResponse errorBody = [fill, limit](const httplib::Request&,
                                                                         httplib::Response& response) {
        if (!fill || !response.body.empty()) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        const ServerReply reply = ServerReply::Error(response.status, HostRefusal(response.status, limit));
        response.set_content(reply.body, reply.contentType.c_str());
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(errorBody);
    server.set_logger([&observer, limit](const httplib::Request& request, const httplib::Response& response) {
        const InFlight flight = t_InFlight;
        t_InFlight = InFlight{};
        if (!observer) {
            return;
        }
        ServerReply answered;
        answered.status = response.status;
        answered.body = response.body;
        answered.contentType = response.get_header_value("Content-Type");
        answered.error = flight.handled ? flight.error : HostRefusal(response.status, limit);
        const auto elapsed =
            flight.started
                ? std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - flight.start)
                : std::chrono::microseconds(0);
        try {
            observer(Convert(request), answered, elapsed);
        } catch (...) {
            // The log must never take the server down.
        }
    });
}

// Binds to the port asked for, or to any free one; port says which, error why not.
bool Bind(httplib::Server& server, const HostOptions& options, int& port, std::string* error)
{
    if (options.port == 0) {
        port = server.bind_to_any_port(options.host);
        if (port < 0) {
            *error = "cannot bind to any port on " + options.host;
            return false;
        }
        return true;
    }
    if (server.bind_to_port(options.host, options.port)) {
        port = options.port;
        return true;
    }
    *error = "cannot bind to " + options.host + ":" + std::to_string(options.port) + " (in use?)";
    return false;
}

} // namespace

std::string HostRefusal(int status, std::size_t maxBodyBytes)
{
    switch (status) {
    case 400: return "the request cannot be read";
    case 408: return "the request took too long";
    case 413: return "the body is larger than " + std::to_string(maxBodyBytes) + " bytes";
    case 414: return "the request line is too long";
    case 416: return "the range cannot be served";
    default: return status >= 400 ? "refused with status " + std::to_string(status) : std::string();
    }
}

HttpHost::HttpHost(HostOptions options, HostHandler handler, HostObserver observer)
    : m_Options(std::move(options)), m_Handler(std::move(handler)), m_Observer(std::move(observer))
{}

HttpHost::~HttpHost() { Stop(); }

bool HttpHost::IsTls() const { return !m_Options.certificateFile.empty() || m_Options.certificate != nullptr; }

std::string HttpHost::BaseUrl() const
{
    return std::string(IsTls() ? "https" : "http") + "://" + m_Options.host + ":" + std::to_string(m_Port);
}

bool HttpHost::Start(std::string* error)
{
    m_Server = MakeServer(m_Options);
    if (!m_Server->is_valid()) {
        *error = "the certificate or its key cannot be used (" + m_Options.certificateFile.string() + ", " +
                 m_Options.keyFile.string() + ")";
        m_Server.reset();
        return false;
    }
    httplib::Server& server = *m_Server;
    Configure(server, m_Options, m_ListenSocket);
    Route(server, m_Handler);
    Report(server, m_Options, m_Observer);
    if (!Bind(server, m_Options, m_Port, error)) {
        m_Server.reset();
        return false;
    }
    // The library listens with a backlog of 5: fifty clients connecting at once would see their
    // connections dropped. Listening again on the bound socket only raises the backlog.
    if (m_ListenSocket >= 0) {
        ::listen(m_ListenSocket, kListenBacklog);
    }
    m_Thread = std::thread([&server] { server.listen_after_bind(); });
    // The socket is bound, so early clients wait in its backlog; this only keeps a quick Stop from
    // racing the thread's start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void HttpHost::Stop()
{
    if (m_Server) {
        m_Server->stop();
    }
    if (m_Thread.joinable()) {
        m_Thread.join();
    }
}

void HttpHost::Wait()
{
    if (m_Thread.joinable()) {
        m_Thread.join();
    }
}

} // namespace gameserver
