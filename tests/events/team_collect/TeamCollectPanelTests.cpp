// The team's panel over the loopback game server: each opening fetches the standings and counts the bar
// up from the total shown last (120 -> 480 in 3 s, the second box turning as the number passes 300),
// stops at the last milestone, lowers at once; the rows and the pinned own row; a failed fetch keeps the
// mark turning and settles nothing; after the edition the place award is granted once and settles it,
// the panel staying while a box is ready; a newer edition held back starts over and the apply dialog
// follows the reward list.
#include "tests/events/support/EventsFixture.h"

#include "events/team_collect/TeamCollectApply.h"
#include "events/team_collect/TeamCollectManager.h"
#include "events/team_collect/TeamCollectPanel.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoopListView.h"
#include "rewards/AwardItem.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/OpenBoxView.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace team_panel_test {

using events_test::EventsTest;
using events_test::GameReply;
using events_test::Row;

// Opens the real panel from the packaged templates and watches it through the driver: labels,
// active objects, taps and the saved record. Joined writes a membership with the total shown last,
// Open answers the report route and shows the panel, and the fetched standings then drive the bar,
// the boxes and the rows. For an ended edition the same opening also grants the place award, after
// which the reward list, any ready box and a held back edition decide whether the panel stays,
// closes or gives way to the apply dialog.
constexpr const char* kTeamPanel = "UIManager/UIRootCanvas/Root/TeamCollectPanel";
// Ends in a slash so that the name of a child can be appended directly.
constexpr const char* kTeamFrame = "UIManager/UIRootCanvas/Root/TeamCollectPanel/Frame/";
constexpr const char* kTeamUpload = "/tb/activity/uploadData";

// The package is opened in the constructor, before a test shows anything, because the panel comes
// from the packaged templates. Level 40 falls within the edition's "35-10000".
class TeamCollectPanelTest : public EventsTest {
protected:
    TeamCollectPanelTest()
    {
        UserData::SetLevelPass(40);
        OpenPackage();
        server.AddRoute("/tb/activity/group");
        server.AddRoute(kTeamUpload);
    }

    static TeamCollectManager& Team() { return TeamCollectManager::Instance(); }

    // Starts a week back so that the ended variant, which closed a minute ago, still begins before
    // it ends. The closing of entries follows the chosen end, a day earlier in both variants.
    static TeamCollectConfig Edition(std::int64_t id = 41, bool running = true)
    {
        TeamCollectConfig config;
        config.activityId = id;
        config.activityName = "TeamCollect";
        config.startTime = kNow - 7 * 86400;
        config.endTime = running ? kNow + 7 * 86400 : kNow - 60;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "35-10000";
        config.rankAwards = std::vector<std::string>{"99991,500;10012,2", "99991,300", "99991,100"};
        config.boxAwards =
            std::vector<TeamCollectBoxAwardData>{{1, 100, "99991,50"}, {2, 300, "99991,100"}, {3, 600, "99991,200"}};
        return config;
    }
    // Replaces the whole record, so boxes opened, standings and awards taken from an earlier case
    // do not carry over. The own count decides whether a reached box is ready, while lastShown is
    // the number the bar starts counting from. Saving comes last so that storage holds the
    // complete record.
    static void Joined(std::int32_t own, std::int32_t lastShown, const TeamCollectConfig& config = Edition())
    {
        TeamCollectData& data = Team().TeamCollectData();
        data = {};
        data.TeamCollectConfig = config;
        data.GroupId = 88;
        data.Seq = 2;
        data.MyCollectionsCount = own;
        data.LastTotalCount = lastShown;
        Team().WaitLastFetch = false;
        Team().Save();
    }
    static TeamCollectData Saved()
    {
        TeamCollectData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(TeamCollectManager::SaveKey, ""), saved));
        return saved;
    }
    // The answer has to be in place before the panel shows, since showing it starts the fetch. One
    // frame is stepped before Settle starts watching for requests in flight. The result is null
    // when the panel is not there, so callers check it before use.
    TeamCollectPanel* Open(const std::vector<Row>& rows)
    {
        server.Answer(kTeamUpload, GameReply::Envelope(1, events_test::Standings(rows)));
        TeamCollectPanel::ShowView(false);
        driver->Step(1);
        EXPECT_TRUE(Settle());
        return driver->Find<TeamCollectPanel>(kTeamPanel);
    }
    std::string Count() { return driver->ReadLabel(std::string(kTeamFrame) + "Progress/collectCount").value_or(""); }
    /// Ends the open reward list as its tap does (the one-item layout).
    void EndRewardList()
    {
        const std::string list = "UIManager/UIRootCanvas/Root/CommomRewardPopTip/";
        std::string tap;
        // The list needs some frames before its button is active, and which layout appears depends
        // on what was granted, so both are polled for up to 120 frames. A failed assertion leaves
        // this helper but not the test that called it.
        ASSERT_TRUE(driver->StepUntil(
            [&] {
                for (const char* layout : {"Panel_one/tapBtn", "Panel_multi/tapBtn"}) {
                    if (driver->IsActive(list + layout)) {
                        tap = list + layout;
                    }
                }
                return !tap.empty();
            },
            120));
        ASSERT_TRUE(driver->Tap(tap));
    }
    // The same numbers as the manager's award states: 1 is short of the milestone, 2 is ready to
    // open.
    static std::int32_t BoxState(TeamCollectPanel& panel, std::size_t box) { return panel.boxItems[box]->_boxState; }
};

TEST_F(TeamCollectPanelTest, TheTemplateBindsEveryPartTheScreenAsksFor)
{
    Joined(5, 0);
    TeamCollectPanel* panel = Open({{"me", 5, 1}});
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->helpTipsGo && panel->countDown && panel->loadingRotate && panel->loopListView &&
                panel->content && panel->progressImg && panel->collectCount && panel->boxTips &&
                panel->myTeamCollectRank);
    for (std::size_t i = 0; i < TeamCollectPanel::kBoxCount; ++i) {
        SCOPED_TRACE(i);
        TeamCollectBoxItem* box = panel->boxItems[i].Get();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->SpineNode && box->Done && box->Can && box->Amount && box->Open && box->Open2 &&
                    box->amountText);
        EXPECT_NE(box->SpineNode->GetAnimationState(), nullptr) << "the box's skeleton loads";
    }
    // The pinned own row and the rows of the list use the same component, so one list of parts
    // serves to check both.
    for (TeamCollectRankItem* row :
         {panel->myTeamCollectRank.Get(),
          panel->loopListView->GetShownItemByItemIndex(0)->GetGameObject().GetComponent<TeamCollectRankItem>()}) {
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->Root && row->BG1 && row->BG2 && row->Icon && row->RankImage1 && row->RankImage2 &&
                    row->RankImage3 && row->RankNum && row->Name && row->MyName && row->Count && row->MyCount &&
                    row->CountText && row->MyCountText && row->AwardItem);
    }
    ASSERT_TRUE(driver->Tap(std::string(kTeamFrame) + "Help"));
    EXPECT_TRUE(driver->IsActive(std::string(kTeamPanel) + "/HelpTips"));
}

TEST_F(TeamCollectPanelTest, TheBarCountsUpFromTheLastShownTotalAndTheSecondBoxTurnsPast300)
{
    Joined(20, 120);
    // The rows add up to 480, which lies past the second milestone and short of the third;
    // counting from 120 therefore crosses exactly one milestone, 300.
    TeamCollectPanel* panel = Open({{"me", 20, 1}, {"mate", 460, 2}});
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(driver->IsActive(std::string(kTeamFrame) + "loadingRotate"));
    EXPECT_EQ(BoxState(*panel, 0), 2) << "100 was reached before";

    // Frame by frame until the count ends: the box turns in the frame the number first shows 300 or more.
    int shown = 120;
    float seconds = 0.0f;
    bool turnedAtTheRightFrame = false;
    // Four seconds is a limit against a count that does not end; the expected length is three.
    while (seconds < 4.0f) {
        driver->Step(1);
        seconds += 1.0f / 60.0f;
        const int now = std::stoi(Count().substr(0, Count().find('/')));
        if (shown < 300 && now >= 300) {
            // Looked at in the crossing frame alone. A box that turned a frame later would leave
            // the flag false, and one that turned early fails the check in the other branch.
            turnedAtTheRightFrame = BoxState(*panel, 1) == 2;
        } else if (now < 300) {
            EXPECT_EQ(BoxState(*panel, 1), 1) << now;
        }
        EXPECT_GE(now, shown) << "the count only rises";
        shown = now;
        // Waits for the saved total as well as the label, so the measured time runs to the point
        // where the count is finished and remembered for the next opening.
        if (now == 480 && Saved().LastTotalCount == 480) {
            break;
        }
    }
    EXPECT_TRUE(turnedAtTheRightFrame);
    // 360 items at 600 per 5 seconds make 3 seconds. The tolerance of 0.05 is three frames of 1/60
    // second.
    EXPECT_NEAR(seconds, 3.0f, 0.05f) << "(480 - 120) x 5 / 600";
    EXPECT_EQ(Count(), "480/600");
    EXPECT_EQ(BoxState(*panel, 2), 1);
    // 480 is 180 of the 300 items between the last two milestones, so the bar stands at 2/3 +
    // 0.6/3, about 0.867.
    EXPECT_NEAR(panel->progressImg->FillAmount(), Team().TeamCollectData().CalculateProgress(480), 0.001f);
}

TEST_F(TeamCollectPanelTest, TheCountStopsAtTheLastMilestoneAndALowerTotalIsShownAtOnce)
{
    struct Case {
        const char* name;
        std::int32_t lastShown;
        std::int32_t mate;
        const char* label;
        std::int32_t saved;
    };
    // The first team has 910 in all, but label and saved total stop at 600. The second has 150,
    // less than the 400 shown before, and goes straight there.
    for (const Case& c : {Case{"above the last milestone", 500, 900, "600/600", 600},
                          Case{"lower than shown", 400, 140, "150/600", 150}}) {
        SCOPED_TRACE(c.name);
        Joined(10, c.lastShown);
        ASSERT_NE(Open({{"me", 10, 1}, {"mate", c.mate, 2}}), nullptr);
        // Enough for the first case, whose remaining 100 items take about 0.83 seconds at the rate
        // checked above.
        driver->StepSeconds(2.0f);
        EXPECT_EQ(Count(), c.label);
        EXPECT_EQ(Saved().LastTotalCount, c.saved);
        // Closes the panel so that the next case gets an opening of its own, with its own fetch
        // and starting total.
        ActivityViewManager::CloseAll();
        driver->Step(2);
    }
}

TEST_F(TeamCollectPanelTest, RowsShowPlacesMedalsAndTheFirstPairOfTheirAwardAndTheOwnRowIsPinnedOutOfView)
{
    Joined(5, 0);
    std::vector<Row> rows;
    for (int i = 1; i <= 30; ++i) {
        // Progress falls from 99 to 70 down the list; the player is second with 98, which is the
        // number the pinned row has to show later.
        rows.push_back({i == 2 ? "me" : "mate" + std::to_string(i), 100 - i, i});
    }
    TeamCollectPanel* panel = Open(rows);
    ASSERT_NE(panel, nullptr);
    driver->Step(2);
    engine::LoopListViewItem* first = panel->loopListView->GetShownItemByItemIndex(0);
    engine::LoopListViewItem* mine = panel->loopListView->GetShownItemByItemIndex(1);
    // List positions count from 0, so position 3 is place 4: the first place without a medal and,
    // with three place awards, the first without an award.
    engine::LoopListViewItem* fourth = panel->loopListView->GetShownItemByItemIndex(3);
    ASSERT_TRUE(first != nullptr && mine != nullptr && fourth != nullptr);
    EXPECT_TRUE(first->GetGameObject().Find("Root/RankImage1")->ActiveSelf());
    EXPECT_FALSE(first->GetGameObject().Find("Root/RankNum")->ActiveSelf());
    EXPECT_TRUE(fourth->GetGameObject().Find("Root/RankNum")->ActiveSelf());
    EXPECT_EQ(fourth->GetGameObject().Find("Root/RankNum")->GetComponent<engine::Label>()->Text(), "4");
    EXPECT_FALSE(fourth->GetGameObject().Find("Root/AwardItem")->ActiveSelf()) << "three place awards";
    // The own row is told apart by BG1 in place of BG2 and by hiding the ordinary Name object.
    EXPECT_TRUE(mine->GetGameObject().Find("Root/BG1")->ActiveSelf());
    EXPECT_FALSE(mine->GetGameObject().Find("Root/BG2")->ActiveSelf());
    EXPECT_FALSE(mine->GetGameObject().Find("Root/Name")->ActiveSelf());
    auto* award = first->GetGameObject().Find("Root/AwardItem")->GetComponent<AwardItem>();
    EXPECT_TRUE(award->GetGameObject().ActiveSelf());
    EXPECT_EQ(award->ItemId, 99991) << "the first pair of \"99991,500;10012,2\"";
    ASSERT_NE(award->m_TxtNum, nullptr);
    EXPECT_NE(award->m_TxtNum->Text().find("500"), std::string::npos) << "its count, not 0";

    EXPECT_FALSE(driver->IsActive(std::string(kTeamFrame) + "MyRank")) << "the own row is in view";
    // Position 20 is far enough down to push the player's row, at position 1, out of view, which
    // is what brings up the pinned copy.
    panel->loopListView->MovePanelToItemIndex(20);
    driver->Step(2);
    EXPECT_TRUE(driver->IsActive(std::string(kTeamFrame) + "MyRank")) << "scrolled out of view";
    EXPECT_EQ(driver->ReadLabel(std::string(kTeamFrame) + "MyRank/Root/MyCount/MyCountText"), "98");
    panel->loopListView->MovePanelToItemIndex(0);
    driver->Step(2);
    EXPECT_FALSE(driver->IsActive(std::string(kTeamFrame) + "MyRank")) << "back in view";
}

TEST_F(TeamCollectPanelTest, AServerHeadNumberIsReadAsANumberWithinTheHeads)
{
    Joined(5, 0);
    struct Case {
        const char* headId;
        const char* sprite;
    };
    // A plain number picks its head, text that is not a number falls back to head 0, and a number
    // past the last head is held at 16. Sprite names are thus built from a number in range and not
    // from the server's text.
    for (const Case& c : {Case{"7", "Head_7"}, Case{"../../secret", "Head_0"}, Case{"99", "Head_16"}}) {
        SCOPED_TRACE(c.headId);
        auto standings = events_test::StandingsRecord({{"me", 5, 1}});
        auto row = standings.Rows().front();
        row.headId = c.headId;
        engine::GameObject& object = engine::GameObject::Create("row");
        // The row is built by hand with nothing but Root/Icon, so UpdateRankItem has to cope with
        // the other parts being absent.
        engine::GameObject& root = engine::GameObject::Create("Root", &object);
        engine::GameObject& icon = engine::GameObject::Create("Icon", &root);
        auto& image = icon.AddComponent<engine::Image>();
        object.AddComponent<TeamCollectRankItem>().UpdateRankItem(row, 1);
        ASSERT_NE(image.GetSprite(), nullptr);
        EXPECT_EQ(image.GetSprite()->name, c.sprite);
        engine::Destroy(object);
    }
}

TEST_F(TeamCollectPanelTest, AFailedFetchKeepsTheMarkTurningAndSettlesNothing)
{
    Joined(30, 0, Edition(41, false));
    // By these stored standings the player is first and has an award due. That makes the test
    // meaningful: the panel must wait for a successful final fetch and not pay out on what it
    // already has.
    Team().TeamCollectData().rankData = events_test::StandingsRecord({{"me", 30, 1}});
    Team().Save();
    server.Answer(kTeamUpload, GameReply::Envelope(500, engine::Json::object()));
    const std::int32_t coins = UserData::m_nCoin();
    TeamCollectPanel::ShowView(false);
    driver->Step(1);
    ASSERT_TRUE(Settle());
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(driver->IsActive(std::string(kTeamFrame) + "loadingRotate"));
    EXPECT_FALSE(Saved().RankAwardDone) << "the award earned is still due";
    EXPECT_EQ(UserData::m_nCoin(), coins);
    EXPECT_EQ(CommomRewardPopTip::Existing(), nullptr);
    // The manager still reports the award as due, so a later opening with a good reply can grant
    // it.
    EXPECT_TRUE(Team().CheckCanFetchRankAward());
}

TEST_F(TeamCollectPanelTest, AfterTheEditionThePlaceAwardIsGrantedOnceAndTheLastReadyBoxClosesThePanel)
{
    Joined(30, 0, Edition(41, false));
    SetCoins(0);
    // The player is listed first with 30 against the mate's 100, so the place follows the server's
    // ranking and not a comparison of the counts. The total of 130 also makes the first box ready.
    TeamCollectPanel* panel = Open({{"me", 30, 1}, {"mate", 100, 2}});
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(CommomRewardPopTip::Existing(), nullptr) << "\"Last Rank Awards\"";
    EXPECT_EQ(UserData::m_nCoin(), 500) << "granted at once";
    EXPECT_TRUE(Saved().RankAwardDone);
    EXPECT_FALSE(Team().CheckCanFetchRankAward());
    EndRewardList();
    driver->StepSeconds(3.0f);
    ASSERT_TRUE(ActivityViewManager::HasView<TeamCollectPanel>()) << "box 1 is still ready";
    EXPECT_EQ(UserData::m_nCoin(), 500) << "the list's end grants nothing more";

    // The objects are named from 1, so Box1 is the box at position 0, worth 50 coins.
    ASSERT_TRUE(driver->Tap(std::string(kTeamFrame) + "Boxes/Box1/Open"));
    ASSERT_NE(OpenBoxView::Instance(), nullptr);
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap("UIManager/UIRootCanvas/Root/OpenBoxView/Mask"));
    // 500 from the place award plus 50 from the box.
    EXPECT_EQ(UserData::m_nCoin(), 550);
    ASSERT_TRUE(Saved().DoneAwards.has_value());
    driver->StepSeconds(1.0f);
    EXPECT_FALSE(ActivityViewManager::HasView<TeamCollectPanel>()) << "nothing left to open";
    // With no newer edition held back there is nothing to apply for, unlike in the next test.
    EXPECT_FALSE(ActivityViewManager::HasView<TeamCollectApply>()) << "the edition is over";
}

TEST_F(TeamCollectPanelTest, ASettledEditionStartsOverWithTheHeldBackOneAndTheApplyDialogFollows)
{
    Joined(30, 0, Edition(41, false));
    // Edition 41 has ended but is joined and unsettled, so 42 is kept aside and not stored over
    // it.
    Team().DataCheck(Edition(42, true));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Team().HeldBack().has_value()) << "41 still has its award to give";
    // Marks the event's screens as ready, as MakeReady does for the sailing race.
    Team().HotUpdateIsReady = true;
    SetCoins(0);
    ASSERT_NE(Open({{"mate", 100, 1}, {"me", 30, 2}}), nullptr);
    ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
    EXPECT_EQ(UserData::m_nCoin(), 300);
    // The switch happens with the grant, while the reward list is still on screen; closing the
    // list is not what triggers it.
    EXPECT_EQ(Saved().TeamCollectConfig->activityId, 42) << "the record starts over";
    EXPECT_FALSE(Saved().IsJoin());
    EndRewardList();
    driver->StepSeconds(3.0f);
    // The total of 130 had reached the first box here too, but the record now belongs to 42, which
    // the player has not joined, so no ready box holds the panel open and the apply dialog takes
    // its place.
    EXPECT_FALSE(ActivityViewManager::HasView<TeamCollectPanel>());
    EXPECT_TRUE(ActivityViewManager::HasView<TeamCollectApply>());
}

} // namespace team_panel_test
