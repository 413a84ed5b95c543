// The pearl rush's screens as a player meets them: the button's bar with the points won and its
// multiplier, the launcher greyed once entries closed, the level badge's icon on the multiplier taken
// into the level and its jump, and the ranking panel: its rows, the pinned own row, and the chest of
// the final rank once the edition is over.
#include "tests/events/support/EventsFixture.h"

#include "events/pearl_rush/PearlRushButton.h"
#include "events/pearl_rush/PearlRushPanel.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/components/LoopScroll.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/OpenBoxView.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "shell/ShellComponents.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace {

using events_test::EventsTest;
using events_test::GameReply;
using events_test::Row;
using PearlRush::PearlRushConfig;

constexpr const char* kPearlGroup = "/v2/activity/group";
constexpr const char* kPearlUpload = "/v2/activity/uploadData";
// These are scene paths and resolve only while the view they name is loaded. A failed lookup can
// therefore mean a closed view, which some tests use as their check.
constexpr const char* kPearlButton = "UIManager/UIRootCanvas/Root/WinIcon/Left/Column/PearlRush/Btn";
constexpr const char* kPearlPanel = "UIManager/UIRootCanvas/Root/PearlRushPanel";
constexpr const char* kPearlLauncher = "UIManager/UIRootCanvas/Root/PearlRushLauncherPanel";
constexpr const char* kPearlBadge = "UIManager/UIRootCanvas/Root/BottomPearlRush";
constexpr const char* kPearlBox = "UIManager/UIRootCanvas/Root/OpenBoxView";

// Builds on an open, stored edition that the player has not joined. Tests then change the edition
// or join before opening a view, because the screens are checked against the manager's state.
class PearlRushScreensTest : public EventsTest {
protected:
    PearlRushScreensTest()
    {
        RegisterShellComponents();
        UserData::SetLevelPass(30);
        server.AddRoute(kPearlGroup);
        server.AddRoute(kPearlUpload);
        StorePearl(PearlConfig());
    }

    static PearlRushManager& Pearl() { return PearlRushManager::Instance(); }
    // Open now, with entries closing a day before the end and rewards for ranks 1 to 10. Rank 11
    // and beyond get nothing, which the row test relies on.
    static PearlRushConfig PearlConfig()
    {
        PearlRushConfig config;
        config.activityId = 11;
        config.activityName = "PearlRush";
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "20-10000";
        config.awards = std::vector<std::string>{"1-1#99991,500;99993,3600", "99991,300", "3-10#99991,100"};
        PearlRushManager::ParseRankAward(config);
        return config;
    }
    /// An edition whose time window ended a minute ago.
    static PearlRushConfig EndedConfig(std::vector<std::string> awards)
    {
        // Starts from the open edition and moves its times back, so the activity id stays 11.
        // Entries closed a day ago.
        PearlRushConfig config = PearlConfig();
        config.startTime = kNow - 8 * 86400;
        config.forbiddenTime = kNow - 86400;
        config.endTime = kNow - 60;
        config.awards = std::move(awards);
        // PearlConfig has already parsed its own rewards, so the texts given here must be parsed
        // again or the old ranges would stay in force.
        PearlRushManager::ParseRankAward(config);
        return config;
    }
    static void StorePearl(const PearlRushConfig& config)
    {
        // The player's data is left alone, so a joined player stays joined when the edition under
        // them is swapped for an ended one.
        Pearl().PearlRushConfig() = config;
        Pearl().Save();
    }
    static void JoinPearl(std::int32_t score, std::int32_t multiple)
    {
        // Joins by writing the group straight into the manager, without a sign-up request. A
        // reward flag left by an earlier step stays as it is.
        PearlRush::PlayerDataPearlRush& player = Pearl().PlayerDataPearlRush();
        player.groupId = 77;
        player.level = "20";
        player.score = score;
        player.multiple = multiple;
        Pearl().Save();
    }
    static PearlRush::PearlRushData Saved()
    {
        PearlRush::PearlRushData saved;
        // Parses the stored text, so the claim tests check what would survive a restart and not
        // only what is in memory.
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(PearlRushManager::SaveKey, ""), saved));
        return saved;
    }
    /// A list of count players, "me" at rank own (0: absent), scores falling by rank.
    static std::vector<Row> List(int count, int own)
    {
        std::vector<Row> rows;
        for (int rank = 1; rank <= count; ++rank) {
            // Ranks start at 1, so own = 0 matches none and leaves the player out. Rank 2 has the
            // score 1000 - 2 = 998.
            rows.push_back({rank == own ? std::string("me") : "P" + std::to_string(rank), 1000 - rank, rank});
        }
        return rows;
    }
    void ServeList(const std::vector<Row>& rows)
    {
        server.Answer(kPearlUpload, GameReply::Envelope(1, events_test::Standings(rows)));
    }
    /// Opens the panel as the button does and waits for its list.
    PearlRushPanel& OpenPanel(const std::vector<Row>& rows)
    {
        // The answer has to be in place before ShowView, because opening the panel sends the
        // report whose reply holds the list.
        ServeList(rows);
        PearlRushPanel::ShowView();
        PearlRushPanel* panel = driver->Find<PearlRushPanel>(kPearlPanel);
        EXPECT_NE(panel, nullptr);
        // The scroll exists only once a list has arrived, so waiting for it means that the rows
        // can be read afterwards.
        EXPECT_TRUE(PumpUntil([panel] { return panel->Loopscroll() != nullptr; }));
        return *panel;
    }
    bool Pinned() { return driver->IsActive(std::string(kPearlPanel) + "/Frame/Go_PearlRushRankingItem"); }
    std::string RowPath(int index, const char* part)
    {
        // The index is the row's name under Content and counts from 0, so rank 5 is row 4.
        return std::string(kPearlPanel) + "/Frame/Sc_ContentRect/Viewport/Content/" + std::to_string(index) + "/" +
               part;
    }
    std::string SpriteOf(const std::string& path)
    {
        auto* image = driver->Find<engine::Image>(path);
        // A missing image or sprite gives a readable text, so the comparison fails with a message
        // and no null pointer is followed.
        return image != nullptr && image->GetSprite() ? image->GetSprite()->name : "<none>";
    }
    engine::Vector3 IconAt()
    {
        return driver->Find(std::string(kPearlBadge) + "/Img_multiple_Bg/Img_Icon")->GetTransform().LocalPosition();
    }
    float PointX(int multiple)
    {
        return driver
            ->Find(std::string(kPearlBadge) + "/Img_multiple_Bg/multiple_" + std::to_string(multiple) +
                   "/Img_multiple_" + std::to_string(multiple))
            ->GetTransform()
            .LocalPosition()
            .x;
    }
};

// Checks the bar at set moments after a win: hidden at once, the points at 0.6 s, the next
// multiplier at 1.2 s, and hidden again at 2.7 s.
TEST_F(PearlRushScreensTest, TheButtonSlidesOutThePointsOfAWinThenShowsTheNextMultiplier)
{
    PearlRushConfig config = PearlConfig();
    // 3700 seconds are 1 hour, 1 minute and 40 seconds, the countdown expected below.
    config.endTime = kNow + 3700;
    StorePearl(config);
    JoinPearl(5, 4);
    ServeList({{"me", 9, 1}});
    UIManager::Instance().LoadUi("UIManager/GameUI/WinIcon");
    driver->Step(2);
    EXPECT_EQ(driver->ReadLabel(std::string(kPearlButton) + "/background/time bg/time text"), "01:01:40");
    EXPECT_EQ(driver->ReadLabel(std::string(kPearlButton) + "/Text_Multiple"), "x4");
    EXPECT_FALSE(driver->IsActive(std::string(kPearlButton) + "/background/remind")) << "the edition runs";

    // The entry step by hand: 4 is taken in as the stake before the current multiplier drops to 1.
    // The win then scores 4 and moves on to x6, the two texts the bar shows in turn.
    Pearl().SetEnterGameMultiple();
    Pearl().SetMultiple(1, true);
    Pearl().GameWin();
    EXPECT_FALSE(driver->IsActive(std::string(kPearlButton) + "/barRt"));
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(driver->IsActive(std::string(kPearlButton) + "/barRt"));
    EXPECT_EQ(driver->ReadLabel(std::string(kPearlButton) + "/barRt/barText"), "x4") << "the points of the level";
    driver->StepSeconds(0.6f);
    EXPECT_EQ(driver->ReadLabel(std::string(kPearlButton) + "/barRt/barText"), "x6")
        << "after the effect, the next step";
    EXPECT_EQ(driver->ReadLabel(std::string(kPearlButton) + "/Text_Multiple"), "x6");
    driver->StepSeconds(1.5f);
    EXPECT_FALSE(driver->IsActive(std::string(kPearlButton) + "/barRt")) << "slid back in";
    ASSERT_TRUE(Settle());

    // An ended edition with the reward still to take lights the dot.
    StorePearl(EndedConfig({"99991,300"}));
    driver->StepSeconds(1.1f);
    EXPECT_TRUE(driver->IsActive(std::string(kPearlButton) + "/background/remind"));
    EXPECT_EQ(driver->ReadLabel(std::string(kPearlButton) + "/background/time bg/time text"), "End");
}

TEST_F(PearlRushScreensTest, TheLauncherIsGreyedOnceEntriesCloseAndItsMaskClosesIt)
{
    PearlRushConfig config = PearlConfig();
    // Entries closed five seconds ago but the edition still has days to run, so the launcher can
    // be opened while Play is greyed.
    config.forbiddenTime = kNow - 5;
    StorePearl(config);
    PearlRushLauncherPanel::ShowView();
    driver->StepSeconds(1.2f);
    driver->Tap(std::string(kPearlLauncher) + "/Frame/Btn_Play");
    // Gives the view time to close if the tap had worked; checking at once could miss that.
    driver->Step(2);
    EXPECT_NE(driver->Find(kPearlLauncher), nullptr) << "a greyed Play does nothing";
    driver->TapAt({20.0f, 20.0f}); // beside the frame
    driver->StepSeconds(0.5f);
    EXPECT_EQ(driver->Find(kPearlLauncher), nullptr);
    // The view must also be gone from the view manager, not only from the scene.
    EXPECT_FALSE(ActivityViewManager::HasView<PearlRushLauncherPanel>());
}

// Checks where the icon starts, that it stays there without a step, and where it ends after a
// change notification.
TEST_F(PearlRushScreensTest, TheBadgeStandsOnTheStakeAndJumpsOnlyOnASavedStep)
{
    JoinPearl(5, 6);
    // The stake of 6 is taken in and the current value dropped to 1 before the badge is created,
    // so its start position shows which of the two it uses.
    Pearl().SetEnterGameMultiple();
    Pearl().SetMultiple(1, true);
    engine::Templates::Instantiate("UIManager/PearlRush/BottomPearlRush",
                                   &UIManager::Instance().Root()->GetGameObject());
    driver->StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(IconAt().x, PointX(6)) << "on the multiplier taken into the level";
    EXPECT_TRUE(driver->IsActive(std::string(kPearlBadge) + "/Img_multiple_Bg/multiple_6"));
    driver->StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(IconAt().x, PointX(6)) << "the current multiplier is 1: no jump";

    struct Case {
        std::int32_t entered;
        bool isSave;
        std::int32_t target;
        std::int32_t landsOn;
    };
    // In the first case a saved step moves the icon from 4 to 6. In the second the change is
    // unsaved, with 10 as both stake and target, so the icon stays.
    const Case cases[] = {{4, true, 6, 6}, {10, false, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        JoinPearl(5, c.entered);
        Pearl().SetEnterGameMultiple();
        // Sent straight to the badge's channel, without a win, so the flag and target can be
        // chosen freely. The order is saved flag, old value, target, and the old and target values
        // must be 32-bit integers.
        NotificationController::Instance().SendNotification(
            NotifyConst::PearlRushMultipleChange, {std::any(c.isSave), std::any(c.entered), std::any(c.target)});
        driver->StepSeconds(0.3f);
        // After 0.3 s the icon still stands on the stake. The target's mark is checked at 1.3 s
        // and the landing at 2.1 s, so the three waits follow the jump's timing and must change
        // with it.
        EXPECT_FLOAT_EQ(IconAt().x, PointX(c.entered));
        driver->StepSeconds(1.0f);
        EXPECT_TRUE(
            driver->IsActive(std::string(kPearlBadge) + "/Img_multiple_Bg/multiple_" + std::to_string(c.landsOn)));
        driver->StepSeconds(0.8f);
        EXPECT_FLOAT_EQ(IconAt().x, PointX(c.landsOn));
    }
}

// Opens the list twice, once with the player far down and once at the top, and follows the pinned
// copy of the own row.
TEST_F(PearlRushScreensTest, ThePinnedRowShowsWhileTheOwnRowIsOutOfTheList)
{
    JoinPearl(7, 2);
    PearlRushPanel& panel = OpenPanel(List(50, 12));
    const auto reports = server.RequestsTo(kPearlUpload);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().JsonBody()["flag"], false) << "the opening reports without scoring";
    EXPECT_EQ(reports.back().JsonBody()["progress"], 7);
    // This index counts from 1, unlike the scroll's head and tail indices. Rank 12 is row 11.
    EXPECT_EQ(panel.myRankingIndex, 12);
    ASSERT_EQ(panel.Loopscroll()->Items().size(), 7u) << "a 720 high list holds 7 rows";
    EXPECT_EQ(panel.Loopscroll()->HeadIndex(), 0);
    EXPECT_TRUE(Pinned()) << "rank 12 is below rows 0 to 6";
    driver->StepSeconds(1.0f);
    // A tail above 10 means that row 11, the player's, is among the rows held, so the pinned copy
    // has to go.
    EXPECT_GT(panel.Loopscroll()->TailIndex(), 10) << "scrolled to the own rank";
    EXPECT_FALSE(Pinned()) << "the own row is held";

    ActivityViewManager::CloseView<PearlRushPanel>();
    // Drops the first list, so the second opening shows the player at rank 1 and not the stored
    // rank 12.
    Pearl().ClearRankListData();
    driver->Step(2);
    OpenPanel(List(50, 1));
    EXPECT_FALSE(Pinned()) << "rank 1 is at the top";
}

// Reads the drawn rows by path, then feeds one row other data directly to reach cases that the
// served list does not hold.
TEST_F(PearlRushScreensTest, ARowDrawsItsRankAvatarScoreAndTheChestOfItsRank)
{
    JoinPearl(7, 2);
    std::vector<Row> rows = List(8, 2);
    OpenPanel(rows);
    EXPECT_EQ(SpriteOf(RowPath(0, "Img_RankingBg")), "PearlRush_rank_1");
    EXPECT_FALSE(driver->Find<engine::Label>(RowPath(0, "Text_Ranking"))->Enabled()) << "a medal instead";
    // Row 0 shows a medal in place of its number; row 4, rank 5, shows the number and hides the
    // medal.
    EXPECT_TRUE(driver->Find<engine::Label>(RowPath(4, "Text_Ranking"))->Enabled());
    EXPECT_EQ(driver->ReadLabel(RowPath(4, "Text_Ranking")), "5");
    EXPECT_FALSE(driver->IsActive(RowPath(4, "Img_RankingBg")));
    EXPECT_EQ(driver->ReadLabel(RowPath(1, "Text_Score")), "998");
    EXPECT_TRUE(driver->IsActive(RowPath(1, "Img_Bg_My"))) << "the own row";
    EXPECT_TRUE(driver->IsActive(RowPath(0, "Img_Bg_Other")));
    EXPECT_EQ(SpriteOf(RowPath(1, "Img_Box")), "PearlRush_box_2") << "rank 2 by its position";
    // Rank 5 falls in the 3-10 range and draws chest 4, so the chest number is not simply the
    // rank.
    EXPECT_EQ(SpriteOf(RowPath(4, "Img_Box")), "PearlRush_box_4") << "rank 5: the last chest";

    // Another player's avatar: its head id read leniently and clamped.
    PearlRushRankingItem* item =
        driver->Find<PearlRushRankingItem>(std::string(kPearlPanel) + "/Frame/Sc_ContentRect/Viewport/Content/0");
    ASSERT_NE(item, nullptr);
    corvane::Modules::RankListItem other;
    // An id other than the player's own makes the row draw the head id from the list data.
    other.userId = "P9";
    other.progress = 5;
    const struct {
        const char* headId;
        std::int32_t head;
    } heads[] = {{"23", 16}, {"x", 0}, {"4", 4}};
    for (const auto& h : heads) {
        other.headId = h.headId;
        // Reuses the row that showed rank 1. Rank 11 lies past the last reward range, so the chest
        // drawn earlier must be hidden again.
        item->SetData(&other, 11);
        EXPECT_EQ(SpriteOf(RowPath(0, "Head")), UserData::GetPlayerHeadSprite(h.head)->name) << h.headId;
    }
    EXPECT_FALSE(driver->IsActive(RowPath(0, "Img_Box"))) << "rank 11 has no reward";
}

// Follows the reward from the final list to the claim: the chest opens after a delay, the first
// tap pays and saves, the second closes.
TEST_F(PearlRushScreensTest, OnceTheEditionIsOverTheFinalRankOpensItsChestAndTheClaimIsKept)
{
    // Rank 2 in the list below falls in the 2-3 range, worth 300.
    StorePearl(EndedConfig({"1-1#99991,500", "2-3#99991,300"}));
    JoinPearl(40, 6);
    // Read before the claim, so the later check measures only what the chest added.
    const std::int32_t coins = UserData::m_nCoin();
    OpenPanel(List(10, 2));
    EXPECT_EQ(OpenBoxView::Instance(), nullptr);
    // The two waits add up to 1.7 s and bracket the 1.5 s delay: no chest at 1.3 s, a chest at 1.7
    // s.
    driver->StepSeconds(1.3f);
    EXPECT_EQ(OpenBoxView::Instance(), nullptr) << "1.5 s after the list";
    driver->StepSeconds(0.4f);
    ASSERT_NE(OpenBoxView::Instance(), nullptr);
    EXPECT_EQ(OpenBoxView::Instance()->Box()->GetSkeleton()->SkinName(), "bx2") << "rank 2's chest";
    driver->Step(2);
    EXPECT_EQ(driver->Find(kPearlPanel), nullptr) << "the chest replaces the panel";
    // Opening the chest does not count as taking it. The flag is saved with the payment, so a
    // player who leaves before the tap still has the reward pending.
    EXPECT_FALSE(Saved().playerDataPearlRush.isGet);
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(std::string(kPearlBox) + "/Mask"));
    EXPECT_EQ(UserData::m_nCoin(), coins + 300);
    EXPECT_TRUE(Saved().playerDataPearlRush.isGet) << "taken and stored together";
    driver->StepSeconds(1.5f);
    ASSERT_TRUE(driver->Tap(std::string(kPearlBox) + "/Mask"));
    EXPECT_FALSE(Pearl().NewSailingData().has_value()) << "closing drops the list";
}

// After the end, a player without a reward is marked as settled with no chest, so nothing stays
// pending. While the edition runs, even a rewarded rank settles nothing.
TEST_F(PearlRushScreensTest, WhatTheFinalListSettlesWithoutAChest)
{
    struct Case {
        const char* name;
        bool ended;
        std::vector<Row> rows;
        bool settled;
    };
    // Rank 15 lies beyond the last range, 2-3, and own = 0 leaves the player out. The third row
    // has a rewarded rank, so only the open window holds the claim back.
    const Case cases[] = {
        {"a rank beyond every range", true, List(20, 15), true},
        {"the player missing from the final list", true, List(20, 0), true},
        {"the window still open", false, List(20, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StorePearl(c.ended ? EndedConfig({"1-1#99991,500", "2-3#99991,300"}) : PearlConfig());
        JoinPearl(40, 6);
        // The first two cases save the flag as true, and neither StorePearl nor JoinPearl resets
        // it. Without this line the third case would start out settled.
        Pearl().PlayerDataPearlRush().isGet = false;
        Pearl().Save();
        OpenPanel(c.rows);
        // Longer than the 1.5 s after which a chest would open, so its absence is a result and not
        // a matter of timing.
        driver->StepSeconds(2.0f);
        EXPECT_EQ(OpenBoxView::Instance(), nullptr);
        EXPECT_EQ(Saved().playerDataPearlRush.isGet, c.settled);
        ActivityViewManager::CloseView<PearlRushPanel>();
        // The list outlives the closed panel, so it is dropped here to keep one case's ranks out
        // of the next.
        Pearl().ClearRankListData();
        driver->Step(2);
    }
}

// A failed report leaves the panel open without rows, and it must still close by its button.
TEST_F(PearlRushScreensTest, WithoutAListTheSpinnerTurns)
{
    JoinPearl(7, 2);
    server.Answer(kPearlUpload, GameReply::Status(500));
    // Opened directly, because OpenPanel serves a list and waits for a scroll that this case must
    // not have.
    PearlRushPanel::ShowView();
    ASSERT_TRUE(Settle());
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(driver->IsActive(std::string(kPearlPanel) + "/Frame/Go_LoadingRotate"));
    EXPECT_EQ(driver->Find<PearlRushPanel>(kPearlPanel)->Loopscroll(), nullptr);
    ASSERT_TRUE(driver->Tap(std::string(kPearlPanel) + "/Frame/Close"));
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(ActivityViewManager::HasView<PearlRushPanel>());
}

} // namespace
