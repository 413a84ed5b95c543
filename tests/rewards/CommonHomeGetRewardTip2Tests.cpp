#include "rewards/CommonHomeGetRewardTip2.h"

#include "engine/arch/Messenger.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "tests/services/support/ServicesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WinRewardOverlay : public services_test::ServicesFixture {};

TEST_F(WinRewardOverlay, CoinsArriveOnTheNextFrameThenTheFinishRunsOnce)
{
    std::vector<std::string> heard;
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                              [&](int id) { heard.push_back("item " + std::to_string(id)); });
    CommonHomeGetRewardTip2& overlay = CommonHomeGetRewardTip2::Instance();
    EXPECT_EQ(&overlay, &CommonHomeGetRewardTip2::Instance()) << "one overlay";
    overlay.PlayAllAni({{99991, 240, {}, {}}, {10011, 1, {}, {}}, {99994, 1, {}, {}}},
                       [&] { heard.push_back("finish"); });
    EXPECT_TRUE(CommonHomeGetRewardTip2::IsShow());
    EXPECT_TRUE(heard.empty()) << "nothing arrives in the frame of the call";
    driver->Step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"item 99991", "item 99994", "finish"}));
    EXPECT_FALSE(CommonHomeGetRewardTip2::IsShow());
    driver->Step(3);
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
