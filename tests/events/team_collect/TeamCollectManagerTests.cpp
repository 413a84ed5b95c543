// The team collection's manager against the loopback game server: the milestone bar and the box states,
// the sign-up and report bodies, the place award and the settling of an edition (also with a newer one
// held back), replies that are not a success, and grants that commit together with their marks.
#include "tests/events/support/EventsFixture.h"
#include "tests/services/support/KillHarness.h"

#include "events/team_collect/TeamCollectManager.h"

#include "engine/core/Clock.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using events_test::EventsTest;
using events_test::GameReply;
using events_test::Row;

// Drives the manager's singleton through its own calls and checks both the live record and the one
// read back from storage. A test stores an edition, writes the membership and standings straight
// into the record or lets scripted replies supply them, then triggers a fetch and pumps frames
// with Settle before checking its outcome. The helpers that write the record save it too, so Saved
// sees the same state as the live object. The flow covered runs from sign-up through reports and
// boxes to the place award, which settles an edition and lets a newer one in.
class TeamCollectManagerTest : public EventsTest {
protected:
    static constexpr const char* kGroup = "/tb/activity/group";
    static constexpr const char* kUpload = "/tb/activity/uploadData";

    TeamCollectManagerTest()
    {
        UserData::SetLevelPass(40);
        server.AddRoute(kGroup);
        server.AddRoute(kUpload);
    }

    static TeamCollectManager& Team() { return TeamCollectManager::Instance(); }

    // The edition runs from an hour before kNow to a week after it, with entries closing a day
    // before the end. Level 40 from the constructor lies inside "35-10000". The milestones 100,
    // 300 and 600 and the three place awards are the numbers that the checks below are worked out
    // from.
    static TeamCollectConfig Config(std::int64_t id = 41)
    {
        TeamCollectConfig config;
        config.activityId = id;
        config.activityName = "TeamCollect";
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "35-10000";
        config.groupingConfig = "team-default";
        config.groupNum = 50;
        config.rankAwards = std::vector<std::string>{"99991,500;10012,2", "99991,300", "99991,100"};
        config.boxAwards = std::vector<TeamCollectBoxAwardData>{
            {1, 100, "99991,50"}, {2, 300, "99991,100;10012,1"}, {3, 600, "99991,200"}};
        return config;
    }
    static void Store(const TeamCollectConfig& config = Config())
    {
        Team().TeamCollectData().TeamCollectConfig = config;
        Team().Save();
    }
    // Makes the player a member of group 88 without a sign-up request, so no request body from it
    // shows up in Bodies. This Join hides the base fixture's, which writes the sailing race's
    // record instead.
    static void Join(std::int32_t count)
    {
        Team().TeamCollectData().GroupId = 88;
        Team().TeamCollectData().Seq = 2;
        Team().TeamCollectData().MyCollectionsCount = count;
        Team().Save();
    }
    // Hides events_test::Standings inside the class, which is why the tests spell out the
    // namespace when they build a reply. This one puts the rows into the record directly, with no
    // fetch.
    static void Standings(const std::vector<Row>& rows)
    {
        Team().TeamCollectData().rankData = events_test::StandingsRecord(rows);
        Team().Save();
    }
    // Decodes the stored text instead of looking at the live object, so a change that was made but
    // not saved fails the check. With nothing stored, the fallback is an empty text and the
    // expectation decides.
    static TeamCollectData Saved()
    {
        TeamCollectData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(TeamCollectManager::SaveKey, ""), saved));
        return saved;
    }
    std::vector<engine::Json> Bodies(const std::string& path) const
    {
        std::vector<engine::Json> bodies;
        for (const services_test::GameRequest& request : server.Requests()) {
            if (request.path == path) {
                bodies.push_back(request.JsonBody());
            }
        }
        return bodies;
    }
};

TEST_F(TeamCollectManagerTest, TheBarGivesEachBoxAThirdAndABoxTurnsReadyOnlyWithAnItemOfOnesOwn)
{
    Store();
    // A reference to the live record, so the changes made further down through Team() are visible
    // in it without fetching it again.
    const TeamCollectData& data = Team().TeamCollectData();
    struct Fill {
        std::int32_t total;
        float fill;
    };
    // Inside a third the bar fills in proportion to the gap between two milestones. For 200 that
    // is one third plus half of the next (100 of the 200 between 100 and 300), giving 0.5; for 450
    // it is two thirds plus 150/300 of the last, giving 0.8333. Beyond 600 it stays at 1.
    for (const Fill& row : {Fill{50, 0.1667f}, Fill{100, 0.3333f}, Fill{200, 0.5f}, Fill{300, 0.6667f},
                            Fill{450, 0.8333f}, Fill{600, 1.0f}, Fill{700, 1.0f}}) {
        EXPECT_NEAR(data.CalculateProgress(row.total), row.fill, 0.0001f) << row.total;
    }

    // The total of 150 lies past the first milestone and short of the second, so one set of
    // standings shows both an unreached box and a reached one.
    Join(0);
    Standings({{"me", 0, 2}, {"mate", 150, 1}});
    EXPECT_EQ(data.GetAwardState(1, false), 1) << "below 300";
    EXPECT_EQ(data.GetAwardState(0, false), 4) << "reached with nothing collected";
    EXPECT_FALSE(Team().CheckCanFetchBoxAward());
    // The standings still give the player 0; raising the own count in the record is enough to turn
    // the box from state 4 to state 2.
    Team().TeamCollectData().MyCollectionsCount = 1;
    EXPECT_EQ(data.GetAwardState(0, false), 2);
    EXPECT_TRUE(Team().CheckCanFetchBoxAward());
    EXPECT_TRUE(Team().IsShowIcon(false));

    SetCoins(0);
    // Boxes are addressed by position from 0, not by the id in the configuration: this call pays
    // box id 1, and the position 0 is what DoneAwards holds afterwards.
    const ItemCountMap granted = Team().OpenBox(0);
    EXPECT_EQ(granted.at(99991), 50);
    EXPECT_EQ(UserData::m_nCoin(), 50);
    EXPECT_EQ(data.GetAwardState(0, false), 3);
    EXPECT_TRUE(Team().OpenBox(0).empty()) << "an opened box gives nothing again";
    EXPECT_EQ(UserData::m_nCoin(), 50);
    ASSERT_TRUE(Saved().DoneAwards.has_value());
    EXPECT_EQ(*Saved().DoneAwards, std::vector<std::int32_t>{0});
}

TEST_F(TeamCollectManagerTest, TheSignUpStoresTheGroupItsTextNamesAndReportsTheOwnCount)
{
    Store();
    Team().TeamCollectData().MyCollectionsCount = 6;
    // One reply for each of the two sign-ups below. The second gives the group id as text and the
    // sequence as a number; both must end up as numbers in the record.
    server.Script(kGroup, {GameReply::Envelope(1, engine::Json{{"nothing", 1}}),
                           GameReply::Envelope(1, engine::Json{{"group", {{"groupId", "88"}, {"seq", 3}}}})});
    server.Answer(kUpload, GameReply::Envelope(1, events_test::Standings({{"mate", 40, 1}, {"me", 6, 2}})));
    int reports = 0;
    Team().TeamCollectSignUp([&](const corvane::Modules::RespRaceData&) { ++reports; });
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Team().IsJoin()) << "a reply without a group is ignored";
    Team().TeamCollectSignUp([&](const corvane::Modules::RespRaceData&) { ++reports; });
    ASSERT_TRUE(Settle());
    // One call across both sign-ups: the reply without a group led to no report, which the single
    // upload body below confirms.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Saved().GroupId, 88);
    EXPECT_EQ(Saved().Seq, 3);
    EXPECT_EQ(Team().TeamCollectData().GetTotalCollectCount(), 46);
    ASSERT_TRUE(Saved().rankData.has_value()) << "the standings are saved";

    const std::vector<engine::Json> signUps = Bodies(kGroup);
    ASSERT_EQ(signUps.size(), 2u);
    const engine::Json& s = signUps.back();
    EXPECT_EQ(s["activityId"], 41);
    EXPECT_EQ(s["activityName"], "TeamCollect");
    EXPECT_EQ(s["stage"], 1);
    EXPECT_EQ(s["mapping"], "team-default");
    EXPECT_EQ(s["groupNum"], 50);
    EXPECT_EQ(s["winNum"], 3);
    EXPECT_EQ(s["minStageId"], 35);
    EXPECT_EQ(s["photoFrameId"], "1");
    EXPECT_EQ(s["passVip"], 0);
    // The two bodies use stageId differently: 41 here, with level 40 passed, but 1 in the report.
    EXPECT_EQ(s["stageId"], 41);
    EXPECT_TRUE(s["racingTime"].is_null() && s["sign"].is_null() && s["stageNum"].is_null()) << s;
    const std::vector<engine::Json> reportsSent = Bodies(kUpload);
    ASSERT_EQ(reportsSent.size(), 1u);
    const engine::Json& r = reportsSent.front();
    EXPECT_EQ(r["groupId"], 88);
    EXPECT_EQ(r["seq"], 3);
    // The report carries the player's own 6, not the team's total of 46.
    EXPECT_EQ(r["progress"], 6);
    EXPECT_EQ(r["racingEndTime"], kNow + 7 * 86400);
    EXPECT_EQ(r["stageId"], 1);
    EXPECT_TRUE(r["level"].is_null());
    EXPECT_EQ(r["flag"], true);
    EXPECT_EQ(r["groupNum"], 50);
    EXPECT_EQ(r["winNum"], 3);
}

TEST_F(TeamCollectManagerTest, AnEndedEditionSettlesByItsFinalStandingsAndNeverOnAFailure)
{
    TeamCollectConfig ended = Config();
    ended.startTime = kNow - 8 * 86400;
    ended.endTime = kNow - 60;
    ended.forbiddenTime = kNow - 86400;

    struct Case {
        const char* name;
        std::vector<GameReply> replies;
        bool settled;
        bool awardDue;
    };
    const std::vector<Case> cases = {
        {"an error envelope",
         {GameReply::Envelope(500, engine::Json{{"rankList", engine::Json::array()}})},
         false,
         false},
        {"a bare object", {GameReply::Text(R"({"rankList":[]})")}, false, false},
        {"data without rankList", {GameReply::Envelope(1, engine::Json{{"groupId", 88}})}, false, false},
        {"place 4 of 3 awards",
         {GameReply::Envelope(1, events_test::Standings({{"a", 9, 1}, {"b", 8, 2}, {"c", 7, 3}, {"me", 6, 4}}))},
         true,
         false},
        {"place 2", {GameReply::Envelope(1, events_test::Standings({{"a", 9, 1}, {"me", 8, 2}}))}, false, true},
    };
    // The manager outlives a row, so the record and the wait flag are put back by hand first. The
    // configuration goes in before Join because Join does the saving.
    for (const Case& row : cases) {
        Team().TeamCollectData() = {};
        Team().WaitLastFetch = true;
        server.Script(kUpload, row.replies);
        Team().TeamCollectData().TeamCollectConfig = ended;
        Join(6);
        Team().DataCheck(ended);
        ASSERT_TRUE(Settle()) << row.name;
        EXPECT_EQ(Saved().RankAwardDone, row.settled) << row.name;
        EXPECT_EQ(Team().CheckCanFetchRankAward(), row.awardDue) << row.name;
        // The wait stays up for the three replies that bring no usable standings. It drops for
        // place 4, settled with nothing to give, and for place 2, where the record stays unsettled
        // until the award is taken.
        EXPECT_EQ(Team().WaitLastFetch, !row.settled && !row.awardDue) << row.name << ": a failed fetch keeps the wait";
    }

    // The due award is granted and the edition settled in one step, once.
    SetCoins(0);
    // Works on what the last row of the table left behind, so "place 2" has to stay last. Its
    // award is the second entry, "99991,300"; the second call finds the edition settled and gives
    // nothing.
    EXPECT_EQ(Team().FetchRankAward().at(99991), 300);
    EXPECT_TRUE(Team().FetchRankAward().empty());
    EXPECT_EQ(UserData::m_nCoin(), 300);
    EXPECT_TRUE(Saved().RankAwardDone);
}

TEST_F(TeamCollectManagerTest, ANewerEditionWaitsForTheJoinedOneToSettle)
{
    Store(Config(7));
    Join(3);
    Standings({{"me", 3, 1}});
    server.Answer(kUpload, GameReply::Envelope(1, events_test::Standings({{"me", 3, 1}})));
    // Both editions have the same times and differ in the id alone, so it is the arrival of 8, not
    // the clock, that makes 7 due for settling.
    Team().DataCheck(Config(8));
    EXPECT_EQ(Team().TeamCollectConfig().activityId, 7) << "held back";
    ASSERT_TRUE(Team().HeldBack().has_value());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Team().CheckCanFetchRankAward());
    SetCoins(0);
    // Taking the award settles 7 and, in the same call, replaces the record with the held back 8;
    // no further DataCheck is needed.
    Team().FetchRankAward();
    EXPECT_EQ(UserData::m_nCoin(), 500);
    EXPECT_EQ(Saved().TeamCollectConfig->activityId, 8) << "the record starts over with 8";
    EXPECT_FALSE(Saved().IsJoin());

    // Never joined: at once. An older edition: its configuration over the stored one, progress kept.
    Team().DataCheck(Config(9));
    EXPECT_EQ(Saved().TeamCollectConfig->activityId, 9);
    Join(5);
    TeamCollectConfig older = Config(7);
    older.groupNum = 12;
    Team().DataCheck(older);
    EXPECT_EQ(Saved().TeamCollectConfig->groupNum, 12);
    EXPECT_EQ(Saved().MyCollectionsCount, 5);
}

TEST_F(TeamCollectManagerTest, AStartWithNothingToSettleTakesTapsAtOnce)
{
    Store();
    Team().OnInit();
    EXPECT_FALSE(Team().WaitLastFetch);

    // A joined, ended edition waits for its final fetch.
    TeamCollectConfig ended = Config();
    ended.endTime = kNow - 60;
    Store(ended);
    Join(2);
    // Raised by hand because the first OnInit left it down. The check then shows that OnInit keeps
    // the wait for an ended edition the player had joined.
    Team().WaitLastFetch = true;
    Team().OnInit();
    EXPECT_TRUE(Team().WaitLastFetch);
}

TEST_F(TeamCollectManagerTest, AWonLevelCreditsItsItemsOnlyOnlineOpenAndInATeam)
{
    Store();
    server.Answer(kUpload, GameReply::Envelope(1, events_test::Standings({{"me", 4, 1}})));
    Team().IniFightTemp();
    Team().AddFightCollectProgress();
    Team().AddFightCollectProgress();
    Team().AddFightCollectToData();
    EXPECT_EQ(Saved().MyCollectionsCount, 0) << "not in a team";
    Join(0);
    // The two items counted before joining are still there: the refused call did not use them up,
    // so this one credits both. It also sends the single report.
    Team().AddFightCollectToData();
    ASSERT_TRUE(Settle());
    // Stays at 2 although the reply lists the player with 4, so the server's row does not
    // overwrite the own count.
    EXPECT_EQ(Saved().MyCollectionsCount, 2);
    ASSERT_EQ(Bodies(kUpload).size(), 1u);
    EXPECT_EQ(Bodies(kUpload).front()["progress"], 2);
}

TEST_F(TeamCollectManagerTest, ABoxAndItsMarkSurviveAKillAtEveryCommitTogether)
{
    Store();
    Join(1);
    // Both conditions for box position 1 are met: the total of 701 is past 300 and the own count
    // is 1.
    Standings({{"me", 1, 2}, {"mate", 700, 1}});
    SetCoins(0);
    services_test::KillHarness harness([] {
        UserData::ResetForNewRun();
        UserData::Init();
        TeamCollectManager::Instance().Load();
    });
    harness.Seed();
    // The first function opens the box and tells whether it paid; the second looks at the state
    // after a kill at commit k. Either the mark, the 100 coins and the one item 10012 are all
    // present, or none of them is.
    const int points =
        harness.AtEveryCommit([] { return !TeamCollectManager::Instance().OpenBox(1).empty(); },
                              [](std::uint64_t k) {
                                  const bool opened = TeamCollectManager::Instance().TeamCollectData().IsDone(1);
                                  EXPECT_EQ(UserData::m_nCoin(), opened ? 100 : 0) << "kill at commit " << k;
                                  EXPECT_EQ(UserData::GetItemNum(10012), opened ? 1 : 0) << "kill at commit " << k;
                              });
    // Without at least one commit the checks above would not have run, and the test would pass
    // without proving anything.
    EXPECT_GE(points, 1);
}

} // namespace
