/*
 * Builds the server's modules on one shared context and hands them over as a list. Building a
 * module may already touch the database, as the duel and team modules create their tables in their
 * constructors, so the context's store must be open before the call. Routes are not added here;
 * that takes a later call of Register on the modules.
 */
#include "server/modules/StandardModules.h"

#include "server/modules/BundleModule.h"
#include "server/modules/ConfigPullModule.h"
#include "server/modules/MapModule.h"
#include "server/modules/PearlRushModule.h"
#include "server/modules/PlayerModule.h"
#include "server/modules/RacingModule.h"
#include "server/modules/RankModule.h"
#include "server/modules/RecoveryModule.h"
#include "server/modules/ReportingModule.h"
#include "server/modules/SoloRaceModule.h"
#include "server/modules/TeamCollectModule.h"
#include "server/modules/TimeModule.h"

namespace gameserver {

// The unique_ptrs keep a module's address fixed when the vector grows or is moved. Handlers such
// as TimeModule's capture that address, so the list must live as long as the router can call them.
std::vector<std::unique_ptr<ServerModule>> StandardModules(ServerContext& context)
{
    std::vector<std::unique_ptr<ServerModule>> modules;
    modules.push_back(std::make_unique<TimeModule>(context));
    modules.push_back(std::make_unique<PlayerModule>(context));
    modules.push_back(std::make_unique<ConfigPullModule>(context));
    modules.push_back(std::make_unique<RecoveryModule>(context));
    modules.push_back(std::make_unique<RankModule>(context));
    modules.push_back(std::make_unique<MapModule>(context));
    modules.push_back(std::make_unique<BundleModule>(context));
    modules.push_back(std::make_unique<ReportingModule>(context));
    modules.push_back(std::make_unique<RacingModule>(context));
    modules.push_back(std::make_unique<PearlRushModule>(context));
    modules.push_back(std::make_unique<SoloRaceModule>(context));
    modules.push_back(std::make_unique<TeamCollectModule>(context));
    return modules;
}

} // namespace gameserver
