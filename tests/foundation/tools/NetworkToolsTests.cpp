/*
 * Checks that the connection test answers false only for NotReachable and true for both carrier
 * and local network.
 */
#include "foundation/tools/NetworkTools.h"

#include "engine/device/Device.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace {

using engine::NetworkReachability;

TEST(NetworkTools, AnyReachabilityButNoneCountsAsConnected)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    // The shipped setting: the local network.
    EXPECT_TRUE(NetworkTools::CheckNetworkConnectState());
    // Covers both outcomes from a state set by hand, independent of the setting loaded from the
    // resources.
    const struct {
        NetworkReachability reachability;
        bool connected;
    } cases[] = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ReachableViaCarrierDataNetwork, true},
        {NetworkReachability::ReachableViaLocalAreaNetwork, true},
    };
    for (const auto& c : cases) {
        engine::Device::SetInternetReachability(c.reachability);
        // The printed name tells which row failed.
        EXPECT_EQ(NetworkTools::CheckNetworkConnectState(), c.connected) << engine::EnumName(c.reachability);
    }
}

} // namespace
