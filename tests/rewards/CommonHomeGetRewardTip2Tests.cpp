/*
 * Plays one batch of three rewards through the single overlay and records the item broadcasts and
 * the finish callback in one list, so that their order can be compared. Time passes only when the
 * driver steps it: nothing is heard in the frame of the call, and after three seconds the overlay
 * is hidden again.
 */
#include "rewards/CommonHomeGetRewardTip2.h"

#include "engine/arch/Messenger.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "tests/rewards/support/RewardFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WinRewardOverlay : public rewards_test::RewardFixture {};

TEST_F(WinRewardOverlay, TheRewardsLandWithTheirBroadcastsThenTheFinishRunsOnce)
{
    std::vector<std::string> heard;
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                              [&](int id) { heard.push_back("item " + std::to_string(id)); });
    CommonHomeGetRewardTip2& overlay = CommonHomeGetRewardTip2::Instance();
    EXPECT_EQ(&overlay, &CommonHomeGetRewardTip2::Instance()) << "one overlay";
    // The coins are passed first and heard last, so the order of this list is not the order of
    // landing.
    overlay.PlayAllAni({{99991, 240, {}, {}}, {10011, 1, {}, {}}, {99994, 1, {}, {}}},
                       [&] { heard.push_back("finish"); });
    EXPECT_TRUE(CommonHomeGetRewardTip2::IsShow());
    EXPECT_TRUE(heard.empty()) << "nothing arrives in the frame of the call";
    driver->StepSeconds(3.0f);
    // The item and the flower land before the coins; the coins' group is the last and runs the finish
    // before its own broadcast.
    EXPECT_EQ(heard, (std::vector<std::string>{"item 10011", "item 99994", "finish", "item 99991"}));
    EXPECT_FALSE(CommonHomeGetRewardTip2::IsShow());
    // One more second gives a late broadcast or a second finish time to show up; the count stays
    // at three items plus one finish.
    driver->StepSeconds(1.0f);
    EXPECT_EQ(heard.size(), 4u);
}

} // namespace
