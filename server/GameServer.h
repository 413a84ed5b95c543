#pragma once
// The game server without its transport: the store under the data folder, the clock, and every
// module's routes in one router. antserver puts it behind an HttpHost; the tests' loopback server
// answers the routes a test opts into with it.

#include "server/config/RemoteConfigFolder.h"
#include "server/core/Router.h"
#include "server/core/ServerClock.h"
#include "server/modules/ServerModule.h"
#include "server/store/Database.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gameserver {

struct GameServerOptions {
    /// The state folder: "antserver.db" and the data recovery records ("recovery/").
    std::filesystem::path dataDir;
    /// The remote configurations ("*.json") and the level-map records ("MapLevels/").
    std::filesystem::path configDir;
    /// The decoration bundle set; empty: none served.
    std::filesystem::path bundlesDir;
    int seasonDays = kDefaultSeasonDays;
    std::uint64_t seed = 1;
    /// The clock; the machine's when empty.
    std::shared_ptr<ServerClock> clock;
    /// Receives the modules' warnings; standard error when empty.
    std::function<void(const std::string&)> warn;
};

class GameServer {
public:
    /// Opens the store (throws DatabaseError when it cannot) and registers every module.
    explicit GameServer(GameServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Answers one request; never throws.
    ServerReply Handle(const ServerRequest& request) const { return m_Router.Dispatch(request); }

    const Router& Routes() const { return m_Router; }
    Database& Db() { return *m_Db; }
    const ServerClock& Clock() const { return *m_Options.clock; }
    ServerContext& Context() { return *m_Context; }
    /// The module of that type, or null.
    template <class T>
    T* Module() const
    {
        for (const auto& module : m_Modules) {
            if (auto* found = dynamic_cast<T*>(module.get())) {
                return found;
            }
        }
        return nullptr;
    }

    /// The database file below the data folder.
    static constexpr const char* kDatabaseFile = "antserver.db";

private:
    GameServerOptions m_Options;
    std::unique_ptr<Database> m_Db;
    std::unique_ptr<ServerContext> m_Context;
    std::vector<std::unique_ptr<ServerModule>> m_Modules;
    Router m_Router;
};

} // namespace gameserver
