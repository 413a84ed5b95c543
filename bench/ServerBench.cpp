// Requests per second of the game server (the routes behind their HTTP front with antserver's
// defaults) on loopback, 50 clients at once, each on a kept-alive connection of its own: the server
// time, and the configuration pull of a device that holds nothing yet (every shipped configuration in
// the reply) and of one that holds everything (an empty reply). Each iteration is 50 x 20 requests;
// items per second is the figure.

#include "server/GameServer.h"
#include "server/http/HttpHost.h"
#include "server/modules/ConfigPullModule.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kClients = 50;
constexpr int kRequestsPerClient = 20;

/// antserver's routes on a fresh data folder and the shipped configuration folder, on a free port.
class BenchServer {
public:
    BenchServer()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "server-bench-XXXXXX").string();
        m_Data = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        gameserver::GameServerOptions options;
        options.dataDir = m_Data;
        options.configDir = std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote";
        options.warn = [](const std::string&) {};
        m_Server = std::make_unique<gameserver::GameServer>(options);
        m_Host = std::make_unique<gameserver::HttpHost>(
            gameserver::HostOptions{},
            [this](const gameserver::ServerRequest& request) { return m_Server->Handle(request); });
        std::string error;
        m_Started = m_Host->Start(&error);
    }
    ~BenchServer()
    {
        m_Host.reset();
        m_Server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Data, ignored);
    }
    bool Started() const { return m_Started; }
    int Port() const { return m_Host->Port(); }

    /// The versions a device holds after a full pull.
    std::string FullMap()
    {
        engine::Json map = engine::Json::object();
        for (const auto& entry : *m_Server->Module<gameserver::ConfigPullModule>()->Current()) {
            map[entry.type] = entry.version;
        }
        return engine::DumpJson(map);
    }

private:
    std::filesystem::path m_Data;
    std::unique_ptr<gameserver::GameServer> m_Server;
    std::unique_ptr<gameserver::HttpHost> m_Host;
    bool m_Started = false;
};

/// 50 clients at once, each sending its requests one after the other; "" when all were answered, else
/// why one was not.
std::string Burst(const std::string& method, const std::string& path, const std::string& body,
                  std::vector<std::unique_ptr<httplib::Client>>& clients)
{
    std::mutex mutex;
    std::string failure;
    std::vector<std::thread> threads;
    threads.reserve(clients.size());
    for (const auto& owned : clients) {
        httplib::Client* client = owned.get();
        threads.emplace_back([&, client] {
            for (int i = 0; i < kRequestsPerClient; ++i) {
                const httplib::Result result =
                    method == "GET" ? client->Get(path.c_str()) : client->Post(path.c_str(), body, "application/json");
                if (!result || result->status != 200) {
                    const std::lock_guard lock(mutex);
                    failure = result ? "status " + std::to_string(result->status) : httplib::to_string(result.error());
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return failure;
}

void Run(benchmark::State& state, const std::string& method, const std::string& path, bool holdsEverything)
{
    BenchServer server;
    if (!server.Started()) {
        state.SkipWithError("the server did not start");
        return;
    }
    const std::string body = method == "GET"   ? std::string()
                             : holdsEverything ? R"({"app":"AndroidGameName","map":)" + server.FullMap() + "}"
                                               : std::string(R"({"app":"AndroidGameName"})");
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        clients.push_back(std::move(client));
    }
    for (auto _ : state) {
        if (const std::string failure = Burst(method, path, body, clients); !failure.empty()) {
            state.SkipWithError(("a request failed: " + failure).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kClients * kRequestsPerClient);
}

void ServerTime(benchmark::State& state) { Run(state, "GET", "/q7v/v2/getTimestamp", false); }
void PullOfANewDevice(benchmark::State& state) { Run(state, "POST", "/config/info/query", false); }
void PullOfADeviceThatHoldsEverything(benchmark::State& state) { Run(state, "POST", "/config/info/query", true); }

} // namespace

BENCHMARK(ServerTime)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PullOfANewDevice)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PullOfADeviceThatHoldsEverything)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
