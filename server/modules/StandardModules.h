#pragma once
// Every module the game server runs, in one list: a new feature adds its line in StandardModules.cpp.

#include "server/modules/ServerModule.h"

#include <memory>
#include <vector>

namespace gameserver {

/// The modules, built on the context (which outlives them).
std::vector<std::unique_ptr<ServerModule>> StandardModules(ServerContext& context);

} // namespace gameserver
