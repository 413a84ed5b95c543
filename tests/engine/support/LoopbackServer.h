#pragma once
// Test fixtures for HTTP: a loopback server over cpp-httplib that records every request and answers
// with scripted handlers (status, body, delay until released), and a raw capture that returns the
// exact bytes of one request (to check header order on the wire). Tests only.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

/// One request the server received.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;

    /// The first header of that name (any letter case), or "".
    std::string Header(const std::string& name) const
    {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

/// An HTTP server on 127.0.0.1 at a free port, for the life of the object.
class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackServer()
    {
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        // The socket is bound already, so early clients wait in its backlog; this only avoids
        // stopping the server before its thread got going.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!m_Server.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~LoopbackServer()
    {
        Release();
        m_Server.stop();
        if (m_Thread.joinable()) {
            m_Thread.join();
        }
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_Port; }
    /// "http://127.0.0.1:<port>".
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

    /// Handles a method ("GET", "POST", "PUT", "DELETE") on a path pattern; the request is recorded
    /// before the handler runs.
    void On(const std::string& method, const std::string& pattern, Handler handler)
    {
        handler = [this, inner = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
            {
                const std::lock_guard lock(m_Mutex);
                m_Requests.push_back({request.method, request.path, request.body, request.headers});
            }
            inner(request, response);
        };
        if (method == "GET") {
            m_Server.Get(pattern, std::move(handler));
        } else if (method == "POST") {
            m_Server.Post(pattern, std::move(handler));
        } else if (method == "PUT") {
            m_Server.Put(pattern, std::move(handler));
        } else if (method == "DELETE") {
            m_Server.Delete(pattern, std::move(handler));
        }
    }

    /// Answers a method and path with a fixed status and body.
    void Reply(const std::string& method, const std::string& pattern, int status, std::string body,
               std::string contentType = "application/json")
    {
        On(method, pattern,
           [status, body = std::move(body), contentType = std::move(contentType)](const httplib::Request&,
                                                                                  httplib::Response& response) {
               response.status = status;
               response.set_content(body, contentType.c_str());
           });
    }

    /// Answers only after Release() (or the server's end): for time-outs without long sleeps.
    void HoldUntilReleased(const std::string& method, const std::string& pattern)
    {
        On(method, pattern, [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(m_Mutex);
            m_Released.wait(lock, [this] { return m_IsReleased; });
            response.set_content("late", "text/plain");
        });
    }

    /// Lets held requests answer.
    void Release()
    {
        {
            const std::lock_guard lock(m_Mutex);
            m_IsReleased = true;
        }
        m_Released.notify_all();
    }

    /// Every request that reached a handler, in arrival order.
    std::vector<RecordedRequest> Requests() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Requests;
    }

    httplib::Server& Raw() { return m_Server; }

private:
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Released;
    bool m_IsReleased = false;
    std::vector<RecordedRequest> m_Requests;
};

/// Accepts one connection on 127.0.0.1, keeps the request's bytes as they came, answers 200 "ok".
class RawRequestCapture {
public:
    RawRequestCapture()
    {
        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_Listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        m_Result = std::async(std::launch::async, [this] { return Serve(); });
    }

    ~RawRequestCapture()
    {
        ::shutdown(m_Listener, SHUT_RDWR);
        ::close(m_Listener);
        if (m_Result.valid()) {
            m_Result.wait();
        }
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

    /// The request's bytes (head and body), once it came; "" after the wait.
    std::string Wait(std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
    {
        if (m_Result.wait_for(limit) != std::future_status::ready) {
            return {};
        }
        return m_Result.get();
    }

private:
    std::string Serve()
    {
        const int connection = ::accept(m_Listener, nullptr, nullptr);
        if (connection < 0) {
            return {};
        }
        std::string data;
        char buffer[4096];
        std::size_t expected = std::string::npos;
        while (expected == std::string::npos || data.size() < expected) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            data.append(buffer, static_cast<std::size_t>(n));
            const std::size_t headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos && expected == std::string::npos) {
                std::size_t bodyLength = 0;
                const std::size_t at = data.find("Content-Length: ");
                if (at != std::string::npos && at < headEnd) {
                    bodyLength = std::stoul(data.substr(at + 16));
                }
                expected = headEnd + 4 + bodyLength;
            }
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        ::send(connection, reply.data(), reply.size(), 0);
        ::close(connection);
        return data;
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::future<std::string> m_Result;
};

} // namespace engine::testing
