// The one-to-one race's manager against the loopback game server: the entry marks and their scores, the
// score bar's widths, the sign-up body and the match it completes (coins of a pending entry taken once,
// never below 0), late match replies, the report that follows the opponent, the merge of editions, the
// icon test and replies that are not a success.
#include "tests/events/support/EventsFixture.h"

#include "events/solo_race/SoloRaceManage.h"

#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "services/server/RequestURLType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using events_test::EventsTest;
using events_test::GameReply;
using SoloRace::SoloRaceConfig;

// Calls the manager directly, without a panel, and compares three things: its state in memory, the
// stored copy through Saved(), and the requests the server received through Sent(). Store() and
// Matched() put it into a known state without any request.
class SoloRaceManageTest : public EventsTest {
protected:
    static inline const std::string kGroup = std::string(RequestURLPath(RequestURLType::SoloRaceSingnUp));
    static inline const std::string kUpload = std::string(RequestURLPath(RequestURLType::SoloRaceReport));

    // Thirty passed levels lie within the config's open range, which starts at 15.
    SoloRaceManageTest() { UserData::SetLevelPass(30); }

    static SoloRaceManage& Solo() { return SoloRaceManage::Instance(); }

    // An edition that opened an hour ago and ends in seven days, with new entries barred for the
    // last of them. Tests vary the id to get an older or newer edition: 30 and 32 against 31.
    static SoloRaceConfig Config(std::int64_t id = 31)
    {
        SoloRaceConfig config;
        config.activityId = id;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "15-10000";
        config.duration = 86400;
        config.signCondition = 3;
        config.coinCount = 500;
        config.reward = "99991,300;10012,1";
        return config;
    }
    // Writes the config straight into the manager and saves it, which goes round the merge rules
    // of DataCheck().
    static void Store(const SoloRaceConfig& config = Config())
    {
        Solo().SoloRaceConfig() = config;
        Solo().Save();
    }
    static engine::Json Opponent(const std::string& id = "u2", std::int32_t progress = 0)
    {
        return engine::Json{{"userId", id},        {"nickName", "Rival"}, {"headId", "4"},
                            {"photoFrameId", "1"}, {"passVip", 0},        {"progress", progress}};
    }
    // Passing nullptr for pkUser gives the reply of a search that has found nobody yet.
    static GameReply Match(const engine::Json& pkUser, std::int64_t groupId = 9, std::int64_t end = kNow + 86400)
    {
        return GameReply::Envelope(
            1, engine::Json{{"groupId", groupId}, {"racingEndTime", end}, {"pkUser", pkUser}, {"seq", 4}});
    }
    /// The player matched against u2 until end, saved.
    static void Matched(std::int64_t end = kNow + 86400)
    {
        // Builds the state a completed sign-up leaves, without a request. Points and entry mark
        // are not touched, so a test that needs certain values sets them itself.
        SoloRace::RespSoloRaceSignUp reply;
        reply.groupId = 9;
        reply.seq = 4;
        reply.racingEndTime = end;
        // pkUser is optional and has to be created before its fields are set. An opponent in it is
        // what sets a match apart from a sign-up still searching.
        reply.pkUser.emplace();
        reply.pkUser->userId = "u2";
        reply.pkUser->progress = 0;
        Solo().PlayerDataSoloRace().RespSoloRaceSignUp = reply;
        Solo().Save();
    }
    static SoloRace::SoloRaceData Saved()
    {
        // Reads the stored text instead of the manager, so a change that was made in memory but
        // not saved shows up. A parse failure is reported with EXPECT_TRUE, because an ASSERT
        // cannot be used in a function that returns a value.
        SoloRace::SoloRaceData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(SoloRaceManage::SaveKey, ""), saved));
        return saved;
    }
    /// Pumps until neither client has a request in flight for two frames in a row.
    bool Settle()
    {
        // One idle frame is not enough: handling a reply may start the next request. Any activity
        // sets the count back to 0.
        int quiet = 0;
        return PumpUntil([&] {
            quiet = HttpService::Instance().InFlight() == 0 && HttpRequest::InFlight() == 0 ? quiet + 1 : 0;
            return quiet >= 2;
        });
    }
    // Returns copies of the requests to one path since the server began recording, so counts taken
    // late in a test include its earlier requests.
    std::vector<services_test::GameRequest> Sent(const std::string& path) const
    {
        std::vector<services_test::GameRequest> found;
        for (const services_test::GameRequest& request : server.Requests()) {
            if (request.path == path) {
                found.push_back(request);
            }
        }
        return found;
    }
};

TEST_F(SoloRaceManageTest, EntriesAreMarkedPerLevelAndAWinScoresByThem)
{
    Store();
    Matched();
    SoloRaceManage& solo = Solo();
    struct Step {
        std::int32_t mark;
        const char* info;
    };
    // A mark is the level, a # and the number of entries. Entering 37 again turns 37#1 into 37#2;
    // entering 38 drops the count for 37 and starts at 38#1.
    for (const Step& step : {Step{37, "37#1"}, Step{37, "37#2"}, Step{38, "38#1"}}) {
        solo.MarkEnter(step.mark);
        EXPECT_EQ(solo.PlayerDataSoloRace().enterLevelInfo.value_or(""), step.info);
        EXPECT_EQ(Saved().playerDataSoloRace.enterLevelInfo.value_or(""), step.info) << "saved at once";
    }
    struct Score {
        const char* info;
        std::int32_t level;
        std::int32_t points;
    };
    // The first entry scores 10, the second 5, the third and later ones 3. A mark for another
    // level, or none, scores 0, so a win counts only for the level that was marked last.
    for (const Score& row : {Score{"37#1", 37, 10}, Score{"37#2", 37, 5}, Score{"37#3", 37, 3}, Score{"37#9", 37, 3},
                             Score{"37#1", 38, 0}, Score{"", 37, 0}}) {
        solo.PlayerDataSoloRace().enterLevelInfo = row.info;
        EXPECT_EQ(solo.Score(row.level), row.points) << row.info << " scoring " << row.level;
    }

    // After the duel's end (the device clock) nothing is marked or added.
    solo.PlayerDataSoloRace().enterLevelInfo = "37#1";
    // Set to exactly the duel's end, which shows that the last second already counts as over. If
    // marking still worked the entry would become 37#2, and added points would also send a report.
    engine::Clock::SetUnixSeconds(kNow + 86400);
    solo.MarkEnter(37);
    solo.AddProgress(10);
    EXPECT_EQ(solo.PlayerDataSoloRace().enterLevelInfo.value_or(""), "37#1");
    EXPECT_EQ(solo.PlayerDataSoloRace().progress, 0);
    EXPECT_TRUE(Sent(kUpload).empty());
}

TEST_F(SoloRaceManageTest, TheScoreBarSplitsThreeHundredTwentyByTheOpponentsShare)
{
    struct Case {
        std::int32_t mine;
        std::int32_t other;
        float width;
    };
    // The width is 320 times the opponent's part of the sum: for 10 against 30 that is 320 * 30 /
    // 40 = 240. Zeros are special: 0 against 7 gives 240 rather than the full 320, 7 against 0
    // gives 80 rather than nothing, and 0 against 0, where the division has no result, gives the
    // middle, 160.
    for (const Case& row : {Case{0, 0, 160}, Case{0, 7, 240}, Case{7, 0, 80}, Case{30, 10, 80}, Case{10, 30, 240},
                            Case{10, 20, 213.33f}, Case{20, 25, 177.78f}, Case{5, 5, 160}}) {
        EXPECT_NEAR(SoloRaceManage::GetProgressNormalization(row.mine, row.other), row.width, 0.01f)
            << row.mine << " against " << row.other;
    }
}

TEST_F(SoloRaceManageTest, ASearchSendsThePartsFieldsAndAMatchTakesAPendingCoinEntryOnce)
{
    Store();
    SetCoins(800);
    // Sets up an entry whose 500 coins are still owed, together with an old mark, 12#3, that the
    // match must clear.
    Solo().PlayerDataSoloRace().isTakeCoin = true;
    Solo().PlayerDataSoloRace().enterLevelInfo = "12#3";
    server.Script(kGroup, {Match(nullptr), Match(Opponent())});
    int matched = 0;
    Solo().SignUp([&](const SoloRace::RespSoloRaceSignUp&) { ++matched; }, true);
    // Checked before any frame is pumped. The flag has to be stored by then, because a game closed
    // during the search relies on it to ask again at the next start.
    EXPECT_TRUE(Saved().playerDataSoloRace.isLaunchCheckSign) << "saved before the request goes";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(matched, 0) << "no opponent yet";
    EXPECT_FALSE(Solo().IsJoin());
    EXPECT_EQ(UserData::m_nCoin(), 800) << "an unmatched search costs nothing";
    EXPECT_TRUE(Solo().PlayerDataSoloRace().isTakeCoin);

    Solo().SignUp([&](const SoloRace::RespSoloRaceSignUp&) { ++matched; }, true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(matched, 1);
    EXPECT_TRUE(Solo().IsJoinAndNotEnd());
    // 800 less the price of 500. The price is taken when the opponent is found, not when the
    // search begins.
    EXPECT_EQ(UserData::m_nCoin(), 300);
    const SoloRace::SoloRaceData saved = Saved();
    // Both flags must be cleared in the save too: a launch that still found them would repeat the
    // search and could charge the entry again.
    EXPECT_FALSE(saved.playerDataSoloRace.isTakeCoin);
    EXPECT_FALSE(saved.playerDataSoloRace.isLaunchCheckSign);
    EXPECT_EQ(saved.playerDataSoloRace.enterLevelInfo.value_or("x"), "")
        << "the first level after the match is a first entry";
    EXPECT_EQ(saved.playerDataSoloRace.RespSoloRaceSignUp->groupId, 9);

    // A late reply of the same search names an opponent again: ignored, nothing taken twice.
    Solo().PlayerDataSoloRace().enterLevelInfo = "40#1";
    Solo().SignUp({}, true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UserData::m_nCoin(), 300);
    EXPECT_EQ(Solo().PlayerDataSoloRace().enterLevelInfo.value_or(""), "40#1");

    const std::vector<services_test::GameRequest> sent = Sent(kGroup);
    // Three requests show that the sign-up made after the match did go out, so it is its reply
    // that was ignored.
    ASSERT_EQ(sent.size(), 3u);
    const engine::Json body = sent.front().JsonBody();
    // The whole body is compared, so an extra or missing field fails, and fields without a value
    // must be sent as null. minStageId is the lower bound of "15-10000", racingTime is the
    // duration, and forbiddenTime is one day before endTime.
    const engine::Json expected{{"userId", "me"},
                                {"nickName", UserData::UserName()},
                                {"headId", std::to_string(UserData::HeadID())},
                                {"photoFrameId", "1"},
                                {"passVip", 0},
                                {"progress", 0},
                                {"activityId", 31},
                                {"activityName", "SoloRace"},
                                {"endTime", kNow + 7 * 86400},
                                {"forbiddenTime", kNow + 6 * 86400},
                                {"groupNum", nullptr},
                                {"mapping", nullptr},
                                {"minStageId", 15},
                                {"stage", nullptr},
                                {"stageId", 31},
                                {"startTime", kNow - 3600},
                                {"winNum", nullptr},
                                {"stageNum", nullptr},
                                {"racingTime", 86400},
                                {"sign", true}};
    EXPECT_EQ(body, expected);
}

TEST_F(SoloRaceManageTest, AMatchWithFewerCoinsThanThePriceTakesWhatIsLeftAndWarns)
{
    Store();
    // 120 coins against a price of 500: a plain subtraction would leave -380.
    SetCoins(120);
    Solo().PlayerDataSoloRace().isTakeCoin = true;
    server.Answer(kGroup, Match(Opponent()));
    // Must exist before the sign-up so that the warning falls within its lifetime.
    engine::ScopedLogCapture log;
    Solo().SignUp({}, true);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Solo().IsJoin()) << "the match goes through";
    EXPECT_EQ(UserData::m_nCoin(), 0) << "never below 0";
    EXPECT_TRUE(log.Contains("only 120 coins are left"));
}

TEST_F(SoloRaceManageTest, RepliesThatAreNotASuccessChangeNothing)
{
    Store();
    Matched();
    Solo().PlayerDataSoloRace().progress = 10;
    // Saved first so that the text compared at the end holds the 10 points; any write with other
    // content would show as a difference.
    Solo().Save();
    const std::string before = EncryptSet::GetString(SoloRaceManage::SaveKey, "");
    // Four ways to fail: an error code with otherwise usable data, a success code with null data,
    // text that is not JSON, and a field of the wrong type. Each must leave the callback uncalled
    // and no report stored.
    for (const GameReply& reply :
         {GameReply::Envelope(500, engine::Json{{"complete", true}}), GameReply::Envelope(1, nullptr),
          GameReply::Text("not json"), GameReply::Envelope(1, engine::Json{{"complete", "yes"}})}) {
        server.Answer(kUpload, reply);
        bool called = false;
        Solo().Report(false, [&](const SoloRace::RespReportData&) { called = true; });
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(called) << reply.body;
        EXPECT_FALSE(Solo().RespReportData()) << reply.body;
    }
    EXPECT_EQ(EncryptSet::GetString(SoloRaceManage::SaveKey, ""), before);

    // A sign-up failure leaves the search as it was.
    Solo().Clear();
    server.Answer(kGroup, GameReply::Envelope(500, Opponent()));
    Solo().SignUp({}, true);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Solo().IsJoin());
    // The flag stays set after a failure, so the next start can take the search up again.
    EXPECT_TRUE(Solo().PlayerDataSoloRace().isLaunchCheckSign);
}

TEST_F(SoloRaceManageTest, AReportTakesTheOpponentsLastRowAndAWinAddsSavesAndReports)
{
    Store();
    Matched();
    // A first entry to level 31, so Score(31) gives the 10 points added below.
    Solo().PlayerDataSoloRace().enterLevelInfo = "31#1";
    // The opponent appears twice, with 5 and then 15, to show that the last row counts. The
    // player's own row must not be taken for the opponent's.
    engine::Json list =
        engine::Json::array({engine::Json{{"userId", "me"}, {"progress", 10}}, Opponent("u2", 5), Opponent("u2", 15)});
    server.Answer(kUpload,
                  GameReply::Envelope(1, engine::Json{{"complete", false}, {"userList", list}, {"winner", ""}}));
    Solo().AddProgress(Solo().Score(31));
    // Read before any frame is pumped: the points are stored even if the report gets no reply.
    EXPECT_EQ(Saved().playerDataSoloRace.progress, 10) << "saved before the report";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Solo().PlayerDataSoloRace().RespSoloRaceSignUp->pkUser->progress, 15) << "the later row";
    const std::vector<services_test::GameRequest> sent = Sent(kUpload);
    ASSERT_EQ(sent.size(), 1u);
    const engine::Json body = sent.front().JsonBody();
    EXPECT_EQ(body["progress"], 10);
    EXPECT_EQ(body["flag"], true);
    EXPECT_EQ(body["groupId"], 9);
    // Group 9 and seq 4 come from the sign-up stored by Matched(), which ties the report to that
    // duel.
    EXPECT_EQ(body["seq"], 4);
    EXPECT_EQ(body["racingEndTime"], kNow + 86400);
    EXPECT_EQ(body["activityName"], "SoloRace");
    EXPECT_TRUE(body["stageId"].is_null() && body["level"].is_null() && body["groupNum"].is_null()) << body;

    // A reply without the opponent keeps the opponent and calls nothing.
    server.Answer(kUpload,
                  GameReply::Envelope(1, engine::Json{{"complete", true}, {"userList", engine::Json::array()}}));
    bool called = false;
    Solo().Report(false, [&](const SoloRace::RespReportData&) { called = true; });
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(called);
    EXPECT_TRUE(Solo().RespReportData()->complete) << "the reply is kept";
    EXPECT_EQ(Solo().PlayerDataSoloRace().RespSoloRaceSignUp->pkUser->progress, 15);
}

TEST_F(SoloRaceManageTest, EditionsMergeByActivityIdAndTheIconFollowsTheMatch)
{
    SoloRaceManage& solo = Solo();
    SoloRaceConfig closed = Config();
    // Ended ten seconds ago, though its id and the rest of its fields are valid.
    closed.endTime = kNow - 10;
    solo.DataCheck(closed);
    EXPECT_FALSE(solo.SoloRaceConfig().ActivityIdIsNull()) << "a closed copy stores nothing";

    solo.DataCheck(Config(31));
    Matched();
    solo.PlayerDataSoloRace().progress = 20;
    SoloRaceConfig same = Config(31);
    // Same id with a new price: the config is replaced while the player's 20 points stay. The copy
    // with id 30 that follows carries 500 again, so a price still at 700 proves it was refused.
    same.coinCount = 700;
    solo.DataCheck(same);
    EXPECT_EQ(solo.SoloRaceConfig().coinCount, 700);
    EXPECT_EQ(Saved().playerDataSoloRace.progress, 20) << "the same edition keeps the points";
    solo.DataCheck(Config(30));
    EXPECT_EQ(solo.SoloRaceConfig().coinCount, 700) << "an older one changes nothing";

    // A matched player keeps the icon after the end until the result is taken.
    solo.SoloRaceConfig().endTime = kNow - 1;
    // Set in memory only. Finding it in the save after Clear() shows that Clear() keeps this field
    // and stores the result.
    solo.SoloRaceData().IsNewUser = true;
    EXPECT_TRUE(solo.IsShowIcon(false));
    solo.Clear();
    EXPECT_FALSE(solo.IsShowIcon(false));
    EXPECT_TRUE(Saved().IsNewUser) << "IsNewUser survives";

    // The end is put back into the future so that the match is dropped because of the newer id,
    // 32, and not because the old edition has closed.
    solo.SoloRaceConfig().endTime = kNow + 86400;
    Matched();
    solo.DataCheck(Config(32));
    EXPECT_FALSE(solo.IsJoin()) << "a new edition frees the player";
    EXPECT_EQ(solo.SoloRaceConfig().activityId, 32);
    // With true the icon also depends on HotUpdateIsReady; with false that flag is left out of the
    // test.
    solo.HotUpdateIsReady = false;
    EXPECT_FALSE(solo.IsShowIcon(true));
    EXPECT_TRUE(solo.IsShowIcon(false));
}

TEST_F(SoloRaceManageTest, ASearchLeftHalfWayIsAskedAgainAtTheNextStart)
{
    Store();
    // The save as an interrupted search leaves it: the request was marked as begun, the coins are
    // still owed and no opponent is stored.
    Solo().PlayerDataSoloRace().isLaunchCheckSign = true;
    Solo().PlayerDataSoloRace().isTakeCoin = true;
    Solo().Save();
    SetCoins(600);
    server.Answer(kGroup, Match(Opponent()));
    Solo().OnInit();
    ASSERT_TRUE(Settle());
    const std::vector<services_test::GameRequest> sent = Sent(kGroup);
    ASSERT_EQ(sent.size(), 1u);
    // OnInit() sends the request by itself, and false tells it apart from a search the player
    // started.
    EXPECT_EQ(sent.front().JsonBody()["sign"], false);
    EXPECT_TRUE(Solo().IsJoin());
    // 600 less 500: the owed entry is paid by the match found at the start, just as in a normal
    // search.
    EXPECT_EQ(UserData::m_nCoin(), 100);

    // After the forbidden time nothing is sent and the flag stays as it was.
    Solo().Clear();
    Solo().PlayerDataSoloRace().isLaunchCheckSign = false;
    // The event itself is still open; only the time for new entries has passed.
    Solo().SoloRaceConfig().forbiddenTime = kNow - 1;
    Solo().SignUp({}, true);
    ASSERT_TRUE(Settle());
    // The one request is the earlier one from OnInit(), so this sign-up added none. The flag stays
    // false, which means the time is checked before the search is marked as begun; otherwise each
    // later start would find a search to resume.
    EXPECT_EQ(Sent(kGroup).size(), 1u);
    EXPECT_FALSE(Solo().PlayerDataSoloRace().isLaunchCheckSign);
}

} // namespace
