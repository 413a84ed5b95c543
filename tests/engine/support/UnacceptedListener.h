#pragma once
// A TCP listener on 127.0.0.1 that never accepts, its backlog filled at once, so that a new
// connection hangs in the handshake: for connect time-outs without a real unreachable host. Tests only.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

class UnacceptedListener {
public:
    UnacceptedListener()
    {
        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_Listener, 0);
        socklen_t length = sizeof address;
        ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        // The kernel queues backlog + 1 finished handshakes; further ones are left waiting.
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(filler, F_SETFL, O_NONBLOCK);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            m_Fillers.push_back(filler);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~UnacceptedListener()
    {
        for (const int filler : m_Fillers) {
            ::close(filler);
        }
        ::close(m_Listener);
    }
    UnacceptedListener(const UnacceptedListener&) = delete;
    UnacceptedListener& operator=(const UnacceptedListener&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

private:
    int m_Listener = -1;
    int m_Port = 0;
    std::vector<int> m_Fillers;
};

} // namespace engine::testing
