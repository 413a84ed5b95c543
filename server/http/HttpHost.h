#pragma once
// The game server's HTTP front over cpp-httplib: plain HTTP on 127.0.0.1 (or https with a certificate
// and its key, from files or, for tests, from memory), every request turned into a ServerRequest for
// one handler and its ServerReply sent back. Requests are bounded: a body above the size limit is
// refused with 413 before it is read, a client that stalls is cut off by the read and write
// time-outs, and idle kept-alive connections are closed. The observer hears of every answered request,
// those the host refused itself included, once each, on the thread that answered it.

#include "server/core/ServerRequest.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace httplib {
class Server;
}

namespace gameserver {

struct HostOptions {
    std::string host = "127.0.0.1";
    /// 0: any free port (Port() tells which).
    int port = 0;
    /// https with the certificate and key in these PEM files.
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
    /// https with a certificate made in memory (tests); not owned.
    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    /// Largest body accepted; 0: no limit.
    std::size_t maxBodyBytes = 1024 * 1024;
    std::chrono::seconds readTimeout{5};
    std::chrono::seconds writeTimeout{5};
    /// Threads that answer; each kept-alive connection holds one while it waits.
    int threads = 64;
    /// Requests on one connection before it is closed, and seconds a connection may idle.
    std::size_t keepAliveMaxCount = 100;
    std::chrono::seconds keepAliveTimeout{2};
    /// Gives an error reply that has no body a JSON one {"code", "msg"} saying what went wrong.
    bool fillErrorBodies = true;
};

/// Answers one request.
using HostHandler = std::function<ServerReply(const ServerRequest&)>;
/// Hears of one answered request: what came, what went, and how long the answer took.
using HostObserver = std::function<void(const ServerRequest&, const ServerReply&, std::chrono::microseconds)>;

class HttpHost {
public:
    HttpHost(HostOptions options, HostHandler handler, HostObserver observer = {});
    ~HttpHost();
    HttpHost(const HttpHost&) = delete;
    HttpHost& operator=(const HttpHost&) = delete;

    /// Binds and starts answering on a thread of its own; false, with the reason, when it cannot.
    bool Start(std::string* error);
    /// Stops answering and waits for the thread (also at destruction).
    void Stop();
    /// Blocks until the host stops.
    void Wait();

    int Port() const { return m_Port; }
    bool IsTls() const;
    /// "http://127.0.0.1:<port>" or "https://...".
    std::string BaseUrl() const;

private:
    HostOptions m_Options;
    HostHandler m_Handler;
    HostObserver m_Observer;
    std::unique_ptr<httplib::Server> m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    /// The listening socket, as the library made it.
    int m_ListenSocket = -1;
};

/// Why the host itself refused a request with this status ("the body is larger than the limit", ...).
std::string HostRefusal(int status, std::size_t maxBodyBytes);

} // namespace gameserver
