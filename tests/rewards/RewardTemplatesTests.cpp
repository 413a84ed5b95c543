/*
 * Opens ten reward and chest screens one after another and checks that each attaches itself under
 * the UI root and runs its first steps without logging a warning or an error. The screens share
 * one fixture, and so one application and one UI root, and nothing closes a screen before the next
 * opens. The table pairs a node name with a call that opens the screen, and the loop treats each
 * row alike.
 */
#include "home/LevelChestUIPanel.h"
#include "home/StarChestUIPanel.h"
#include "rewards/BuyWaitingUIPanel.h"
#include "rewards/CommomAdItemTip.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommomRewardPopTip2.h"
#include "rewards/CommonRewardTip.h"
#include "rewards/DailySignPanel.h"
#include "rewards/OpenBoxView.h"
#include "rewards/OpenChest.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using RewardTemplatesTest = rewards_test::RewardFixture;

TEST_F(RewardTemplatesTest, EveryScreenTemplateLoadsAndBindsEveryChildItAsksFor)
{
    struct Row {
        // The node name looked up under Root, which may differ from the class: CommomAdItemTip is
        // found as "CommonAdItemTip".
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Row> rows = {
        {"CommomRewardPopTip", [] { CommomRewardPopTip::ShowRewardPopUIPanel({{99991, 1}}, "t"); }},
        {"CommomRewardPopTip2", [] { CommomRewardPopTip2::ShowRewardPopUIPanel({{99991, 1}}, "t"); }},
        {"CommonAdItemTip", [] { CommomAdItemTip::Instance(); }},
        {"CommonRewardTip", [] { CommonRewardTip::Instance().ShowRewardSpine(engine::Vector3(0, 0, 0), nullptr); }},
        {"BuyWaitingUIPanel", [] { BuyWaitingUIPanel::Instance().ShowBuyWaittingUIPanel(); }},
        {"OpenBoxView", [] { OpenBoxView::ShowView(BoxType::Star, {{99991, 1}}, {}); }},
        {"OpenChest", [] { OpenChest::ShowView({{99991, 1}}, false, "1", false); }},
        {"DailySignPanel", [] { DailySignPanel::ShowView(false); }},
        {"LevelChestUIPanel", [] { LevelChestUIPanel::ShowView(1, 2); }},
        {"StarChestUIPanel", [] { StarChestUIPanel::ShowView(1, 2); }},
    };
    for (const Row& row : rows) {
        // Starts before the screen opens, so messages from loading the template count too, and
        // ends with the row.
        engine::ScopedLogCapture log;
        row.open();
        EXPECT_NE(driver->Find(std::string("UIManager/UIRootCanvas/Root/") + row.name), nullptr) << row.name;
        driver->StepSeconds(1.5f); // through the screen's first steps, where it binds and builds
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << row.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << row.name;
    }
}

} // namespace
