// The airship race's screens as a player meets them: the race panel's lanes (the own one first,
// newcomers after, each airship flying from the standings last shown), the line that says how the
// phase ended, the winner's chest and the next phase, what closing settles; a lane's track and
// timings; the entry button, the launcher with its stage-up effect, the level badge and the widget.
#include "tests/events/support/AirshipFixture.h"

#include "events/airship_race/AirshipItem.h"
#include "events/airship_race/AirshipRaceButton.h"
#include "events/airship_race/AirshipRaceLauncherPanel.h"
#include "events/airship_race/AirshipRacePanel.h"
#include "events/airship_race/SelectLevelAirshipRaceRanking.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/OpenBoxView.h"
#include "shell/ShellComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using events_test::AirshipTest;
using events_test::Row;
using events_test::StandingsRecord;

// Scene paths looked up from the UIManager object. The panel, the launcher and the chest sit
// directly under Root, so a path that finds nothing means that screen is not up; the tests use
// this to tell one screen replacing another.
constexpr const char* kAirshipPanel = "UIManager/UIRootCanvas/Root/AirshipRacePanel";
constexpr const char* kAirshipLauncher = "UIManager/UIRootCanvas/Root/AirshipRaceLauncherPanel";
constexpr const char* kAirshipBox = "UIManager/UIRootCanvas/Root/OpenBoxView";
constexpr const char* kAirshipButton = "UIManager/UIRootCanvas/Root/WinIcon/Left/Column/AirshipRace/Btn";

// Lanes are numbered from 1, as their objects are: AirshipLane(2) ends in
// "/Frame/O_ItemNodes/AirshipItem2". The tests walk 1 to 5.
std::string AirshipLane(int index)
{
    return std::string(kAirshipPanel) + "/Frame/O_ItemNodes/AirshipItem" + std::to_string(index);
}

// The helpers read the drawn scene by path, so a test sees what is shown and not just what the
// panel holds. Item, ShipY and Skin dereference what they find, so the panel has to be up when
// they are called.
class AirshipRaceScreensTest : public AirshipTest {
protected:
    // Runs in the constructor and so before any test body, which instantiates templates and looks
    // their components up by type.
    AirshipRaceScreensTest() { RegisterShellComponents(); }

    /// Opens the panel as the button does (it fetches the standings served) and waits for the lanes.
    AirshipRacePanel& Open(const std::vector<Row>& rows, bool complete = false)
    {
        // The reply has to be in place before ShowView, because opening the panel is what sends
        // the request for it.
        ServeStandings(rows, complete);
        AirshipRacePanel::ShowView(false, true, false);
        // A filled userId on lane 1 marks the standings as drawn. The lane object alone would not
        // do: it can exist while its id is still empty.
        EXPECT_TRUE(PumpUntil([this] {
            AirshipItem* first = driver->Find<AirshipItem>(AirshipLane(1));
            return first != nullptr && !first->userId.empty();
        }));
        return *driver->Find<AirshipRacePanel>(kAirshipPanel);
    }
    AirshipItem& Item(int index) { return *driver->Find<AirshipItem>(AirshipLane(index)); }
    std::string Num(int index) { return driver->ReadLabel(AirshipLane(index) + "/Txt_Num").value_or("<none>"); }
    std::string Desc() { return driver->ReadLabel(std::string(kAirshipPanel) + "/Frame/Txt_Desc").value_or("<none>"); }
    // The anchored y of the ship is the quantity AirshipItem::TrackY works out, so the two can be
    // compared directly.
    float ShipY(int index)
    {
        return driver->Find<engine::RectTransform>(AirshipLane(index) + "/O_Airship")->AnchoredPosition().y;
    }
    // The skin's name carries colour and phase: "gre1" for the player's own airship in phase 1,
    // "red1" for a rival's.
    std::string Skin(int index)
    {
        return driver->Find<engine::SkeletonGraphic>(AirshipLane(index) + "/O_Airship/Spine_AirshipSpine")
            ->GetSkeleton()
            ->SkinName();
    }
};

TEST_F(AirshipRaceScreensTest, TheFirstOpeningDrawsEveryLaneFromTheLatestStandingsTheOwnFirst)
{
    JoinAirship(1);
    // A row is user id, score and rank. The player is second here, behind A, yet must take lane 1;
    // the others follow in rank order.
    Open({{"A", 2, 1}, {"me", 1, 2}, {"B", 0, 3}});
    EXPECT_EQ(Item(1).userId, "me");
    EXPECT_EQ(Item(2).userId, "A");
    EXPECT_EQ(Item(3).userId, "B");
    EXPECT_EQ((std::vector<std::string>{Num(1), Num(2), Num(3)}), (std::vector<std::string>{"1", "2", "0"}));
    EXPECT_EQ(Skin(1), "gre1") << "the player's airship is green";
    EXPECT_EQ(Skin(2), "red1");
    EXPECT_TRUE(driver->IsActive(AirshipLane(1) + "/MyBoard"));
    EXPECT_TRUE(driver->IsActive(AirshipLane(2) + "/OtherBoard"));
    EXPECT_TRUE(driver->IsActive(AirshipLane(2) + "/Img_RankIcon")) << "the leader's mark";
    EXPECT_FALSE(driver->IsActive(AirshipLane(1) + "/Img_RankIcon"));
    // All five lanes are looked at although only three have a racer, since the lines separate
    // lanes and not players.
    for (int lane = 1; lane <= 5; ++lane) {
        EXPECT_EQ(driver->IsActive(AirshipLane(lane) + "/Img_line"), lane < 5) << lane << ": the last lane has no line";
    }
    // The unused lane is made transparent, not checked for being switched off: its Player group
    // has alpha 0.
    EXPECT_EQ(driver->Find<engine::FadeGroup>(AirshipLane(4) + "/Player")->Alpha(), 0.0f)
        << "a lane of nobody stays clear";
    EXPECT_EQ(Desc(), "Win 3 levels in a row to reach\nthe finish first!");
    EXPECT_EQ(driver->ReadLabel(std::string(kAirshipPanel) + "/Frame/Img_Top_Bg/Txt_Label"), "Airship Race 1");
    EXPECT_EQ(driver->Find<engine::Image>(std::string(kAirshipPanel) + "/Frame/Img_Top_Bg")->GetSprite()->name,
              "top_bg_1");

    // The height is noted after 0.2 s and again a full second later. The longest flight sampled in
    // these tests lasts 1.0 s, so a ship that set off would have moved between the two readings.
    driver->StepSeconds(0.2f);
    const float still = ShipY(1);
    driver->StepSeconds(1.0f);
    EXPECT_EQ(ShipY(1), still) << "no snapshot: every difference is 0, nothing flies";
    // Opening the panel stores the rows it drew as oldSailingData, and the next opening takes its
    // starting positions from there. The optional is asserted first because the next line
    // dereferences it.
    ASSERT_TRUE(SavedAirship().playerDataAirshipRace.oldSailingData.has_value()) << "the standings shown are kept";
    EXPECT_EQ(SavedAirship().playerDataAirshipRace.oldSailingData->Rows().size(), 3u);
}

TEST_F(AirshipRaceScreensTest, MovedAirshipsFlyFromTheLastViewAndNewcomersComeLastWithoutAMove)
{
    JoinAirship(2);
    // Stands in for an earlier look at the panel. Against the standings served next, the player
    // goes from 1 to 2, A falls from 2 to 0, and C has no earlier score to start from.
    Airship().PlayerData().oldSailingData = StandingsRecord({{"A", 2, 1}, {"me", 1, 2}});
    Open({{"me", 2, 1}, {"A", 0, 2}, {"C", 1, 3}});
    EXPECT_EQ(Item(1).userId, "me");
    EXPECT_EQ(Item(2).userId, "A");
    EXPECT_EQ(Item(3).userId, "C") << "the newcomer after those shown before";
    EXPECT_EQ(Num(1), "1") << "the lane starts where it was shown";
    // The expected heights are worked out from the lane's real height, so they hold whatever size
    // the layout gives it.
    const float lane = engine::RectTransform::Of(Item(1).GetGameObject())->GetRect().height;
    // At this point the ship still rests at its old score, 1 of 3, which puts it a third of the
    // way up the track: the flight does not start the moment the lane is filled.
    driver->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ShipY(1), (lane - 360.0f) * (1.0f / 3.0f) + 230.0f);
    // Changes of 1 and of -2 each take 0.4 s by MoveDuration, so 1.2 s more leaves both ships at
    // rest on their new scores, the player's at 2 of 3.
    driver->StepSeconds(1.2f);
    EXPECT_EQ(Num(1), "2");
    EXPECT_FLOAT_EQ(ShipY(1), (lane - 360.0f) * (2.0f / 3.0f) + 230.0f);
    EXPECT_EQ(Num(2), "0");
    EXPECT_TRUE(driver->IsActive(AirshipLane(2) + "/Effect_Down")) << "a fall shows its effect";
    EXPECT_FALSE(driver->IsActive(AirshipLane(1) + "/Effect_Down"));
    // With no old score, C's lane shows the latest number, 1, straight from the standings.
    EXPECT_EQ(Num(3), "1");
}

TEST_F(AirshipRaceScreensTest, ALaneTracksProgressFliesPastTheFinishAndTimesItsFlight)
{
    JoinAirship(1);
    Open({{"me", 1, 1}});
    AirshipItem& item = Item(1);
    // The goal is raised from 3 to 10 on this lane alone, so the track can be checked in tenths.
    item.phasesConfigItem.score = 10;
    const float lane = engine::RectTransform::Of(item.GetGameObject())->GetRect().height;
    // The track follows y = (lane height - 360) * score / goal + 230. A score of 0 leaves 230, and
    // a score of 10 out of 10 gives lane - 360 + 230, which is lane - 130.
    EXPECT_FLOAT_EQ(item.TrackY(0.0f), 230.0f);
    EXPECT_FLOAT_EQ(item.TrackY(10.0f), lane - 130.0f) << "the finish line";
    // The share is not cut off at 1: 15 / 10 gives 1.5, so a ship can leave the track at the top.
    EXPECT_FLOAT_EQ(item.TrackY(15.0f), (lane - 360.0f) * 1.5f + 230.0f) << "10 of 10 flies on to 15 of 10";
    // The samples fit 0.2 s per level in either direction, kept between 0.4 and 1.0 s. A
    // difference of 3 gives 0.6; 1 would give 0.2 and is raised to 0.4; 8 would give 1.6 and is
    // cut to 1.0.
    const struct {
        std::int32_t difference;
        float seconds;
    } flights[] = {{1, 0.4f}, {3, 0.6f}, {8, 1.0f}, {-2, 0.4f}, {-4, 0.8f}};
    for (const auto& flight : flights) {
        EXPECT_FLOAT_EQ(AirshipItem::MoveDuration(flight.difference), flight.seconds) << flight.difference;
    }
    // The number drawn is held between 0 and 99, so 120 shows as 99 and -3 as 0.
    item.SetUpScore(120);
    EXPECT_EQ(Num(1), "99");
    item.SetUpScore(-3);
    EXPECT_EQ(Num(1), "0");
}

TEST_F(AirshipRaceScreensTest, TheWinnerOfThePhaseClaimsTheChestByItselfAndMovesToTheNextPhase)
{
    JoinAirship(3);
    // Brings in the standings before any panel is open. With 3 of 3 and rank 1 the stage counts as
    // finished, which the opening below depends on.
    FetchStandings({{"me", 3, 1}, {"A", 1, 2}});
    ASSERT_TRUE(Airship().IsStageFinish());
    const std::int32_t coins = UserData::m_nCoin();
    AirshipRacePanel::ShowView(true, false, true);
    driver->Step(2);
    EXPECT_FALSE(driver->IsActive(std::string(kAirshipPanel) + "/Frame/Close")) << "hidden while it claims by itself";
    // The chest comes without a tap on the panel. The ASSERT guards the lines after it, which
    // dereference the instance.
    ASSERT_TRUE(PumpUntil([] { return OpenBoxView::Instance() != nullptr; }));
    EXPECT_EQ(driver->Find(kAirshipPanel), nullptr) << "the chest replaces the panel";
    EXPECT_EQ(OpenBoxView::Instance()->Box()->GetSkeleton()->SkinName(), "bx21") << "phase 1: chest 6";
    EXPECT_EQ(Airship().PlayerData().PhasesId(), 1) << "nothing is taken before the claim tap";

    driver->StepSeconds(1.0f);
    // The first tap on the mask takes the reward: coins, saved phase and analytics are all checked
    // after it. The second tap, further down, sends the chest away and leads to the launcher.
    ASSERT_TRUE(driver->Tap(std::string(kAirshipBox) + "/Mask"));
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    // Read back from storage, so these checks prove the claim was saved. upgrade is left at 1 for
    // the launcher to play its effect, and groupId 0 means the player has to sign up again for
    // phase 2.
    const AirshipRace::AirshipRaceData saved = SavedAirship();
    EXPECT_EQ(saved.playerDataAirshipRace.PhasesId(), 2);
    EXPECT_EQ(saved.playerDataAirshipRace.upgrade, 1);
    EXPECT_EQ(saved.playerDataAirshipRace.groupId, 0);
    const auto events = Recorder().CallsTo("appAnalytics", "Event");
    // back() on an empty vector is undefined, so an empty list has to stop the test here.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().args["name"], "AirshipRace");
    // The event carries the phase just won, 1, although the player has already moved on to phase
    // 2.
    EXPECT_EQ(events.back().args["label"], "1");
    driver->StepSeconds(1.5f);
    ASSERT_TRUE(driver->Tap(std::string(kAirshipBox) + "/Mask"));
    EXPECT_TRUE(PumpUntil([] { return ActivityViewManager::HasView<AirshipRaceLauncherPanel>(); }))
        << "entries are open: the fly opens the launcher for the next phase";
}

TEST_F(AirshipRaceScreensTest, HowADecidedPhaseEndsForTheOthers)
{
    // desc is null for the case that closes itself; the loop moves on before it would be compared.
    struct Case {
        const char* name;
        std::vector<Row> rows;
        bool complete;
        bool eventOver;
        const char* desc;
        bool closesItself;
    };
    // In the second case the player leads with rank 1 but has only 1 of the 3 levels, so leading
    // when the event ends is still a loss. The third case leaves "me" out of the rows altogether.
    const Case cases[] = {
        {"third in a completed race",
         {{"A", 3, 1}, {"B", 2, 2}, {"me", 1, 3}},
         true,
         false,
         "Race lost!\nBetter luck next time!",
         false},
        {"the event ended below the score",
         {{"me", 1, 1}, {"A", 0, 2}},
         false,
         true,
         "Race lost!\nBetter luck next time!",
         false},
        {"the own entry missing from a completed race", {{"A", 3, 1}, {"B", 2, 2}}, true, false, nullptr, true},
    };
    // All cases run in one fixture, so each stores its own configuration, clears the player's data
    // and joins again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AirshipRace::AirshipRaceConfig config = AirshipConfig();
        if (c.eventOver) {
            // The times stay in order, start, end of entries, end of event, and all lie in the
            // past: eight days, one day and ten seconds ago.
            config.startTime = kNow - 8 * 86400;
            config.forbiddenTime = kNow - 86400;
            config.endTime = kNow - 10;
        }
        StoreAirship(config);
        // Also clears isGet. Left true from the case before, it would end the wait below at once,
        // before this case's phase was settled.
        Airship().PlayerData() = {};
        JoinAirship(1);
        ServeStandings(c.rows, c.complete);
        AirshipRacePanel::ShowView(false, true, false);
        ASSERT_TRUE(PumpUntil([] { return Airship().PlayerData().isGet; })) << "the phase is settled";
        driver->StepSeconds(0.3f);
        if (c.closesItself) {
            // Present after 0.3 s and gone after another second: the two checks enclose the moment
            // the panel closes itself.
            EXPECT_NE(driver->Find(kAirshipPanel), nullptr);
            driver->StepSeconds(1.0f);
            EXPECT_EQ(driver->Find(kAirshipPanel), nullptr) << "closed itself a second later";
            continue;
        }
        EXPECT_EQ(Desc(), c.desc);
        driver->StepSeconds(1.0f);
        ASSERT_TRUE(driver->Tap(std::string(kAirshipPanel) + "/Frame/Close"));
        driver->Step(2);
        // The group is dropped while the phase stays 1, so a loser signs up for the same phase
        // again instead of moving on.
        EXPECT_EQ(Airship().PlayerData().groupId, 0) << "closing starts the phase afresh";
        EXPECT_EQ(SavedAirship().playerDataAirshipRace.groupId, 0);
        EXPECT_EQ(Airship().PlayerData().PhasesId(), 1);
        EXPECT_EQ(ActivityViewManager::HasView<AirshipRaceLauncherPanel>(), !c.eventOver)
            << "the launcher opens while entries are open";
        // The launcher has to be gone before the next round, or HasView would report the one left
        // over from this case.
        ActivityViewManager::CloseView<AirshipRaceLauncherPanel>();
        driver->Step(1);
    }
}

TEST_F(AirshipRaceScreensTest, WithoutThePlayersPhaseInTheConfigurationNoLaneIsDrawn)
{
    AirshipRace::AirshipRaceConfig config = AirshipConfig();
    // Drops the last phase, the one the player is then put in, so the panel finds no entry for
    // phase 3.
    config.phasesConfigs->pop_back();
    StoreAirship(config);
    JoinAirship(1, 3);
    Airship().SetProgress(1);
    // The capture has to exist before the panel opens, since the error is logged while the lanes
    // are being drawn.
    engine::ScopedLogCapture log;
    AirshipRacePanel::ShowView(false, false, false);
    driver->StepSeconds(0.5f);
    for (int lane = 1; lane <= 5; ++lane) {
        EXPECT_FALSE(driver->IsActive(AirshipLane(lane))) << lane;
    }
    EXPECT_TRUE(log.Contains("could not be drawn", engine::LogLevel::Error));
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(driver->IsActive(std::string(kAirshipPanel) + "/Frame/Close")) << "the way out stays";
}

TEST_F(AirshipRaceScreensTest, TheButtonShowsThePhaseTheTimeLeftAndTheDotAndPopsTheGain)
{
    AirshipRace::AirshipRaceConfig config = AirshipConfig();
    // The event ends 3601 s ahead and entries close after 1800 s. A label of "01:00:00" two frames
    // later shows that the button counts down to the end of the event and not to the end of
    // entries.
    config.endTime = kNow + 3601;
    config.forbiddenTime = kNow + 1800;
    StoreAirship(config);
    JoinAirship(1, 2);
    UIManager::Instance().LoadUi("UIManager/GameUI/WinIcon");
    driver->Step(2);
    AirshipRaceButton* button = driver->Find<AirshipRaceButton>(kAirshipButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(driver->ReadLabel(std::string(kAirshipButton) + "/background/time bg/time text"), "01:00:00");
    EXPECT_EQ(button->TimeRemaining, 3600);
    EXPECT_TRUE(driver->IsActive(std::string(kAirshipButton) + "/Img_Icon2"));
    EXPECT_FALSE(driver->IsActive(std::string(kAirshipButton) + "/Img_Icon1"));
    EXPECT_FALSE(driver->IsActive(std::string(kAirshipButton) + "/background/remind")) << "racing below the score";
    // 5 is the goal of phase 2, so the dot goes from off at 1 of 5 to on at 5 of 5.
    Airship().SetProgress(5);
    driver->StepSeconds(1.1f);
    EXPECT_TRUE(driver->IsActive(std::string(kAirshipButton) + "/background/remind")) << "the chest waits";

    Airship().AddProgress(-4);
    driver->StepSeconds(0.3f);
    EXPECT_EQ(driver->ReadLabel(std::string(kAirshipButton) + "/ExpText"), "+-4");
    // The second change comes 0.3 s after the first and is on the label one frame later. It
    // neither queues behind the first nor adds up with it: the text is the new change alone.
    Airship().AddProgress(1);
    driver->Step(1);
    EXPECT_TRUE(driver->IsActive(std::string(kAirshipButton) + "/ExpText"));
    EXPECT_EQ(driver->ReadLabel(std::string(kAirshipButton) + "/ExpText"), "+1");

    // The player has joined a group, so the tap leads to the panel and not to the launcher.
    ASSERT_TRUE(driver->Tap(kAirshipButton));
    EXPECT_TRUE(PumpUntil([] { return ActivityViewManager::HasView<AirshipRacePanel>(); })) << "a racer: the panel";
}

TEST_F(AirshipRaceScreensTest, TheLauncherPlaysTheStageUpOnceAndPlaySignsUpForThePhase)
{
    JoinAirship(0, 2);
    // Wipes the group that JoinAirship set up and leaves the state a claim of phase 1 produces:
    // phase 2, upgrade 1, not signed up. Save puts the flag into storage, so reading 0 there later
    // shows that the launcher itself cleared it.
    Airship().PlayerData() = {};
    Airship().PlayerData().phasesId = 2;
    Airship().PlayerData().upgrade = 1;
    Airship().Save();
    AirshipRaceLauncherPanel::ShowView(false);
    driver->Step(2);
    EXPECT_TRUE(driver->IsActive(std::string(kAirshipLauncher) + "/Frame/m_EffectRoot")) << "the stage-up effect";
    EXPECT_EQ(SavedAirship().playerDataAirshipRace.upgrade, 0) << "shown once";
    EXPECT_EQ(driver->ReadLabel(std::string(kAirshipLauncher) + "/Frame/Txt_Stage"), "Stage 2");
    EXPECT_EQ(driver->ReadLabel(std::string(kAirshipLauncher) + "/Frame/Txt_Label"), "Airship Race 2");
    ActivityViewManager::CloseView<AirshipRaceLauncherPanel>();
    driver->Step(1);
    AirshipRaceLauncherPanel::ShowView(false);
    driver->Step(2);
    EXPECT_FALSE(driver->IsActive(std::string(kAirshipLauncher) + "/Frame/m_EffectRoot")) << "not the second time";

    // Both replies are prepared before the tap: the group for the sign-up, then the standings for
    // the panel that opens after it.
    ServeGroup(41, "L2");
    ServeStandings({{"me", 0, 1}, {"A", 0, 2}});
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(std::string(kAirshipLauncher) + "/Frame/Btn_Play"));
    // Checked with no frame in between, so the loading sign has to come on within the tap itself.
    EXPECT_TRUE(driver->IsActive(std::string(kAirshipLauncher) + "/Frame/O_LoadingRotate"));
    ASSERT_TRUE(PumpUntil([] { return ActivityViewManager::HasView<AirshipRacePanel>(); }));
    const auto signUps = server.RequestsTo(kSignUp);
    // A single request, asserted before its body is read by index.
    ASSERT_EQ(signUps.size(), 1u);
    EXPECT_EQ(signUps[0].JsonBody()["stage"], 2);
    EXPECT_EQ(signUps[0].JsonBody()["groupNum"], 5);
    EXPECT_EQ(signUps[0].JsonBody()["winNum"], 1);
    EXPECT_TRUE(driver->Find<AirshipRacePanel>(kAirshipPanel)->ShowNext());
    EXPECT_TRUE(PumpUntil([] { return !ActivityViewManager::HasView<AirshipRaceLauncherPanel>(); }))
        << "the launcher closes";

    // Only the end of entries is moved, to five seconds ago, so what follows differs from the
    // first sign-up in that one point.
    AirshipRace::AirshipRaceConfig closed = AirshipConfig();
    closed.forbiddenTime = kNow - 5;
    StoreAirship(closed);
    AirshipRaceLauncherPanel::ShowView(false);
    driver->StepSeconds(1.2f);
    // The result of the tap is left unchecked; what counts is that the number of sign-ups stays at
    // 1 while the button remains in view.
    driver->Tap(std::string(kAirshipLauncher) + "/Frame/Btn_Play");
    driver->Step(2);
    EXPECT_TRUE(driver->IsActive(std::string(kAirshipLauncher) + "/Frame/Btn_Play")) << "greyed once entries closed";
    EXPECT_EQ(server.RequestsTo(kSignUp).size(), 1u);
}

TEST_F(AirshipRaceScreensTest, TheLevelBadgeShowsTheProgressAtStake)
{
    JoinAirship(3, 2);
    // SetEnterGameScore has to come before SetProgressZero, since it keeps the 3 that the reset
    // then clears. The badge reads "3/5" from the kept score; in the other order there would be
    // only 0 left to keep.
    Airship().SetEnterGameScore();
    Airship().SetProgressZero();
    engine::GameObject* badge = engine::Templates::Instantiate("UIManager/AirshipRace/AirshipRaceStatus",
                                                               &UIManager::Instance().Root()->GetGameObject());
    ASSERT_NE(badge, nullptr);
    driver->Step(1);
    EXPECT_EQ(driver->ReadLabel("UIManager/UIRootCanvas/Root/AirshipRaceStatus/m_TxtProgress"), "3/5");
}

TEST_F(AirshipRaceScreensTest, TheWidgetListsTheGroupByRankAndItsWinnerClaimsOnce)
{
    JoinAirship(2, 2);
    // The rows are served out of rank order, the player third but listed second, so labels reading
    // 4, 3, 2 prove that the widget sorts them.
    FetchStandings({{"A", 4, 1}, {"me", 2, 3}, {"B", 3, 2}});
    engine::GameObject* object = engine::Templates::Instantiate("UIManager/AirshipRace/SelectLevelAirshipRaceRanking",
                                                                &UIManager::Instance().Root()->GetGameObject());
    ASSERT_NE(object, nullptr);
    driver->Step(2);
    SelectLevelAirshipRaceRanking& widget = *object->GetComponent<SelectLevelAirshipRaceRanking>();
    ASSERT_EQ(widget.rankingItemGos.size(), 7u);
    // The widget has seven row objects and a group has five places. Rows past the fifth are
    // switched off, while the fourth and fifth stay active but transparent because nobody fills
    // them.
    for (std::size_t i = 0; i < 7; ++i) {
        engine::GameObject& row = *widget.rankingItemGos[i];
        EXPECT_EQ(row.ActiveSelf(), i < 5) << i << ": a group of five";
        if (i < 5) {
            EXPECT_EQ(row.GetComponent<engine::FadeGroup>()->Alpha(), i < 3 ? 1.0f : 0.0f) << i;
        }
    }
    const std::string root = "UIManager/UIRootCanvas/Root/SelectLevelAirshipRaceRanking/O_Items/";
    EXPECT_EQ(driver->ReadLabel(root + "Row1/Txt_Score"), "4/5") << "by rank";
    EXPECT_EQ(driver->ReadLabel(root + "Row2/Txt_Score"), "3/5");
    EXPECT_EQ(driver->ReadLabel(root + "Row3/Txt_Score"), "2/5");
    EXPECT_EQ(object->Find("O_Items")->GetComponent<engine::GridLayoutGroup>()->Spacing().x, 40.0f);
    EXPECT_EQ(driver->ReadLabel("UIManager/UIRootCanvas/Root/SelectLevelAirshipRaceRanking/Txt_Label"),
              "Airship Race 2");

    // A finished phase the player did not win hides the widget.
    FetchStandings({{"A", 5, 1}, {"me", 2, 2}}, true);
    widget.RefreshUI();
    EXPECT_FALSE(object->ActiveSelf());

    // The winner of phase 3 takes the chest once.
    object->SetActive(true);
    // RefreshUI switched the widget off above, so it is turned back on by hand before the player
    // joins phase 3 and wins it with 7.
    JoinAirship(7, 3);
    FetchStandings({{"me", 7, 1}, {"A", 5, 2}});
    widget.RefreshUI();
    ASSERT_TRUE(driver->IsActive("UIManager/UIRootCanvas/Root/SelectLevelAirshipRaceRanking/O_ShowReward"));
    EXPECT_EQ(object->Find("O_ShowReward/Box_Icon")->GetComponent<engine::Image>()->GetSprite()->name,
              "AirshipRace_box_3");
    const std::int32_t coins = UserData::m_nCoin();
    // The handler is called directly, without the panel being involved, so the widget has to bring
    // up the chest by itself.
    widget.OnBtnGetAwardClick();
    ASSERT_NE(OpenBoxView::Instance(), nullptr);
    EXPECT_EQ(OpenBoxView::Instance()->Box()->GetSkeleton()->SkinName(), "bx21") << "phase 3: chest 6, the reverse";
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(std::string(kAirshipBox) + "/Mask"));
    EXPECT_EQ(UserData::m_nCoin(), coins + 400);
    // Phase 3 is the last, so winning it repeats it, where winning phase 1 led to phase 2. The
    // group is still cleared, which is why the widget now offers to join.
    EXPECT_EQ(SavedAirship().playerDataAirshipRace.PhasesId(), 3) << "phase 3 stays";
    EXPECT_EQ(SavedAirship().playerDataAirshipRace.groupId, 0) << "not signed up";
    EXPECT_EQ(SavedAirship().playerDataAirshipRace.upgrade, 0) << "no stage-up effect from the widget";
    EXPECT_TRUE(driver->IsActive("UIManager/UIRootCanvas/Root/SelectLevelAirshipRaceRanking/O_Join"))
        << "redrawn after the claim";
    // The first chest has to be gone before the second call, or the null check after it would find
    // that one.
    OpenBoxView::DestroyView();
    driver->Step(2);
    widget.OnBtnGetAwardClick();
    EXPECT_EQ(OpenBoxView::Instance(), nullptr) << "a second tap grants nothing";
}

} // namespace
