// Seeds, single runs on the two generator-independent fixtures, aggregation and policy batches.
#include "SimFixtures.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/simulation/HeadlessLevelBuilder.h"
#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/RunSession.h"
#include "ant_logic/simulation/SimBatchRunner.h"
#include "ant_logic/simulation/SimStats.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <map>
#include <span>

using LevelSimulator::DeriveSeeds;

namespace {

constexpr SimPolicy AllPolicies[] = {SimPolicy::Random, SimPolicy::Greedy, SimPolicy::Sequential};

// A record built by hand for the aggregation tests, with no level played. Both outcomes are set
// because a deadlock ends the run for good, with the death on the last tap.
SimRunRecord Deadlocked(int deathClicks)
{
    SimRunRecord r;
    r.Outcome = SimOutcome::Deadlocked;
    r.FinalOutcome = SimOutcome::Deadlocked;
    r.DeathClicks = deathClicks;
    r.TotalClicks = deathClicks;
    return r;
}

SimRunRecord Ended(SimOutcome outcome, SimOutcome finalOutcome)
{
    SimRunRecord r;
    r.Outcome = outcome;
    r.FinalOutcome = finalOutcome;
    // Decided by the outcome within the tap budget, not by the final one: a run that freezes first
    // and is won later does not count as won within N.
    r.WonWithinN = outcome == SimOutcome::Won;
    return r;
}

} // namespace

TEST(LevelSimulatorSeeds, DerivedSeedsMatchTheirFormulaAndGrowByPrefix)
{
    // Seeds are signed 32-bit values, so negative ones are normal and must not be treated as
    // errors.
    EXPECT_EQ(DeriveSeeds(20260820, 3), (std::vector<std::int32_t>{118880916, -207855348, -2047863896}));
    EXPECT_EQ(DeriveSeeds(0, 2), (std::vector<std::int32_t>{1020716019, 454327756}));
    EXPECT_EQ(DeriveSeeds(0, 1), (std::vector<std::int32_t>{1020716019}));
    const auto longer = DeriveSeeds(-5, 50);
    const auto shorter = DeriveSeeds(-5, 7);
    // The prefix rule is what lets a small batch be compared with a larger one: the first 7 of 50
    // seeds play the same games as a batch of 7.
    EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
    EXPECT_TRUE(DeriveSeeds(1, 0).empty());
}

TEST(LevelSimulatorSeeds, MixIsTheFinaliserOfTheSeedPlusTheGoldenRatio)
{
    // Zero is a fixed point of the round. Mix adds its constant first, so a seed of 0 does not
    // stay 0, as the value two lines on shows.
    EXPECT_EQ(LevelSimulator::MixRound(0), 0);
    EXPECT_EQ(LevelSimulator::MixRound(1), 1364076727);
    EXPECT_EQ(LevelSimulator::Mix(0), -1832243442);
    // The addition wraps.
    EXPECT_EQ(LevelSimulator::Mix(-1), 920564995);
}

// Two seeds and three policies must agree to the tap, since other tests rely on this level failing
// whatever the generator draws.
TEST(LevelSimulatorRunOne, TheEnclosedColourDeadlocksOnTheFifthTapForEveryPolicy)
{
    const AntLevelConfig level = simfixture::AlwaysDeadlocks();
    for (const SimPolicy policy : AllPolicies) {
        for (const std::int32_t seed : DeriveSeeds(7, 2)) {
            // The last argument allows a greedy finish after the tap budget. A deadlocked run gets
            // none, so its final outcome stays the same as its outcome.
            const SimRunRecord run = LevelSimulator::RunOne(level, seed, LevelSimulator::DefaultN, policy, true);
            EXPECT_EQ(run.Outcome, SimOutcome::Deadlocked) << ToString(policy);
            EXPECT_EQ(run.FinalOutcome, SimOutcome::Deadlocked) << ToString(policy);
            EXPECT_FALSE(run.WonWithinN);
            EXPECT_EQ(run.DeathClicks, 5);
            EXPECT_EQ(run.TotalClicks, 5);
            ASSERT_EQ(run.ClickLog.size(), 5u);
            for (std::size_t i = 0; i < run.ClickLog.size(); ++i) {
                // Steps in the log are numbered from 1, so entry 0 is step 1 and the last step
                // equals the death tap.
                EXPECT_EQ(run.ClickLog[i].Step, static_cast<int>(i) + 1);
                EXPECT_EQ(run.ClickLog[i].Column, 0);
            }
            // Taps happen after a tick, at the tick's time, and never before the previous one.
            EXPECT_FLOAT_EQ(run.ClickLog[0].Time, LevelSimulator::Dt);
            for (std::size_t i = 1; i < run.ClickLog.size(); ++i) {
                EXPECT_GE(run.ClickLog[i].Time, run.ClickLog[i - 1].Time);
            }
            EXPECT_GT(run.SimTicks, 0);
        }
    }
}

TEST(LevelSimulatorRunOne, TheOuterColourFirstIsWonForEveryPolicy)
{
    const AntLevelConfig level = simfixture::AlwaysWon();
    for (const SimPolicy policy : AllPolicies) {
        const SimRunRecord run = LevelSimulator::RunOne(level, 99, LevelSimulator::DefaultN, policy, false);
        EXPECT_EQ(run.Outcome, SimOutcome::Won) << ToString(policy);
        EXPECT_EQ(run.FinalOutcome, SimOutcome::Won) << ToString(policy);
        EXPECT_TRUE(run.WonWithinN);
        // -1 marks a run without a death; 0 would be a valid place in the death histogram.
        EXPECT_EQ(run.DeathClicks, -1);
        EXPECT_EQ(run.TotalClicks, 6);
        // Ending below the tick limit shows that the run ended with the win and was not stopped by
        // the cap.
        EXPECT_LT(run.SimTicks, LevelSimulator::MaxSimTicks);
    }
}

TEST(LevelSimulatorRunOne, ARunOutOfTapsSettlesThenMayBeFinishedGreedily)
{
    const AntLevelConfig level = simfixture::AlwaysWon();

    // One tap: the outer colour's ants clear the border, then nothing more is tapped.
    const SimRunRecord frozen = LevelSimulator::RunOne(level, 3, 1, SimPolicy::Random, false);
    EXPECT_EQ(frozen.Outcome, SimOutcome::Frozen);
    EXPECT_EQ(frozen.FinalOutcome, SimOutcome::Frozen);
    EXPECT_EQ(frozen.TotalClicks, 1);
    EXPECT_EQ(frozen.ClickLog.size(), 1u);
    EXPECT_EQ(frozen.DeathClicks, -1);
    // The ants kept walking after the budget was spent: far more than one tick passed.
    EXPECT_GT(frozen.SimTicks, 20);

    const SimRunRecord continued = LevelSimulator::RunOne(level, 3, 1, SimPolicy::Random, true);
    // The greedy finish changes the final outcome alone. The first outcome and WonWithinN keep
    // describing the moment when the budget was spent.
    EXPECT_EQ(continued.Outcome, SimOutcome::Frozen);
    EXPECT_EQ(continued.FinalOutcome, SimOutcome::Won);
    EXPECT_FALSE(continued.WonWithinN);
    EXPECT_EQ(continued.TotalClicks, 1);
    // TotalClicks stops at the budget of 1, while the log goes on through the greedy finish to all
    // 6 taps. The two must not be used in place of each other.
    EXPECT_EQ(continued.ClickLog.size(), 6u);
    EXPECT_GT(continued.SimTicks, frozen.SimTicks);
}

TEST(LevelSimulatorRunOne, ClampsAndCavesPlayAsInTheGame)
{
    // A clamp behind the five enclosed boxes keeps the fifth slot shut until it reaches the head, so the
    // bar is full after four taps: the run dies one tap earlier than the level without it.
    AntLevelConfig clamp = simfixture::AlwaysDeadlocks();
    clamp.clamps.emplace(1, ClampConfig{0, 5});
    for (const SimPolicy policy : AllPolicies) {
        const SimRunRecord run = LevelSimulator::RunOne(clamp, 5, LevelSimulator::DefaultN, policy, true);
        EXPECT_EQ(run.Outcome, SimOutcome::Deadlocked) << ToString(policy);
        EXPECT_EQ(run.DeathClicks, 4) << ToString(policy);
    }

    // The outer colour's corner cell kept in a cave: the cave pushes it out once an ant took a cell of
    // its colour, and its area opens when the stock is gone.
    AntLevelConfig cave = simfixture::AlwaysWon();
    // Takes the first pixel off the board, so that the cell at (0, 0) comes from the cave's stock
    // and not from both places.
    cave.pixels->erase(cave.pixels->begin());
    CaveConfig record;
    record.id = 1;
    record.cells.emplace(1, PixelRef{0, 0});
    record.items.emplace(1, CaveItemConfig{1, 1});
    cave.caves.emplace(1, record);
    std::string error;
    std::unique_ptr<HeadlessLevelRuntime> runtime = HeadlessLevelBuilder::Build(cave, 1, error);
    // Build signals a bad level with a null pointer and a reason in the string, so the pointer has
    // to be checked before the session takes it over.
    ASSERT_NE(runtime, nullptr) << error;
    // The session owns the runtime from here on and the local pointer is empty, so the controller
    // is reached through the session.
    RunSession session(std::move(runtime), 1);
    std::map<ViewCommand::Type, int> seen;
    // Attached before the first tick so that no command is missed. The lambda writes to the map by
    // reference, and a type not met before starts at 0.
    session.SetCommandObserver([&](const ViewCommand& command) { ++seen[command.type]; });
    const AntGameController& engine = *session.Runtime().Controller;
    // The tick limit keeps a level that neither ends nor accepts taps from looping for ever; the
    // win check after the loop then fails.
    while (!engine.IsLevelOver() && session.SimTicksTotal() < LevelSimulator::MaxSimTicks) {
        session.Advance();
        // A tap needs both a free slot and a front box that may be clicked. Otherwise the loop
        // just lets another tick pass.
        if (!engine.IsSlotsFull() && engine.CanClickBox(0)) {
            session.Tap(0);
        }
    }
    EXPECT_TRUE(engine.IsLevelWon());
    EXPECT_EQ(seen[ViewCommand::Type::CavePush], 1);
    EXPECT_EQ(seen[ViewCommand::Type::CaveDisappear], 1);
    // 24 cells that were on the board from the start and the one the cave pushed out make 25.
    EXPECT_EQ(seen[ViewCommand::Type::PixelPickedUp], 25) << "the pushed cell was taken too";
}

TEST(LevelSimulatorRunOne, ALevelThatDoesNotValidateThrowsWithItsReason)
{
    AntLevelConfig level = simfixture::AlwaysWon();
    level.boxColumns = 0;
    // RunOne throws where the builder returns null, and the builder's reason is part of the
    // message, so the caller learns which field is wrong.
    modelerror::ExpectModelError(
        [&] { LevelSimulator::RunOne(level, 1, 20, SimPolicy::Random, true); },
        {typeid(AntLogic::InvalidOperationError),
         {},
         "[LevelSimulator] 关卡建构失败:boxColumns 非法 = 0(读数无意义,调用方应先守卫关卡合法性)",
         {}},
        "no columns");
}

TEST(LevelSimulatorAggregate, RatesAndTheDeathHistogram)
{
    std::vector<SimRunRecord> runs = {
        Deadlocked(4),
        Deadlocked(4),
        Deadlocked(2),
        Ended(SimOutcome::Won, SimOutcome::Won),
        Ended(SimOutcome::Frozen, SimOutcome::Won),
        Ended(SimOutcome::Frozen, SimOutcome::Frozen),
        // A death tap past the histogram counts as a failure but not in the histogram.
        Deadlocked(9),
    };
    const SimBatchResult result = LevelSimulator::Aggregate(runs, 5);
    EXPECT_EQ(result.RunCount, 7);
    // Four of the seven runs are deadlocked, at taps 4, 4, 2 and 9. Frozen runs are not failures,
    // even when they are not won in the end.
    EXPECT_FLOAT_EQ(result.FailureRate, 4.0f / 7.0f);
    EXPECT_FLOAT_EQ(result.WinWithinNRate, 1.0f / 7.0f);
    // The base is the three runs that did not deadlock, and two of them were won in the end. The
    // win within N is counted here too.
    EXPECT_FLOAT_EQ(result.PostNClearRate, 2.0f / 3.0f);
    // For N = 5 there are six places, 0 to 5, with the tap number as index: one death at 2 and two
    // at 4. The sum is 3 although four runs failed.
    EXPECT_EQ(result.DeathClickHistogram, (std::vector<std::int32_t>{0, 0, 1, 0, 2, 0}));
    EXPECT_EQ(result.Runs.size(), 7u);
    EXPECT_FLOAT_EQ(result.FailureRateCi95Half(), SimStats::Wilson95HalfWidth(4.0f / 7.0f, 7));

    const SimBatchResult allDead = LevelSimulator::Aggregate({Deadlocked(1), Deadlocked(3)}, 3);
    EXPECT_FLOAT_EQ(allDead.FailureRate, 1.0f);
    // With every run dead the base of this rate is zero; the result is 0 and not a division by
    // zero.
    EXPECT_FLOAT_EQ(allDead.PostNClearRate, 0.0f);
    EXPECT_EQ(allDead.DeathClickHistogram, (std::vector<std::int32_t>{0, 1, 0, 1}));
}

TEST(LevelSimulatorRunBatch, EachPolicyGetsItsAggregate)
{
    // An empty policy list stands for all three policies.
    const auto results = LevelSimulator::RunBatch(simfixture::AlwaysDeadlocks(), 11, 3, 20, {});
    ASSERT_EQ(results.size(), 3u);
    for (const SimPolicy policy : AllPolicies) {
        const SimBatchResult& r = results.at(policy);
        // Sequential has no randomness: one run stands for all.
        EXPECT_EQ(r.RunCount, policy == SimPolicy::Sequential ? 1 : 3) << ToString(policy);
        EXPECT_FLOAT_EQ(r.FailureRate, 1.0f);
        EXPECT_FLOAT_EQ(r.PostNClearRate, 0.0f);
        // 21 places for a budget of 20 taps, because index 0 is kept. The whole batch falls on
        // index 5, the tap on which this level deadlocks.
        EXPECT_EQ(r.DeathClickHistogram.size(), 21u);
        EXPECT_EQ(r.DeathClickHistogram[5], r.RunCount);
    }
}

TEST(LevelSimulatorRunBatch, SequentialAloneRunsOnceAndBadCountsAreRefused)
{
    // Forty runs are asked for, but they would be forty copies of the same game, so one is played.
    const auto results = LevelSimulator::RunBatch(simfixture::AlwaysWon(), 11, 40, 20, {SimPolicy::Sequential});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.at(SimPolicy::Sequential).RunCount, 1);
    EXPECT_FLOAT_EQ(results.at(SimPolicy::Sequential).WinWithinNRate, 1.0f);

    // Zero is refused as well as a negative count, and the error carries the offending value.
    for (const int count : {0, -4}) {
        modelerror::ExpectModelError(
            [&] { LevelSimulator::RunBatch(simfixture::AlwaysWon(), 11, count, 20, {}); },
            {typeid(AntLogic::ArgumentOutOfRangeError), "runCount", "采样局数必须 > 0", std::to_string(count)},
            std::to_string(count));
    }
}

TEST(LevelSimulatorRunBatch, EveryPolicyFromOneQueueKeepsItsRunsInSeedOrder)
{
    const AntLevelConfig level = simfixture::TwoColumns();
    const std::vector<std::int32_t> seeds = LevelSimulator::DeriveSeeds(9, 5);
    std::map<SimPolicy, BatchRun> alone;
    for (const SimPolicy policy : AllPolicies) {
        // The sequential policy gets the first seed alone, to match the single run that RunBatch
        // gives it. The span only points into seeds, which must therefore outlive the runs.
        const std::span<const std::int32_t> own =
            policy == SimPolicy::Sequential ? std::span(seeds).first(1) : std::span(seeds);
        // The reference is played policy by policy on one processor, with the seeds that RunBatch
        // derives from base 9 and count 5.
        alone[policy] = SimBatchRunner::Run(level, own, 20, policy, true, {}, 1);
    }
    for (const std::int32_t processors : {2, 8}) {
        const auto results = LevelSimulator::RunBatch(level, 9, 5, 20, {}, {}, processors);
        for (const SimPolicy policy : AllPolicies) {
            const auto& runs = results.at(policy).Runs;
            const auto& expected = alone.at(policy).Records;
            // Stops here when the sizes differ, because the loop below indexes both lists with the
            // same counter.
            ASSERT_EQ(runs.size(), expected.size()) << ToString(policy);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                // Tick counts differ easily between games, so a match at the same index shows that
                // the record sits at its own seed's place, whichever thread finished first.
                EXPECT_EQ(runs[i].SimTicks, expected[i].SimTicks) << ToString(policy) << " " << i;
                EXPECT_EQ(runs[i].Outcome, expected[i].Outcome) << ToString(policy) << " " << i;
                EXPECT_EQ(runs[i].ClickLog.size(), expected[i].ClickLog.size()) << ToString(policy) << " " << i;
            }
        }
    }
}

TEST(LevelSimulatorRunBatch, ProgressAndTheProcessorCountLeaveTheResultAlone)
{
    const AntLevelConfig level = simfixture::TwoColumns();
    // The reference has no callback and one processor; the watched batch has both a callback and
    // four. Base seed, count and tap budget are the same.
    const auto plain = LevelSimulator::RunBatch(level, 5, 6, 20, {SimPolicy::Random}, {}, 1);
    std::vector<std::int32_t> reported;
    const auto watched = LevelSimulator::RunBatch(
        level, 5, 6, 20, {SimPolicy::Random},
        [&](SimPolicy policy, std::int32_t done, std::int32_t total) {
            EXPECT_EQ(policy, SimPolicy::Random);
            EXPECT_EQ(total, 6);
            // Appends to a plain vector without a lock, so this callback depends on the reports
            // coming one at a time.
            reported.push_back(done);
        },
        4);
    // Reported from one queue as runs finish: from 0, rising, to the whole batch.
    ASSERT_GE(reported.size(), 2u);
    EXPECT_EQ(reported.front(), 0);
    EXPECT_EQ(reported.back(), 6);
    // Equal neighbours pass this check, so a count may be reported twice but may not fall.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    const auto& a = plain.at(SimPolicy::Random).Runs;
    const auto& b = watched.at(SimPolicy::Random).Runs;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].SimTicks, b[i].SimTicks) << i;
        EXPECT_EQ(a[i].ClickLog.size(), b[i].ClickLog.size()) << i;
    }
}
