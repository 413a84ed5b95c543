// The sailing race's standings widget on its own (no screen carries it): its three faces, the rows by
// progress, the result and when it hides.
#include "tests/events/support/EventsFixture.h"

#include "events/sailing_race/SailingRacePanel.h"
#include "events/sailing_race/SelectLevelSailingRaceRanking.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using events_test::EventsTest;
using events_test::Row;

constexpr const char* kWidget = "UIManager/UIRootCanvas/Root/SelectLevelSailingRaceRanking";

// The widget draws from the race manager, so a test first stores a config and, where it needs
// rows, joins and calls Receive, and only then calls Widget(). Later changes are mostly announced
// to it by notification 147.
class StandingsWidgetTest : public EventsTest {
protected:
    StandingsWidgetTest()
    {
        UserData::SetLevelPass(30);
        MakeReady();
    }
    /// The latest standings of this run.
    void Receive(const std::vector<Row>& rows, bool complete = false)
    {
        ServeStandings(rows, complete);
        bool called = false;
        // The report goes straight to the manager with no panel involved. Waiting for its callback
        // makes sure the standings are in before the widget draws.
        Race().SailingRaceReport([&](const events_test::RespRaceData&) { called = true; });
        ASSERT_TRUE(PumpUntil([&] { return called; }));
    }
    // Loads the widget on first use and returns the same one afterwards, so what it shows at first
    // depends on the race state at the first call, which may also come through Rows().
    SelectLevelSailingRaceRanking& Widget()
    {
        if (driver->Find(kWidget) == nullptr) {
            UIManager::Instance().LoadUi("UIManager/SailingRace/SelectLevelSailingRaceRanking");
            driver->Step(2);
        }
        return *driver->Find<SelectLevelSailingRaceRanking>(kWidget);
    }
    bool Shown(const std::string& face) { return driver->IsActive(std::string(kWidget) + "/" + face); }
    /// Each row's name and score, in list order.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (const auto& made : Widget().rankingItemGos) {
            const auto* name = made->Find("Txt_Username")->GetComponent<engine::Label>();
            const auto* score = made->Find("Txt_Score")->GetComponent<engine::Label>();
            // A row nobody filled has an empty name and gives " 0/0", with the joining space in
            // front.
            rows.push_back(name->Text() + " " + score->Text());
        }
        return rows;
    }
};

TEST_F(StandingsWidgetTest, RowsFollowProgressHighestFirstKeepingTheServersOrderForTies)
{
    Store(RunningConfig(7, 8));
    Join(5);
    // "me" and B tie at 5 and stay in the order they were served, while A, served first with 3,
    // drops to the end.
    Receive({{"A", 3, 3}, {"me", 5, 1}, {"B", 5, 2}});
    Widget();
    EXPECT_TRUE(Shown("O_Items"));
    EXPECT_FALSE(Shown("O_Join"));
    EXPECT_FALSE(Shown("O_ShowReward"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Name me 5/8", "Name B 5/8", "Name A 3/8"}));
    const auto& made = Widget().rankingItemGos;
    EXPECT_TRUE(made[0]->Find("ImgBgMy")->ActiveSelf()) << "the own row's background";
    EXPECT_FALSE(made[1]->Find("ImgBgMy")->ActiveSelf());
    EXPECT_TRUE(made[1]->Find("Img_ranking_2")->ActiveSelf()) << "the second row's place picture";
    EXPECT_EQ(made[0]->Find("Txt_Username")->GetComponent<engine::Label>()->GetColor(),
              engine::Color(0.15f, 0.31f, 0.0f, 1.0f));

    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(kWidget));
    EXPECT_TRUE(ActivityViewManager::HasView<SailingRacePanel>()) << "once listed, a tap opens the race";
}

TEST_F(StandingsWidgetTest, TheWidgetRebuildsOn147AndLeavesRowsPastThePicturesUnfilled)
{
    Store(RunningConfig(7, 8));
    Join(2);
    Receive({{"me", 2, 1}});
    // This call also loads the widget, so the six rows below come from a rebuild and not from its
    // first build.
    EXPECT_EQ(Rows().size(), 1u);
    Receive({{"a", 7, 1}, {"b", 6, 2}, {"c", 5, 3}, {"d", 4, 4}, {"me", 3, 5}, {"f", 1, 6}});
    NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectSailingRace);
    driver->Step(1);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 6u) << "every row is made";
    EXPECT_EQ(rows[4], "Name me 3/8");
    EXPECT_EQ(rows[5], " 0/0") << "a row past the fifth picture is left unfilled";
}

TEST_F(StandingsWidgetTest, TheJoinFaceGreysStartWhileEntriesAreClosedAndStartSignsUp)
{
    SailingRace::SailingRaceConfig closed = RunningConfig(7, 8);
    // Entries closed a second ago while the edition itself still runs, so the join face is shown
    // but cannot be used.
    closed.forbiddenTime = kNow - 1;
    Store(closed);
    Widget();
    EXPECT_TRUE(Shown("O_Join"));
    EXPECT_FALSE(Shown("O_Items"));
    driver->StepSeconds(0.6f);
    // The result of the tap is not checked, since a greyed button may refuse it. What counts is
    // that the button stays and no sign-up begins.
    driver->Tap(std::string(kWidget) + "/O_Join/Btn_Start");
    EXPECT_TRUE(Shown("O_Join/Btn_Start")) << "greyed: the tap does nothing";

    Store(RunningConfig(7, 8));
    // The test sends no 147 of its own here; after 1.1 s the button works with the open config.
    driver->StepSeconds(1.1f);
    // Both answers have to be ready before the tap, as the sign-up leads on to the standings
    // without another tap.
    ServeGroup(41, "L1");
    ServeStandings({{"me", 0, 1}, {"A", 0, 2}});
    ASSERT_TRUE(driver->Tap(std::string(kWidget) + "/O_Join/Btn_Start"));
    EXPECT_FALSE(Shown("O_Join/Btn_Start"));
    EXPECT_TRUE(Shown("O_Join/O_LoadingRotate"));
    ASSERT_TRUE(PumpUntil([this] { return Shown("O_Items"); }));
    EXPECT_EQ(Rows().size(), 2u) << "the sign-up's standings";
}

TEST_F(StandingsWidgetTest, TheResultFaceShowsThePlaceAndHidesForFourthAndFifth)
{
    // Places one to three show the result face with their text. For four and five the whole widget
    // goes inactive, so text is empty and is not read.
    struct Case {
        std::int32_t rank;
        bool widgetShown;
        std::string text;
    };
    const Case cases[] = {
        {1, true, "You finished first!"},
        {2, true, "You finished second!"},
        {3, true, "You finished third!"},
        {4, false, ""},
        {5, false, ""},
    };
    for (const Case& c : cases) {
        Race().ResetForNewRun();
        Race().HotUpdateIsReady = true;
        SailingRace::SailingRaceConfig config = RunningConfig(7, 8);
        config.maxGetCount = 2;
        Store(config);
        Join(8);
        Receive({{"me", 8, c.rank}}, true);
        // After the first case the widget already exists and is told by 147 to take in the new
        // standings. In the first case it is not loaded yet, and Widget() builds it from them.
        NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectSailingRace);
        Widget();
        driver->Step(1);
        EXPECT_EQ(driver->IsActive(kWidget), c.widgetShown) << c.rank;
        if (c.widgetShown) {
            EXPECT_TRUE(Shown("O_ShowReward")) << c.rank;
            EXPECT_FALSE(Shown("O_Items")) << c.rank;
            EXPECT_EQ(driver->ReadLabel(std::string(kWidget) + "/O_ShowReward/Txt_Reward_Desc"), c.text);
        }
    }
}

TEST_F(StandingsWidgetTest, ARunningRaceWithNoRewardLeftHidesTheWidget)
{
    Store(RunningConfig(7, 8));
    // Rewards are counted per activity id. The one counted for 7 uses up what this config allows,
    // while edition 8 starts at 0.
    Race().AddGetRewardCountByActivityId(7);
    Widget();
    EXPECT_FALSE(driver->IsActive(kWidget));
    SailingRace::SailingRaceConfig next = RunningConfig(8, 8);
    Store(next); // a new edition gives rewards again
    // The widget hears 147 while it is inactive, and that is what brings it back. If hiding it
    // ended its subscription, it would miss this notification and stay hidden.
    NotificationController::Instance().SendNotification(NotifyConst::RefreshSelectSailingRace);
    EXPECT_TRUE(driver->IsActive(kWidget)) << "it shows again once a reward may be given";
    EXPECT_TRUE(Shown("O_Join"));
}

} // namespace
