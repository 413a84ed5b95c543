/*
 * Runs one shared check over the level chest dialog and the star chest dialog: opening at zero
 * progress, updating the dialog that is already open, and closing through either button. The panel
 * type is a template parameter, so both dialogs must offer the same static and accessor calls.
 */
#include "home/LevelChestUIPanel.h"
#include "home/StarChestUIPanel.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

namespace {

using ChestProgressTest = rewards_test::RewardFixture;

template <class Panel>
void ShowsProgressAndClosesOnEitherButton(engine::testing::Driver& driver, const std::string& path)
{
    Panel* panel = Panel::ShowView(0, 10);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->FillImage(), nullptr);
    ASSERT_NE(panel->FillText(), nullptr);
    EXPECT_FLOAT_EQ(panel->FillImage()->FillAmount(), 0.0f);
    EXPECT_EQ(panel->FillText()->Text(), "0/10");
    EXPECT_EQ(Panel::ShowView(5, 20), panel) << "the open dialog is updated";
    EXPECT_FLOAT_EQ(panel->FillImage()->FillAmount(), 0.25f);
    EXPECT_EQ(panel->FillText()->Text(), "5/20");
    // The first ShowView here updates the dialog still open at 5/20; the second has to open a new
    // one, because the first tap left Instance() null.
    for (const char* button : {"ButContinue", "ButClose"}) {
        Panel::ShowView(1, 2);
        driver.StepSeconds(0.5f);
        ASSERT_TRUE(driver.Tap(path + "/Frame/" + button)) << button;
        driver.StepSeconds(0.5f);
        EXPECT_EQ(Panel::Instance(), nullptr) << button;
    }
}

TEST_F(ChestProgressTest, BothDialogsShowTheBarAndTextAndCloseOnEitherButton)
{
    ShowsProgressAndClosesOnEitherButton<LevelChestUIPanel>(*driver, "UIManager/UIRootCanvas/Root/LevelChestUIPanel");
    ShowsProgressAndClosesOnEitherButton<StarChestUIPanel>(*driver, "UIManager/UIRootCanvas/Root/StarChestUIPanel");
}

} // namespace
