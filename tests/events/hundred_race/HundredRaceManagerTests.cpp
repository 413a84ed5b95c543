// The hundred-player race's manager: the field and plan drawn from the shared random source (the same seed
// the same race), the stages won and lost with their eliminations, a level left running by a killed app,
// the cool-down and the icon, the pot's share paid once, configurations that cannot run the race, and a
// stage without a plan entry.
#include "tests/events/support/EventsFixture.h"
#include "tests/services/support/KillHarness.h"

#include "events/hundred_race/HundredRaceManager.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using events_test::EventsTest;

// Tests of a running race call Load first, then DataCheck, which stores a configuration and draws
// the field, then Joined, which signs the player up before any stage is played. The manager is one
// shared instance, so special situations are set up by writing through MutableData, and results
// are compared both in memory and in the saved text.
class HundredRaceManagerTest : public EventsTest {
protected:
    HundredRaceManagerTest()
    {
        UserData::SetLevelPass(40);
        // The field and the plan come from this shared source, so a fixed start makes a failing
        // run repeatable.
        engine::Random::InitState(1234);
    }

    static HundredRaceManager& Race() { return HundredRaceManager::Instance(); }

    // At kNow the race has run for an hour, and newcomers are still admitted for six of its seven
    // remaining days. The id tells editions apart: DataCheck with the same id keeps the plan
    // already drawn.
    static HundredRaceConfig Config(std::int64_t id = 51)
    {
        HundredRaceConfig config;
        config.activityId = id;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "40-10000";
        config.maxLevelCount = 7;
        config.maxPlayerCount = 100;
        // The first number is included and the second is not: of 100 racers 81 to 90 drop out,
        // which leaves 10 to 19 finishers.
        config.successCount = "10,20";
        config.applyInterval = 3600;
        config.finalCoinCount = 10000;
        // Item 99991 stands twice in the entry for level 7, so its counts have to be added up, not
        // overwritten.
        config.levelAwards = std::vector<HundredRaceAwardrData>{{7, "99991,100;99991,50;2,1"}, {14, "99991,20"}};
        return config;
    }
    static HundredRaceData Saved()
    {
        HundredRaceData saved;
        // EXPECT is used because gtest's fatal ASSERT macros cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(HundredRaceManager::SaveKey, ""), saved));
        return saved;
    }
    /// A level of the race played to its end.
    static void Play(bool win)
    {
        // The flag of a running level is raised only while the icon shows, but the result is
        // reported either way, so the manager can also get a result for a level never entered as a
        // race level.
        if (Race().IsShowIcon(false)) {
            Race().EnterTurn();
        }
        win ? Race().GameWin() : Race().GameLost();
    }
};

TEST_F(HundredRaceManagerTest, AThousandSeededPlansEliminateAllButTheFinishersEvenly)
{
    for (int seed = 0; seed < 1000; ++seed) {
        engine::Random::InitState(static_cast<std::uint32_t>(seed));
        const std::vector<std::int32_t> plan = HundredRaceManager::DrawPlan(Config());
        ASSERT_EQ(plan.size(), 7u) << "seed " << seed;
        const std::int32_t eliminated = std::accumulate(plan.begin(), plan.end(), 0);
        const std::int32_t finishers = 100 - eliminated;
        ASSERT_GE(finishers, 10) << "seed " << seed;
        ASSERT_LE(finishers, 19) << "seed " << seed;
        // Integer division gives the even share: 87 eliminated over 7 stages is 12, so entries
        // from 12 to 14 pass.
        const std::int32_t base = eliminated / 7;
        for (const std::int32_t entry : plan) {
            ASSERT_GE(entry, base) << "seed " << seed;
            ASSERT_LE(entry, base + 2) << "seed " << seed;
        }
    }
    // 7 times 12 is 84, so the 3 left over must be spread among the parts and not lost to
    // rounding.
    const std::vector<std::int32_t> split = HundredRaceManager::SplitInteger(87, 7);
    EXPECT_EQ(std::accumulate(split.begin(), split.end(), 0), 87);
}

TEST_F(HundredRaceManagerTest, TheFieldIsThePlayerFirstThenRivalsCyclingTheTenSpotsAndASeedGivesItAgain)
{
    Race().Load();
    Race().DataCheck(Config());
    // Held as a copy, because the manager's own data is cleared further down and the first draw is
    // still needed for the comparison.
    const HundredRaceData first = Race().HundredRaceData();
    ASSERT_EQ(first.Players.size(), 100u);
    EXPECT_TRUE(first.Players[0].isMyself);
    EXPECT_EQ(first.Players[0].playerId, UserData::HeadID());
    EXPECT_EQ(first.Players[0].posIndex, 0);
    struct Spot {
        std::size_t index;
        std::int32_t posIndex;
    };
    // A rival's spot is (index - 1) % 10 + 1: racer 10 gets 10, racer 11 wraps to 1, and racer 99
    // gets 98 % 10 + 1 = 9. Spot 0 stays with the player.
    for (const Spot& spot : {Spot{1, 1}, Spot{10, 10}, Spot{11, 1}, Spot{20, 10}, Spot{21, 1}, Spot{99, 9}}) {
        EXPECT_EQ(first.Players[spot.index].posIndex, spot.posIndex) << "racer " << spot.index;
    }
    for (const HundredRacePlayerData& racer : first.Players) {
        EXPECT_TRUE(racer.playerId >= 0 && (racer.isMyself || racer.playerId <= 15)) << racer.index;
    }
    EXPECT_EQ(Race().LastPlayerCount, 100);
    EXPECT_EQ(Saved().Players, first.Players) << "saved";

    // The seed returns to the fixture's value before the second draw. The data is cleared again
    // after Load, because a field read back from the save would match without any new draw, and
    // the blank configuration makes edition 51 look new to DataCheck.
    engine::Random::InitState(1234);
    Race().MutableData() = {};
    Race().Load();
    Race().MutableData() = {};
    Race().MutableData().HundredRaceConfig.emplace();
    Race().DataCheck(Config());
    EXPECT_EQ(Race().HundredRaceData().Players, first.Players);
    EXPECT_EQ(Race().HundredRaceData().LevelFailCount, first.LevelFailCount);
}

TEST_F(HundredRaceManagerTest, SevenWinsCompleteTheRaceAndThePotIsPaidOnce)
{
    Race().Load();
    Race().DataCheck(Config());
    Race().Joined();
    EXPECT_EQ(Race().HundredRaceData().Players.size(), 100u) << "the first sign-up keeps the field";
    // Copied before the first win, so the expected sizes follow the plan as it was drawn.
    const std::vector<std::int32_t> plan = Race().HundredRaceData().LevelFailCount;
    std::size_t left = 100;
    for (std::int32_t stage = 0; stage < 7; ++stage) {
        Play(true);
        left -= static_cast<std::size_t>(plan[static_cast<std::size_t>(stage)]);
        ASSERT_EQ(Race().HundredRaceData().Players.size(), left) << "stage " << stage;
        ASSERT_EQ(Race().FailedPlayers.size(), static_cast<std::size_t>(plan[static_cast<std::size_t>(stage)]));
        // Racers leave from the tail: if the first stage drops 12, 88 stay and the last one out
        // has index 88 + 12 - 1 = 99.
        EXPECT_EQ(Race().FailedPlayers.back().index, static_cast<std::int32_t>(left + Race().FailedPlayers.size() - 1))
            << "the highest index goes first, in list order";
        EXPECT_TRUE(Race().NeedPlayAnim);
        EXPECT_EQ(Race().IsEnterTurn(), 0);
    }
    EXPECT_EQ(Race().HundredRaceData().MyCurrentLevel, 7);
    EXPECT_EQ(Race().HundredRaceData().RaceState, HundredRaceState::Complete);
    EXPECT_TRUE(Race().CheekFetchFinalAward());
    EXPECT_TRUE(Race().IsShowIcon(false));

    // Starting from zero, the balance after both claims would show a second payment.
    SetCoins(0);
    const std::int32_t share = 10000 / static_cast<std::int32_t>(left);
    EXPECT_EQ(Race().ClaimFinalAward(), share);
    EXPECT_EQ(Race().ClaimFinalAward(), 0) << "once";
    EXPECT_EQ(UserData::m_nCoin(), share);
    EXPECT_TRUE(Saved().FinalAwardGet);
    EXPECT_EQ(Saved().NextApplyTime, kNow + 3600);
    EXPECT_FALSE(Race().IsShowIcon(false)) << "the cool-down hides the icon";

    // The share by finishers.
    struct Share {
        std::size_t finishers;
        std::int32_t coins;
    };
    // 13 finishers take 13 times 769 = 9997 coins, and the 3 left by rounding down go to nobody.
    // An empty list must give 0, not a division by zero.
    for (const Share& row : {Share{13, 769}, Share{1, 10000}, Share{0, 0}}) {
        Race().MutableData().Players.resize(row.finishers);
        EXPECT_EQ(Race().FinalShare(), row.coins) << row.finishers;
    }
}

TEST_F(HundredRaceManagerTest, ALostOrKilledLevelEliminatesThePlayerAndASignUpAfterTheCoolDownDrawsAnew)
{
    Race().Load();
    Race().DataCheck(Config());
    Race().Joined();
    Play(true);
    // One win has moved the race to stage 1, so the coming loss uses plan entry 1.
    const std::int32_t secondStage = Race().HundredRaceData().LevelFailCount[1];
    const std::size_t before = Race().HundredRaceData().Players.size();

    // The app ends inside a racing level: the next start loses the stage.
    Race().EnterTurn();
    // EnterTurn left the flag raised and no result followed. OnInit finds it and counts the stage
    // as lost.
    Race().OnInit();
    EXPECT_EQ(Race().HundredRaceData().RaceState, HundredRaceState::Fail);
    EXPECT_EQ(Race().HundredRaceData().Players.size(), before - static_cast<std::size_t>(secondStage))
        << "the stage's rivals still drop out";
    EXPECT_TRUE(Race().HundredRaceData().Players[0].isMyself) << "the player stays first";
    EXPECT_EQ(Race().IsEnterTurn(), 0);
    EXPECT_TRUE(Race().CheekFail());
    EXPECT_FALSE(Race().IsShowIcon(false));
    EXPECT_FALSE(Race().CheckCanApply());

    // A won level outside a running race only clears the flag.
    Race().EnterTurn();
    Race().GameWin();
    EXPECT_EQ(Race().HundredRaceData().MyCurrentLevel, 1);
    EXPECT_EQ(Race().IsEnterTurn(), 0);

    // The cool-down equals applyInterval, and the moment it runs out already counts as over.
    engine::Clock::SetUnixSeconds(kNow + 3600);
    EXPECT_TRUE(Race().CheckCanApply());
    EXPECT_TRUE(Race().IsShowIcon(false));
    Race().Joined();
    EXPECT_EQ(Race().HundredRaceData().RaceState, HundredRaceState::Join);
    EXPECT_EQ(Race().HundredRaceData().MyCurrentLevel, 0);
    EXPECT_EQ(Race().HundredRaceData().Players.size(), 100u) << "a new field";
}

TEST_F(HundredRaceManagerTest, AfterTheForbiddenTimeARacerKeepsTheIconAndANewcomerLosesIt)
{
    Race().Load();
    Race().DataCheck(Config());
    // Only forbiddenTime moves; the end of the race stays seven days ahead, so the answers below
    // do not come from an expired event.
    Race().MutableData().HundredRaceConfig->forbiddenTime = kNow - 1;
    EXPECT_FALSE(Race().IsShowIcon(false));
    Race().Joined();
    EXPECT_TRUE(Race().IsShowIcon(false));
    EXPECT_TRUE(Race().IsStageFinish());
    // The player is still signed up here, so it is the cleared HotUpdateIsReady that hides the
    // icon.
    Race().HotUpdateIsReady = false;
    EXPECT_FALSE(Race().IsShowIcon(true));
}

TEST_F(HundredRaceManagerTest, AConfigurationThatCannotRunTheRaceIsRefusedAndTheStoredOneKept)
{
    Race().Load();
    Race().DataCheck(Config());
    struct Case {
        const char* name;
        const char* successCount;
        std::int32_t levels;
        std::int32_t players;
    };
    // In the last row "1,5" would be a valid range, so the field of 29 alone causes the refusal.
    // "20,20" fails because an excluded upper end leaves nothing to draw from.
    for (const Case& row :
         {Case{"a not below b", "20,20", 7, 100}, Case{"not numbers", "ten,20", 7, 100},
          Case{"one number", "10", 7, 100}, Case{"b above the field", "10,101", 7, 100},
          Case{"a below 0", "-1,5", 7, 100}, Case{"no stage", "10,20", 0, 100}, Case{"fewer than 30", "1,5", 7, 29}}) {
        // The id differs from the stored 51, so a configuration accepted by mistake would show at
        // once.
        HundredRaceConfig bad = Config(52);
        bad.successCount = row.successCount;
        bad.maxLevelCount = row.levels;
        bad.maxPlayerCount = row.players;
        // Created anew for each row, so a message logged for an earlier row cannot satisfy this
        // one.
        engine::ScopedLogCapture log;
        Race().DataCheck(bad);
        EXPECT_EQ(Race().HundredRaceConfig().activityId, 51) << row.name;
        EXPECT_EQ(Race().HundredRaceData().Players.size(), 100u) << row.name;
        EXPECT_TRUE(log.Contains("the configuration is refused")) << row.name;
    }
}

TEST_F(HundredRaceManagerTest, AStageWithoutAPlanEntryEliminatesNobodyAndBoatAwardsAddUp)
{
    Race().Load();
    Race().DataCheck(Config());
    Race().Joined();
    HundredRaceConfig longer = Config();
    // The plan keeps entries 0 to 6, so stages 7 and 8 of the longer race have none.
    longer.maxLevelCount = 9;
    Race().DataCheck(longer);
    EXPECT_EQ(Race().HundredRaceData().LevelFailCount.size(), 7u) << "the same edition keeps its plan";
    // Index 7 lies one past the end of the plan. The win must still advance the race to 8 without
    // reading an entry there.
    Race().MutableData().MyCurrentLevel = 7;
    Race().MutableData().BoatGone.push_back(7);
    const std::size_t before = Race().HundredRaceData().Players.size();
    Play(true);
    EXPECT_EQ(Race().HundredRaceData().Players.size(), before);
    EXPECT_EQ(Race().HundredRaceData().MyCurrentLevel, 8);

    // Item 99991 adds up to 100 + 50 = 150; with the 20 from level 14, not reached yet, it would
    // be 170.
    Race().MutableData().MyCurrentLevel = 7;
    const ItemCountMap awards = Race().GetLeaveAwards();
    EXPECT_EQ(awards.at(99991), 150);
    EXPECT_EQ(awards.at(2), 1);
    Race().MutableData().HundredRaceConfig->levelAwards.reset();
    EXPECT_TRUE(Race().GetLeaveAwards().empty());
}

TEST_F(HundredRaceManagerTest, AWonStageAndItsClearedFlagSurviveAKillAtEveryCommitTogether)
{
    Race().Load();
    Race().DataCheck(Config());
    Race().Joined();
    // The flag is raised before the harness starts, so the state under test is stage 0 with flag
    // 1.
    Race().EnterTurn();
    services_test::KillHarness harness([] { HundredRaceManager::Instance().Load(); });
    harness.Seed();
    const int points = harness.AtEveryCommit(
        [] {
            HundredRaceManager::Instance().GameWin();
            return true;
        },
        [](std::uint64_t k) {
            HundredRaceManager& race = HundredRaceManager::Instance();
            const std::int32_t stage = race.HundredRaceData().MyCurrentLevel;
            const std::int32_t flag = race.IsEnterTurn();
            // Mixed pairs are the danger: stage 1 with flag 1 would make the next start count a
            // level as lost after it was won, and stage 0 with flag 0 would forget the win. Stage
            // and flag therefore have to reach the save in the same commit.
            EXPECT_TRUE((stage == 0 && flag == 1) || (stage == 1 && flag == 0))
                << "kill at commit " << k << ": stage " << stage << ", flag " << flag;
        });
    // Without a single commit the check above would not run, and the test would pass while proving
    // nothing.
    EXPECT_GE(points, 1);
}

} // namespace
