// The parallel batch: records in seed order, progress and early stop between chunks, and errors.
#include "SimFixtures.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/SimBatchRunner.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

namespace {

// Checks a parallel batch against runs made one at a time. The same seeds go through RunOne in a
// plain loop, then through Run with several processor counts, and ExpectSameRun compares the two
// record by record. Other tests log the calls to the progress callback, stop a batch at a chosen
// call, and confirm that bad input surfaces as an exception. In ExpectSameRun the log sizes are
// asserted before the loop, because the loop indexes both logs by the length of the first.
void ExpectSameRun(const SimRunRecord& a, const SimRunRecord& b, std::size_t i)
{
    EXPECT_EQ(a.Outcome, b.Outcome) << "run " << i;
    EXPECT_EQ(a.SimTicks, b.SimTicks) << "run " << i;
    ASSERT_EQ(a.ClickLog.size(), b.ClickLog.size()) << "run " << i;
    for (std::size_t k = 0; k < a.ClickLog.size(); ++k) {
        EXPECT_EQ(a.ClickLog[k].Column, b.ClickLog[k].Column) << "run " << i << " tap " << k;
        EXPECT_EQ(a.ClickLog[k].Time, b.ClickLog[k].Time) << "run " << i << " tap " << k;
    }
}

} // namespace

TEST(SimBatchRunner, RecordsComeInSeedOrderWithOrWithoutACallback)
{
    const AntLevelConfig level = simfixture::TwoColumns();
    const std::vector<std::int32_t> seeds = LevelSimulator::DeriveSeeds(3, 5);
    std::vector<SimRunRecord> serial;
    for (const std::int32_t seed : seeds) {
        serial.push_back(LevelSimulator::RunOne(level, seed, 20, SimPolicy::Random, true));
    }
    // The taps differ by seed, so a record out of place would show.
    bool differ = false;
    for (const SimRunRecord& r : serial) {
        // Only the first tap is compared, and front() needs a log that isn't empty; every run of
        // this level is won, so it has at least one tap.
        differ = differ || r.ClickLog.front().Column != serial.front().ClickLog.front().Column;
    }
    ASSERT_TRUE(differ);

    const auto always = [](std::int32_t, std::int32_t) { return true; };
    // Five seeds split evenly over 1 processor, unevenly over 2 and 3, and leave some of 8 idle.
    for (const std::int32_t processors : {1, 2, 3, 8}) {
        for (const bool withCallback : {false, true}) {
            // Both branches are spelled as ProgressCallback so that the conditional has one type;
            // the default-constructed one is the empty callback.
            const BatchRun batch = SimBatchRunner::Run(level, seeds, 20, SimPolicy::Random, true,
                                                       withCallback ? SimBatchRunner::ProgressCallback(always)
                                                                    : SimBatchRunner::ProgressCallback(),
                                                       processors);
            SCOPED_TRACE(testing::Message() << processors << " processors, callback " << withCallback);
            EXPECT_FALSE(batch.StoppedEarly);
            ASSERT_EQ(batch.Records.size(), serial.size());
            for (std::size_t i = 0; i < serial.size(); ++i) {
                ExpectSameRun(batch.Records[i], serial[i], i);
            }
        }
    }
}

TEST(SimBatchRunner, TheCallbackIsAskedFirstAndAfterEveryChunk)
{
    const AntLevelConfig level = simfixture::AlwaysDeadlocks();
    const std::vector<std::int32_t> seeds = LevelSimulator::DeriveSeeds(1, 7);

    struct StopCase {
        int StopAtCall; // the call that answers false; -1 for none
        std::vector<std::pair<int, int>> Calls;
        std::size_t Records;
        bool StoppedEarly;
    };
    // Seven seeds on three processors finish as 3, 6 and 7. Refusing call 0 leaves no records, and
    // refusing call 1 leaves the first chunk's 3. Refusing the last call still counts as stopped
    // early, although all 7 records are there.
    const StopCase cases[] = {
        {-1, {{0, 7}, {3, 7}, {6, 7}, {7, 7}}, 7, false},
        {0, {{0, 7}}, 0, true},
        {1, {{0, 7}, {3, 7}}, 3, true},
        {3, {{0, 7}, {3, 7}, {6, 7}, {7, 7}}, 7, true},
    };
    for (const StopCase& c : cases) {
        std::vector<std::pair<int, int>> calls;
        const BatchRun batch = SimBatchRunner::Run(
            level, seeds, 20, SimPolicy::Random, false,
            [&](std::int32_t done, std::int32_t total) {
                calls.emplace_back(done, total);
                // The call is already logged, so size minus one is its zero-based index: 0 on the
                // first call. It can't be -1, which is why -1 means no stop.
                return static_cast<int>(calls.size()) - 1 != c.StopAtCall;
            },
            3);
        EXPECT_EQ(calls, c.Calls) << "stop at call " << c.StopAtCall;
        EXPECT_EQ(batch.Records.size(), c.Records) << "stop at call " << c.StopAtCall;
        EXPECT_EQ(batch.StoppedEarly, c.StoppedEarly) << "stop at call " << c.StopAtCall;
    }
}

TEST(SimBatchRunner, EmptySeedsAndFailingRunsThrow)
{
    modelerror::ExpectModelError([] { SimBatchRunner::Run(simfixture::AlwaysWon(), {}, 20, SimPolicy::Random, true); },
                                 {typeid(AntLogic::ArgumentOutOfRangeError), "seeds", "种子集必须非空", {}},
                                 "empty seeds");

    AntLevelConfig broken = simfixture::AlwaysWon();
    // Without a palette the level can't be built, so the runs themselves fail, and the error has
    // to reach the caller with and without a callback.
    broken.palette.reset();
    const std::vector<std::int32_t> seeds = LevelSimulator::DeriveSeeds(1, 6);
    for (const bool withCallback : {false, true}) {
        SimBatchRunner::ProgressCallback callback;
        if (withCallback) {
            callback = [](std::int32_t, std::int32_t) { return true; };
        }
        EXPECT_THROW(SimBatchRunner::Run(broken, seeds, 20, SimPolicy::Random, true, callback, 3),
                     AntLogic::InvalidOperationError)
            << "callback " << withCallback;
    }
}
