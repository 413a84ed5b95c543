// The sailing race panel as a player meets it: the rows in their order with the boats sailing from the
// standings last shown to the latest, the line that says how the race stands, the place badges and
// reward boxes, the claim through the chest (granted at its claim tap, with the count and the end of
// the player's race), what closing does, and the four crash-report lines of a panel that cannot draw.
#include "tests/events/support/EventsFixture.h"

#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "events/sailing_race/SailingRaceRankingItem.h"

#include "rewards/AwardTip.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/sdk/Sdks.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/notify/NotifyConst.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using events_test::EventsTest;
using events_test::GameReply;
using events_test::Row;
using events_test::StandingsRecord;

constexpr const char* kPanel = "UIManager/UIRootCanvas/Root/SailingRacePanel";

// Rows are numbered from 1, and row 1 holds the player's own boat whatever its rank; the others
// follow. A test that looks at the leader A while "me" is racing therefore reads row 2.
std::string RowPath(int index)
{
    return std::string(kPanel) + "/Frame/Rows/SailingRaceRankingItem" + std::to_string(index);
}

// The tests store a config, join with a progress and then open the panel, in that order, because
// the panel draws from the stored race and the standings that answer its fetch. The helpers look
// the scene up again on each call, so they read what is shown at that frame, not what was shown at
// the opening.
class SailingRacePanelTest : public EventsTest {
protected:
    SailingRacePanelTest()
    {
        UserData::SetLevelPass(30);
        MakeReady();
    }

    /// Opens the panel, which fetches the standings served, and waits until it has drawn them.
    SailingRacePanel& Open(const std::vector<Row>& rows, bool complete = false, bool showNext = false)
    {
        // The standings have to be served before ShowView, because its second argument true makes
        // the panel fetch them. With false, as the crash-report test passes it, none come.
        ServeStandings(rows, complete);
        SailingRacePanel::ShowView(false, true, showNext);
        SailingRacePanel* panel = driver->Find<SailingRacePanel>(kPanel);
        // ASSERT_NE returns without a value, which does not compile in a function returning a
        // reference, so this is an EXPECT.
        EXPECT_NE(panel, nullptr);
        // Stops in the frame the standings are drawn, so the sailing's timing is known.
        EXPECT_TRUE(PumpUntil([this] {
            // userId is empty until a row is filled, so a filled first row marks the frame the
            // standings were drawn. Time counted from here still has the 0.4 s wait before the
            // sailing ahead of it.
            SailingRaceRankingItem* first = driver->Find<SailingRaceRankingItem>(RowPath(1));
            return first != nullptr && !first->userId.empty();
        }));
        return *panel;
    }
    // The row must exist, since the result is dereferenced. A row without a player still does,
    // with an empty userId.
    SailingRaceRankingItem& Item(int index) { return *driver->Find<SailingRaceRankingItem>(RowPath(index)); }
    std::string Desc() { return driver->ReadLabel(std::string(kPanel) + "/Frame/Txt_Desc").value_or("<none>"); }
    std::string Score(int index) { return driver->ReadLabel(RowPath(index) + "/Img_Score_Bg/Txt_Score").value_or(""); }
    // Anchored x within the row, which the tests compare with progress / raceLevelCount * 416 +
    // 174. With 10 levels the start lies at 174, progress 3 at 298.8 and the finish at 590.
    float BoatX(int index)
    {
        return driver->Find<engine::RectTransform>(RowPath(index) + "/Spine_Sailing")->AnchoredPosition().x;
    }
    float Alpha(int index) { return driver->Find<engine::FadeGroup>(RowPath(index))->Alpha(); }
    // The extra frame lets the closed panel go before the caller opens another; ShowView does not
    // add a second panel to an open one.
    void Close()
    {
        ActivityViewManager::CloseView<SailingRacePanel>();
        driver->Step(1);
    }
    static constexpr const char* kBox = "UIManager/UIRootCanvas/Root/OpenBoxView";
};

TEST_F(SailingRacePanelTest, TheOwnRowComesFirstNewcomersAfterAndMovedBoatsSail)
{
    Store(RunningConfig(7, 10));
    Join(4);
    // The old standings are where the boats start: "me" sails from 3 to 4 and A from 5 to 7. B is
    // missing here, so it has nowhere to sail from and is drawn at its latest progress, 1,
    // straight away.
    Race().PlayerData().oldSailingData = StandingsRecord({{"me", 3, 2}, {"A", 5, 1}});
    // Listening starts before the panel opens, otherwise the notification sent when the standings
    // are drawn would be missed. The reference stays bound to the recorded list, so its size can
    // be read later.
    const std::vector<int>& widgetRefreshes = Listen(NotifyConst::RefreshSelectSailingRace);
    Open({{"A", 7, 1}, {"me", 4, 2}, {"B", 1, 3}});

    EXPECT_EQ(Item(1).userId, "me");
    EXPECT_EQ(Item(2).userId, "A");
    EXPECT_EQ(Item(3).userId, "B");
    EXPECT_EQ(Item(4).userId, "") << "no fourth player";
    EXPECT_FLOAT_EQ(Alpha(4), 0.0f) << "an unused row stays transparent";
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f);
    EXPECT_EQ(Score(1), "3") << "the boats start where they were last shown";
    EXPECT_FLOAT_EQ(BoatX(1), 3.0f / 10.0f * 416.0f + 174.0f);
    EXPECT_EQ(Score(3), "1");
    EXPECT_FLOAT_EQ(BoatX(3), 1.0f / 10.0f * 416.0f + 174.0f) << "a newcomer is shown where it stands, not sailing";
    EXPECT_EQ(widgetRefreshes.size(), 1u) << "147 once drawn";
    // The new standings replace the old ones when they are drawn, not when the boats arrive, so
    // the next opening starts from them even if this sailing is cut short.
    ASSERT_TRUE(Race().PlayerData().oldSailingData.has_value());
    EXPECT_EQ(Race().PlayerData().oldSailingData->Rows().size(), 3u) << "what was shown becomes the old standings";
    SailingRace::SailingRaceData saved;
    ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(SailingRaceManager::SaveKey, ""), saved));
    EXPECT_EQ(saved.playerDataSailingRace.oldSailingData->Rows().size(), 3u) << "and is saved";

    // 0.45 s is past the 0.4 s wait but short of the end of the first 0.1 s step at 0.5 s, so A
    // still scores 5.
    driver->StepSeconds(0.45f);
    EXPECT_EQ(Score(2), "5") << "sailing starts after 0.4 s";
    // At 1.05 s both boats are done: "me" needs one step and arrives at 0.5 s, A needs two and
    // arrives at 0.6 s.
    driver->StepSeconds(0.6f);
    EXPECT_EQ(Score(1), "4");
    EXPECT_EQ(Score(2), "7");
    EXPECT_FLOAT_EQ(BoatX(1), 4.0f / 10.0f * 416.0f + 174.0f);
    EXPECT_FLOAT_EQ(BoatX(2), 7.0f / 10.0f * 416.0f + 174.0f);
    EXPECT_EQ(Score(3), "1");
}

TEST_F(SailingRacePanelTest, ABoatReachingTheFinishSailsThreeStepsPastItWhileTheScoreStopsThere)
{
    Store(RunningConfig(7, 10));
    Join(6);
    Race().PlayerData().oldSailingData = StandingsRecord({{"me", 6, 2}, {"A", 8, 1}});
    Open({{"A", 10, 1}, {"me", 6, 2}});
    // A is in row 2 because the own row comes first. It has 2 steps left to the finish and sails 3
    // more, so its 5 steps end at 0.9 s, while "me" stays at 6 and does not move.
    auto* boat = driver->Find<engine::RectTransform>(RowPath(2) + "/Spine_Sailing");
    driver->StepSeconds(0.4f + 0.45f); // 0.4 s wait, then 5 steps at 0.1 s; measured before their end
    EXPECT_EQ(Score(2), "10") << "clamped at raceLevelCount";
    // The finish lies at 590 and the three extra steps lead to 13 / 10 * 416 + 174 = 714.8. Only
    // the lower bound is checked, since the boat is caught on its way.
    EXPECT_GT(boat->AnchoredPosition().x, 10.0f / 10.0f * 416.0f + 174.0f) << "past the finish";
    const std::string confetti = std::string(kPanel) + "/Frame/Effect_CaiDai";
    EXPECT_TRUE(driver->IsActive(confetti)) << "the confetti at the finish, moved above the rows";
    // This is 1.15 s after the draw, past the sailing's end at 0.9 s, when the row is drawn again
    // with a box in the boat's place. Btn_GetReward_Other is the box on another player's row;
    // Btn_GetReward_My is the one the player claims with.
    driver->StepSeconds(0.3f);
    EXPECT_FALSE(driver->IsActive(RowPath(2) + "/Spine_Sailing")) << "redrawn: a finished first place shows its box";
    EXPECT_TRUE(driver->IsActive(RowPath(2) + "/Btn_GetReward_Other"));
    EXPECT_FALSE(driver->IsActive(RowPath(2) + "/Btn_GetReward_My"));
    driver->StepSeconds(2.0f);
    EXPECT_FALSE(driver->IsActive(confetti)) << "hidden 2 s later";
}

TEST_F(SailingRacePanelTest, TheLineAndTheClaimFollowThePlayersPlace)
{
    // The expected line and state for one rank and progress. isGet and claim are never both true
    // here: claim means a reward waits behind the button, isGet that the race is settled with
    // nothing to take, even where the line names a win. Both are false while the race goes on.
    struct Case {
        const char* name;
        std::int32_t rank;
        std::int32_t progress; // of 3
        bool complete;
        bool ended;
        std::string desc;
        bool isGet;
        bool claim;
    };
    const std::string won = "Congratulations! You finished\n";
    const std::string failed = "Race failed!\nBetter luck next time!";
    const Case cases[] = {
        {"first at the goal", 1, 3, true, false, won + "first and won a reward!", false, true},
        {"second at the goal", 2, 3, false, false, won + "second and won a reward!", false, true},
        {"third at the goal", 3, 3, true, false, won + "third and won a reward!", false, true},
        {"first, decided short of the goal", 1, 2, true, false, won + "first and won a reward!", true, false},
        {"third, decided short of the goal", 3, 1, true, false, won + "third and won a reward!", true, false},
        {"fourth", 4, 2, true, false, failed, true, false},
        {"the race ended short of the goal", 2, 2, false, true, failed, true, false},
        {"still racing", 2, 1, false, false, "Beat 3 levels before others to\nwin amazing rewards!", false, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty race. The package flag is set to true after the reset,
        // since ShowView opens nothing while it is false.
        Race().ResetForNewRun();
        Race().HotUpdateIsReady = true;
        SailingRace::SailingRaceConfig config = RunningConfig(7, 3);
        if (c.ended) {
            config.endTime = kNow - 5;
        }
        Store(config);
        Join(c.progress);
        std::vector<Row> rows = {{"me", c.progress, c.rank}};
        // Fills the ranks the player does not hold, so there are four rows in each case: for rank
        // 2 they are me, P1, P3 and P4. The others stand at progress 1 whatever their rank, so the
        // place in the line has to come from the served rank and not from comparing progress.
        for (std::int32_t rank = 1; rank <= 4; ++rank) {
            if (rank != c.rank) {
                rows.push_back({"P" + std::to_string(rank), 1, rank});
            }
        }
        Open(rows, c.complete);
        EXPECT_EQ(Desc(), c.desc) << c.name;
        EXPECT_EQ(Race().PlayerData().isGet, c.isGet) << c.name;
        EXPECT_EQ(driver->IsActive(RowPath(1) + "/Btn_GetReward_My"), c.claim) << c.name;
        // The badge is moved onto Pos_Ranking of row 1, because the own row is on top whatever its
        // place. The check covers the badges of places one to three and leaves the fourth out.
        if (c.rank <= 3) {
            const std::string badge = std::string(kPanel) + "/Frame/Img_Ranking_" + std::to_string(c.rank);
            EXPECT_TRUE(driver->IsActive(badge)) << c.name << ": the place badge";
            EXPECT_EQ(driver->Find(badge)->GetTransform().Position(),
                      driver->Find(RowPath(1) + "/Pos_Ranking")->GetTransform().Position())
                << c.name << ": on the own row";
        }
        Close();
    }
}

TEST_F(SailingRacePanelTest, TheClaimTapGrantsTheRewardCountsItAndEndsTheRaceTogether)
{
    Store(RunningConfig(7, 3));
    Join(3);
    // Read before the panel opens, so the coin check ahead of the claim tap shows that neither the
    // button nor the closing panel pays anything.
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t livesTime = UserData::m_nCacheEnergyNum;
    const std::vector<int>& widgetRefreshes = Listen(NotifyConst::RefreshSelectSailingRace);
    const std::vector<int>& homeRefreshes = Listen(NotifyConst::RefreshMainActivity);
    Open({{"me", 3, 1}, {"A", 2, 2}}, true);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(RowPath(1) + "/Btn_GetReward_My"));
    driver->Step(2);
    EXPECT_EQ(driver->Find(kPanel), nullptr) << "the panel closes at once";
    OpenBoxView* view = OpenBoxView::Instance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LoadedSkeleton(), OpenBoxView::SkeType::SailingRace);
    EXPECT_EQ(view->Box()->GetSkeleton()->SkinName(), "bx3") << "first place: chest 15";
    // Group 41 is what Join gave and 0 stands for no race, so the race is still held while the
    // chest waits.
    EXPECT_EQ(Race().PlayerData().groupId, 41) << "nothing is taken before the chest's claim tap";
    EXPECT_EQ(UserData::m_nCoin(), coins);

    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(std::string(kBox) + "/Mask"));
    // First place pays "99991,500;99993,3600": 500 coins at once, and 3600 added to the lives time
    // kept in m_nCacheEnergyNum.
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
    EXPECT_EQ(UserData::m_nCacheEnergyNum, livesTime + 3600) << "the lives time goes to the deferred store";
    EXPECT_EQ(Race().GetRewardCountByActivityId(7), 1);
    EXPECT_EQ(Race().PlayerData().groupId, 0) << "the player's race is over";
    SailingRace::SailingRaceData saved;
    // The save is read back on its own because a restart begins from it. The count and the cleared
    // group have to be stored with the grant, or a restart could offer the same reward again.
    ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(SailingRaceManager::SaveKey, ""), saved));
    EXPECT_EQ(saved.playerDataSailingRace.groupId, 0);
    EXPECT_EQ(saved.getRewardCountDict.at(7), 1);
    const auto events = Recorder().CallsTo("appAnalytics", "Event");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().args["name"], "SailingRace");
    EXPECT_EQ(events.back().args["label"], "1");

    // The counts are taken after the claim, so that only the notifications sent by closing the
    // chest are measured. The first tap on the mask claimed; the second, 1.5 s later, closes.
    const std::size_t widgetBefore = widgetRefreshes.size();
    const std::size_t homeBefore = homeRefreshes.size();
    driver->StepSeconds(1.5f);
    ASSERT_TRUE(driver->Tap(std::string(kBox) + "/Mask"));
    EXPECT_EQ(widgetRefreshes.size(), widgetBefore + 1) << "the chest's close sends 147";
    EXPECT_EQ(homeRefreshes.size(), homeBefore + 1) << "and 120";
    // The fly goes on after the chest is closed, so the flag is awaited for up to 600 frames
    // instead of being read at once.
    EXPECT_TRUE(driver->StepUntil([] { return FightPopManager::Instance().IsCheckDialog; }, 600))
        << "no more rewards this edition: the fly lets the pop-ups go on";
    EXPECT_FALSE(ActivityViewManager::HasView<SailingRaceLauncherPanel>());
}

TEST_F(SailingRacePanelTest, ThePlacesRewardsAddUpAndAnotherRewardLeftOpensTheLauncherAfterTheFly)
{
    SailingRace::SailingRaceConfig config = RunningConfig(7, 3);
    // Index 2 is third place. An id listed twice is paid for both entries: 100 + 50 = 150 coins.
    config.awards[2] = "99991,100;99991,50";
    // With two rewards allowed and one claimed below, one is left, which is why the launcher opens
    // after the fly. In the test above none is left and the pop-ups go on instead.
    config.maxGetCount = 2;
    Store(config);
    Join(3);
    const std::int32_t coins = UserData::m_nCoin();
    Open({{"A", 3, 1}, {"B", 3, 2}, {"me", 3, 3}}, true);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(RowPath(1) + "/Btn_GetReward_My"));
    driver->Step(1);
    EXPECT_EQ(OpenBoxView::Instance()->Box()->GetSkeleton()->SkinName(), "bx1") << "third place: chest 13";
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(std::string(kBox) + "/Mask"));
    EXPECT_EQ(UserData::m_nCoin(), coins + 150) << "99991,100;99991,50";
    driver->StepSeconds(1.5f);
    ASSERT_TRUE(driver->Tap(std::string(kBox) + "/Mask"));
    ASSERT_TRUE(PumpUntil([] { return ActivityViewManager::HasView<SailingRaceLauncherPanel>(); }));
    EXPECT_TRUE(
        driver->Find<SailingRaceLauncherPanel>("UIManager/UIRootCanvas/Root/SailingRaceLauncherPanel")->ShowNext())
        << "the launcher lets the pop-ups go on when it closes";
}

TEST_F(SailingRacePanelTest, ClosingADecidedRaceWithNothingToTakeStartsOverAndShowsTheLauncherWhileItRuns)
{
    Store(RunningConfig(7, 3));
    Join(2);
    Open({{"A", 3, 1}, {"B", 3, 2}, {"C", 3, 3}, {"me", 2, 4}}, true);
    // Three others have finished, so "me", fourth with 2 of 3, has nothing to claim. isGet is
    // already true once the panel is drawn, and the close then resets the race.
    EXPECT_TRUE(Race().PlayerData().isGet);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(std::string(kPanel) + "/Frame/Close"));
    driver->Step(2);
    EXPECT_EQ(driver->Find(kPanel), nullptr);
    EXPECT_EQ(Race().PlayerData().groupId, 0) << "the player data starts over";
    EXPECT_TRUE(ActivityViewManager::HasView<SailingRaceLauncherPanel>()) << "the race is still open";
    // This launcher has to go first, or the check at the end would find it and could not show that
    // no new one was opened.
    ActivityViewManager::CloseAll();
    driver->Step(1);

    // An ended race with nothing to take also starts over, without a launcher.
    SailingRace::SailingRaceConfig ended = RunningConfig(7, 3);
    ended.endTime = kNow - 5;
    Store(ended);
    // The close above left the player without a group, so the ended race is joined again before
    // its panel opens.
    Join(1);
    Open({{"me", 1, 2}, {"A", 2, 1}});
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(std::string(kPanel) + "/Frame/Close"));
    driver->Step(2);
    EXPECT_EQ(Race().PlayerData().groupId, 0);
    EXPECT_FALSE(ActivityViewManager::HasView<SailingRaceLauncherPanel>());
}

TEST_F(SailingRacePanelTest, APanelOpenedFromThePopUpQueueLetsItGoOnWhenDestroyed)
{
    Store(RunningConfig(7, 3));
    Join(1);
    Open({{"me", 1, 1}}, false, true);
    // The third argument of ShowView puts this panel in charge of the queue: the flag is false
    // while the panel is open and true once it is destroyed, hence the frames stepped after the
    // tap on Close.
    EXPECT_FALSE(FightPopManager::Instance().IsCheckDialog);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(std::string(kPanel) + "/Frame/Close"));
    driver->Step(2);
    EXPECT_FALSE(ActivityViewManager::HasView<SailingRacePanel>());
    EXPECT_TRUE(FightPopManager::Instance().IsCheckDialog);
    EXPECT_EQ(Race().PlayerData().groupId, 41) << "a race still running is not reset";
}

TEST_F(SailingRacePanelTest, WithoutStandingsThePanelReportsFourLinesAndStaysAsBuilt)
{
    Store(RunningConfig());
    Join(1);
    // Clearing here makes the count of four cover only what is logged from ShowView on.
    Recorder().Clear();
    SailingRacePanel::ShowView(false, false, false);
    driver->StepSeconds(0.3f);
    const auto lines = Recorder().CallsTo("crashReport", "Log");
    ASSERT_EQ(lines.size(), 4u);
    // The four texts name, in order, the current activity, the current user, the data the server
    // returned and the saved data.
    EXPECT_EQ(lines[0].args["message"], "当前活动:SailingRacePanel");
    EXPECT_EQ(lines[1].args["message"], "当前用户UserId: me");
    EXPECT_EQ(lines[2].args["message"], "服务器返回数据: null");
    // rfind with position 0 can match only at the start, so this tests a prefix; the saved data
    // behind it varies with the config and is not compared.
    EXPECT_EQ(lines[3].args["message"].get<std::string>().rfind("存档信息: {\"sailingRaceConfig\":", 0), 0u);
    EXPECT_TRUE(ActivityViewManager::HasView<SailingRacePanel>()) << "the panel stays open";
    EXPECT_NE(driver->Find(kPanel), nullptr);
    ASSERT_TRUE(driver->Tap(std::string(kPanel) + "/Frame/Close"));
    driver->Step(2);
    EXPECT_EQ(Race().PlayerData().groupId, 41) << "without standings closing changes nothing";
}

TEST_F(SailingRacePanelTest, WhileTheStandingsDoNotComeTheSpinnerTurnsAndTheRowsStayTransparent)
{
    Store(RunningConfig());
    Join(1);
    // Status 500 keeps the standings from arriving, so the panel goes on waiting: the spinner is
    // on, and row 1 exists but has alpha 0.
    server.Answer(kReport, GameReply::Status(500, "busy"));
    SailingRacePanel::ShowView(false, true, false);
    ASSERT_TRUE(Settle());
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(driver->IsActive(std::string(kPanel) + "/Frame/P_loadingRotate"));
    EXPECT_FLOAT_EQ(Alpha(1), 0.0f);
    SailingRacePanel::ShowView(false, true, false);
    EXPECT_EQ(ActivityViewManager::Count(), 1u) << "never two panels";
}

TEST_F(SailingRacePanelTest, TheBoxesShowTheirRewardsAndThePanelNeedsItsPackage)
{
    Store(RunningConfig());
    Join(1);
    Open({{"me", 1, 1}});
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(std::string(kPanel) + "/Frame/Boxes/Btn_Box2"));
    driver->Step(2);
    // The argument true takes in inactive children too, so a hidden second tip would be counted.
    // Finding one after both taps shows that the boxes share a tip, which is why the pointer taken
    // here can be read again.
    const auto tips = driver->Find(kPanel)->GetComponentsInChildren<AwardTip>(true);
    ASSERT_EQ(tips.size(), 1u);
    const AwardTip* tip = tips.front();
    // Items are counted by the entries between semicolons, not by their amounts: one for
    // "99991,300", two for the first box.
    EXPECT_EQ(tip->GetItemCout(), 1) << "99991,300";
    ASSERT_TRUE(driver->Tap(std::string(kPanel) + "/Frame/Boxes/Btn_Box1"));
    driver->Step(2);
    EXPECT_EQ(driver->Find(kPanel)->GetComponentsInChildren<AwardTip>(true).size(), 1u);
    EXPECT_EQ(tip->GetItemCout(), 2) << "the same tip refilled with 99991,500;99993,3600";
    Close();

    // The first panel has to be closed before this, as HasView would still find it and could not
    // tell whether a new one had opened.
    Race().HotUpdateIsReady = false;
    SailingRacePanel::ShowView(false, true, false);
    EXPECT_FALSE(ActivityViewManager::HasView<SailingRacePanel>()) << "nothing opens while the package is not ready";
}

} // namespace
