// The races' routes as the game speaks them: a sign-up is idempotent per player, edition and stage and
// answers the group id as a number and the level as text; a report's group id may be numeric text; the
// standings follow the group's seed and the server clock only (the same at the same times, also after
// a restart); the player's row carries the reported progress, ranks count the rows ahead with ties by
// arrival; the race completes once winNum rows finished, or at endTime; bad input is refused clearly.
#include "server/modules/RacingModule.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gameserver::RacingModule;
using server_test::kMarchFirst;

// Signs players up, reports progress at chosen clock times and compares the standings in the
// replies. SignUp yields the group id that reports carry, and Rows flattens a reply so that two
// moments compare with a single equality. A race seats five rows and needs three finishers, so the
// tests steer completion through stageNum: 3 is a finish the rivals reach, while 10000 keeps them
// short of it and leaves endTime to decide. Bodies use seconds from this constant and the clock
// uses milliseconds.
constexpr std::int64_t kStart = kMarchFirst / 1000;

// The builders and SignUp default to edition 7 throughout, so a test that names no edition stays
// within one race.
class RacingRouteTest : public server_test::ServerTest {
protected:
    /// The sailing race's sign-up body.
    static engine::Json SignUpBody(const std::string& player, std::int64_t edition = 7)
    {
        // A null activityName is part of the valid body and must not cause a refusal. The race
        // ends seven days after kStart, the moment the end-of-race test sets its clock to.
        return engine::Json{{"userId", player},
                            {"activityId", edition},
                            {"activityName", nullptr},
                            {"startTime", kStart - 3600},
                            {"endTime", kStart + 7 * 86400},
                            {"forbiddenTime", kStart + 6 * 86400},
                            {"stage", 1},
                            {"mapping", "sailing-default"},
                            {"groupNum", 5},
                            {"winNum", 3},
                            {"photoFrameId", "1"},
                            {"passVip", 0},
                            {"stageId", 25},
                            {"minStageId", 25}};
    }
    static engine::Json ReportBody(const std::string& player, const engine::Json& groupId, std::int64_t progress,
                                   std::int64_t stageNum = 10)
    {
        // The group id is passed as Json so that a test can send a number, numeric text or plain
        // nonsense. stageNum is the finish line that progress is measured against.
        return engine::Json{{"userId", player},     {"groupId", groupId}, {"level", "25"}, {"progress", progress},
                            {"stageNum", stageNum}, {"flag", true},       {"passVip", 0},  {"activityId", 7}};
    }
    std::int64_t SignUp(const std::string& player, std::int64_t edition = 7)
    {
        // The reply's types are checked on each sign-up. They use EXPECT because gtest's ASSERT
        // macros return without a value and so do not compile in a method that returns one.
        const engine::Json data = Data(Post(RacingModule::kSignUpPath, SignUpBody(player, edition)));
        EXPECT_TRUE(data["groupId"].is_number_integer()) << data;
        EXPECT_EQ(data["level"], "25") << "the level is text";
        return data["groupId"].get<std::int64_t>();
    }
    /// The standings as "id:progress#rank" in the listed order.
    static std::vector<std::string> Rows(const engine::Json& data)
    {
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < data["rankList"].size(); ++i) {
            const engine::Json& row = data["rankList"][i];
            // index is the row's position from 0, while rank counts from 1, so the first row reads
            // index 0 and rank 1. Each call checks this for the whole list.
            EXPECT_EQ(row["index"], static_cast<std::int64_t>(i));
            rows.push_back(row["userId"].get<std::string>() + ":" + std::to_string(row["progress"].get<int>()) + "#" +
                           std::to_string(row["rank"].get<int>()));
        }
        return rows;
    }
};

TEST_F(RacingRouteTest, SignUpsAreIdempotentAndEachPlayerRacesFourRivals)
{
    const std::int64_t group = SignUp("me");
    EXPECT_EQ(SignUp("me"), group) << "asking again";
    EXPECT_NE(SignUp("other"), group) << "another player races in a group of their own";
    EXPECT_NE(SignUp("me", 8), group) << "another edition";
    // The restarted server must come back to the same group instead of seating the player anew.
    Restart();
    EXPECT_EQ(SignUp("me"), group) << "after a restart";

    const engine::Json data = Data(Post(RacingModule::kReportPath, ReportBody("me", group, 0)));
    ASSERT_EQ(data["rankList"].size(), 5u);
    EXPECT_EQ(data["groupId"], group);
    EXPECT_EQ(data["stage"], 1);
    EXPECT_EQ(data["complete"], false);
    int mine = 0;
    for (const engine::Json& row : data["rankList"]) {
        for (const char* key : {"userId", "nickName", "headId", "photoFrameId"}) {
            EXPECT_TRUE(row[key].is_string()) << key << " in " << row;
        }
        for (const char* key : {"badgeId", "passVip", "rank", "progress"}) {
            EXPECT_TRUE(row[key].is_number_integer()) << key << " in " << row;
        }
        // Exactly one of the five rows may be the player's own, which leaves four rivals.
        mine += row["userId"] == "me" ? 1 : 0;
    }
    EXPECT_EQ(mine, 1);
}

TEST_F(RacingRouteTest, StandingsFollowTheSeedAndTheClockAcrossARestart)
{
    const std::int64_t group = SignUp("me");
    // Offsets are in seconds and are multiplied by 1000 for the clock: 600 becomes 600,000 ms and
    // six hours become 21,600,000 ms.
    const std::int64_t offsets[] = {600, 3600, 6 * 3600};
    std::vector<std::vector<std::string>> first;
    for (const std::int64_t offset : offsets) {
        clock->Set(kMarchFirst + offset * 1000);
        // The player's progress is set once per time, so repeats change nothing but the asking.
        const engine::Json once = Data(Post(RacingModule::kReportPath, ReportBody("me", group, 2)));
        const engine::Json twice = Data(Post(RacingModule::kReportPath, ReportBody("me", group, 2)));
        EXPECT_EQ(Rows(twice), Rows(once)) << "at +" << offset << " s";
        // The standings are kept in the order of the offsets so that the loop after the restart
        // can compare them by index.
        first.push_back(Rows(once));
    }
    // The player stays at 2 throughout, so a difference can only come from the rivals.
    EXPECT_NE(first.front(), first.back()) << "rivals move on as the clock runs";

    Restart();
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        // The first pass takes the clock back from six hours to ten minutes. Standings must
        // therefore be worked out from the time asked for, not built up from earlier requests.
        clock->Set(kMarchFirst + offsets[i] * 1000);
        EXPECT_EQ(Rows(Data(Post(RacingModule::kReportPath, ReportBody("me", group, 2)))), first[i])
            << "after a restart at +" << offsets[i] << " s";
    }
}

TEST_F(RacingRouteTest, TheReportedProgressRanksAndCompletesTheRace)
{
    const std::int64_t group = SignUp("me");
    // Rivals have not moved yet at the sign-up's moment: the player who moved is first.
    engine::Json data = Data(Post(RacingModule::kReportPath, ReportBody("me", std::to_string(group), 3, 3)));
    // Calling front() on an empty vector is undefined, so the test stops here if no rows came
    // back.
    ASSERT_FALSE(data["rankList"].empty());
    EXPECT_EQ(Rows(data).front(), "me:3#1") << "a group id as numeric text";
    // winNum is 3 and only the player has reached stageNum 3, so the race stays open.
    EXPECT_EQ(data["complete"], false) << "one of three winners finished";

    // A report beyond the finish is held at it.
    data = Data(Post(RacingModule::kReportPath, ReportBody("me", group, 9, 3)));
    // The report of 9 against a finish of 3 is listed as 3, and first place is kept.
    EXPECT_EQ(Rows(data).front(), "me:3#1");

    // A month on every rival has finished (after the player, who stays first): complete.
    clock->Set(kMarchFirst + 30LL * 86'400'000);
    data = Data(Post(RacingModule::kReportPath, ReportBody("me", group, 3, 3)));
    EXPECT_EQ(Rows(data).front(), "me:3#1") << "a tie goes to who arrived first";
    EXPECT_EQ(data["complete"], true);
    // All five rows must stand at 3. Rivals stop at endTime on day seven, so each of them has to
    // have finished within that week, not during the rest of the month.
    for (const std::string& row : Rows(data)) {
        EXPECT_NE(row.find(":3#"), std::string::npos) << row;
    }
}

TEST_F(RacingRouteTest, TheRaceIsCompleteAtItsEndAndRivalsStopThere)
{
    const std::int64_t group = SignUp("me");
    // One second before the end: 604,799 s, or 604,799,000 ms.
    clock->Set(kMarchFirst + (7 * 86400 - 1) * 1000);
    // With the finish at 10000 too few rows can complete the race, so the change to complete one
    // second later comes from endTime alone.
    const engine::Json before = Data(Post(RacingModule::kReportPath, ReportBody("me", group, 0, 10000)));
    EXPECT_EQ(before["complete"], false);
    clock->Set(kMarchFirst + 7 * 86'400'000LL);
    const engine::Json atEnd = Data(Post(RacingModule::kReportPath, ReportBody("me", group, 0, 10000)));
    EXPECT_EQ(atEnd["complete"], true) << "at endTime";
    clock->Set(kMarchFirst + 9 * 86'400'000LL);
    // The player reports the same 0 both times, so equal rows show that the rivals stood still for
    // the two days after the end.
    EXPECT_EQ(Rows(Data(Post(RacingModule::kReportPath, ReportBody("me", group, 0, 10000)))), Rows(atEnd))
        << "nobody moves after the end";
}

TEST_F(RacingRouteTest, BadInputIsRefusedAndChangesNothing)
{
    // A real group is needed so that the report from "you" is refused for its owner and not for an
    // unknown id.
    const std::int64_t group = SignUp("me");
    engine::Json noUser = SignUpBody("");
    engine::Json noEdition = SignUpBody("me");
    noEdition.erase("activityId");
    engine::Json badEdition = SignUpBody("me");
    // Only text that is no number is refused here; for group ids, numeric text is accepted
    // elsewhere in these tests.
    badEdition["activityId"] = "seven";
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        int status;
    };
    // Bodies that cannot be read or lack a required field expect 400. Well-formed reports on a
    // group the player does not have expect 404; group + 100 is unused because this test makes a
    // single group.
    const Case cases[] = {
        {"not JSON", RacingModule::kSignUpPath, "{", 400},
        {"an empty user id", RacingModule::kSignUpPath, engine::DumpJson(noUser), 400},
        {"no edition", RacingModule::kSignUpPath, engine::DumpJson(noEdition), 400},
        {"an edition that is no number", RacingModule::kSignUpPath, engine::DumpJson(badEdition), 400},
        {"a group id that is no number", RacingModule::kReportPath, engine::DumpJson(ReportBody("me", "abc", 1)), 400},
        {"no group id", RacingModule::kReportPath, R"({"userId":"me","progress":1,"stageNum":3})", 400},
        {"another player's group", RacingModule::kReportPath, engine::DumpJson(ReportBody("you", group, 1)), 404},
        {"a group nobody made", RacingModule::kReportPath, engine::DumpJson(ReportBody("me", group + 100, 1)), 404},
    };
    for (const Case& c : cases) {
        const gameserver::ServerReply reply = Send(server_test::Request("POST", c.path, c.body));
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
        // Code 1 marks success. It is also the default here, so a refusal whose body has no code
        // fails the check too.
        EXPECT_NE(server_test::Body(reply).value("code", 1), 1) << c.what;
    }
    const engine::Json data = Data(Post(RacingModule::kReportPath, ReportBody("me", group, 0)));
    EXPECT_EQ(Rows(data).size(), 5u) << "the group is as it was";
}

} // namespace
