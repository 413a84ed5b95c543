// Every template of the airship race and the pearl rush loads and binds every child its screen asks
// for, the airship's skeletons carry their skins, poses and pictures, the banner sprites load, and the
// two entry buttons on the home page and the win strip bind their parts.
#include "tests/events/support/EventsFixture.h"

#include "events/airship_race/AirshipItem.h"
#include "events/airship_race/AirshipRaceButton.h"
#include "events/airship_race/AirshipRaceLauncherPanel.h"
#include "events/airship_race/AirshipRacePanel.h"
#include "events/airship_race/SelectLevelAirshipRaceRanking.h"
#include "events/pearl_rush/PearlRushButton.h"
#include "events/pearl_rush/PearlRushPanel.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/components/HeadFrame.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/AwardTip.h"
#include "shell/ShellComponents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using events_test::EventsTest;

// Loads templates as the game does, through their paths, and checks the references on the
// resulting components. A child renamed or removed in a template shows up here as an empty
// reference.
class CompetitionTemplatesTest : public EventsTest {
protected:
    CompetitionTemplatesTest() { RegisterShellComponents(); }
    // Hangs the new object under the UI root. A failed load is reported with its path here, while
    // the caller gets the null and decides whether to stop.
    engine::GameObject* Make(const char* path)
    {
        engine::GameObject* object =
            engine::Templates::Instantiate(path, &UIManager::Instance().Root()->GetGameObject());
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
};

TEST_F(CompetitionTemplatesTest, TheAirshipPanelBindsItsPartsAndFiveLanes)
{
    // Has to be alive before the template is loaded, because the check at the end looks for
    // warnings written during loading.
    engine::ScopedLogCapture log;
    engine::GameObject* object = Make(AirshipRacePanel::kPath);
    ASSERT_NE(object, nullptr);
    AirshipRacePanel& panel = *object->GetComponent<AirshipRacePanel>();
    // A bound reference converts to true, so each group of terms says only that the parts were
    // found, not what they show.
    EXPECT_TRUE(panel.Img_Main_Bg && panel.Img_Top_Bg && panel.Img_Box && panel.Txt_Label && panel.countDown);
    EXPECT_TRUE(panel.P_loadingRotate && panel.Txt_Desc && panel.O_ItemNodes && panel.Btn_info && panel.TipGo);
    EXPECT_TRUE(panel.Img_ProgressBar && panel.m_AwardTip && panel.m_BtnClose);
    EXPECT_EQ(panel.Boxs.size(), 3u);
    EXPECT_EQ(panel.BoxPosY.size(), 3u);
    // The count is asserted, since a loop over too few lanes would pass without having checked the
    // rest.
    ASSERT_EQ(panel.Lanes().size(), 5u);
    for (const auto& ref : panel.Lanes()) {
        AirshipItem& lane = *ref;
        // Added to the messages so that a failure tells which of the five lanes lacks a part.
        const std::string name = lane.GetGameObject().Name();
        EXPECT_TRUE(lane.airshipCanvasGroup && lane.playerCanvasGroup && lane.boxCanvasGroup) << name;
        EXPECT_TRUE(lane.Img_line && lane.O_Airship && lane.Img_RankIcon && lane.O_Box && lane.Box_Bg) << name;
        EXPECT_TRUE(lane.Img_Box && lane.Img_First_Icon && lane.Txt_Claim && lane.MyBoard && lane.OtherBoard) << name;
        EXPECT_TRUE(lane.Txt_Num && lane.Effect_Down && lane.Effect_CaiDai) << name;
        EXPECT_EQ(lane.m_SprAwardBg.size(), 2u) << name;
        EXPECT_EQ(lane.m_SprBox.size(), 3u) << name;
        // Asserted because the next line reads the parts through it; the same holds for the
        // skeleton below, whose data is used right after.
        ASSERT_TRUE(lane.racePlayerInfo) << name;
        EXPECT_TRUE(lane.racePlayerInfo->Txt_Name && lane.racePlayerInfo->My_Head && lane.racePlayerInfo->Other_Head);
        ASSERT_TRUE(lane.Spine_AirshipSpine && lane.Spine_AirshipSpine->IsValid()) << name;
        const engine::SkeletonData& data = lane.Spine_AirshipSpine->GetSkeleton()->Data();
        // The lane's skeleton has to carry both animations by exactly these names.
        EXPECT_TRUE(data.FindAnimation("move") != nullptr && data.FindAnimation("idle") != nullptr);
        // Two colours for three phases: the player's airship wears "gre" and the rivals' "red",
        // each followed by the phase number.
        for (const char* skin : {"gre1", "gre2", "gre3", "red1", "red2", "red3"}) {
            // A failed SetSkin has to stop the test, or the picture read next would belong to the
            // skin set before it.
            ASSERT_TRUE(lane.Spine_AirshipSpine->GetSkeleton()->SetSkin(skin)) << skin;
            // Looks up the sprite that the current skin puts in the "ship" slot. A width above 0
            // rules out a picture that exists but is empty.
            const auto picture = lane.Spine_AirshipSpine->AttachmentSprite("ship");
            EXPECT_TRUE(picture != nullptr && picture->rect.width > 0.0f) << skin << ": its setup pose is drawn";
        }
    }
    // These sprites are fetched by a path built from the phase, such as
    // "Images/AirshipRace/top_bg_2", and not through a reference in the template. Three phases
    // with two kinds make six paths.
    for (int phase = 1; phase <= 3; ++phase) {
        for (const char* kind : {"top_bg_", "top_box_"}) {
            const std::string path = "Images/AirshipRace/" + std::string(kind) + std::to_string(phase);
            EXPECT_NE(SpritesTool::GetApriteFromResources(path), nullptr) << path;
        }
    }
    // Loading can succeed and still log a warning with "unknown" in it, which the checks on
    // references would miss.
    EXPECT_FALSE(log.Contains("unknown", engine::LogLevel::Warning));
}

TEST_F(CompetitionTemplatesTest, TheSmallerScreensBindTheirParts)
{
    // One capture spans all the templates made in this test, so the check at the end covers every
    // one of them.
    engine::ScopedLogCapture log;
    AirshipRaceLauncherPanel& launcher =
        *Make(AirshipRaceLauncherPanel::kPath)->GetComponent<AirshipRaceLauncherPanel>();
    EXPECT_TRUE(launcher.countDown && launcher.Btn_Play && launcher.O_LoadingRotate && launcher.Txt_Label &&
                launcher.Txt_Stage && launcher.m_EffectRoot);
    AirshipRaceStatus& status = *Make("UIManager/AirshipRace/AirshipRaceStatus")->GetComponent<AirshipRaceStatus>();
    EXPECT_TRUE(status.m_SkeIcon && status.m_TxtProgress);
    SelectLevelAirshipRaceRanking& widget =
        *Make("UIManager/AirshipRace/SelectLevelAirshipRaceRanking")->GetComponent<SelectLevelAirshipRaceRanking>();
    EXPECT_TRUE(widget.O_Join && widget.O_Items && widget.O_ShowReward && widget.Btn_Start && widget.O_LoadingRotate);
    EXPECT_TRUE(widget.countDown && widget.Txt_Label && widget.gridLayoutGroup);
    ASSERT_TRUE(widget.mSke && widget.mSke->IsValid());
    // This skeleton names its skins by the bare phase number, unlike the airships with their
    // colour prefix.
    for (const char* skin : {"1", "2", "3"}) {
        EXPECT_TRUE(widget.mSke->GetSkeleton()->SetSkin(skin)) << skin;
    }
    // Seven row objects are bound even though a group of five uses fewer of them; the widget
    // switches off those it does not need.
    EXPECT_EQ(widget.rankingItemGos.size(), 7u);
    EXPECT_EQ(widget.m_SprBox.size(), 3u);
    EXPECT_NE(widget.O_ShowReward->Find("Box_Icon"), nullptr);

    PearlRushPanel& panel = *Make(PearlRushPanel::kPath)->GetComponent<PearlRushPanel>();
    driver->Step(1);
    EXPECT_TRUE(panel.Sc_ContentRect && panel.Go_PearlRushRankingItem && panel.Go_LoadingRotate && panel.Img_infoBtn &&
                panel.Go_TipGo && panel.countDown);
    EXPECT_TRUE(panel.multiple_1 && panel.multiple_2 && panel.multiple_4 && panel.multiple_6 && panel.multiple_10);
    // The ranking row has no template path of its own here: it is reached through the panel that
    // refers to it, and its parts are checked on that object.
    PearlRushRankingItem& row = *panel.Go_PearlRushRankingItem->GetComponent<PearlRushRankingItem>();
    EXPECT_TRUE(row.Img_RankingBg && row.Text_Ranking && row.Img_Bg_Other && row.Img_Bg_My && row.Img_Score_Bg_Other &&
                row.Img_Score_Bg_My && row.Text_Score && row.Img_Box && row.Text_UserName && row.Img_Badge);
    EXPECT_TRUE(row.headFrame && row.headFrame->img_head && row.m_AwardTip);
    EXPECT_EQ(row.RankingSprites.size(), 3u);
    EXPECT_EQ(row.BoxSprites.size(), 4u);
    PearlRushLauncherPanel& pearlLauncher =
        *Make(PearlRushLauncherPanel::kPath)->GetComponent<PearlRushLauncherPanel>();
    EXPECT_TRUE(pearlLauncher.countDown && pearlLauncher.Btn_Play);
    BottomPearlRush& badge = *Make("UIManager/PearlRush/BottomPearlRush")->GetComponent<BottomPearlRush>();
    EXPECT_TRUE(badge.multiple_1 && badge.multiple_2 && badge.multiple_4 && badge.multiple_6 && badge.multiple_10 &&
                badge.Img_Icon);
    // The steps are not consecutive, so the list is spelled out. For 4 the path is
    // "Img_multiple_Bg/multiple_4/Img_multiple_4", with the number on both the holder and the
    // picture inside it.
    for (int step : {1, 2, 4, 6, 10}) {
        EXPECT_NE(badge.GetGameObject().Find("Img_multiple_Bg/multiple_" + std::to_string(step) + "/Img_multiple_" +
                                             std::to_string(step)),
                  nullptr)
            << step;
    }
    EXPECT_FALSE(log.Contains("unknown", engine::LogLevel::Warning));
}

TEST_F(CompetitionTemplatesTest, BothEntryButtonsOnTheHomePageAndTheWinStripBindTheirParts)
{
    // Both hosts carry the same pair of buttons, so the same checks run on each, with the path in
    // the messages to tell them apart.
    for (const char* path : {"UIManager/MainUI/MainUI_Home", "UIManager/GameUI/WinIcon"}) {
        engine::GameObject* host = Make(path);
        ASSERT_NE(host, nullptr);
        // The argument true includes inactive children; without it a button that starts switched
        // off would not be found.
        const auto pearls = host->GetComponentsInChildren<PearlRushButton>(true);
        const auto airships = host->GetComponentsInChildren<AirshipRaceButton>(true);
        // Exactly one of each is asserted, which also makes reading index 0 below valid.
        ASSERT_EQ(pearls.size(), 1u) << path;
        ASSERT_EQ(airships.size(), 1u) << path;
        // The two buttons have different types, so both are cast to their common base to go
        // through one loop.
        for (engine::Component* button :
             {static_cast<engine::Component*>(pearls[0]), static_cast<engine::Component*>(airships[0])}) {
            button->GetGameObject().SetActive(true);
            // An object is active in the scene only when its ancestors are too, so the parent is
            // switched on along with the button.
            button->GetGameObject().Parent()->SetActive(true);
        }
        // The parts are read only after the buttons have been active for two frames, so what they
        // bind on becoming active is in place.
        driver->Step(2);
        PearlRushButton& pearl = *pearls[0];
        EXPECT_TRUE(pearl.ReminderImage && pearl.TimeText && pearl.Text_Multiple) << path;
        EXPECT_TRUE(pearl.barRt && pearl.barText && pearl._addEffect) << path;
        EXPECT_NE(pearl.barText->GetGameObject().Find("centre"), nullptr) << path;
        AirshipRaceButton& airship = *airships[0];
        EXPECT_TRUE(airship.ReminderImage && airship.TimeText) << path;
        // One icon for each of the three phases; the button shows the one that belongs to the
        // player's phase.
        EXPECT_EQ(airship.Img_Icons.size(), 3u) << path;
        EXPECT_NE(airship.GetGameObject().Find("ExpText"), nullptr) << path;
        ASSERT_NE(airship.GetGameObject().Find("popStarImg"), nullptr) << path;
        EXPECT_EQ(airship.GetGameObject().Find("popStarImg")->ChildCount(), 1u) << path << ": the phase's picture";
        // Removes this host before the next one is made, and the step after it gives the removal a
        // frame to take effect, so the two sets of buttons do not overlap.
        engine::Destroy(*host);
        driver->Step(1);
    }
    // Pins the full path of the pearl rush button on the home page. The search by type above would
    // accept it anywhere under the host.
    EXPECT_NE(Make("UIManager/MainUI/MainUI_Home")->Find("TopArea/RightBtnList/PearlRushButtonRoot/PearlRushButton"),
              nullptr);
}

} // namespace
