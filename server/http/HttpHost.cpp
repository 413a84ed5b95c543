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
    if (m_Options.certificate != nullptr) {
        m_Server = std::make_unique<httplib::SSLServer>(m_Options.certificate, m_Options.key);
    } else if (!m_Options.certificateFile.empty()) {
        m_Server = std::make_unique<httplib::SSLServer>(m_Options.certificateFile.string().c_str(),
                                                        m_Options.keyFile.string().c_str());
    } else {
        m_Server = std::make_unique<httplib::Server>();
    }
    if (!m_Server->is_valid()) {
        *error = "the certificate or its key cannot be used (" + m_Options.certificateFile.string() + ", " +
                 m_Options.keyFile.string() + ")";
        m_Server.reset();
        return false;
    }
    httplib::Server& server = *m_Server;
    if (m_Options.threads > 0) {
        const int threads = m_Options.threads;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    }
    if (m_Options.maxBodyBytes > 0) {
        server.set_payload_max_length(m_Options.maxBodyBytes);
    }
    // Reusing the address lets a restarted server bind while old connections linger; the library's
    // default also shares the port, which would let a second server answer half of the requests.
    server.set_socket_options([this](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        m_ListenSocket = socket;
    });
    // A reply's head and body go out in separate writes; without this each would wait for the
    // client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(m_Options.readTimeout);
    server.set_write_timeout(m_Options.writeTimeout);
    server.set_keep_alive_max_count(m_Options.keepAliveMaxCount);
    server.set_keep_alive_timeout(m_Options.keepAliveTimeout.count());

    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_InFlight = InFlight{};
        t_InFlight.started = true;
        t_InFlight.start = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const httplib::Server::Handler handler = [this](const httplib::Request& request, httplib::Response& response) {
        ServerReply reply;
        try {
            reply = m_Handler(Convert(request));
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
    const bool fill = m_Options.fillErrorBodies;
    const std::size_t limit = m_Options.maxBodyBytes;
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
    server.set_logger([this, limit](const httplib::Request& request, const httplib::Response& response) {
        const InFlight flight = t_InFlight;
        t_InFlight = InFlight{};
        if (!m_Observer) {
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
            m_Observer(Convert(request), answered, elapsed);
        } catch (...) {
            // The log must never take the server down.
        }
    });

    if (m_Options.port == 0) {
        m_Port = server.bind_to_any_port(m_Options.host);
        if (m_Port < 0) {
            *error = "cannot bind to any port on " + m_Options.host;
            m_Server.reset();
            return false;
        }
    } else if (server.bind_to_port(m_Options.host, m_Options.port)) {
        m_Port = m_Options.port;
    } else {
        *error = "cannot bind to " + m_Options.host + ":" + std::to_string(m_Options.port) + " (in use?)";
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
