// The climbing tower's screens: every packaged template and the children its screen binds; the panel's
// first opening (top to ground, no climb) and later ones (the climb floor by floor, each floor saved);
// a climb that reaches an unclaimed chest and its claim; a drop that greys the floors it leaves; a tower
// whose top is the ground; the entry icon, the poster and its forbidden time; the win queue's gate; the
// drifting clouds.
#include "tests/progression_events/support/PassTowerFixture.h"

#include "progression_events/climbing_tower/ClimbingTowerCloud.h"
#include "progression_events/climbing_tower/ClimbingTowerEnter.h"
#include "progression_events/climbing_tower/ClimbingTowerItem.h"
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"
#include "progression_events/climbing_tower/ClimbingTowerPoster.h"
#include "progression_events/climbing_tower/ClimbingTowerScroll.h"

#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/ActivityViewManager.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotifyConst.h"
#include "home/FightPopManager.h"
#include "rewards/AwardTip.h"
#include "rewards/OpenBoxParam.h"
#include "rewards/OpenBoxView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tower_screens_test {

using pass_tower_test::PassTowerTest;

// Builds the tower's packaged templates in the running app and reads positions, looks and fills
// while frames are stepped. A test usually writes the record with Place, shows the panel with
// Open, and watches the panel move lastLevel toward curLevel one floor at a time. The panel, icon
// and poster work on the manager's one record, and closing or claiming also reaches the shared win
// queue, so tests set these before they look. Some callbacks are called directly, to check one
// effect apart from the taps that lead to it.
const std::string kRoot = "UIManager/UIRootCanvas/Root/";
const std::string kPanel = kRoot + "ClimbingTowerPanel";
const std::string kPoster = kRoot + "ClimbingTowerPoster";

class ClimbingTowerScreensTest : public PassTowerTest {
protected:
    ClimbingTowerScreensTest()
    {
        OpenPackage();
        Tower().PackagePath = ClimbingTowerMgr::ModulePath; // as the start-up sets it
        JoinTower(SampleTower());
    }
    // A panel left open by a test, or by a failed one, is closed here so that it does not stay for
    // the next.
    ~ClimbingTowerScreensTest() override { ActivityViewManager::CloseView<ClimbingTowerPanel>(); }

    static ClimbingTowerData& Record() { return Tower().Data(); }
    /// The record with the floor reached, the floor last shown and the first opening done.
    static void Place(std::int32_t cur, std::int32_t last, bool first = false)
    {
        Record().curLevel = cur;
        Record().lastLevel = last;
        Record().isFirst = first;
        Tower().Save();
    }
    // Null while no panel is open. ContentY, Floor and AvatarOn use the result unchecked, so call
    // them after Open.
    static ClimbingTowerScroll* Scroll()
    {
        ClimbingTowerPanel* panel = ClimbingTowerPanel::Opened();
        return panel != nullptr ? panel->GetGameObject().GetComponentInChildren<ClimbingTowerScroll>() : nullptr;
    }
    // 0 is the ground; the further up the tower the list looks, the more negative this gets.
    static float ContentY() { return Scroll()->mContent->AnchoredPosition().y; }
    static ClimbingTowerItem* Floor(std::int32_t lv)
    {
        // Null both when the floor has no cell and when its cell is of another type, so test the
        // result before use where that can happen.
        return dynamic_cast<ClimbingTowerItem*>(Scroll()->GetItemCellByLv(lv));
    }
    /// The avatar stands on floor lv's anchor.
    static bool AvatarOn(std::int32_t lv)
    {
        engine::Transform* anchor = Scroll()->GetItemAvatarPosByLv(lv);
        // World positions are compared, since the avatar and the anchor hang under different
        // parents. A hidden avatar or a missing anchor counts as not standing there.
        const engine::Transform& avatar = *Scroll()->ClimbingTowerAvatar;
        return anchor != nullptr && avatar.GetGameObject().ActiveSelf() &&
               (avatar.Position() - anchor->Position()).Magnitude() < 0.5f;
    }
    static std::int32_t SavedLastLevel()
    {
        ClimbingTowerData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(ClimbingTowerMgr::SaveKey, ""), saved));
        return saved.lastLevel;
    }
    /// Opens the panel and steps until its list has settled.
    void Open(bool fromWinQueue = false)
    {
        ClimbingTowerPanel::ShowView(fromWinQueue);
        driver->Step(3);
        ASSERT_NE(ClimbingTowerPanel::Opened(), nullptr);
        ASSERT_NE(Scroll(), nullptr);
    }
    /// The floors shown at the end of each step of the panel's walk, until it rests.
    std::vector<std::int32_t> WalkUntilRest(float seconds)
    {
        std::vector<std::int32_t> floors;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            driver->Step(1);
            const std::int32_t last = Record().lastLevel;
            if (floors.empty() || floors.back() != last) {
                floors.push_back(last);
            }
        }
        return floors;
    }
};

TEST_F(ClimbingTowerScreensTest, EveryPackagedTemplateHoldsTheChildrenItsScreenBinds)
{
    // The paths are looked up by name at run time, so a child renamed or moved in the package
    // would show up as null here rather than when a player opens the screen.
    const struct {
        const char* name;
        std::vector<const char*> children;
    } templates[] = {
        {"ClimbingTowerPanel",
         {"Mask", "Frame/Close", "Frame/TowerBase", "Frame/SubTitleBg", "Frame/Scroll/Viewport/Content",
          "Frame/Scroll/Avatar/Img_head", "Frame/award_tip", "Frame/Clouds/Cloud1", "Frame/Clouds/Cloud2"}},
        {"ClimbingTowerPoster", {"Mask", "Frame/Close", "Frame/Btn_Play", "Frame/countDown/label time"}},
        {"ClimbingTowerEnter", {"background/remind", "background/time bg/time text", "Progress/ImgFill", "popStarImg"}},
        {"ClimbingTowerItemBottom", {"AvatarPos"}},
        {"ClimbingTowerItem1",
         {"Lv/LvBg1", "Lv/LvBg2", "Lv/LvText", "BoxBase/BoxBg/Chest/SpineNode", "BoxBase/Hook", "AwardTip",
          "AvatarPos"}},
        {"ClimbingTowerItem2",
         {"Lv/LvBg1", "Lv/LvBg2", "Lv/LvText", "BoxBase/BoxBg/Chest/SpineNode", "BoxBase/Hook", "AwardTip",
          "AvatarPos"}},
        {"ClimbingTowerItemTop", {"Box/BoxBg/Chest/SpineNode", "Box/Hook", "AwardTip", "AvatarPos"}},
    };
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    for (const auto& entry : templates) {
        const auto description = Tower().LoadPrefabSync(entry.name);
        ASSERT_NE(description, nullptr) << entry.name;
        engine::GameObject* made = engine::Templates::InstantiateJson(description->description, &holder, entry.name);
        ASSERT_NE(made, nullptr) << entry.name;
        for (const char* child : entry.children) {
            EXPECT_NE(made->Find(child), nullptr) << entry.name << ": " << child;
        }
    }
    engine::GameObject* panel = holder.FindChild("ClimbingTowerPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->Find("Frame/award_tip")->GetComponent<AwardTip>(), nullptr);
    // Counted by component, as the table above names two clouds while the panel carries three.
    EXPECT_EQ(panel->GetComponentsInChildren<ClimbingTowerCloud>(true).size(), 3u);
    EXPECT_NE(holder.Find("ClimbingTowerPoster/Frame/countDown")->GetComponent<CountDown>(), nullptr);
    EXPECT_NE(holder.FindChild("ClimbingTowerEnter")->GetComponent<ClimbingTowerEnter>(), nullptr);
    engine::Destroy(holder);
    // Lets the destruction take effect before the test goes on.
    driver->Step(1);

    // Not ready, the package gives nothing and no panel opens.
    Tower().HotUpdateIsReady = false;
    EXPECT_EQ(Tower().LoadPrefabSync("ClimbingTowerEnter"), nullptr);
}

TEST_F(ClimbingTowerScreensTest, TheFirstOpeningScrollsFromTheTopToTheGroundAndOnlyLaterOnesClimb)
{
    // Three floors are waiting to be shown, so an avatar that stays on the ground proves that the
    // introduction leaves the climb out.
    Place(3, 0, true);
    Open();
    ClimbingTowerScroll* scroll = Scroll();
    const float top = std::min(scroll->Pos(20), 0.0f);
    // The lowest position at which the list still fills the viewport. With, say, a viewport of
    // 1000 and content of 3000 this is -2000, and a top floor at -2500 would be held at -2000 by
    // the max below.
    const float minY = scroll->mViewport->GetRect().height - scroll->mContent->GetRect().height;
    EXPECT_LT(top, 0.0f);
    EXPECT_NEAR(ContentY(), std::max(top, minY), 0.5f) << "the list starts at the top floor";
    EXPECT_FALSE(Tower().IsFirst()) << "the introduction is saved as seen at once";
    // After 2 s the list must still be moving; the next 1.4 s bring it to 3.4 s in all, by when it
    // has reached the ground.
    driver->StepSeconds(1.0f + 1.0f);
    EXPECT_LT(ContentY(), -1.0f) << "half-way down after 2 s";
    EXPECT_TRUE(scroll->mIsAction);
    driver->StepSeconds(1.4f);
    EXPECT_NEAR(ContentY(), 0.0f, 0.5f) << "the ground";
    EXPECT_FALSE(scroll->mIsAction);
    EXPECT_TRUE(AvatarOn(0));
    EXPECT_EQ(Record().lastLevel, 0) << "no climb on the first opening";

    engine::Destroy(ClimbingTowerPanel::Opened()->GetGameObject());
    driver->Step(2);
    // The same record opened again: the introduction is now marked as seen, so the three waiting
    // floors are climbed.
    Open();
    EXPECT_EQ(WalkUntilRest(3.0f), (std::vector<std::int32_t>{0, 1, 2, 3})) << "one floor at a time";
    EXPECT_EQ(SavedLastLevel(), 3);
    EXPECT_TRUE(AvatarOn(3));
    EXPECT_FALSE(Scroll()->mIsAction);
    EXPECT_TRUE(Floor(3)->IsPassedLook());
}

TEST_F(ClimbingTowerScreensTest, AClimbToAnUnclaimedChestOpensItsBoxWhoseClaimMakesTheCheckpoint)
{
    // Two floors to climb, but the second holds an unclaimed chest, so the walk stops at 4 and
    // opens the box.
    Place(5, 3);
    SetItem(99991, 0);
    // The reference stays live: a later notification adds to it, which is why it is taken before
    // the panel opens and read at the end.
    std::vector<int>& refreshed = Listen(NotifyConst::RefreshMainActivity);
    Open(true);
    EXPECT_EQ(WalkUntilRest(2.5f), (std::vector<std::int32_t>{3, 4}));
    OpenBoxView* box = OpenBoxView::Instance();
    ASSERT_NE(box, nullptr) << "the chest of floor 5 opens";
    EXPECT_FLOAT_EQ(box->Param()->JumpStartScale, 0.5f);
    EXPECT_FLOAT_EQ(box->Param()->JumpEndScale, 1.0f);
    EXPECT_EQ(Record().lastLevel, 4) << "the chest's floor waits for its claim";

    // The box's callbacks are called in the order of play, claim, flight, close, without waiting
    // for its animations. The claim alone already grants and saves, so closing the app after it
    // loses nothing.
    box->Param()->ClaimCallback();
    EXPECT_EQ(UserData::GetItemNum(99991), 100);
    EXPECT_EQ(Tower().GetLastRewardLv(), 5);
    EXPECT_EQ(SavedLastLevel(), 5);
    EXPECT_EQ(Reported("ClimbingTower"), (std::vector<std::string>{"5"}));
    EXPECT_FALSE(Tower().IsStageFinish());
    // A second claim of the same chest grants nothing.
    Tower().ClaimReward(5);
    EXPECT_EQ(UserData::GetItemNum(99991), 100);

    // Lowered by hand, so that the value read after the next call can come from the flight alone.
    FightPopManager::Instance().IsCheckDialog = false;
    box->Param()->FlyCallback();
    EXPECT_TRUE(FightPopManager::Instance().IsCheckDialog) << "the flight lets the win queue go on";
    box->Param()->CloseCallback();
    driver->Step(2);
    EXPECT_EQ(ClimbingTowerPanel::Opened(), nullptr) << "closing the box closes the tower";
    EXPECT_FALSE(refreshed.empty());
}

TEST_F(ClimbingTowerScreensTest, ADropWalksDownToTheCheckpointGreyingEveryFloorItLeaves)
{
    // Floor 5 is marked as claimed first, which makes it the checkpoint; the record then says
    // reached 5, last shown 8, the state a loss leaves.
    Tower().ReceiveRewardByLv(5);
    Place(5, 8);
    Open();
    // The floors to be lost still look passed when the panel opens; they grey as the avatar leaves
    // them.
    EXPECT_TRUE(Floor(8)->IsPassedLook());
    EXPECT_EQ(WalkUntilRest(3.0f), (std::vector<std::int32_t>{8, 7, 6, 5}));
    EXPECT_EQ(SavedLastLevel(), 5);
    // The floor the drop starts from greys as well, so 8 belongs to the list, while 5, where the
    // walk ends, does not.
    for (std::int32_t lv : {6, 7, 8}) {
        ASSERT_NE(Floor(lv), nullptr) << lv;
        EXPECT_FALSE(Floor(lv)->IsPassedLook()) << "floor " << lv << " greys";
    }
    ASSERT_NE(Floor(5), nullptr);
    EXPECT_TRUE(Floor(5)->IsPassedLook()) << "the checkpoint keeps its look";
    EXPECT_TRUE(AvatarOn(5));
}

TEST_F(ClimbingTowerScreensTest, ATowerWhoseTopIsTheGroundShowsOneTopCell)
{
    // Without reward floors the highest floor is 0, so top and ground are the same floor and must
    // not get a cell each.
    Tower().DataCheck(TowerConfig({}));
    Place(0, 0);
    Open();
    driver->StepSeconds(0.5f);
    std::vector<engine::GameObject*> cells;
    for (engine::GameObject* child : Scroll()->mContent->GetGameObject().Children()) {
        // Inactive children are left out, as the count is about what the player sees.
        if (child->ActiveSelf()) {
            cells.push_back(child);
        }
    }
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NE(cells[0]->GetComponent<ClimbingTowerItemTop>(), nullptr);
}

TEST_F(ClimbingTowerScreensTest, APanelTheWinQueueOpenedLetsTheQueueGoOnWhenClosedWithoutAChest)
{
    const struct {
        bool fromQueue;
        bool opensGate;
    } rows[] = {{true, true}, {false, false}};
    for (const auto& row : rows) {
        // Equal floors: no walk and no chest, so the close button is the one thing that can let
        // the queue go on.
        Place(2, 2);
        // The gate is shared and stays raised after the first row, so it is lowered again for each
        // one.
        FightPopManager::Instance().IsCheckDialog = false;
        Open(row.fromQueue);
        driver->StepSeconds(0.6f);
        ASSERT_TRUE(driver->Tap(kPanel + "/Frame/Close"));
        driver->Step(2);
        EXPECT_EQ(ClimbingTowerPanel::Opened(), nullptr);
        EXPECT_EQ(FightPopManager::Instance().IsCheckDialog, row.opensGate) << row.fromQueue;
    }
}

TEST_F(ClimbingTowerScreensTest, TheEntryIconOpensThePosterWhosePlayJoinsUntilTheForbiddenTime)
{
    // The fixture has already joined the tower; this undoes it so that the icon leads to the
    // poster.
    Record().isJoined = false;
    Tower().Save();
    engine::GameObject* icon =
        engine::Templates::InstantiateJson(Tower().LoadPrefabSync("ClimbingTowerEnter")->description,
                                           driver->Find("UIManager/UIRootCanvas/Root"), "ClimbingTowerEnter");
    ASSERT_NE(icon, nullptr);
    driver->Step(2);
    EXPECT_TRUE(icon->Find("background/remind")->ActiveSelf()) << "not joined: the red dot shows";
    ASSERT_TRUE(driver->Tap(kRoot + "ClimbingTowerEnter"));
    driver->StepSeconds(0.5f);
    ASSERT_NE(driver->Find(kPoster), nullptr);
    EXPECT_EQ(ClimbingTowerPanel::Opened(), nullptr);
    ASSERT_TRUE(driver->Tap(kPoster + "/Frame/Btn_Play"));
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(Tower().IsJoin());
    EXPECT_EQ(driver->Find(kPoster), nullptr);
    EXPECT_NE(ClimbingTowerPanel::Opened(), nullptr);
    engine::Destroy(ClimbingTowerPanel::Opened()->GetGameObject());
    driver->Step(2);

    // Joined, with nothing waiting: no dot; the tap opens the panel.
    driver->StepSeconds(1.0f);
    EXPECT_FALSE(icon->Find("background/remind")->ActiveSelf());
    ASSERT_TRUE(driver->Tap(kRoot + "ClimbingTowerEnter"));
    driver->Step(2);
    EXPECT_NE(ClimbingTowerPanel::Opened(), nullptr);
    engine::Destroy(ClimbingTowerPanel::Opened()->GetGameObject());
    driver->Step(2);

    // From the forbidden time on, Play is grey and does nothing.
    Record().isJoined = false;
    // Ten seconds before the current time, so joining is already closed while the tower itself
    // still runs.
    Record().config.forbiddenTime = kNow - 10;
    Tower().Save();
    ClimbingTowerPoster::ShowView();
    driver->StepSeconds(0.5f);
    ASSERT_NE(driver->Find(kPoster), nullptr);
    // The tap's own result does not matter here; what counts is that the player has not joined and
    // the poster is still open.
    driver->Tap(kPoster + "/Frame/Btn_Play");
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(Tower().IsJoin());
    EXPECT_NE(driver->Find(kPoster), nullptr);
}

TEST_F(ClimbingTowerScreensTest, TheIconsFillShowsTheFloorsTowardTheNextChestAndGrowsAfterAWin)
{
    // The share is held between 0 and 1: 2 / 5 = 0.4, 7 / 5 = 1.4 becomes 1, and -1 / 5 becomes 0.
    // A target of 0 is answered apart, so nothing is divided by it.
    EXPECT_FLOAT_EQ(ClimbingTowerEnter::FillOf(2, 5), 0.4f);
    EXPECT_FLOAT_EQ(ClimbingTowerEnter::FillOf(7, 5), 1.0f);
    EXPECT_FLOAT_EQ(ClimbingTowerEnter::FillOf(-1, 5), 0.0f);
    EXPECT_FLOAT_EQ(ClimbingTowerEnter::FillOf(0, 0), 1.0f) << "a target of 0 shows a full bar";

    // From floor 1, two wins reach floor 3 with a temporary score of 2. The new icon starts at (3
    // - 2) / 5 = 0.2, and its animation brings the fill to 3 / 5 = 0.6 and clears the score.
    Place(1, 1);
    for (int win = 0; win < 2; ++win) {
        PlayTowerLevel(true);
    }
    EXPECT_EQ(Tower().GetTempScore(), 2);
    engine::GameObject* icon =
        engine::Templates::InstantiateJson(Tower().LoadPrefabSync("ClimbingTowerEnter")->description,
                                           driver->Find("UIManager/UIRootCanvas/Root"), "ClimbingTowerEnter");
    driver->Step(2);
    auto* enter = icon->GetComponent<ClimbingTowerEnter>();
    EXPECT_FLOAT_EQ(enter->ImgFill->FillAmount(), 0.2f) << "the fill before the wins: 1 of 5";
    enter->PlayExpAni(1);
    driver->StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(enter->ImgFill->FillAmount(), 0.6f) << "3 of 5";
    EXPECT_EQ(Tower().GetTempScore(), 0);

    // The loss warning drains the fill over and over and hides the dot.
    enter->LoseProgressAni();
    // The drain repeats, so the checks look at two moments: partly drained after 0.5 s, and nearly
    // full again at 0.5 + 1.1 = 1.6 s, just after a new round has begun. The wide limits allow for
    // a frame more or less.
    driver->StepSeconds(0.5f);
    EXPECT_GT(enter->ImgFill->FillAmount(), 0.3f);
    EXPECT_LT(enter->ImgFill->FillAmount(), 0.7f);
    driver->StepSeconds(1.1f);
    EXPECT_GT(enter->ImgFill->FillAmount(), 0.8f) << "full again after 1.5 s";
    EXPECT_FALSE(icon->Find("background/remind")->ActiveSelf());
}

TEST_F(ClimbingTowerScreensTest, CloudsDriftLeftAndComeBackFromTheRight)
{
    engine::GameObject& object = engine::RectTransform::CreateObject("Cloud").GetGameObject();
    object.AddComponent<engine::Image>();
    // The starting place matters for both checks: the cloud turns back past -460, and its new
    // height is measured from this 100.
    object.GetTransform().SetLocalPosition({-400.0f, 100.0f, 0.0f});
    auto& cloud = object.AddComponent<ClimbingTowerCloud>();
    cloud.moveSpeed = 60.0f;
    cloud.cloudSprites = {"tower_cloud1", "tower_cloud2"};
    // 30 frames are half a second, so at 60 units a second the cloud moves 30 to the left, from
    // -400 to -430. The tolerance of 1.5 covers about one frame, which is 1 unit.
    driver->Step(30);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, -430.0f, 1.5f);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().y, 100.0f);
    // Another 60 units would lead to -490, so the cloud passes the turning point on the way. It
    // comes back on the right with its height shifted by at most 30.
    driver->StepSeconds(1.0f); // past -460
    const engine::Vector3 back = object.GetTransform().LocalPosition();
    EXPECT_GT(back.x, 400.0f);
    EXPECT_LE(std::abs(back.y - 100.0f), 30.0f);
    EXPECT_NE(cloud.image->GetSprite(), nullptr);
}

} // namespace tower_screens_test
