// The honour pass's screens: the panel applying pending points in saved steps with a level-up effect per
// level and the marker's run, the chest kinds of several-item awards and their claim (granted before the
// chest view shows anything), the entry icon's countdown and red dot, and the end panel's one claim.
#include "tests/progression_events/support/PassTowerFixture.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "events/ActivityViewManager.h"
#include "progression_events/honour_pass/HonorPassButton.h"
#include "progression_events/honour_pass/HonorPassEndRewardPannel.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "progression_events/honour_pass/HonorPassReward.h"
#include "rewards/OpenBoxParam.h"
#include "rewards/OpenBoxView.h"
#include "services/DateTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pass_tower_test::PassTowerTest;

class HonorPassScreensTest : public PassTowerTest {
protected:
    static constexpr const char* kPanel = "UIManager/UIRootCanvas/Root/HonorPassPannel";
};

TEST_F(HonorPassScreensTest, ThePanelAppliesPendingPointsStepByStepAndRunsTheMarkerToTheLevelReached)
{
    HonorPassConfig season = PassSeason({2, 2, 3});
    season.waitAddExp = 5;
    Pass().SetConfig(season);
    std::vector<int>& heard = Listen(NotifyConst::HonorPassExpChange);
    HonorPassPannel::ShowView(false);
    driver->Step(2);
    HonorPassPannel* panel = HonorPassPannel::Opened();
    ASSERT_NE(panel, nullptr);
    driver->StepSeconds(0.55f);
    EXPECT_EQ(SavedPass().myLevel, 1) << "each step is saved";
    EXPECT_EQ(SavedPass().waitAddExp, 3);
    driver->StepSeconds(1.1f);
    EXPECT_EQ(Live().myLevel, 2);
    EXPECT_EQ(Live().myExp, 1);
    EXPECT_EQ(Live().waitAddExp, 0);
    EXPECT_EQ(heard, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(panel->m_LevelUpEffect->GetGameObject().ChildCount(), 2u) << "one effect per level";
    EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "/Frame/Head/ProgressBar/ExpText"), "1/3");

    // The marker leaves 0.8 s after the last step and runs 2 x 0.2 s to the row of level 2.
    driver->StepSeconds(0.8f + 0.1f);
    HonorPassReward* row2 = panel->GetPassRewardByLevel(2);
    ASSERT_NE(row2, nullptr);
    const auto offRow2 = [&] {
        return (panel->spineLine->GetTransform().Position() - row2->LineSpine->Position()).Magnitude();
    };
    EXPECT_GT(offRow2(), 0.01f) << "still on its way";
    driver->StepSeconds(0.35f);
    EXPECT_LT(offRow2(), 0.01f) << "arrived";
    driver->StepSeconds(1.5f);
    EXPECT_EQ(panel->m_LevelUpEffect->GetGameObject().ChildCount(), 0u) << "the effects go a second later";

    // At the last level: "Max", "Max/Max", a full bar, and the points stay pending.
    panel->Close();
    driver->StepSeconds(0.2f);
    Live().myLevel = 3;
    Live().waitAddExp = 4;
    HonorPassPannel::ShowView(false);
    driver->StepSeconds(1.0f);
    EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "/Frame/Head/LevelCircle/MyLevelText"), "Max");
    EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "/Frame/Head/ProgressBar/ExpText"), "Max/Max");
    EXPECT_EQ(HonorPassPannel::Opened()->ProgressBarImage->FillAmount(), 1.0f);
    EXPECT_EQ(Live().waitAddExp, 4);
}

TEST_F(HonorPassScreensTest, ChestKindsFollowTheTreasureImageAndAChestClaimGrantsBeforeItsViewShows)
{
    struct Case {
        std::optional<std::string> image;
        BoxType box;
    };
    const Case cases[] = {{"0", BoxType::HonorPass_4}, {"1", BoxType::HonorPass_3},
                          {"2", BoxType::HonorPass_2}, {"3", BoxType::HonorPass_1},
                          {"7", BoxType::HonorPass_4}, {std::nullopt, BoxType::HonorPass_4}};
    for (const Case& c : cases) {
        EXPECT_EQ(HonorPassReward::ChestOf(c.image), c.box) << c.image.value_or("none");
    }

    HonorPassConfig season = PassSeason({2, 2, 2, 2, 2});
    season.myLevel = 5;
    (*season.passLevelConfig)[5].passAwards[0] = {"10011,1;10014,1", 0, "0", false};
    Pass().SetConfig(season);
    SetItem(10011, 0);
    SetItem(10014, 0);
    HonorPassPannel::ShowView(false);
    driver->StepSeconds(0.5f);
    HonorPassReward* row = HonorPassPannel::Opened()->GetPassRewardByLevel(5);
    ASSERT_NE(row, nullptr);
    row->GetRewards(0, row->FreeRewardBg->Parent()->GetGameObject());
    EXPECT_EQ(UserData::GetItemNum(10011), 1) << "granted with the mark, before the chest is tapped";
    EXPECT_EQ(UserData::GetItemNum(10014), 1);
    EXPECT_TRUE(SavedPass().LevelAt(5)->passAwards[0].isGet);
    EXPECT_NE(OpenBoxView::Instance(), nullptr);
    EXPECT_EQ(Reported("PassRewardGet"), (std::vector<std::string>{"0_5"}));
    row->GetRewards(0, row->FreeRewardBg->Parent()->GetGameObject());
    EXPECT_EQ(UserData::GetItemNum(10011), 1) << "a claimed award grants nothing again";
}

TEST_F(HonorPassScreensTest, TheIconCountsDownShowsWaitingRewardsAndOpensTheEndPanelOnceTheSeasonIsOver)
{
    HonorPassConfig season = PassSeason({2});
    season.endTime = DateTools::GetTimestampOrServerTime_10() + 100;
    Pass().SetConfig(season);
    engine::GameObject& icon = *engine::Instantiate("UIManager/MainUI/MainUI_Home", nullptr)
                                    ->Find("TopArea/RightBtnList/HonorPassButtonRoot/HonorPassButton");
    icon.SetActive(true);
    driver->StepSeconds(1.2f);
    auto* button = icon.GetComponent<HonorPassButton>();
    ASSERT_NE(button, nullptr);
    // 100 s before the end it reads 99 s; a second of the icon's own has passed meanwhile.
    const std::string shown = button->TimeText->Text();
    EXPECT_TRUE(shown == "01:39" || shown == "01:38") << shown;
    EXPECT_TRUE(button->ReminderImage->GetGameObject().ActiveSelf()) << "level 0's free award waits";

    Live().endTime = DateTools::GetTimestampOrServerTime_10() - 10;
    button->OnClick();
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(ActivityViewManager::HasView<HonorPassEndRewardPannel>());
    EXPECT_FALSE(ActivityViewManager::HasView<HonorPassPannel>());
}

} // namespace
