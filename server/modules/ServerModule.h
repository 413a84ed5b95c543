#pragma once
// A group of routes with the state they keep. Each feature of the game server is one module: it makes
// its tables when it is built and adds its routes to the router. A later feature (a competition, say)
// is a new module in this folder and one line in StandardModules.cpp.

#include "server/config/RemoteConfigFolder.h"
#include "server/core/Router.h"
#include "server/core/ServerClock.h"
#include "server/store/Database.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace gameserver {

/// What every module reaches: the store, the clock and the server's folders and settings.
struct ServerContext {
    Database& db;
    const ServerClock& clock;
    /// The server's state folder (the database and the data recovery records live there).
    std::filesystem::path dataDir;
    /// The remote configurations and the level-map records.
    std::filesystem::path configDir;
    /// The decoration bundle set; empty when none is served.
    std::filesystem::path bundlesDir;
    /// Length of a configuration season in days.
    int seasonDays = kDefaultSeasonDays;
    /// Seed of everything simulated (rivals); the same seed and times give the same results.
    std::uint64_t seed = 1;
    /// Where modules report what is worth an operator's eye (a broken configuration file).
    std::function<void(const std::string&)> warn;
};

class ServerModule {
public:
    virtual ~ServerModule() = default;
    /// Adds the module's routes.
    virtual void Register(Router& routes) = 0;
};

} // namespace gameserver
