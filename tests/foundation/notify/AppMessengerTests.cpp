/*
 * Checks that one messenger serves the running application and that the next application starts
 * without its listeners. The inner block ends the first driver before the second one starts.
 */
#include "foundation/notify/AppMessenger.h"

#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace {

TEST(AppMessenger, OneMessengerPerApplication)
{
    // Outlives both drivers, so a listener carried over would show up as a second entry.
    std::vector<int> heard;
    {
        engine::testing::Driver driver;
        engine::Messenger& messages = AppMessenger::Instance();
        EXPECT_EQ(&messages, &AppMessenger::Instance());
        messages.AddListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                  engine::Delegate<void(int)>([&heard](int id) { heard.push_back(id); }));
        AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), 99991);
        // Another message without an argument must not reach the int listener.
        AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::NextDialog));
        EXPECT_EQ(heard, (std::vector<int>{99991}));
    }
    engine::testing::Driver next;
    EXPECT_EQ(AppMessenger::Instance().ListenerCount(static_cast<int>(MessageDefines::ItemChange)), 0u);
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::ItemChange), 1);
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
