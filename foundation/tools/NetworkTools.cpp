/*
 * Reduces the engine's reachability state to yes or no, read afresh on each call.
 */
#include "foundation/tools/NetworkTools.h"

#include "engine/device/Device.h"

namespace NetworkTools {

bool CheckNetworkConnectState()
{
    return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable;
}

} // namespace NetworkTools
