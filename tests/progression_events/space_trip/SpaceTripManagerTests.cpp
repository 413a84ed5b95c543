// The space trip's core: the win-multiplier ladder through level entry and win, the merge of a
// received season, the icon test, the saved record with its doubled keys, and token awards that
// grant the rewards of the stages they complete in the same commit as the progress.
#include "tests/progression_events/space_trip/SpaceTripFixture.h"
#include "tests/services/support/KillHarness.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/sdk/Sdks.h"

#include <gtest/gtest.h>

namespace {

using space_trip_test::SpaceTripTest;

// Reads the labels of the recorded "SpaceTrip" analytics events in the order they were sent. The
// label is the stage reached, not the one completed: completing stages 1 and 2 gives "2" and "3".
std::vector<std::string> TripStageEvents()
{
    std::vector<std::string> labels;
    for (const auto& call : engine::sdk::Sdks::Current().Recorder().CallsTo("appAnalytics", "Event")) {
        if (call.args["name"] == "SpaceTrip") {
            labels.push_back(call.args["label"].get<std::string>());
        }
    }
    return labels;
}

// Entering a level takes the multiple out of the record, leaves 1 there and remembers the old
// value. GameWin pays that value in balls and sets the next step of the ladder. Each row checks
// memory, record and notice after both calls.
TEST_F(SpaceTripTest, AWinPaysTheEntryMultipleAndClimbsTheLadder)
{
    // Here stored is the multiple in the record after the win, and saved is the first value
    // expected in the win's notice.
    struct Case {
        std::int32_t entry, next, stored;
        bool saved;
    };
    // 10 stays 10 in memory only: the record keeps the 1 of the entry.
    const Case cases[] = {{1, 2, 2, true}, {2, 4, 4, true}, {4, 6, 6, true}, {6, 10, 10, true}, {10, 10, 1, false}};
    Store();
    MakeTripReady();
    for (const Case& c : cases) {
        // Each row starts from a saved state of its own, so nothing carries over from the row
        // before.
        Player().multiple = c.entry;
        Player().ballCount = 0;
        Trip().Save();
        heard.clear();
        Enter();
        ASSERT_EQ(heard.size(), 1u) << c.entry;
        // The last two values are the multiple before and after. For entry 4 the notice is {1, 4,
        // 1} here and {1, 1, 6} after the win.
        EXPECT_EQ(heard[0].values, (std::vector<std::int64_t>{1, c.entry, 1})) << c.entry;
        EXPECT_EQ(Saved()["playerDataSpaceTrip"]["multiple"], 1) << c.entry;
        Trip().GameWin();
        EXPECT_EQ(Player().ballCount, c.entry) << c.entry;
        EXPECT_EQ(Player().multiple, c.next) << c.entry;
        EXPECT_EQ(Saved()["playerDataSpaceTrip"]["multiple"], c.stored) << c.entry;
        // The balls are in the record even for entry 10, where the climbed multiple is not.
        EXPECT_EQ(Saved()["playerDataSpaceTrip"]["ballCount"], c.entry) << c.entry;
        ASSERT_EQ(heard.size(), 2u) << "no 168 for the win's balls, " << c.entry;
        EXPECT_EQ(heard[1].values, (std::vector<std::int64_t>{c.saved ? 1 : 0, 1, c.next})) << c.entry;
    }
}

// A loss makes no call of its own: the entry has already put the multiple down to 1, and without
// GameWin nothing raises it again.
TEST_F(SpaceTripTest, ALossKeepsTheOneOfTheEntryAndOnlyAnOpenEntryRecordsTheMultiple)
{
    Store();
    MakeTripReady();
    Player().multiple = 4;
    Enter();
    EXPECT_EQ(Player().multiple, 1);
    EXPECT_EQ(Trip().GetEnterGameMultiple(), 4);

    // The first win after a start, in a level entered after the season closed, pays 0 and keeps 1.
    events_test::ResetEvents();
    // Dropping the singletons also drops the multiple remembered at entry. Load brings back just
    // what the record holds, so the ready flag is set again by hand.
    Kestrel::Tools::ResetSingletons();
    Trip().Load();
    Trip().HotUpdateIsReady = true;
    // With the end ten seconds past, the next Enter records no multiple, and GameWin has nothing
    // to pay from.
    Trip().Config().endTime = kNow - 10;
    Player().ballCount = 3;
    Enter();
    // Cleared after Enter, so the final check covers the notices of GameWin alone.
    heard.clear();
    Trip().GameWin();
    EXPECT_EQ(Player().ballCount, 3);
    EXPECT_EQ(Player().multiple, 1);
    EXPECT_TRUE(heard.empty());
}

// MakeTripReady is left out on purpose. The entry still takes the multiple from 2 to 1, but the
// win neither pays the 2 balls nor climbs.
TEST_F(SpaceTripTest, AWinPaysNothingWhileThePackageIsNotReady)
{
    Store();
    Player().multiple = 2;
    Enter();
    Trip().GameWin();
    EXPECT_EQ(Player().ballCount, 0);
    EXPECT_EQ(Player().multiple, 1);
}

// Each hidden row fails one test while the others would let the icon show. The package row comes
// twice, since the caller decides whether readiness counts. Once the season is over, a single ball
// left is enough to keep the icon.
TEST_F(SpaceTripTest, TheIconShowsInItsOrderOfTests)
{
    struct Case {
        const char* name;
        bool ready, stored, finished, open;
        std::int32_t balls;
        bool checkPackage, shown;
    };
    const Case cases[] = {
        {"package not ready", false, true, false, true, 3, true, false},
        {"package not asked", false, true, false, true, 0, false, true},
        {"nothing stored", true, false, false, true, 3, true, false},
        {"finished", true, true, true, true, 3, true, false},
        {"open", true, true, false, true, 0, true, true},
        {"over with balls", true, true, false, false, 1, true, true},
        {"over without balls", true, true, false, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SpaceTrip::SpaceTripConfig config = RunningConfig();
        // A periods value of 0 is how a missing season looks to the manager.
        if (!c.stored) {
            config.periods = 0;
        }
        if (!c.open) {
            config.endTime = kNow - 1;
        }
        Trip().Config() = config;
        Trip().HotUpdateIsReady = c.ready;
        Player().isGetReward = c.finished;
        Player().ballCount = c.balls;
        EXPECT_EQ(Trip().IsShowIcon(c.checkPackage), c.shown) << c.name;
    }
}

// One record is carried through all the steps, so their order matters: each merge starts from the
// season and the balls that the previous one left.
TEST_F(SpaceTripTest, AReceivedSeasonMergesByItsPeriods)
{
    // None stored: a closed season waits, an open one is taken; both saved.
    SpaceTrip::SpaceTripConfig closed = RunningConfig();
    closed.endTime = kNow - 5;
    Trip().DataCheck(closed);
    EXPECT_EQ(Trip().Config().periods, 0);
    // The closed season is not taken, yet the record is written. Its presence shows that the
    // refusal also went through a save.
    EXPECT_TRUE(Saved().contains("SpaceTripConfig"));
    Trip().DataCheck(RunningConfig());
    EXPECT_EQ(Saved()["spaceTripConfig"]["periods"], 1);

    // The same season replaces the configuration and keeps the player.
    Player() = {4, 7, 3, 20, 5, false};
    Trip().SpaceTripData().guideStep = 2;
    SpaceTrip::SpaceTripConfig longer = RunningConfig();
    longer.endTime += 86400;
    Trip().DataCheck(longer);
    EXPECT_EQ(Trip().Config().endTime, longer.endTime);
    EXPECT_EQ(Player().ballCount, 7);
    EXPECT_EQ(Player().curlevel, 3);

    // A newer one while 3 balls are left closes the old season 1000 s before now.
    Player().ballCount = 3;
    SpaceTrip::SpaceTripConfig next = RunningConfig(2);
    // Two stages instead of five, so the stage count shows later whether this season has really
    // been taken.
    next.stageConfigs.resize(2);
    Trip().DataCheck(next);
    EXPECT_EQ(Trip().Config().periods, 1);
    // The new season is not stored yet. The old one stays with its end moved into the past, so no
    // balls are lost and the next pull can try again.
    EXPECT_EQ(Trip().Config().endTime, kNow - 1000);
    EXPECT_EQ(Player().ballCount, 3);
    EXPECT_TRUE(Trip().IsShowIcon(false)) << "the balls keep the old season shown";

    // An older one changes nothing.
    Trip().DataCheck(RunningConfig(0));
    EXPECT_EQ(Trip().Config().endTime, kNow - 1000);

    // The balls spent, the newer season comes with fresh progress; the guide is never reset.
    Player().ballCount = 0;
    Trip().DataCheck(next);
    EXPECT_EQ(Trip().Config().periods, 2);
    EXPECT_EQ(Trip().Config().StageCount(), 2);
    EXPECT_EQ(Player().multiple, 1);
    EXPECT_EQ(Player().curlevel, 1);
    EXPECT_EQ(Player().curMult, 0);
    EXPECT_EQ(Trip().SpaceTripData().guideStep, 2);
    // The fresh progress is in the record at once, without a separate Save.
    EXPECT_EQ(Saved()["playerDataSpaceTrip"]["curlevel"], 1);
}

// Covers two kinds of bad input: a received configuration, which must leave the stored season as
// it is, and a saved record, which falls back to an empty season and a fresh player.
TEST_F(SpaceTripTest, AnUnreadableConfigurationOrRecordFallsBackWithAWarning)
{
    Store();
    engine::ScopedLogCapture log;
    // This is valid JSON with a string where a number belongs, so it passes the parser and fails
    // when the fields are read.
    Trip().RefreshConfig(R"({"periods": "two"})");
    EXPECT_TRUE(log.Contains("[SpaceTrip] the configuration does not read", engine::LogLevel::Warning));
    EXPECT_EQ(Trip().Config().periods, 1);

    // This text is no JSON at all. Load copies it to a second key, so a later save cannot
    // overwrite the evidence.
    EncryptSet::SetString(SpaceTripManager::SaveKey, "{not json");
    Trip().Load();
    EXPECT_EQ(Trip().Config().periods, 0);
    EXPECT_EQ(Player().multiple, 1);
    EXPECT_EQ(EncryptSet::GetString(SpaceTripManager::BadSaveKey), "{not json") << "kept for whoever looks";
}

// The record holds the configuration and the progress under two spellings each, and the same goes
// for the field inside the configuration. Saving must write both alike, and loading must manage
// with either.
TEST_F(SpaceTripTest, TheRecordIsSavedUnderBothKeysAndReadFromEither)
{
    Store();
    Player().ballCount = 9;
    Trip().Save();
    const engine::Json saved = Saved();
    EXPECT_EQ(saved["SpaceTripConfig"], saved["spaceTripConfig"]);
    EXPECT_EQ(saved["PlayerDataSpaceTrip"], saved["playerDataSpaceTrip"]);
    EXPECT_EQ(saved["spaceTripConfig"]["Periods"], saved["spaceTripConfig"]["periods"]);
    EXPECT_EQ(saved["spaceTripConfig"]["stageConfigs"][2]["rewards"], "99991,200;10011,1");
    for (const char* key : {"multiple", "ballCount", "curlevel", "curExp", "curMult", "isGetReward"}) {
        EXPECT_TRUE(saved["playerDataSpaceTrip"].contains(key)) << key;
    }

    struct Case {
        const char* name;
        const char* text;
        std::int32_t balls;
        std::int64_t periods;
    };
    // Where both spellings are present with different values, the lower-case one wins: 6 balls
    // over 4 and periods 5 over 3. An empty text gives a fresh record without a season.
    const Case cases[] = {
        {"accessor keys only", R"({"PlayerDataSpaceTrip": {"ballCount": 4}, "SpaceTripConfig": {"Periods": 3}})", 4, 3},
        {"the field wins",
         R"({"PlayerDataSpaceTrip": {"ballCount": 4}, "playerDataSpaceTrip": {"ballCount": 6},
             "SpaceTripConfig": {"periods": 5, "Periods": 3}})",
         6, 5},
        {"empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        EncryptSet::SetString(SpaceTripManager::SaveKey, c.text);
        Trip().Load();
        EXPECT_EQ(Player().ballCount, c.balls) << c.name;
        EXPECT_EQ(Trip().Config().periods, c.periods) << c.name;
        // No row contains a stage, so each must come out with the default of 1, not with 0.
        EXPECT_EQ(Player().curlevel, 1) << c.name;
    }
}

// Item 40000 is the space ball. Granting it through the user data must reach the trip's own count
// and its record, without the notice a direct update can send.
TEST_F(SpaceTripTest, GrantedSpaceBallsGoToTheTripWithoutANotification)
{
    Store();
    UserData::AddItemNotBroad(ItemCountMap{{40000, 5}}, false);
    EXPECT_EQ(Player().ballCount, 5);
    EXPECT_EQ(Saved()["playerDataSpaceTrip"]["ballCount"], 5);
    EXPECT_TRUE(heard.empty());
    Trip().UpdateBallCount(2, true);
    ASSERT_EQ(heard.size(), 1u);
    // The notice carries the 2 balls added, not the new total of 7.
    EXPECT_EQ(heard[0].values, (std::vector<std::int64_t>{2}));
}

// The award is worked through stage by stage: 350 - 100 - 200 leaves 50 for stage 3. The rewards
// are in the player's account when AwardTokens returns, with no claim step in between.
TEST_F(SpaceTripTest, TokensCrossStagesAndGrantTheirRewardsAtOnce)
{
    Store();
    const std::int32_t coins = UserData::m_nCoin();
    // 350 tokens: stage 1 (100) and stage 2 (200) complete, 50 into stage 3.
    const SpaceTripAward award = Trip().AwardTokens(350);
    EXPECT_EQ(award.completedStages, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Player().curlevel, 3);
    EXPECT_EQ(Player().curExp, 50);
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(Player().ballCount, 5) << "stage 2 pays five balls";
    EXPECT_EQ(Saved()["playerDataSpaceTrip"]["curlevel"], 3);
    EXPECT_EQ(TripStageEvents(), (std::vector<std::string>{"2", "3"}));

    // Past the last stage the rest is dropped and the season finishes; afterwards an award counts 0.
    Trip().AwardTokens(100000);
    // Five stages exist, so 6 means one past the last and goes together with the finished flag.
    EXPECT_EQ(Player().curlevel, 6);
    EXPECT_TRUE(Player().isGetReward);
    EXPECT_EQ(UserData::GetItemNum(10012), 2);
    const SpaceTripAward late = Trip().AwardTokens(500);
    // The result reports the tokens really taken, so a finished season answers 0 to an award of
    // 500.
    EXPECT_EQ(late.tokens, 0);
    EXPECT_TRUE(late.completedStages.empty());
    EXPECT_EQ(Player().curlevel, 6);
    EXPECT_EQ(Trip().AwardTokens(0).tokens, 0);
}

// Killed at any commit, a landing's progress and its stages' rewards are both there or both not.
TEST_F(SpaceTripTest, AnAwardKilledAtAnyCommitGrantsItsStagesExactlyWithTheProgress)
{
    Store();
    const std::int32_t coins = UserData::m_nCoin();
    // Does what a fresh start does after each kill: drops the values in memory and reads user data
    // and trip back from storage. The checks therefore see just what was committed.
    services_test::KillHarness harness([] {
        UserData::ResetForNewRun();
        UserData::Init();
        SpaceTripManager::Instance().Load();
    });
    harness.Seed();
    const int kills = harness.AtEveryCommit([] { return SpaceTripManager::Instance().AwardTokens(350).tokens == 350; },
                                            [&](std::uint64_t k) {
                                                // Stage 3 means the whole award went in and stage 1
                                                // that none of it did. Stage 2 would be half an
                                                // award and fails. Coins and balls must follow the
                                                // same side: 100 coins and five balls, or neither.
                                                const bool taken = Player().curlevel == 3;
                                                EXPECT_TRUE(taken || Player().curlevel == 1) << k;
                                                EXPECT_EQ(UserData::m_nCoin(), coins + (taken ? 100 : 0)) << k;
                                                EXPECT_EQ(Player().ballCount, taken ? 5 : 0) << k;
                                            });
    // Without a single kill the checks above would never have run, and the test would pass without
    // proving anything.
    EXPECT_GE(kills, 1);
}

} // namespace
