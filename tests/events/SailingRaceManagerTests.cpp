// The sailing race's data and its exchange with the game server: the merge of a new configuration by
// edition, the icon test, progress per won level, the standings moves, the reward count per edition,
// the sign-up and report bodies, and replies that are not a success changing nothing.
#include "tests/events/support/EventsFixture.h"

#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/NotifyConst.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using events_test::EventsTest;
using events_test::GameReply;
using events_test::Row;
using events_test::Standings;
using SailingRace::SailingRaceConfig;

// Base for the race tests, which share one manager singleton. With level 30 passed, the play level
// is 31, and a configuration can be closed to this player by its level range alone, without
// touching its times.
class SailingRaceManagerTest : public EventsTest {
protected:
    SailingRaceManagerTest() { UserData::SetLevelPass(30); }
    // Reachability belongs to the device and not to the fixture, so a test that goes offline would
    // otherwise leave the following tests offline too.
    ~SailingRaceManagerTest() override { engine::Device::SetInternetReachability(reachability); }

    /// Standings received in this run, as a report reply would leave them.
    void Receive(const std::vector<Row>& rows, bool complete = false)
    {
        // The reply is put in place before the report goes out. The callback runs only for a reply
        // that reads as standings, so waiting for it also proves that they were accepted. A failed
        // assertion here ends only this helper, and the calling test runs on.
        ServeStandings(rows, complete);
        bool called = false;
        Race().SailingRaceReport([&](const events_test::RespRaceData&) { called = true; });
        ASSERT_TRUE(PumpUntil([&] { return called; }));
    }

    // Read while the fixture is being constructed, before a test body can change it, so it holds
    // the value to go back to.
    const engine::NetworkReachability reachability = engine::Device::InternetReachability();
};

TEST_F(SailingRaceManagerTest, ANewConfigurationMergesByEdition)
{
    // One merge: the edition stored before, the one the server sends, and what must be stored
    // afterwards. In endAfter a positive value is the exact end expected, 0 stands for the
    // server's end, and -1 means the merge must not have brought a new end.
    struct Case {
        const char* name;
        std::int64_t stored; // 0: none stored
        std::int64_t server;
        bool serverOpen;
        std::int64_t storedAfter;
        std::int64_t endAfter; // 0: the server copy's end
    };
    const SailingRaceConfig open = RunningConfig();
    const Case cases[] = {
        {"same edition: the server copy replaces it", 7, 7, true, 7, 0},
        {"a newer edition is stored but shows ended", 7, 8, true, 8, kNow - 1000},
        {"an older edition changes nothing", 8, 7, true, 8, -1},
        {"none stored and the server copy open", 0, 7, true, 7, 0},
        {"none stored and the server copy closed", 0, 7, false, 0, -1},
    };
    for (const Case& c : cases) {
        // The manager outlives each pass, so without this reset the edition left by the previous
        // case would count as the stored one. The fourth case would then meet edition 8 instead of
        // none.
        Race().ResetForNewRun();
        SailingRaceConfig stored = RunningConfig(c.stored);
        // An end that can be recognised later: if the merge leaves the stored copy alone, exactly
        // kNow + 100 must still be there.
        stored.endTime = kNow + 100; // what was stored before
        if (c.stored != 0) {
            Store(stored);
        }
        // Gives the player part a progress of 4 before the merge, so that a merge which overwrote
        // the whole record would show up below.
        Join(4);
        SailingRaceConfig server = RunningConfig(c.server);
        // A field other than the times is changed as well, to tell a full replacement from one
        // that copies only the edition and its times.
        server.raceLevelCount = 12;
        if (!c.serverOpen) {
            // The player has passed level 30, far below 500, so the range alone closes the server
            // copy while its times still run.
            server.openLevel = "500-10000";
        }
        Race().RefreshConfig(engine::ToJsonText(server));
        const SailingRaceConfig& after = Race().Config();
        EXPECT_EQ(after.activityId, c.storedAfter) << c.name;
        // For stored 7 and server 8, the id becomes 8 and the end kNow - 1000, so the race reads
        // as over. For stored 8 and server 7, the end stays kNow + 100. With nothing stored and a
        // closed server copy no branch applies, and the id of 0 checked above is the whole
        // expectation.
        if (c.endAfter == 0) {
            EXPECT_EQ(after.endTime, server.endTime) << c.name;
            EXPECT_EQ(after.raceLevelCount, 12) << c.name << ": every field comes from the server";
        } else if (c.endAfter > 0) {
            EXPECT_EQ(after.endTime, c.endAfter) << c.name;
        } else if (c.stored != 0) {
            EXPECT_EQ(after.endTime, kNow + 100) << c.name;
        }
        EXPECT_EQ(Race().PlayerData().progress, 4) << c.name << ": the player part is not touched";
        // Parses the encrypted save itself instead of asking the manager, since a merge kept only
        // in memory would be lost at the next start.
        SailingRace::SailingRaceData saved;
        ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(SailingRaceManager::SaveKey, ""), saved)) << c.name;
        EXPECT_EQ(saved.sailingRaceConfig.activityId, c.storedAfter) << c.name << ": saved";
    }
    // The next refresh that brings edition 8 again restores its times.
    Race().ResetForNewRun();
    // Traces two refreshes in a row: 7 against 8 stores the new edition as ended, then 8 against 8
    // takes the same-edition path, which copies the server's times unchanged and so opens the
    // race.
    Store(RunningConfig(7));
    Race().RefreshConfig(engine::ToJsonText(RunningConfig(8)));
    EXPECT_FALSE(Race().Config().IsOpen(0)) << "shows ended until the next refresh";
    Race().RefreshConfig(engine::ToJsonText(RunningConfig(8)));
    EXPECT_EQ(Race().Config().endTime, RunningConfig(8).endTime);
    EXPECT_TRUE(Race().Config().IsOpen(0));
}

TEST_F(SailingRaceManagerTest, AMergeThatShowsTheIconChecksThePackageAndABadTextChangesNothing)
{
    Race().RefreshConfig(engine::ToJsonText(RunningConfig()));
    EXPECT_FALSE(Race().HotUpdateIsReady) << "the package has not opened";
    // The same configuration is merged again with the package open, so the package is the only
    // difference between the two results.
    OpenPackage();
    Race().RefreshConfig(engine::ToJsonText(RunningConfig()));
    EXPECT_TRUE(Race().HotUpdateIsReady);
    EXPECT_TRUE(Race().IsShowIcon(true));

    engine::ScopedLogCapture log;
    // The four texts fail in different ways: broken JSON, an id of the wrong type, an array where
    // an object is needed, and awards as a text instead of a list. The last is a well-formed
    // object, so a reader that filled the live configuration field by field could damage it
    // halfway.
    for (const char* bad : {"{not json", R"({"activityId":"seven"})", "[1,2]", R"({"awards":"99991,1"})"}) {
        Race().RefreshConfig(bad);
        EXPECT_EQ(Race().Config().activityId, 7) << bad;
        EXPECT_EQ(Race().Config().awards.size(), 3u) << bad;
    }
    // Each rejected text logs one warning, so four texts give four.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4u);
}

TEST_F(SailingRaceManagerTest, AnUnreadableSaveStartsANewRecordAndKeepsTheTextAside)
{
    // The first text is not JSON at all. The second parses, but its groupId has the wrong type,
    // and it must be refused just the same.
    for (const char* bad : {"not json", R"({"playerDataSailingRace":{"groupId":"x"}})"}) {
        EncryptSet::SetString(SailingRaceManager::SaveKey, bad);
        engine::ScopedLogCapture log;
        Race().Load();
        EXPECT_EQ(Race().PlayerData().groupId, 0) << bad;
        EXPECT_EQ(Race().Config().activityId, 0) << bad;
        EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning)) << bad;
        // The refused text is kept byte for byte under its own key, so a later save of the new
        // record cannot destroy it. The second pass replaces the text of the first, so the key
        // holds the latest one.
        EXPECT_EQ(EncryptSet::GetString(SailingRaceManager::BadSaveKey, ""), bad);
    }
    Store(RunningConfig());
    Join(3);
    // Empties the manager's memory but not the save, so the progress of 3 below can only come from
    // Load.
    Race().ResetForNewRun();
    Race().Load();
    EXPECT_EQ(Race().PlayerData().progress, 3) << "a good record reads back whole";
    EXPECT_EQ(Race().Config().awards[0], "99991,500;99993,3600");
}

TEST_F(SailingRaceManagerTest, TheIconShowsWhileOpenOrWhileAGroupHasARewardPending)
{
    // The inputs of the icon test and its two answers: shown ignores the package, shownWithPackage
    // also asks for it to be ready.
    struct Case {
        const char* name;
        bool open;
        std::int32_t maxGetCount;
        std::int32_t taken;
        std::int64_t group;
        bool isGet;
        bool ready;
        bool shown, shownWithPackage;
    };
    // The rows cover two separate ways to show. An open race shows while fewer rewards were taken
    // than maxGetCount, so a limit of 0 hides it from the start. An ended race shows only for a
    // player with a group whose isGet is still false.
    const Case cases[] = {
        {"open", true, 1, 0, 0, false, true, true, true},
        {"open, the package not ready", true, 1, 0, 0, false, false, true, false},
        {"open, the reward taken", true, 1, 1, 0, false, true, false, false},
        {"no maxGetCount never shows", true, 0, 0, 0, false, true, false, false},
        {"ended, in a group, reward pending", false, 1, 0, 41, false, true, true, true},
        {"ended, in a group, nothing pending", false, 1, 0, 41, true, true, false, false},
        {"ended, not in a group", false, 1, 0, 0, false, true, false, false},
    };
    for (const Case& c : cases) {
        Race().ResetForNewRun();
        SailingRaceConfig config = RunningConfig();
        config.maxGetCount = c.maxGetCount;
        if (!c.open) {
            config.endTime = kNow - 10;
        }
        Store(config);
        // Counts through the manager's own method, so the taken rewards are booked on edition 7,
        // the one just stored.
        for (std::int32_t i = 0; i < c.taken; ++i) {
            Race().AddGetRewardCountByActivityId(7);
        }
        // PlayerData gives access to the live record, so group and reward state are set directly,
        // with no sign-up exchange. This comes after the reset, which would wipe them.
        Race().PlayerData().groupId = c.group;
        Race().PlayerData().isGet = c.isGet;
        Race().HotUpdateIsReady = c.ready;
        EXPECT_EQ(Race().IsShowIcon(false), c.shown) << c.name;
        EXPECT_EQ(Race().IsShowIcon(true), c.shownWithPackage) << c.name;
    }
}

TEST_F(SailingRaceManagerTest, EachWinAddsOneStepUpToTheGoalNotifiesAndReports)
{
    // A goal of 10 with 9 already reached: the first win lands on the goal and the second would
    // pass it.
    Store(RunningConfig(7, 10));
    Join(9);
    ServeStandings({{"me", 10, 1}});
    const std::vector<int>& gains = Listen(NotifyConst::SailingRaceExpChange);
    Race().GameWin();
    EXPECT_EQ(Race().PlayerData().progress, 10);
    // Lets the first win's report finish before the next win, so that the two reports are separate
    // and in a known order.
    ASSERT_TRUE(Settle());
    Race().GameWin();
    EXPECT_EQ(Race().PlayerData().progress, 10) << "capped at raceLevelCount";
    ASSERT_TRUE(Settle());
    // The second win leaves progress at 10 yet still announces a gain of 1, so a listener cannot
    // take the sum of the gains for the progress.
    EXPECT_EQ(gains, (std::vector<int>{1, 1})) << "146 with the value each time";
    const auto reports = server.RequestsTo(kReport);
    ASSERT_EQ(reports.size(), 2u);
    // The report already carries 10 and not 9, so the step is added before the body is built.
    EXPECT_EQ(reports[0].JsonBody()["progress"], 10);
    SailingRace::SailingRaceData saved;
    ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(SailingRaceManager::SaveKey, ""), saved));
    EXPECT_EQ(saved.playerDataSailingRace.progress, 10) << "saved at once";
}

TEST_F(SailingRaceManagerTest, AfterEntriesCloseARacerStillGainsAndAnOfflineWinDoesNotCount)
{
    SailingRaceConfig config = RunningConfig();
    config.forbiddenTime = kNow - 10; // entries closed, the race still running
    Store(config);
    // The player is already in a group with 2 wins; closing the entries affects sign-ups, not
    // racers who are in.
    Join(2);
    ServeStandings({{"me", 3, 1}});
    Race().GameWin();
    EXPECT_EQ(Race().PlayerData().progress, 3);
    ASSERT_TRUE(Settle());

    // Only the device's reachability flag changes. The loopback server keeps answering, which is
    // why the report of the uncounted win still arrives and brings the count to 2.
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Race().GameWin();
    EXPECT_EQ(Race().PlayerData().progress, 3) << "an offline win does not count";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kReport), 2u) << "the report is still attempted";

    // The network comes back first, so that the missing sign-up below can only be due to the
    // closed entries.
    engine::Device::SetInternetReachability(reachability);
    Race().ClearPlayerData();
    Race().SailingRaceSignUp(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kSignUp), 0u) << "no sign-up once entries are closed";
    // The race still runs and the device is online, so the cleared group is what keeps this win
    // from counting.
    Race().GameWin();
    EXPECT_EQ(Race().PlayerData().progress, 0) << "not in a group";
}

TEST_F(SailingRaceManagerTest, TheSignUpAndReportBodiesCarryTheRacesKeys)
{
    UserData::SetUserName("Skipper");
    UserData::SetHeadID(4);
    Store(RunningConfig());
    ServeGroup(41, "L1");
    ServeStandings({{"me", 0, 1}});
    std::optional<events_test::RespRaceData> standings;
    Race().SailingRaceSignUp([&](const events_test::RespRaceData& data) { standings = data; });
    // One sign-up call makes two requests: the group reply is stored, then a report fetches the
    // standings for the callback. Once the standings are here, both bodies are in the server's
    // log.
    ASSERT_TRUE(PumpUntil([&] { return standings.has_value(); }));
    EXPECT_EQ(Race().PlayerData().groupId, 41);
    EXPECT_EQ(Race().PlayerData().level, "L1");

    const engine::Json signUp = server.RequestsTo(kSignUp).at(0).JsonBody();
    const SailingRaceConfig& config = Race().Config();
    // The whole body is compared, so an extra or a missing key fails as well as a wrong value.
    // activityName is sent as null rather than left out, headId goes as text though it was set as
    // a number, and stageId is 31, the level after the 30 passed.
    const engine::Json expectedSignUp = {{"activityId", 7},
                                         {"activityName", nullptr},
                                         {"endTime", config.endTime},
                                         {"forbiddenTime", config.forbiddenTime},
                                         {"groupNum", 5},
                                         {"mapping", "sailing-default"},
                                         {"minStageId", 0},
                                         {"stage", 1},
                                         {"stageId", 31},
                                         {"startTime", config.startTime},
                                         {"winNum", 3},
                                         {"userId", "me"},
                                         {"photoFrameId", "1"},
                                         {"nickName", "Skipper"},
                                         {"headId", "4"},
                                         {"badgeId", 0},
                                         {"passVip", 0},
                                         {"progress", 0},
                                         {"stageNum", 0}};
    EXPECT_EQ(signUp, expectedSignUp) << engine::DumpJson(signUp);

    const engine::Json report = server.RequestsTo(kReport).at(0).JsonBody();
    // The report takes groupId and level from the sign-up's reply. Some shared keys carry other
    // values than in the sign-up: stage is 0 instead of 1, stageId 1 instead of 31, and stageNum
    // 10 instead of 0.
    const engine::Json expectedReport = {{"activityId", 7},
                                         {"activityName", nullptr},
                                         {"endTime", config.endTime},
                                         {"groupId", 41},
                                         {"headId", "4"},
                                         {"badgeId", 0},
                                         {"level", "L1"},
                                         {"nickName", "Skipper"},
                                         {"passVip", 0},
                                         {"stage", 0},
                                         {"stageId", 1},
                                         {"startTime", config.startTime},
                                         {"userId", "me"},
                                         {"photoFrameId", "1"},
                                         {"progress", 0},
                                         {"stageNum", 10},
                                         {"groupNum", 5},
                                         {"winNum", 3},
                                         {"flag", true},
                                         {"seq", 0}};
    EXPECT_EQ(report, expectedReport) << engine::DumpJson(report);
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(request.Header("userid"), "me") << request.path;
        EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8") << request.path;
    }
}

TEST_F(SailingRaceManagerTest, ASignUpReplyThatIsNotASuccessChangesNothingAndCallsNothing)
{
    // A reply and the group and level it must leave behind. A group of 0 means not signed up, and
    // an empty levelAfter means that no level was stored.
    struct Case {
        const char* name;
        GameReply reply;
        std::int64_t groupAfter;
        std::optional<std::string> levelAfter;
    };
    engine::Json noLevel = engine::Json::object();
    noLevel["groupId"] = 41;
    engine::Json textGroup = engine::Json::object();
    textGroup["groupId"] = "abc";
    textGroup["level"] = "L9";
    engine::Json numericText = engine::Json::object();
    numericText["groupId"] = "52";
    numericText["level"] = 3;
    // A reply counts only as an envelope with code 1 and an object holding both groupId and level.
    // Past that point the values are converted: "52" becomes 52 and a level of 3 becomes "3",
    // while "abc" gives group 0 although its level L9 is still stored.
    const Case cases[] = {
        {"HTTP 500", GameReply::Status(500, "busy"), 0, std::nullopt},
        {"a dropped connection", GameReply::Dropped(), 0, std::nullopt},
        {"not JSON", GameReply::Text("<html>"), 0, std::nullopt},
        {"a bare object", GameReply::Json(engine::Json{{"groupId", 41}, {"level", "L1"}}), 0, std::nullopt},
        {"another code", GameReply::Envelope(500, engine::Json{{"groupId", 41}, {"level", "L1"}}), 0, std::nullopt},
        {"the code as text", GameReply::Envelope("500", engine::Json::object()), 0, std::nullopt},
        {"no data", GameReply::Json(engine::Json{{"code", 1}}), 0, std::nullopt},
        {"data null", GameReply::Envelope(1, nullptr), 0, std::nullopt},
        {"data a text", GameReply::Envelope(1, "ok"), 0, std::nullopt},
        {"code 1 without level", GameReply::Envelope(1, noLevel), 0, std::nullopt},
        {"a group id that is no number", GameReply::Envelope(1, textGroup), 0, "L9"},
        {"a group id in numeric text, a level as a number", GameReply::Envelope(1, numericText), 52, "3"},
    };
    Store(RunningConfig());
    // Standings are on offer in every case, so a report sent by mistake would get a good answer
    // and reach the callback.
    ServeStandings({{"me", 0, 1}});
    for (const Case& c : cases) {
        Race().ClearPlayerData();
        // Empties the request log, so the report count below belongs to this case alone.
        server.ClearRequests();
        server.Answer(kSignUp, c.reply);
        bool called = false;
        Race().SailingRaceSignUp([&](const events_test::RespRaceData&) { called = true; });
        // Most of these replies never reach the callback, so the test waits for the traffic to end
        // instead of for a call.
        ASSERT_TRUE(Settle()) << c.name;
        EXPECT_EQ(Race().PlayerData().groupId, c.groupAfter) << c.name;
        EXPECT_EQ(Race().PlayerData().level, c.levelAfter) << c.name;
        EXPECT_EQ(called, c.groupAfter != 0) << c.name << ": the callback only after a group and its standings";
        EXPECT_EQ(server.CountTo(kReport), c.groupAfter != 0 ? 1u : 0u) << c.name;
    }
}

TEST_F(SailingRaceManagerTest, AReportReplyThatIsNotStandingsKeepsTheLastOnes)
{
    Store(RunningConfig());
    Join(2);
    // Two rows as the baseline. The rejected standings below have a single row, so the row count
    // tells which ones the manager holds.
    Receive({{"me", 2, 1}, {"A", 1, 2}});
    ASSERT_TRUE(Race().NewSailingData().has_value());
    // The code must be the number 1: the text "1" is refused even with good standings behind it.
    // The late reply is also well formed, so only its delay can rule it out.
    const GameReply failures[] = {
        GameReply::Envelope(1, engine::Json{{"groupId", 41}}), // standings without rankList
        GameReply::Envelope(1, engine::Json{{"rankList", "none"}}),
        GameReply::Json(engine::Json{{"code", 500}, {"msg", "busy"}}),
        GameReply::Envelope("1", Standings({{"me", 9, 1}})),
        GameReply::Envelope(1, Standings({{"me", 9, 1}})).After(std::chrono::milliseconds(3300)), // time-out
    };
    for (const GameReply& reply : failures) {
        server.Answer(kReport, reply);
        bool called = false;
        Race().SailingRaceReport([&](const events_test::RespRaceData&) { called = true; });
        // A longer wait than usual, because the last reply is held back for 3.3 seconds.
        ASSERT_TRUE(Settle(std::chrono::seconds(8)));
        EXPECT_FALSE(called) << reply.body;
        ASSERT_TRUE(Race().NewSailingData().has_value());
        EXPECT_EQ(Race().NewSailingData()->Rows().size(), 2u) << reply.body;
    }
    // An empty list replaces the two rows, unlike the failures above, which leave them in place.
    Receive({});
    EXPECT_TRUE(Race().NewSailingData()->Rows().empty()) << "an empty list is standings";
}

TEST_F(SailingRaceManagerTest, StartUpReportsForARacerAndTheStageFinishesOnlyWithStandings)
{
    // The goal is 3 and the player has 3, so the missing standings are the only thing left to hold
    // the finish back.
    Store(RunningConfig(7, 3));
    Join(3);
    MakeReady();
    EXPECT_FALSE(Race().IsStageFinish()) << "no standings received in this run";
    ServeStandings({{"me", 3, 1}});
    // Start-up takes no callback, so the arrival of its report's reply is seen through
    // NewSailingData.
    Race().OnInit();
    ASSERT_TRUE(PumpUntil([] { return SailingRaceManager::Instance().NewSailingData().has_value(); }));
    Race().HotUpdateIsReady = true; // the start-up does not check the package itself
    EXPECT_TRUE(Race().IsStageFinish());
    Race().PlayerData().isGet = true;
    EXPECT_FALSE(Race().IsStageFinish()) << "nothing to take";
    Race().PlayerData().isGet = false;
    // Each step from here changes one condition. At 2 of 3 levels, with standings not marked
    // complete, neither way to finish applies.
    Race().PlayerData().progress = 2;
    EXPECT_FALSE(Race().IsStageFinish()) << "neither complete nor at the goal";
    // Complete standings finish the stage even for a player at 2 of 3 levels and in fourth place.
    Receive({{"me", 2, 4}}, true);
    EXPECT_TRUE(Race().IsStageFinish()) << "the group's race is decided";
}

TEST_F(SailingRaceManagerTest, MovesPairThePlayersOfBothStandingsInTheOldOrder)
{
    Store(RunningConfig());
    Join(3);
    EXPECT_FALSE(Race().GetSailingMoveDatas().has_value()) << "no standings yet";
    // Old standings alone are not enough: a move needs a value from before and one received in
    // this run.
    Race().PlayerData().oldSailingData = events_test::StandingsRecord({{"A", 3, 2}, {"B", 5, 1}});
    EXPECT_FALSE(Race().GetSailingMoveDatas().has_value()) << "none received in this run";
    Receive({{"B", 7, 1}, {"C", 2, 3}, {"A", 3, 2}});
    const auto moves = Race().GetSailingMoveDatas();
    ASSERT_TRUE(moves.has_value());
    // Each move holds the player, the old progress, the new one and the difference: B goes from 5
    // to 7, which gives 2. A comes first as in the old list, though B leads and the new list
    // starts with B. C has no old value and is left out.
    EXPECT_EQ(*moves, (std::vector<corvane::Modules::RaceMoveData>{{"A", 3, 3, 0}, {"B", 5, 7, 2}}));
    // The received standings become the old ones, so C is now among the three rows and can be
    // paired next time.
    Race().ReplaceOldValue();
    EXPECT_EQ(Race().PlayerData().oldSailingData->Rows().size(), 3u);
}

TEST_F(SailingRaceManagerTest, RewardsAreCountedPerEdition)
{
    Store(RunningConfig());
    EXPECT_EQ(Race().GetRewardCountByActivityId(7), 0);
    // The result reads the other way round from the method's name: true means that the limit is
    // not reached yet, and it turns false after the first reward.
    EXPECT_TRUE(Race().IsRewardMaxCount()) << "this edition may still give a reward";
    Race().AddGetRewardCountByActivityId(7);
    EXPECT_EQ(Race().GetRewardCountByActivityId(7), 1);
    EXPECT_FALSE(Race().IsRewardMaxCount());
    EXPECT_FALSE(Race().IsShowIcon(false)) << "one claimed reward hides the race for the edition";
    EXPECT_EQ(Race().GetRewardCountByActivityId(8), 0);
    SailingRace::SailingRaceData saved;
    ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(SailingRaceManager::SaveKey, ""), saved));
    // The count is saved under the edition's id as a text key, and asking about edition 8 above
    // has added no entry for it.
    EXPECT_EQ(engine::DumpJson(engine::ToJson(saved)["getRewardCountDict"]), R"({"7":1})");
}

} // namespace
