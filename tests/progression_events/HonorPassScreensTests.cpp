// The honour pass's screens: the five templates and the parts each screen binds, the panel applying
// pending points in saved steps with a level-up effect per level and the marker's run, the chest kinds of
// several-item awards and their claim (granted before the chest view shows anything), a single claimed
// item flying out and a card bag going to the bag screen instead, the award tip's grid, the entry icon's
// countdown and red dot, and the end panel's one claim.
#include "tests/progression_events/support/PassTowerFixture.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "events/ActivityViewManager.h"
#include "foundation/components/CountDown.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardCollectOpenPanel.h"
#include "progression_events/honour_pass/HonorPassButton.h"
#include "progression_events/honour_pass/HonorPassBuyPannel.h"
#include "progression_events/honour_pass/HonorPassEndRewardPannel.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "progression_events/honour_pass/HonorPassReward.h"
#include "rewards/AwardItem.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxParam.h"
#include "rewards/OpenBoxView.h"
#include "services/DateTools.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using pass_tower_test::PassTowerTest;

// Each test writes a season into the pass, opens a screen and advances the driver's clock by hand,
// so what a screen shows depends on how far that clock has been stepped. The helpers keep the
// usual order: store the season, show the panel, step, then look the panel up.
class HonorPassScreensTest : public PassTowerTest {
protected:
    static constexpr const char* kPanel = "UIManager/UIRootCanvas/Root/HonorPassPannel";
    // Parent of the reward rows. Each row is found below it by its level number, so "/1/Free" is
    // the free cell of level 1.
    static constexpr const char* kRows =
        "UIManager/UIRootCanvas/Root/HonorPassPannel/Frame/ScrollRect/Viewport/RewardsFather";

    /// Opens the panel on the season and lets its rows settle.
    HonorPassPannel* OpenPanel(const HonorPassConfig& season)
    {
        // The season must be stored before the panel is shown, because the rows are built from it.
        // The half second lets them settle, but it is also long enough to reach the first
        // pending-point step, so a test that watches those steps opens the panel itself.
        Pass().SetConfig(season);
        HonorPassPannel::ShowView(false);
        driver->StepSeconds(0.5f);
        // The result can be null when no panel opened, which is why callers assert on it before
        // touching any part.
        return HonorPassPannel::Opened();
    }
    /// A running card collection whose package is ready, so that a granted bag has a screen to open in.
    void MakeCardsReady()
    {
        OpenPackage();
        CardCollectManager& cards = CardCollectManager::Instance();
        cards.HotUpdateIsReady = true;
        cards.Load();
        // This is a reference into the manager, so the fields below change the live configuration.
        // They are written after Load and before Save so that the saved record holds this running
        // season, open from an hour ago for another week.
        CardsCollect::CardsCollectConfig& config = cards.Config();
        config.periods = 1;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.openLevel = "0-10000";
        cards.Save();
    }
};

TEST_F(HonorPassScreensTest, EveryPassTemplateBindsThePartsItsScreenAsksFor)
{
    // Each number is the points needed to leave a level, and the last level needs none. {2, 2}
    // therefore makes three levels, 0 to 2, with level 1 already reached.
    HonorPassConfig season = PassSeason({2, 2});
    season.myLevel = 1;
    HonorPassPannel* panel = OpenPanel(season);
    ASSERT_NE(panel, nullptr);
    // Every binding is turned into a bool beside its name, so one run reports all the missing
    // parts by name instead of stopping at the first.
    const std::vector<std::pair<const char*, bool>> panelParts = {
        {"levelUpEffect", bool(panel->levelUpEffect)},
        {"PassReward", bool(panel->PassReward)},
        {"TipButton", bool(panel->TipButton)},
        {"BuyButton", bool(panel->BuyButton)},
        {"BuyButton2", bool(panel->BuyButton2)},
        {"TipMask", bool(panel->TipMask)},
        {"ExpText", bool(panel->ExpText)},
        {"MyLevelText", bool(panel->MyLevelText)},
        {"m_LevelUpEffect", bool(panel->m_LevelUpEffect)},
        {"ProgressBarImage", bool(panel->ProgressBarImage)},
        {"RewardsFather", bool(panel->RewardsFather)},
        {"PremiumButton", bool(panel->PremiumButton)},
        {"countDown", bool(panel->countDown)},
        {"ScrollRect", bool(panel->ScrollRect)},
        {"m_RewardRoot", bool(panel->m_RewardRoot)},
        {"spineLine", bool(panel->spineLine)},
    };
    for (const auto& [name, bound] : panelParts) {
        EXPECT_TRUE(bound) << "HonorPassPannel: " << name;
    }
    EXPECT_NE(driver->Find(std::string(kPanel) + "/Frame/Close"), nullptr);
    // Two point entries give levels 0, 1 and 2, hence three rows. This is an assertion because the
    // checks below reach into a row.
    ASSERT_EQ(panel->passRewardGos.size(), 3u) << "one row per level";

    // The row template, as the panel made it for a reached level.
    HonorPassReward* row = panel->GetPassRewardByLevel(1);
    ASSERT_NE(row, nullptr);
    const std::vector<std::pair<const char*, bool>> rowParts = {
        {"LevelText", bool(row->LevelText)},
        {"UnlockBg", bool(row->UnlockBg)},
        {"FreeButtonGo", bool(row->FreeButtonGo)},
        {"PayButtonGo", bool(row->PayButtonGo)},
        {"LockImage", bool(row->LockImage)},
        {"FreeGou", bool(row->FreeGou)},
        {"PayGou", bool(row->PayGou)},
        {"FreeAdIcon", bool(row->FreeAdIcon)},
        {"FreeRewardBg", bool(row->FreeRewardBg)},
        {"PayRewardBg", bool(row->PayRewardBg)},
        {"LineSpine", bool(row->LineSpine)},
        {"_leftEffect", bool(row->_leftEffect)},
        {"_rightEffect", bool(row->_rightEffect)},
        {"Img_jdt_Value", bool(row->Img_jdt_Value)},
        {"vipIcon", bool(row->vipIcon)},
    };
    for (const auto& [name, bound] : rowParts) {
        EXPECT_TRUE(bound) << "HonorPassReward: " << name;
    }
    EXPECT_EQ(driver->ReadLabel(std::string(kRows) + "/1/LevelBadge/LevelText"), "1");
    // A single-item cell holds its PreviewProps icon, initialised with the award.
    AwardItem* icon = row->FreeRewardBg->GetGameObject().GetComponentInChildren<AwardItem>(true);
    // The search includes inactive children. Item 10012 is the free award of level 1 in the sample
    // season, while level 0 holds 10011, so the id also proves that the row shows its own level's
    // award.
    ASSERT_NE(icon, nullptr) << HonorPassReward::kPreviewProps;
    EXPECT_EQ(icon->ItemId, 10012);
    EXPECT_TRUE(icon->m_ImgIcon) << HonorPassReward::kPreviewProps;
    EXPECT_TRUE(icon->m_TxtNum) << HonorPassReward::kPreviewProps;
    // Neither the panel nor its row is used after this. The two frames let the close take effect
    // before the next screen is opened.
    panel->Close();
    driver->Step(2);

    HonorPassBuyPannel::ShowView();
    driver->StepSeconds(0.5f);
    auto* buy = ActivityViewManager::GetView<HonorPassBuyPannel>(HonorPassBuyPannel::kPath);
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->BuyButtonGo) << "HonorPassBuyPannel: BuyButtonGo";
    EXPECT_TRUE(buy->countDown) << "HonorPassBuyPannel: countDown";
    EXPECT_NE(buy->BuyButtonGo->Find("text"), nullptr) << "the price label";
    EXPECT_NE(buy->GetGameObject().Find("Frame/Close"), nullptr);
    buy->Close();
    driver->StepSeconds(0.5f);

    // The end panel: a season past its window whose reached levels still owe their free awards.
    Live().endTime = kNow - 60;
    // The end is moved on the live season rather than by storing a new one, so the level reached
    // stays 1 and no award has been claimed. That is what leaves something for the end panel to
    // list.
    Pass().Save();
    HonorPassEndRewardPannel::ShowView();
    driver->StepSeconds(0.5f);
    auto* end = ActivityViewManager::GetView<HonorPassEndRewardPannel>(HonorPassEndRewardPannel::kPath);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->PassEndReward) << "HonorPassEndRewardPannel: PassEndReward";
    EXPECT_TRUE(end->RewardParent) << "HonorPassEndRewardPannel: RewardParent";
    EXPECT_TRUE(end->RewardButton) << "HonorPassEndRewardPannel: RewardButton";
    EXPECT_NE(end->GetGameObject().Find("Frame/Close"), nullptr);
    ASSERT_NE(end->PassEndReward->Find("Pay"), nullptr);
    ASSERT_NE(end->PassEndReward->Find("Free"), nullptr);
    // Levels 0 and 1 owe "10011,1" and "10012,1": two free entries, each with its PreviewPropsEnd icon.
    std::vector<std::int32_t> shown;
    for (engine::GameObject* entry : end->RewardParent->GetGameObject().Children()) {
        AwardItem* item = entry->GetComponentInChildren<AwardItem>(true);
        ASSERT_NE(item, nullptr) << HonorPassEndRewardPannel::kPreviewPropsEnd;
        EXPECT_TRUE(item->m_ImgIcon) << HonorPassEndRewardPannel::kPreviewPropsEnd;
        // An entry carries both a Free and a Pay child, and just the one matching its award may be
        // active.
        EXPECT_TRUE(entry->Find("Free")->ActiveSelf());
        EXPECT_FALSE(entry->Find("Pay")->ActiveSelf());
        shown.push_back(item->ItemId);
    }
    // Comparing whole vectors checks the number and the order as well as the ids: lowest level
    // first, and nothing from level 2, which was not reached.
    EXPECT_EQ(shown, (std::vector<std::int32_t>{10011, 10012}));
}

TEST_F(HonorPassScreensTest, ThePanelAppliesPendingPointsStepByStepAndRunsTheMarkerToTheLevelReached)
{
    // Five pending points against {2, 2, 3}: the first step spends 2 and reaches level 1 with 3
    // left, the second spends 2 and reaches level 2 with 1 left, and the third puts that 1 towards
    // the 3 needed next.
    HonorPassConfig season = PassSeason({2, 2, 3});
    season.waitAddExp = 5;
    Pass().SetConfig(season);
    // Listening starts before the panel is shown so that the first step is heard too. The
    // reference keeps filling while the clock runs.
    std::vector<int>& heard = Listen(NotifyConst::HonorPassExpChange);
    HonorPassPannel::ShowView(false);
    driver->Step(2);
    HonorPassPannel* panel = HonorPassPannel::Opened();
    ASSERT_NE(panel, nullptr);
    // Long enough for the first step but short of the second, so the saved record can be read
    // halfway through. The next 1.1 s cover the other two steps.
    driver->StepSeconds(0.55f);
    EXPECT_EQ(SavedPass().myLevel, 1) << "each step is saved";
    EXPECT_EQ(SavedPass().waitAddExp, 3);
    driver->StepSeconds(1.1f);
    EXPECT_EQ(Live().myLevel, 2);
    EXPECT_EQ(Live().myExp, 1);
    EXPECT_EQ(Live().waitAddExp, 0);
    // Three steps give three notifications, the last one included although it raises no level.
    EXPECT_EQ(heard, (std::vector<int>{0, 0, 0}));
    // Two effects after three steps, because the last step adds a point without completing a
    // level.
    EXPECT_EQ(panel->m_LevelUpEffect->GetGameObject().ChildCount(), 2u) << "one effect per level";
    EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "/Frame/Head/ProgressBar/ExpText"), "1/3");

    // The marker leaves 0.8 s after the last step and runs 2 x 0.2 s to the row of level 2.
    driver->StepSeconds(0.8f + 0.1f);
    HonorPassReward* row2 = panel->GetPassRewardByLevel(2);
    ASSERT_NE(row2, nullptr);
    // Measures between world positions, since the marker and the row's line sit under different
    // parents. Both are read afresh on each call, so the same lambda serves during the run and
    // after it.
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
    // Level 3 is the last one of {2, 2, 3}. The change is made while the panel is closed, so the
    // reopened panel starts from it, and the panel is looked up again below instead of through the
    // old pointer.
    Live().myLevel = 3;
    Live().waitAddExp = 4;
    HonorPassPannel::ShowView(false);
    driver->StepSeconds(1.0f);
    EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "/Frame/Head/LevelCircle/MyLevelText"), "Max");
    EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "/Frame/Head/ProgressBar/ExpText"), "Max/Max");
    EXPECT_EQ(HonorPassPannel::Opened()->ProgressBarImage->FillAmount(), 1.0f);
    // The second that has passed would have been enough for a step, so an unchanged 4 shows that
    // no points are spent at the last level.
    EXPECT_EQ(Live().waitAddExp, 4);
}

TEST_F(HonorPassScreensTest, ChestKindsFollowTheTreasureImageAndAChestClaimGrantsBeforeItsViewShows)
{
    struct Case {
        std::optional<std::string> image;
        BoxType box;
    };
    // The numbering runs backwards: image "0" gives HonorPass_4 and "3" gives HonorPass_1. An
    // unknown image such as "7", or none, falls back to HonorPass_4 as well.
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
    // Both counts start from zero so that a 1 below can only come from this claim.
    SetItem(10011, 0);
    SetItem(10014, 0);
    HonorPassPannel::ShowView(false);
    driver->StepSeconds(0.5f);
    HonorPassReward* row = HonorPassPannel::Opened()->GetPassRewardByLevel(5);
    ASSERT_NE(row, nullptr);
    // The claim is called directly with award index 0, the free one, and the free cell's object.
    // The same index and the level make up the reported "0_5".
    row->GetRewards(0, row->FreeRewardBg->Parent()->GetGameObject());
    EXPECT_EQ(UserData::GetItemNum(10011), 1) << "granted with the mark, before the chest is tapped";
    EXPECT_EQ(UserData::GetItemNum(10014), 1);
    EXPECT_TRUE(SavedPass().LevelAt(5)->passAwards[0].isGet);
    EXPECT_NE(OpenBoxView::Instance(), nullptr);
    EXPECT_EQ(Reported("PassRewardGet"), (std::vector<std::string>{"0_5"}));
    // The award is now marked as claimed, so an identical second call must leave the count at 1.
    row->GetRewards(0, row->FreeRewardBg->Parent()->GetGameObject());
    EXPECT_EQ(UserData::GetItemNum(10011), 1) << "a claimed award grants nothing again";
}

TEST_F(HonorPassScreensTest, AClaimedItemFliesOutOfItsRowButAClaimedCardBagGoesToTheBagScreen)
{
    MakeCardsReady();
    const std::string bagScreen = "UIManager/UIRootCanvas/Root/CardCollectOpenPanel";
    const struct {
        const char* reward;
        std::int32_t id;
        bool bag;
    } cases[] = {{"10012,1", 10012, false}, {"500001,1", 500001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        SetItem(c.id, 0);
        // Level 1 is both the last level and the one reached, so its award can be claimed at once.
        // The award has no treasure image, as it is a single item and needs no chest.
        HonorPassConfig season = PassSeason({2});
        season.myLevel = 1;
        (*season.passLevelConfig)[1].passAwards[0] = {c.reward, 0, std::nullopt, false};
        HonorPassPannel* panel = OpenPanel(season);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(driver->Tap(std::string(kRows) + "/1/Free"));
        EXPECT_TRUE(SavedPass().LevelAt(1)->passAwards[0].isGet);
        engine::GameObject* bags = driver->Find(bagScreen);
        if (c.bag) {
            ASSERT_NE(bags, nullptr) << "the bag goes to the bag screen";
            EXPECT_EQ(bags->GetComponent<CardCollectOpenPanel>()->CardBagId(), 500001);
            EXPECT_EQ(UserData::GetItemNum(500001), 1) << "held until the bag is opened there";
            // Handed over at the zero position, so it enters from the bag screen's own place.
            driver->Step(2);
            const engine::Transform& bag =
                bags->GetComponent<CardCollectOpenPanel>()->skeleton_cardBag->GetGameObject().GetTransform();
            EXPECT_FLOAT_EQ(bag.LocalScale().x, 0.7f);
            EXPECT_FLOAT_EQ(bag.LocalPosition().x, 550.0f);
            EXPECT_EQ(panel->m_RewardRoot->GetGameObject().ChildCount(), 0u) << "no fly-out";
            ActivityViewManager::CloseView<CardCollectOpenPanel>();
        } else {
            EXPECT_EQ(bags, nullptr);
            EXPECT_EQ(UserData::GetItemNum(10012), 1);
            // Read before the clock moves, because the copy removes itself within the second
            // stepped next.
            ASSERT_EQ(panel->m_RewardRoot->GetGameObject().ChildCount(), 1u) << "a copy of the icon flies out";
            driver->StepSeconds(1.0f);
            EXPECT_EQ(panel->m_RewardRoot->GetGameObject().ChildCount(), 0u) << "and is gone once risen";
        }
        // Reports pile up over the loop, so the last one belongs to this case.
        EXPECT_EQ(Reported("PassRewardGet").back(), "0_1");
        panel->Close();
        driver->Step(2);
    }
}

TEST_F(HonorPassScreensTest, AnAwardTipOfMoreThanFiveItemsLaysItsGridOutFlexibly)
{
    HonorPassConfig season = PassSeason({2, 2});
    (*season.passLevelConfig)[1].passAwards[0] = {"10011,1;10012,1;10013,1", 0, "1", false};
    (*season.passLevelConfig)[2].passAwards[0] = {"10011,1;10012,1;10013,1;10014,1;99991,100;99993,600", 0, "2", false};
    HonorPassPannel* panel = OpenPanel(season);
    ASSERT_NE(panel, nullptr);
    const struct {
        std::int32_t level;
        std::size_t items;
        engine::GridLayoutGroup::Constraint constraint;
    } cases[] = {{1, 3, engine::GridLayoutGroup::Constraint::FixedColumnCount},
                 {2, 6, engine::GridLayoutGroup::Constraint::Flexible}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Rows at or above the level reached show their chest's contents on a tap of the cell.
        ASSERT_TRUE(driver->Tap(std::string(kRows) + "/" + std::to_string(c.level) + "/Free/FreeRewardBg"));
        HonorPassReward* row = panel->GetPassRewardByLevel(c.level);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->m_AwardTipFree);
        engine::GridLayoutGroup* grid = row->m_AwardTipFree->GridLayout();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(row->m_AwardTipFree->GetGameObject().ActiveInHierarchy());
        // One grid child per "id,count" part of the reward string: three for level 1 and six for
        // level 2, one on each side of the five-item limit.
        EXPECT_EQ(grid->GetTransform().GetGameObject().ChildCount(), c.items);
        EXPECT_EQ(grid->GetConstraint(), c.constraint);
        driver->Step(2);
        EXPECT_EQ(grid->GetConstraint(), c.constraint) << "and keeps it";
    }
}

TEST_F(HonorPassScreensTest, TheIconCountsDownShowsWaitingRewardsAndOpensTheEndPanelOnceTheSeasonIsOver)
{
    HonorPassConfig season = PassSeason({2});
    // Set from the same clock that DateTools gives, so the countdown really has 100 s ahead of it
    // when the icon appears.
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

    // The season ends under an icon that already exists, so the click has to judge the time
    // afresh. Level 0's free award is still unclaimed, which gives the end panel something to hand
    // out.
    Live().endTime = DateTools::GetTimestampOrServerTime_10() - 10;
    button->OnClick();
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(ActivityViewManager::HasView<HonorPassEndRewardPannel>());
    EXPECT_FALSE(ActivityViewManager::HasView<HonorPassPannel>());
}

} // namespace
