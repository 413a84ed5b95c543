/*
 * Assembles a working server from its options: it fills in a default clock and warning sink, opens
 * the database, builds the context from them, then lets each module register its routes in the
 * router.
 */
#include "server/GameServer.h"

#include "server/modules/StandardModules.h"

#include <cstdio>

namespace gameserver {

GameServer::GameServer(GameServerOptions options) : m_Options(std::move(options))
{
    // Has to happen before the context is built, which dereferences the clock.
    if (!m_Options.clock) {
        m_Options.clock = std::make_shared<SystemClock>();
    }
    if (!m_Options.warn) {
        m_Options.warn = [](const std::string& line) {
            std::fprintf(stderr, "antserver: warning: %s\n", line.c_str());
        };
    }
    m_Db = std::make_unique<Database>(m_Options.dataDir / kDatabaseFile);
    m_Context = std::make_unique<ServerContext>(ServerContext{*m_Db, *m_Options.clock, m_Options.dataDir,
                                                              m_Options.configDir, m_Options.bundlesDir,
                                                              m_Options.seasonDays, m_Options.seed, m_Options.warn});
    m_Modules = StandardModules(*m_Context);
    for (const auto& module : m_Modules) {
        module->Register(m_Router);
    }
}

// Members are destroyed in reverse order of declaration: router and modules first, then the
// context, the database after them.
GameServer::~GameServer() = default;

} // namespace gameserver
