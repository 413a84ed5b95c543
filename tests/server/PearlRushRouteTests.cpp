// The pearl rush's routes as the game speaks them: a sign-up seats the player once per edition in a
// group of 50 and answers the list and the group; the reported score ranks among 49 rivals, highest
// first and ties by arrival; the list follows the seed and the clock only; from endTime on it is final;
// bad input is refused clearly.
#include "server/modules/PearlRushModule.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gameserver::PearlRushModule;
using server_test::kMarchFirst;

// Drives the sign-up and report routes with JSON bodies and checks the standings that come back.
// Every test signs a player up first to get the group id its reports carry, and two of them then
// move the fixture's clock to see rivals advance or stop. Bodies hold times in seconds, counted
// from this constant, while the clock is set in milliseconds, so the same moment appears as 7 *
// 86400 in one and 7 * 86'400'000 in the other.
constexpr std::int64_t kRushStart = kMarchFirst / 1000;

// The body builders return valid requests by default, so a bad-input case can spoil one field and
// leave the rest sound.
class PearlRushRouteTest : public server_test::ServerTest {
protected:
    static engine::Json SignUpBody(const std::string& player, std::int64_t edition = 11)
    {
        // The window runs from one hour before kRushStart to seven days after it, so a clock at
        // kMarchFirst falls inside. The default edition 11 is the one ReportBody sends.
        return engine::Json{{"userId", player},
                            {"activityId", edition},
                            {"activityName", "PearlRush"},
                            {"startTime", kRushStart - 3600},
                            {"endTime", kRushStart + 7 * 86400},
                            {"forbiddenTime", kRushStart + 6 * 86400},
                            {"stage", 1},
                            {"mapping", "pearl-default"},
                            {"groupNum", 50},
                            {"stageId", 100},
                            {"minStageId", 20},
                            {"progress", 1},
                            {"photoFrameId", "1"},
                            {"nickName", "Diver"}};
    }
    static engine::Json ReportBody(const std::string& player, const engine::Json& groupId, std::int64_t score)
    {
        // The edition is fixed at 11 here, so these reports belong with a sign-up that kept the
        // default edition.
        return engine::Json{{"userId", player},    {"groupId", groupId}, {"level", "20"}, {"progress", score},
                            {"stage", 1},          {"groupNum", 50},     {"winNum", 1},   {"flag", true},
                            {"nickName", "Diver"}, {"activityId", 11}};
    }
    /// "id:score#rank" in the listed order.
    static std::vector<std::string> Rows(const engine::Json& list)
    {
        std::vector<std::string> rows;
        for (const engine::Json& row : list["rankList"]) {
            rows.push_back(row["userId"].get<std::string>() + ":" + std::to_string(row["progress"].get<int>()) + "#" +
                           std::to_string(row["rank"].get<int>()));
        }
        return rows;
    }
    static int RankOf(const engine::Json& list, const std::string& player)
    {
        // Ranks count from 1, so the 0 returned for an unlisted player fails a check for first
        // place as well as one for a rank above 1.
        for (const engine::Json& row : list["rankList"]) {
            if (row["userId"] == player) {
                return row["rank"].get<int>();
            }
        }
        return 0;
    }
};

TEST_F(PearlRushRouteTest, ASignUpSeatsThePlayerOnceAndTheScoreRanksAmongFortyNineRivals)
{
    const engine::Json first = Data(Post(PearlRushModule::kSignUpPath, SignUpBody("me")));
    ASSERT_TRUE(first.contains("group")) << first;
    const engine::Json& group = first["group"];
    EXPECT_TRUE(group["groupId"].is_number_integer()) << group;
    EXPECT_EQ(group["level"], "20") << "the level is text";
    EXPECT_EQ(group["seq"], 0);
    EXPECT_EQ(first["list"]["rankList"].size(), 50u);
    const engine::Json again = Data(Post(PearlRushModule::kSignUpPath, SignUpBody("me")));
    // The whole group object is compared, so the level and seq must repeat along with the id.
    EXPECT_EQ(again["group"], group) << "joined idempotently";
    EXPECT_NE(Data(Post(PearlRushModule::kSignUpPath, SignUpBody("me", 12)))["group"]["groupId"], group["groupId"])
        << "a group per edition";

    const std::int64_t id = group["groupId"].get<std::int64_t>();
    clock->Set(kMarchFirst + 6 * 3600 * 1000LL);
    const engine::Json low = Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 1)));
    const engine::Json high = Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 5000)));
    // A score of 1 is beaten once any rival has passed it, while 5000 is meant to lie above all 49
    // rivals at this hour.
    EXPECT_GT(RankOf(low, "me"), 1) << "rivals moved in six hours";
    EXPECT_EQ(RankOf(high, "me"), 1);
    EXPECT_EQ(high["rankList"][0]["nickName"], "Diver");
    // Neighbours are compared from the second row on, and equal scores are allowed because ties
    // are legal.
    for (std::size_t i = 1; i < low["rankList"].size(); ++i) {
        EXPECT_GE(low["rankList"][i - 1]["progress"].get<int>(), low["rankList"][i]["progress"].get<int>())
            << "highest first";
    }

    // The same seed and times give the same list, also after a restart.
    const std::vector<std::string> before = Rows(Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 7))));
    EXPECT_EQ(Rows(Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 7)))), before);
    // The clock is not set again afterwards, so an equal list needs the group, its seed and the
    // time to carry over to the restarted server.
    Restart();
    EXPECT_EQ(Rows(Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 7)))), before);

    // A rival on the same score reached it first: the player ranks behind it.
    for (const engine::Json& row : low["rankList"]) {
        // This takes the highest-placed rival that has scored. Its score was read from the earlier
        // list, and it still holds because the clock has not moved since then.
        if (row["userId"] != "me" && row["progress"].get<int>() > 0) {
            const int score = row["progress"].get<int>();
            // The player reported 5000 earlier, which would still rank first if the best score
            // were kept. Ranking behind the rival therefore also shows that a lower report
            // replaces a higher one.
            const engine::Json tied = Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, score)));
            EXPECT_GT(RankOf(tied, "me"), RankOf(tied, row["userId"].get<std::string>())) << "ties by arrival";
            break;
        }
    }
}

TEST_F(PearlRushRouteTest, FromTheEndTheListIsFinal)
{
    const std::int64_t id =
        Data(Post(PearlRushModule::kSignUpPath, SignUpBody("me")))["group"]["groupId"].get<std::int64_t>();
    // This is endTime to the millisecond: 7 * 86400 s after kRushStart. The boundary itself
    // already counts as ended.
    clock->Set(kMarchFirst + 7 * 86'400'000LL);
    const engine::Json atEnd = Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 40)));
    EXPECT_EQ(atEnd["complete"], true);
    clock->Set(kMarchFirst + 9 * 86'400'000LL);
    const engine::Json later = Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 900)));
    // Rows holds id, score and rank, so a counted 900 or a rival that moved in the two extra days
    // would break the equality.
    EXPECT_EQ(Rows(later), Rows(atEnd)) << "nobody moves, a late score counts nothing";
    EXPECT_EQ(Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 40)))["complete"], true);
}

TEST_F(PearlRushRouteTest, BadInputIsRefusedAndChangesNothing)
{
    const std::int64_t id =
        Data(Post(PearlRushModule::kSignUpPath, SignUpBody("me")))["group"]["groupId"].get<std::int64_t>();
    engine::Json noEdition = SignUpBody("me");
    noEdition.erase("activityId");
    struct Case {
        const char* what;
        const char* path;
        // The body owns its text because several cases build it at run time; a plain pointer could
        // outlive the string it points to.
        std::string body;
        int status;
    };
    // Malformed or incomplete requests expect 400. The last body is well formed but names a group
    // that belongs to "me", so it expects 404.
    const Case cases[] = {
        {"not JSON", PearlRushModule::kSignUpPath, "{", 400},
        {"an empty user id", PearlRushModule::kSignUpPath, engine::DumpJson(SignUpBody("")), 400},
        {"no edition", PearlRushModule::kSignUpPath, engine::DumpJson(noEdition), 400},
        {"no group id", PearlRushModule::kReportPath, R"({"userId":"me","progress":1})", 400},
        {"another player's group", PearlRushModule::kReportPath, engine::DumpJson(ReportBody("you", id, 1)), 404},
    };
    for (const Case& c : cases) {
        const gameserver::ServerReply reply = Send(server_test::Request("POST", c.path, c.body));
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    }
    // A valid report after all the refusals still finds the group with its 50 rows.
    EXPECT_EQ(Data(Post(PearlRushModule::kReportPath, ReportBody("me", id, 0)))["rankList"].size(), 50u);
}

} // namespace
