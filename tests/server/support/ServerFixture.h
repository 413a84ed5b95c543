#pragma once
// The fixture of the game server's tests: a GameServer on a data and a configuration folder of its own,
// its clock set by the test, requests built in one line, and the same server behind its HTTP front for
// what only the wire shows (size limits, time-outs, the request log).

#include "server/GameServer.h"
#include "server/core/ServerClock.h"
#include "server/http/HttpHost.h"
#include "server/http/RequestJournal.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/json/Json.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace server_test {

using services_test::TempFolder;

/// 2026-03-01 10:00:00 UTC.
inline constexpr std::int64_t kMarchFirst = 1'772'359'200'000;

/// A request as a game client would send it.
inline gameserver::ServerRequest Request(std::string method, std::string path, std::string body = "",
                                         std::vector<std::pair<std::string, std::string>> headers = {})
{
    gameserver::ServerRequest request;
    request.method = std::move(method);
    const std::size_t query = path.find('?');
    request.path = path.substr(0, query);
    request.target = path;
    if (query != std::string::npos) {
        const std::string text = path.substr(query + 1);
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t amp = text.find('&', start);
            const std::string pair = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            const std::size_t equals = pair.find('=');
            if (!pair.empty()) {
                request.query.emplace_back(pair.substr(0, equals),
                                           equals == std::string::npos ? "" : pair.substr(equals + 1));
            }
            if (amp == std::string::npos) {
                break;
            }
            start = amp + 1;
        }
    }
    request.headers = std::move(headers);
    request.body = std::move(body);
    return request;
}

/// The reply body as JSON (null when it is not).
inline engine::Json Body(const gameserver::ServerReply& reply)
{
    return engine::TryParseJson(reply.body).value_or(engine::Json());
}

class ServerTest : public ::testing::Test {
protected:
    ServerTest() { Open(); }

    /// Opens (or, after Close, reopens as a restarted server would) the server on the kept folders.
    void Open()
    {
        gameserver::GameServerOptions options;
        options.dataDir = data.Path();
        options.configDir = config.Path();
        options.bundlesDir = bundles.Path();
        options.clock = clock;
        options.seed = seed;
        options.warn = [this](const std::string& line) {
            const std::lock_guard lock(m_WarningsMutex);
            warnings.push_back(line);
        };
        server = std::make_unique<gameserver::GameServer>(options);
    }
    void Close() { server.reset(); }
    void Restart()
    {
        Close();
        Open();
    }

    gameserver::ServerReply Send(const gameserver::ServerRequest& request) { return server->Handle(request); }
    /// POST of a JSON body.
    gameserver::ServerReply Post(const std::string& path, const engine::Json& body,
                                 std::vector<std::pair<std::string, std::string>> headers = {})
    {
        return Send(Request("POST", path, engine::DumpJson(body), std::move(headers)));
    }
    gameserver::ServerReply Get(const std::string& path) { return Send(Request("GET", path)); }

    /// The "data" of a reply that must be a success envelope.
    engine::Json Data(const gameserver::ServerReply& reply)
    {
        const engine::Json body = Body(reply);
        EXPECT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(body.value("code", 0), 1) << reply.body;
        return body.contains("data") ? body["data"] : engine::Json();
    }

    TempFolder data{"server-data"};
    TempFolder config{"server-config"};
    TempFolder bundles{"server-bundles"};
    std::shared_ptr<gameserver::ManualClock> clock = std::make_shared<gameserver::ManualClock>(kMarchFirst);
    std::uint64_t seed = 7;
    std::unique_ptr<gameserver::GameServer> server;
    std::vector<std::string> warnings;

private:
    std::mutex m_WarningsMutex;
};

/// The server behind its HTTP front on a free port, every answered request's log line kept.
class HostedServer {
public:
    HostedServer(gameserver::GameServer& server, gameserver::HostOptions options = {})
        : m_Host(
              std::move(options),
              [&server](const gameserver::ServerRequest& request) { return server.Handle(request); },
              [this](const gameserver::ServerRequest& request, const gameserver::ServerReply& reply,
                     std::chrono::microseconds elapsed) {
                  const std::lock_guard lock(m_Mutex);
                  m_Lines.push_back(gameserver::RequestJournal::Line(0, request, reply, elapsed));
              })
    {
        std::string error;
        EXPECT_TRUE(m_Host.Start(&error)) << error;
    }

    httplib::Client Client() const
    {
        httplib::Client client("127.0.0.1", m_Host.Port());
        client.set_read_timeout(std::chrono::seconds(10));
        return client;
    }
    std::string BaseUrl() const { return m_Host.BaseUrl(); }
    int Port() const { return m_Host.Port(); }
    std::vector<std::string> Lines() const
    {
        const std::lock_guard lock(m_Mutex);
        return m_Lines;
    }

private:
    // Before the host: it stops (and its threads stop logging) before these go.
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    gameserver::HttpHost m_Host;
};

} // namespace server_test
