// The airship race's data and its exchange with the game server: the phase record and its clamp, the
// merge of a new configuration by edition (saved by nobody but the next save), the level hooks that
// zero the progress at entry and give it back at a win, the sign-up and report bodies, replies that are
// not a success changing nothing, a configuration without the player's phase, and the standings moves.
#include "tests/events/support/EventsFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/NotifyConst.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AirshipRace::AirshipRaceConfig;
using AirshipRace::AirshipRacePhasesConfigItem;
using AirshipRace::PlayerDataAirshipRace;
using events_test::EventsTest;
using events_test::GameReply;
using events_test::Row;

// The tests drive the one shared manager: they edit Config and PlayerData in place, write both to
// storage with Save and read the stored text back through Saved. Server replies are prepared
// before the call that triggers a request, and Settle or PumpUntil lets the exchange run before
// anything is checked.
class AirshipRaceManagerTest : public EventsTest {
protected:
    // 30 levels passed is play level 31, the lowest level that the range "30-10000" lets in.
    AirshipRaceManagerTest() { UserData::SetLevelPass(30); }

    static AirshipRaceManager& Airship() { return AirshipRaceManager::Instance(); }

    /// A running race of three phases (5 players; 3, 5 and 7 wins), entries closing a day before the end.
    static AirshipRaceConfig AirshipConfig(std::int64_t id = 21)
    {
        AirshipRaceConfig config;
        config.activityId = id;
        config.activityName = "AirshipRace";
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "30-10000";
        config.groupingConfig = "airship-default";
        // Each item holds the phase number, the group size, the wins needed and the reward. The
        // three win counts differ, so a test can tell from the clamp which phase was used.
        config.phasesConfigs = std::vector<AirshipRacePhasesConfigItem>{
            {1, 5, 3, "99991,100"}, {2, 5, 5, "99991,200;99993,1800"}, {3, 5, 7, "99991,400"}};
        return config;
    }
    static void StoreAirship(const AirshipRaceConfig& config)
    {
        // Only the configuration is replaced. The player's record stays as it is and is saved
        // along with it, which lets a test change the event's times in the middle of a race.
        Airship().Config() = config;
        Airship().Save();
    }
    /// The player in group 41 of a phase with progress.
    static void JoinAirship(std::int32_t progress = 0, std::int32_t phase = 1)
    {
        // Sets the fields directly, without going through SetProgress. isGet, upgrade and the old
        // standings are left alone, so a test that has touched them must clear them first.
        PlayerDataAirshipRace& player = Airship().PlayerData();
        player.phasesId = phase;
        player.groupId = 41;
        player.level = "L1";
        player.progress = progress;
        Airship().Save();
    }
    static AirshipRace::AirshipRaceData Saved()
    {
        // Parses the stored text rather than the live object, so it shows what a restart would
        // find.
        AirshipRace::AirshipRaceData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(AirshipRaceManager::SaveKey, ""), saved));
        return saved;
    }
    /// The level run's entry step, as GameRuntimeManager takes it.
    static void EnterLevel()
    {
        // The order matters: the score is remembered before it is zeroed, and the zero is then
        // saved. With progress 2, the entry remembers 2 and stores 0, and a win makes it 3;
        // zeroing first would make every win give 1. The deadline is ignored here, so a racer
        // keeps scoring after entries close.
        if (Airship().IsOpenNotForbiddenTime(0) && Airship().IsJoin()) {
            Airship().SetEnterGameScore();
            Airship().SetProgressZero();
            Airship().Save();
        }
    }
};

TEST_F(AirshipRaceManagerTest, ThePhaseReadsClampedAndAStoredRecordReadsBackAsWritten)
{
    struct Case {
        std::int32_t raw;
        std::int32_t phase;
        std::int32_t afterStageUp;
    };
    // StageUp counts from the clamped phase, not the raw one: -4 reads as 1 and moves to 2, while
    // -4 + 1 would have clamped back to 1. Phase 3 is the last, so 3 and 9 both end at 3.
    const Case cases[] = {{-4, 1, 2}, {0, 1, 2}, {1, 1, 2}, {2, 2, 3}, {3, 3, 3}, {9, 3, 3}};
    for (const Case& c : cases) {
        PlayerDataAirshipRace player;
        // Every member that StageUp must reset gets a value other than its default, so a forgotten
        // reset shows.
        player.phasesId = c.raw;
        player.groupId = 7;
        player.level = "L";
        player.progress = 2;
        player.isGet = true;
        player.oldSailingData = events_test::StandingsRecord({{"me", 2, 1}});
        EXPECT_EQ(player.PhasesId(), c.phase) << c.raw;
        player.StageUp();
        EXPECT_EQ(player.PhasesId(), c.afterStageUp) << c.raw;
        EXPECT_EQ(player.phasesId, c.afterStageUp) << c.raw << ": stored clamped";
        EXPECT_EQ(player.upgrade, 1) << c.raw;
        EXPECT_EQ(player.groupId, 0) << c.raw;
        EXPECT_FALSE(player.level.has_value()) << c.raw;
        EXPECT_EQ(player.progress, 0) << c.raw;
        EXPECT_FALSE(player.isGet) << c.raw;
        EXPECT_FALSE(player.oldSailingData.has_value()) << c.raw;
        player.NextPeriod(2);
        EXPECT_EQ(player.upgrade, 1) << "NextPeriod keeps upgrade";
    }

    // A record written with a raw phase outside 1..3 and every member set reads back member for member.
    StoreAirship(AirshipConfig());
    PlayerDataAirshipRace& player = Airship().PlayerData();
    // Phase 0 is outside 1..3 on purpose: clamping happens when the phase is read through
    // PhasesId, and the stored number must survive a load.
    player.phasesId = 0;
    // Larger than a 32-bit integer can hold, so a narrowing anywhere between the field and the
    // JSON text would change it.
    player.groupId = 9'000'000'000;
    player.level = "25";
    player.progress = 2;
    player.isGet = true;
    player.upgrade = 1;
    player.oldSailingData = events_test::StandingsRecord({{"me", 2, 1}, {"A", 1, 2}});
    Airship().Save();
    const std::string written = EncryptSet::GetString(AirshipRaceManager::SaveKey, "");
    // Empties the manager's memory, so the values checked next can have come only from the stored
    // text.
    Airship().ResetForNewRun();
    Airship().Load();
    EXPECT_EQ(Airship().PlayerData().phasesId, 0) << "the raw phase is not rewritten by the read";
    EXPECT_EQ(Airship().PlayerData().PhasesId(), 1);
    EXPECT_EQ(Airship().PlayerData().groupId, 9'000'000'000);
    EXPECT_EQ(Airship().PlayerData().oldSailingData->Rows().size(), 2u);
    EXPECT_EQ(Airship().Config().phasesConfigs->at(1).reward, "99991,200;99993,1800");
    Airship().Save();
    // Compared as text: loading and saving again must not add, drop or reorder a key.
    EXPECT_EQ(EncryptSet::GetString(AirshipRaceManager::SaveKey, ""), written) << "read and written unchanged";

    // One text is not JSON at all; the other is valid JSON with a string where groupId needs a
    // number. Either way the whole record is given up, configuration included, and not just the
    // field that failed.
    for (const char* bad : {"not json", R"({"playerDataAirshipRace":{"groupId":"x"}})"}) {
        EncryptSet::SetString(AirshipRaceManager::SaveKey, bad);
        engine::ScopedLogCapture log;
        Airship().Load();
        EXPECT_EQ(Airship().PlayerData().groupId, 0) << bad;
        EXPECT_EQ(Airship().Config().activityId, 0) << bad;
        EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning)) << bad;
        // The unreadable text is copied to a second key, because the next save overwrites the
        // first.
        EXPECT_EQ(EncryptSet::GetString(AirshipRaceManager::BadSaveKey, ""), bad) << "kept aside";
    }
}

TEST_F(AirshipRaceManagerTest, ANewConfigurationMergesByEditionWithoutSavingAndThenReports)
{
    // stored and server are edition numbers. endAfter tells which end time must remain, and
    // playerKept whether phase 2 with progress 2 survives the merge.
    struct Case {
        const char* name;
        std::int64_t stored; // 0: none stored
        std::int64_t server;
        bool serverOpen;
        std::int64_t groupId;
        bool isGet;
        std::int64_t idAfter;
        std::int64_t endAfter; // 0: the server copy's end; -1: the stored end
        bool playerKept;
    };
    // An equal edition takes over the server's fields and keeps the player. A newer one depends on
    // the player: in a group with isGet false, edition 21 stays and its end moves to kNow - 1000,
    // so the phase can still be settled; otherwise edition 22 replaces it and the player starts
    // anew. An older edition is ignored, and with none stored the server copy is accepted only if
    // it is open.
    const Case cases[] = {
        {"same edition: the server copy replaces it", 21, 21, true, 41, false, 21, 0, true},
        {"newer edition, a phase unsettled: the old one only ends", 21, 22, true, 41, false, 21, kNow - 1000, true},
        {"newer edition, the phase settled: a fresh start", 21, 22, true, 41, true, 22, 0, false},
        {"newer edition, not signed up: a fresh start", 21, 22, true, 0, false, 22, 0, false},
        {"an older edition changes nothing", 22, 21, true, 41, false, 22, -1, true},
        {"none stored, the server copy open", 0, 21, true, 0, false, 21, 0, true},
        {"none stored, the server copy closed", 0, 21, false, 0, false, 0, -1, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty manager and an empty save. The empty save also serves the
        // later check that the merge wrote nothing.
        Airship().ResetForNewRun();
        EncryptSet::SetString(AirshipRaceManager::SaveKey, "");
        AirshipRaceConfig stored = AirshipConfig(c.stored);
        // Differs from the server copy's end seven days ahead, so the end time found afterwards
        // tells which copy it came from.
        stored.endTime = kNow + 100;
        if (c.stored != 0) {
            Airship().Config() = stored;
        }
        PlayerDataAirshipRace& player = Airship().PlayerData();
        // Phase 2 and progress 2 both differ from the values of a fresh start, 1 and 0.
        player.phasesId = 2;
        player.groupId = c.groupId;
        player.level = "L1";
        player.isGet = c.isGet;
        player.progress = 2;
        AirshipRaceConfig remote = AirshipConfig(c.server);
        remote.groupingConfig = "new";
        if (!c.serverOpen) {
            // Play level 31 is below this range, so the server copy is closed by level while its
            // time window still runs.
            remote.openLevel = "500-10000";
        }
        // Requests are counted per case, so those of the case before must go.
        server.ClearRequests();
        ServeStandings({{"me", 2, 1}});
        Airship().RefreshConfig(engine::ToJsonText(remote));
        const AirshipRaceConfig& after = Airship().Config();
        EXPECT_EQ(after.activityId, c.idAfter) << c.name;
        // The last branch needs a stored edition: with none stored and a closed server copy there
        // is no end time to compare.
        if (c.endAfter == 0) {
            EXPECT_EQ(after.endTime, remote.endTime) << c.name;
            EXPECT_EQ(after.groupingConfig, "new") << c.name << ": every field from the server";
        } else if (c.endAfter > 0) {
            EXPECT_EQ(after.endTime, c.endAfter) << c.name;
            EXPECT_EQ(after.groupingConfig, "airship-default") << c.name;
        } else if (c.stored != 0) {
            EXPECT_EQ(after.endTime, kNow + 100) << c.name;
        }
        EXPECT_EQ(Airship().PlayerData().PhasesId(), c.playerKept ? 2 : 1) << c.name;
        EXPECT_EQ(Airship().PlayerData().progress, c.playerKept ? 2 : 0) << c.name;
        EXPECT_EQ(EncryptSet::GetString(AirshipRaceManager::SaveKey, ""), "") << c.name << ": the merge saves nothing";
        ASSERT_TRUE(Settle()) << c.name;
        // Whether a report is sent depends on the state after the merge. The kept players of
        // editions 21 and 22 are still in group 41 and send one, even where the event was just
        // ended; a fresh start has lost its group and sends none.
        EXPECT_EQ(server.CountTo(kReport), Airship().IsJoin() ? 1u : 0u) << c.name << ": a report follows";
    }

    engine::ScopedLogCapture log;
    Airship().RefreshConfig("{not json");
    EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning));
}

TEST_F(AirshipRaceManagerTest, EnteringALevelZeroesTheProgressAndAWinGivesItBackPlusOne)
{
    StoreAirship(AirshipConfig());
    JoinAirship(2, 2); // phase 2: five wins
    ServeStandings({{"me", 3, 1}});
    // Bound by reference, so the list goes on collecting the values sent after this line.
    const std::vector<int>& changes = Listen(NotifyConst::AirshipRaceExpChange);

    EnterLevel();
    EXPECT_EQ(Airship().PlayerData().progress, 0);
    EXPECT_EQ(Saved().playerDataAirshipRace.progress, 0) << "saved at entry: quitting the game loses the streak";
    EXPECT_EQ(Airship().GetEnterGameScore(), 2);
    // The win adds 1 to the score remembered at entry, 2 + 1 = 3, not to the zero now in the
    // record.
    Airship().GameWin();
    EXPECT_EQ(Airship().PlayerData().progress, 3);
    EXPECT_EQ(Saved().playerDataAirshipRace.progress, 3);
    ASSERT_TRUE(Settle());

    EnterLevel(); // and lost: nothing more is called
    EXPECT_EQ(Airship().PlayerData().progress, 0);
    // The level was lost with the progress at 0. This entry therefore remembers 0, replacing the
    // earlier 3, and the win gives 1.
    Airship().SetEnterGameScore(); // the next entry remembers 0
    Airship().SetProgressZero();
    Airship().GameWin();
    EXPECT_EQ(Airship().PlayerData().progress, 1) << "a loss breaks the streak";
    ASSERT_TRUE(Settle());

    Airship().SetProgress(4);
    EnterLevel();
    Airship().GameWin();
    EXPECT_EQ(Airship().PlayerData().progress, 5);
    EnterLevel();
    Airship().GameWin();
    EXPECT_EQ(Airship().PlayerData().progress, 5) << "5 + 1 clamped to the phase's score";
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Airship().IsProgressFulfill());
    // The values are not plain differences. An entry sends minus the progress it takes away, so
    // -2, -3, 0, -4 and -5, and a win sends 1 even when 0 goes to 3 or when the clamp holds it at
    // 5. SetProgress(4) sends nothing.
    EXPECT_EQ(changes, (std::vector<int>{-2, 1, -3, 0, 1, -4, 1, -5, 1})) << "150 with each value";

    const auto reports = server.RequestsTo(kReport);
    // The win that was clamped at 5 is reported as well, so there are four reports for four wins.
    ASSERT_EQ(reports.size(), 4u) << "one report per win";
    EXPECT_EQ(reports[0].JsonBody()["progress"], 3);
    EXPECT_EQ(reports[3].JsonBody()["progress"], 5);

    // Once entries close a racer still gains; once the event is over, or outside a group, wins score
    // nothing and nothing is sent.
    AirshipRaceConfig entriesClosed = AirshipConfig();
    entriesClosed.forbiddenTime = kNow - 10;
    StoreAirship(entriesClosed);
    Airship().SetProgress(1);
    // Remembers the 1 just set, so the win gives 2; without this call it would build on the score
    // of an earlier entry.
    Airship().SetEnterGameScore();
    Airship().GameWin();
    EXPECT_EQ(Airship().PlayerData().progress, 2);
    ASSERT_TRUE(Settle());
    AirshipRaceConfig over = entriesClosed;
    // Now the window itself has ended, which stops scoring where the entry deadline did not. Both
    // GameWin and AddProgress must leave the 2 alone.
    over.endTime = kNow - 5;
    StoreAirship(over);
    Airship().GameWin();
    Airship().AddProgress(1);
    EXPECT_EQ(Airship().PlayerData().progress, 2);
    // The running event is put back first, so the missing group is the one thing left to stop the
    // win.
    StoreAirship(AirshipConfig());
    Airship().ClearMyRaceData();
    Airship().GameWin();
    EXPECT_EQ(Airship().PlayerData().progress, 0);
    ASSERT_TRUE(Settle());
    // The four reports from before plus the one win after entries closed.
    EXPECT_EQ(server.CountTo(kReport), 5u);
}

TEST_F(AirshipRaceManagerTest, TheSignUpAndReportBodiesCarryThePhase)
{
    UserData::SetUserName("Captain");
    UserData::SetHeadID(4);
    StoreAirship(AirshipConfig());
    Airship().PlayerData().phasesId = 2;
    ServeGroup(41, "L1");
    ServeStandings({{"me", 0, 1}});
    std::optional<events_test::RespRaceData> standings;
    // The callback receives standings, not the sign-up reply: a successful sign-up stores the
    // group, a report follows by itself, and the report's reply reaches the callback.
    Airship().AirshipRaceSignUp([&](const events_test::RespRaceData& data) { standings = data; });
    ASSERT_TRUE(PumpUntil([&] { return standings.has_value(); }));
    EXPECT_EQ(Airship().PlayerData().groupId, 41);
    EXPECT_EQ(Saved().playerDataAirshipRace.level, "L1") << "saved";
    ASSERT_TRUE(Airship().NewSailingData().has_value());

    const AirshipRaceConfig& config = Airship().Config();
    const engine::Json signUp = server.RequestsTo(kSignUp).at(0).JsonBody();
    // The whole body is compared, so an extra, missing or retyped key fails. minStageId is the
    // first number of the level range and stageId the play level, 30 passed + 1. The head number 4
    // travels as text under photoFrameId, while headId is null.
    const engine::Json expectedSignUp = {{"activityId", 21},
                                         {"activityName", "AirshipRace"},
                                         {"endTime", config.endTime},
                                         {"forbiddenTime", config.forbiddenTime},
                                         {"groupNum", 5},
                                         {"mapping", "airship-default"},
                                         {"minStageId", 30},
                                         {"stage", 2},
                                         {"stageId", 31},
                                         {"startTime", config.startTime},
                                         {"winNum", 1},
                                         {"userId", "me"},
                                         {"photoFrameId", "4"},
                                         {"nickName", nullptr},
                                         {"headId", nullptr},
                                         {"badgeId", 0},
                                         {"passVip", 0},
                                         {"progress", 0},
                                         {"stageNum", 0}};
    EXPECT_EQ(signUp, expectedSignUp) << engine::DumpJson(signUp);

    const engine::Json report = server.RequestsTo(kReport).at(0).JsonBody();
    // Here the head number is under headId and photoFrameId is "1", and stageId is 0, so the two
    // bodies cannot be built by one shared routine without these exceptions. groupId and level are
    // the ones the sign-up reply delivered.
    const engine::Json expectedReport = {{"activityId", 21},
                                         {"activityName", "AirshipRace"},
                                         {"endTime", config.endTime},
                                         {"groupId", 41},
                                         {"headId", "4"},
                                         {"badgeId", 0},
                                         {"level", "L1"},
                                         {"nickName", "Captain"},
                                         {"passVip", 0},
                                         {"stage", 2},
                                         {"stageId", 0},
                                         {"startTime", config.startTime},
                                         {"userId", "me"},
                                         {"photoFrameId", "1"},
                                         {"progress", 0},
                                         {"stageNum", 5},
                                         {"groupNum", 5},
                                         {"winNum", 1},
                                         {"flag", true},
                                         {"seq", 0}};
    EXPECT_EQ(report, expectedReport) << engine::DumpJson(report);

    // Entries closed: no sign-up, no callback.
    Airship().ClearMyRaceData();
    // The player has left the group, so the passed deadline is what must hold back the sign-up,
    // not an existing membership.
    AirshipRaceConfig closed = AirshipConfig();
    closed.forbiddenTime = kNow - 10;
    StoreAirship(closed);
    server.ClearRequests();
    Airship().AirshipRaceSignUp(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kSignUp), 0u);
}

TEST_F(AirshipRaceManagerTest, RepliesThatAreNotASuccessChangeNothingAndCallNothing)
{
    StoreAirship(AirshipConfig());
    ServeStandings({{"me", 0, 1}});
    // A reply with a group but no level: the sign-up is taken whole or not at all, so this must
    // not put the player into group 41.
    engine::Json noLevel = engine::Json::object();
    noLevel["groupId"] = 41;
    // The failures range from an error status and a lost connection to text that is no JSON, JSON
    // without the envelope around it, an envelope with null data and one with incomplete data.
    const GameReply signUps[] = {
        GameReply::Status(500, "busy"),  GameReply::Dropped(),
        GameReply::Text("<html>"),       GameReply::Json(engine::Json{{"groupId", 41}, {"level", "L1"}}),
        GameReply::Envelope(1, nullptr), GameReply::Envelope(1, noLevel),
    };
    for (const GameReply& reply : signUps) {
        server.ClearRequests();
        server.Answer(kSignUp, reply);
        bool called = false;
        Airship().AirshipRaceSignUp([&](const events_test::RespRaceData&) { called = true; });
        // Settling first matters twice: a callback that was not called proves something only once
        // the exchange is over, and the callback holds a reference to a local of this loop.
        ASSERT_TRUE(Settle()) << reply.body;
        EXPECT_FALSE(Airship().IsJoin()) << reply.body;
        EXPECT_FALSE(called) << reply.body;
        EXPECT_EQ(server.CountTo(kReport), 0u) << reply.body << ": no report follows";
    }

    JoinAirship(2);
    // One good report comes first, so there are two rows of standings that a bad reply could
    // damage.
    ServeStandings({{"me", 2, 1}, {"A", 1, 2}});
    bool got = false;
    Airship().AirshipRaceReport([&](const events_test::RespRaceData&) { got = true; });
    ASSERT_TRUE(PumpUntil([&] { return got; }));
    // The first has a success code but no standings, and the second carries its failure in the
    // body. The third has good standings but the code as text, "1" instead of 1; accepting it
    // would leave one row instead of two.
    const GameReply reports[] = {
        GameReply::Envelope(1, engine::Json{{"groupId", 41}}),
        GameReply::Json(engine::Json{{"code", 500}, {"msg", "busy"}}),
        GameReply::Envelope("1", events_test::Standings({{"me", 9, 1}})),
    };
    for (const GameReply& reply : reports) {
        server.Answer(kReport, reply);
        bool called = false;
        Airship().AirshipRaceReport([&](const events_test::RespRaceData&) { called = true; });
        ASSERT_TRUE(Settle()) << reply.body;
        EXPECT_FALSE(called) << reply.body;
        EXPECT_EQ(Airship().NewSailingData()->Rows().size(), 2u) << reply.body << ": the last standings stay";
    }
}

TEST_F(AirshipRaceManagerTest, WithoutThePlayersPhaseInTheConfigurationNothingMovesAndItIsLogged)
{
    AirshipRaceConfig config = AirshipConfig();
    // Phases 1 and 2 remain, so a lookup for the player's phase 3 finds nothing although the list
    // is not empty.
    config.phasesConfigs->pop_back(); // no phase 3
    StoreAirship(config);
    JoinAirship(2, 3);
    ServeStandings({{"me", 2, 1}});
    engine::ScopedLogCapture log;
    // Without the phase's item, the zeroing at entry is skipped too. The progress stays at 2
    // through entry and win, so the player loses nothing to a gap in the configuration.
    EnterLevel();
    Airship().GameWin();
    Airship().AirshipRaceReport(nullptr);
    EXPECT_EQ(Airship().PlayerData().progress, 2);
    EXPECT_FALSE(Airship().IsProgressFulfill());
    // Leaving the group makes the sign-up possible again; the phase is then set back to 3 so that
    // the sign-up also meets the absent item.
    Airship().ClearMyRaceData();
    Airship().PlayerData().phasesId = 3;
    Airship().AirshipRaceSignUp(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Requests().size(), 0u);
    EXPECT_TRUE(log.Contains("no item for phase 3", engine::LogLevel::Warning));
    EXPECT_EQ(Airship().GetPhasesConfigItemById(2)->score, 5) << "other phases are still there";

    // Phase 2 now appears twice, with group sizes 5 and 9, and the lookup must return the 9.
    config.phasesConfigs->push_back({2, 9, 9, "x"}); // the last item of a number counts
    StoreAirship(config);
    EXPECT_EQ(Airship().GetPhasesConfigItemById(2)->peopleNum, 9);
    // A configuration without a phase list gives null for a lookup, just as an unknown number
    // does.
    Airship().Config().phasesConfigs.reset();
    EXPECT_EQ(Airship().GetPhasesConfigItemById(0), nullptr);
}

TEST_F(AirshipRaceManagerTest, TheIconTheStageFinishAndTheMovesFollowTheStandings)
{
    struct IconCase {
        const char* name;
        bool open;
        std::int64_t groupId;
        bool isGet;
        bool shown;
    };
    // While the event is open the icon shows regardless of the group. Once it is closed, the icon
    // remains for a player in a group whose phase is unsettled, so that the result can still be
    // reached.
    const IconCase icons[] = {
        {"open", true, 0, false, true},
        {"closed, not signed up", false, 0, false, false},
        {"closed, a phase unsettled", false, 41, false, true},
        {"closed, settled", false, 41, true, false},
    };
    for (const IconCase& c : icons) {
        AirshipRaceConfig config = AirshipConfig();
        if (!c.open) {
            config.endTime = kNow - 5;
        }
        Airship().Config() = config;
        Airship().PlayerData().groupId = c.groupId;
        Airship().PlayerData().isGet = c.isGet;
        EXPECT_EQ(Airship().IsShowIcon(), c.shown) << c.name;
    }

    StoreAirship(AirshipConfig());
    // The last icon case left isGet true, and JoinAirship does not reset it; a settled phase would
    // make the finish checks below fail.
    Airship().ClearMyRaceData();
    JoinAirship(3);
    // The progress is already 3 of the 3 wins of phase 1, yet the stage does not count as finished
    // until standings have arrived.
    EXPECT_FALSE(Airship().IsStageFinish()) << "no standings in this run yet";
    EXPECT_EQ(Airship().GetAirshipMoveDatas(), std::nullopt);
    // An empty list still counts as standings received, so the full progress now finishes the
    // stage, while the moves remain absent rather than becoming an empty list.
    ServeStandings({});
    Airship().AirshipRaceReport(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Airship().GetAirshipMoveDatas(), std::nullopt) << "an empty list moves nobody";
    EXPECT_TRUE(Airship().IsStageFinish()) << "3 of 3";

    // The last argument marks the group's race as complete. With the progress set to 1 of 3, that
    // mark alone finishes the stage.
    ServeStandings({{"A", 2, 1}, {"me", 1, 2}}, true);
    Airship().SetProgress(1);
    Airship().AirshipRaceReport(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Airship().IsStageFinish()) << "the group's race is complete";
    using Move = corvane::Modules::RaceMoveData;
    // A move holds the player, the old value, the new value and the gain. With no snapshot to
    // compare, old and new are the same and the gain is 0.
    EXPECT_EQ(Airship().GetAirshipMoveDatas(), (std::vector<Move>{{"A", 2, 2, 0}, {"me", 1, 1, 0}}))
        << "without a snapshot nobody moves";
    // Takes the current standings as the snapshot, and must run before the next report replaces
    // them. "me" stood at 1 there and comes back with 3, so the move is 1 to 3 with a gain of 2.
    // The result keeps the snapshot's order, A first, and B, who is not in it, is left out.
    Airship().ReplaceOldValue();
    ServeStandings({{"me", 3, 1}, {"A", 2, 2}, {"B", 1, 3}}, false);
    Airship().AirshipRaceReport(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Airship().GetAirshipMoveDatas(), (std::vector<Move>{{"A", 2, 2, 0}, {"me", 1, 3, 2}}))
        << "in the shown order, only players in both";
    Airship().PlayerData().isGet = true;
    EXPECT_FALSE(Airship().IsStageFinish()) << "settled";

    UserData::SetUserName("Captain");
    UserData::SetHeadID(6);
    // The name and head were changed after the snapshot was taken, so the getter has to fill in
    // the player's own row when it is read. The other rows keep the names they were stored with.
    const auto& old = Airship().PlayerData().GetOldSailingData();
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->Rows().at(1).nickName, "Captain") << "the own row shows the current name";
    EXPECT_EQ(old->Rows().at(1).headId, "6");
    EXPECT_EQ(old->Rows().at(0).nickName, "Name A");
}

} // namespace
