// The one-to-one race's and the team collection's routes as the game speaks them: a search answers no
// opponent a seeded number of times, then a duel that asking again keeps, with and without the extra
// "/q7v"; the opponent's points follow the seed and the clock; the result only from racingEndTime on;
// a team of 50 whose standings are in place order and final after endTime; bad input refused clearly.
#include "server/modules/SoloRaceModule.h"
#include "server/modules/TeamCollectModule.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gameserver::SoloRaceModule;
using gameserver::TeamCollectModule;
using server_test::kMarchFirst;

// The clock constant is in milliseconds, while the times in these requests and answers are in
// seconds.
constexpr std::int64_t kStart = kMarchFirst / 1000;

// The static helpers build complete request bodies, so a test names just the player, the group and
// the points. Group ids are passed on as the JSON value the server answered with, whatever its
// type.
class DuelAndTeamRouteTest : public server_test::ServerTest {
protected:
    // The duel lasts one day and the edition stays open for seven more days after the start, so a
    // player whose duel has ended can still search for another.
    static engine::Json SearchBody(const std::string& player, std::int64_t edition = 31)
    {
        return engine::Json{{"userId", player},
                            {"activityId", edition},
                            {"activityName", "SoloRace"},
                            {"racingTime", 86400},
                            {"sign", true},
                            {"progress", 0},
                            {"nickName", "Duelist"},
                            {"headId", "3"},
                            {"photoFrameId", "1"},
                            {"startTime", kStart - 3600},
                            {"endTime", kStart + 7 * 86400}};
    }
    // The points are the player's total and not an addition: after reports of 10 and 100000 the
    // duel test expects 100000.
    static engine::Json DuelReport(const std::string& player, const engine::Json& groupId, std::int64_t points)
    {
        return engine::Json{{"userId", player}, {"groupId", groupId},         {"progress", points},   {"seq", 0},
                            {"flag", true},     {"activityName", "SoloRace"}, {"nickName", "Duelist"}};
    }
    /// Searches until an opponent is named; the asks it took in asks.
    engine::Json Matched(const std::string& player, int& asks, const std::string& prefix = "")
    {
        // The ask that names the opponent is counted too, so a match on the third request leaves
        // asks at 3.
        for (asks = 1; asks <= 10; ++asks) {
            const engine::Json data = Data(Post(prefix + SoloRaceModule::kSignUpPath, SearchBody(player)));
            if (!data["pkUser"].is_null()) {
                return data;
            }
            // A search that is still waiting already has a group id; what marks it as waiting is a
            // null pkUser.
            EXPECT_TRUE(data.contains("groupId")) << data;
        }
        // ADD_FAILURE records the failure but does not leave the function, so an empty value is
        // returned and the caller carries on with it.
        ADD_FAILURE() << "no opponent in 10 asks";
        return {};
    }
    // The team event ends one day after the start. The team test moves the clock by six hours to
    // stay inside it and by another day to pass it.
    static engine::Json TeamSignUp(const std::string& player, std::int64_t edition = 41)
    {
        return engine::Json{
            {"userId", player}, {"activityId", edition}, {"activityName", "TeamCollect"}, {"stage", 1},
            {"groupNum", 50},   {"winNum", 3},           {"endTime", kStart + 86400},     {"mapping", "team-default"},
            {"stageId", 40}};
    }
    static engine::Json TeamReport(const std::string& player, const engine::Json& groupId, std::int64_t count)
    {
        return engine::Json{{"userId", player}, {"groupId", groupId}, {"progress", count},       {"stageId", 1},
                            {"level", nullptr}, {"flag", true},       {"nickName", "Collector"}, {"headId", "5"}};
    }
};

TEST_F(DuelAndTeamRouteTest, ASearchFindsAnOpponentAfterSeededAsksAndKeepsTheDuelWhileItRuns)
{
    int asks = 0;
    // The search goes through the "/q7v" prefix and the repeats below go without it, so both forms
    // must lead to the same duel.
    const engine::Json duel = Matched("u1", asks, "/q7v");
    EXPECT_GE(asks, 2) << "at least one ask without an opponent";
    // The waiting asks plus the one that brings the opponent.
    EXPECT_LE(asks, SoloRaceModule::kMaxWaitingAsks + 1);
    // The clock does not move while searching, so the server's now is still kStart, however many
    // asks it took.
    EXPECT_EQ(duel["racingEndTime"], kStart + 86400) << "server now + racingTime";
    const engine::Json& opponent = duel["pkUser"];
    for (const char* key : {"userId", "nickName", "headId", "photoFrameId", "passVip", "progress"}) {
        EXPECT_TRUE(opponent.contains(key)) << key << " in " << opponent;
    }
    clock->AdvanceSeconds(600);
    EXPECT_EQ(Data(Post(SoloRaceModule::kSignUpPath, SearchBody("u1")))["groupId"], duel["groupId"])
        << "asking again keeps the duel";

    // A restart keeps the duel and its opponent.
    Restart();
    const engine::Json kept = Data(Post(SoloRaceModule::kSignUpPath, SearchBody("u1")));
    EXPECT_EQ(kept["groupId"], duel["groupId"]);
    EXPECT_EQ(kept["pkUser"]["userId"], opponent["userId"]);
    // The first progress was read ten minutes earlier on the clock, so the opponent may have
    // gained points since but can't have lost any.
    EXPECT_GE(kept["pkUser"]["progress"].get<std::int64_t>(), opponent["progress"].get<std::int64_t>());
}

TEST_F(DuelAndTeamRouteTest, TheResultComesOnlyAfterTheEndAndNamesWhoHasMorePoints)
{
    int asks = 0;
    const engine::Json duel = Matched("u1", asks);
    const engine::Json id = duel["groupId"];
    clock->AdvanceSeconds(3600);
    const engine::Json running = Data(Post(SoloRaceModule::kReportPath, DuelReport("u1", id, 10)));
    EXPECT_EQ(running["complete"], false);
    EXPECT_EQ(running["winner"], "");
    ASSERT_EQ(running["userList"].size(), 2u);
    // The asking player comes first in userList and the opponent second, and the checks below rely
    // on that order.
    EXPECT_EQ(running["userList"][0]["progress"], 10);
    const std::int64_t theirs = running["userList"][1]["progress"].get<std::int64_t>();
    EXPECT_GT(theirs, 0) << "the opponent played in an hour";
    EXPECT_EQ(running["userList"][1]["userId"], duel["pkUser"]["userId"]);

    // A total the opponent can't match by the end, which makes the winner certain. Even this lead
    // must not finish the duel early.
    const engine::Json strong = Data(Post(SoloRaceModule::kReportPath, DuelReport("u1", id, 100000)));
    EXPECT_EQ(strong["complete"], false);
    // With the hour above, 90000 seconds have passed since the duel began, one hour more than its
    // 86400.
    clock->AdvanceSeconds(86400);
    // Reports 0 on purpose: if late reports were still taken, the 100000 might be overwritten and
    // the winner might change.
    const engine::Json late = Data(Post(SoloRaceModule::kReportPath, DuelReport("u1", id, 0)));
    EXPECT_EQ(late["complete"], true);
    EXPECT_EQ(late["userList"][0]["progress"], 100000) << "a report after the end changes nothing";
    EXPECT_EQ(late["winner"], "u1");

    // A new search after the end is a new duel.
    int next = 0;
    EXPECT_NE(Matched("u1", next)["groupId"], id);
    // The group exists but u2 has no seat in it, which is answered with 404. The search below
    // lacks its required fields and gets 400.
    EXPECT_EQ(Post(SoloRaceModule::kReportPath, DuelReport("u2", id, 1)).status, 404) << "not u2's duel";
    EXPECT_EQ(Post(SoloRaceModule::kSignUpPath, engine::Json{{"userId", "u1"}}).status, 400);
}

TEST_F(DuelAndTeamRouteTest, ATeamOfFiftyCollectsAndItsStandingsAreFinalAfterTheEnd)
{
    const engine::Json group = Data(Post(TeamCollectModule::kSignUpPath, TeamSignUp("u1")))["group"];
    ASSERT_TRUE(group.contains("groupId") && group.contains("seq")) << group;
    // Compares the whole group object, so seq has to stay the same as well as the group id.
    EXPECT_EQ(Data(Post(TeamCollectModule::kSignUpPath, TeamSignUp("u1")))["group"], group) << "idempotent";
    const engine::Json id = group["groupId"];
    clock->AdvanceSeconds(6 * 3600);
    const engine::Json list = Data(Post(TeamCollectModule::kReportPath, TeamReport("u1", id, 7)));
    ASSERT_EQ(list["rankList"].size(), 50u);
    std::int64_t total = 0;
    bool found = false;
    for (std::size_t i = 0; i < list["rankList"].size(); ++i) {
        const engine::Json& row = list["rankList"][i];
        // The sum includes the player's own 7, so a total above 7 means that at least one teammate
        // has collected something.
        total += row["progress"].get<std::int64_t>();
        if (i > 0) {
            // Equal counts may stand next to each other, so the order is checked as not rising
            // instead of strictly falling.
            EXPECT_GE(list["rankList"][i - 1]["progress"].get<int>(), row["progress"].get<int>()) << "place order";
        }
        // The player's place depends on what the simulated teammates have collected, so the row is
        // searched for and not expected at a fixed index.
        if (row["userId"] == "u1") {
            found = true;
            EXPECT_EQ(row["progress"], 7);
            EXPECT_EQ(row["nickName"], "Collector");
        }
    }
    EXPECT_TRUE(found);
    EXPECT_GT(total, 7) << "the teammates collected in six hours";
    EXPECT_EQ(list["complete"], false);

    // The same report at the same clock time must give the same list: asking does not move the
    // teammates, and the 7 is not added a second time.
    const engine::Json again = Data(Post(TeamCollectModule::kReportPath, TeamReport("u1", id, 7)));
    EXPECT_EQ(again["rankList"], list["rankList"]) << "the clock alone moves the teammates";
    // Six hours and a day after the start, so six hours past endTime.
    clock->AdvanceSeconds(86400);
    const engine::Json final1 = Data(Post(TeamCollectModule::kReportPath, TeamReport("u1", id, 900)));
    clock->AdvanceSeconds(86400);
    // Sends the same count as the report a day earlier, so a difference between the two lists
    // could only come from teammates still moving.
    const engine::Json final2 = Data(Post(TeamCollectModule::kReportPath, TeamReport("u1", id, 900)));
    EXPECT_EQ(final1["complete"], true);
    EXPECT_EQ(final1["rankList"], final2["rankList"]) << "final after endTime";
    EXPECT_EQ(Post(TeamCollectModule::kReportPath, TeamReport("u2", id, 1)).status, 404);
}

} // namespace
