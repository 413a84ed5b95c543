// The tuner: request checks in order, the early answers, the verdicts, the wall-clock cut and
// cancellation. Every level here has one column, so its failure rate is the same whatever the random
// generator; a pool depth of 2 makes the only possible swap the same whatever the sampler draws.
#include "SimFixtures.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/simulation/DifficultyTuner.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using simfixture::ManualStopwatch;

namespace {

// The opening note when the manual clock stands still: calibration measures 0.0 ms a run, so the
// plan is held back by the request's own limits and not by time. Later remarks are appended to it
// after a semicolon.
constexpr const char* CalibrationNote = "本机标定 0.0ms/局 → 局数预算 20000,计划:爬坡≤2轮 终评8局";

// Eight final runs, so that a whole tuning call stays small.
TuneRequest SmallRequest(float target, float audited)
{
    // Eight is also the number of coarse runs in these tests, and the final cap may not be lower
    // than that, so this is the smallest cap the validation accepts.
    TuneRequest req;
    req.TargetFailureRate = target;
    req.AuditedFailureRate = audited;
    req.FinalRunsCap = 8;
    req.PoolDepth = 2;
    return req;
}

// Keeps a copy of each progress report and answers false at the phase named in CancelAt.
struct Recorder {
    std::vector<TuneProgress> Calls;
    std::string CancelAt;

    std::function<bool(const TuneProgress&)> Callback()
    {
        // The lambda holds a pointer to this recorder, so the recorder must stay in place for as
        // long as the request may call it. The report is stored before the answer is given, so a
        // cancelled phase is still the last entry in Calls.
        return [this](const TuneProgress& p) {
            Calls.push_back(p);
            return p.Phase != CancelAt;
        };
    }
    std::vector<std::string> Phases() const
    {
        std::vector<std::string> phases;
        for (const TuneProgress& p : Calls) {
            phases.push_back(p.Phase);
        }
        return phases;
    }
};

// One expected refusal and the change that mends it. Type can be a plain reference because
// type_info objects live until the program ends.
struct ErrorCase {
    const char* Name;
    std::function<void(AntLevelConfig&, TuneRequest&)> Fix;
    const std::type_info& Type;
    std::string Param;
    std::string Message;
};

} // namespace

TEST(DifficultyTunerValidate, ProblemsAreReportedInOrder)
{
    // Everything wrong at once; each step mends the problem just reported and expects the next one.
    AntLevelConfig level = simfixture::AlwaysWon();
    // The list stays present but empty, so this covers the case of zero boxes and not that of an
    // absent list.
    level.boxes->clear();
    level.pipes.emplace(1, PipeConfig{});
    TuneRequest req;
    req.TargetClicks = 0;
    req.TargetFailureRate = 1.5f;
    req.AuditedFailureRate = -0.5f;
    req.Tolerance = 0;
    req.MaxEdits = -1;
    req.BudgetMs = 0;
    req.PoolDepth = 0;
    req.CoarseRunsPerCandidate = 0;
    req.CandidatesPerRound = 0;
    req.FinalRunsCap = 0;

    // An untouched copy of the fixture; the first step takes its boxes back from here.
    const AntLevelConfig boxes = simfixture::AlwaysWon();
    using OutOfRange = AntLogic::ArgumentOutOfRangeError;
    // The order of the rows is the order of the checks: boxes, then the request fields, then
    // coarse against final runs, and the pipe last, although the pipe is there from the start. A
    // new check in Validate needs its row at the matching place.
    const ErrorCase steps[] = {
        {"no boxes", [&](AntLevelConfig& c, TuneRequest&) { c.boxes = boxes.boxes; }, typeid(AntLogic::ArgumentError),
         "cfg", "关卡无盒子,无物可调"},
        {"target clicks", [](AntLevelConfig&, TuneRequest& r) { r.TargetClicks = 20; }, typeid(OutOfRange), "req",
         "目标步数 N 必须 ≥ 1"},
        {"target rate", [](AntLevelConfig&, TuneRequest& r) { r.TargetFailureRate = 0.2f; }, typeid(OutOfRange), "req",
         "目标失败率必须在 [0,1]"},
        {"audited rate", [](AntLevelConfig&, TuneRequest& r) { r.AuditedFailureRate = 0.7f; }, typeid(OutOfRange),
         "req", "审计失败率必须在 [0,1]"},
        {"tolerance", [](AntLevelConfig&, TuneRequest& r) { r.Tolerance = 0.1f; }, typeid(OutOfRange), "req",
         "容差必须 > 0"},
        {"max edits", [](AntLevelConfig&, TuneRequest& r) { r.MaxEdits = 2; }, typeid(OutOfRange), "req",
         "最大改动数必须 ≥ 0"},
        {"budget", [](AntLevelConfig&, TuneRequest& r) { r.BudgetMs = 1000; }, typeid(OutOfRange), "req",
         "预算必须 > 0"},
        {"pool depth", [](AntLevelConfig&, TuneRequest& r) { r.PoolDepth = 4; }, typeid(OutOfRange), "req",
         "池深度必须 ≥ 1"},
        {"coarse runs", [](AntLevelConfig&, TuneRequest& r) { r.CoarseRunsPerCandidate = 8; }, typeid(OutOfRange),
         "req", "粗评局数必须 ≥ 1"},
        {"candidates", [](AntLevelConfig&, TuneRequest& r) { r.CandidatesPerRound = 4; }, typeid(OutOfRange), "req",
         "每轮候选数必须 ≥ 1"},
        {"final cap", [](AntLevelConfig&, TuneRequest& r) { r.FinalRunsCap = 5; }, typeid(OutOfRange), "req",
         "终评局数上限必须 ≥ 1"},
        // Five final runs cannot hold the eight coarse seeds as their prefix.
        {"coarse past final", [](AntLevelConfig&, TuneRequest& r) { r.FinalRunsCap = 8; }, typeid(OutOfRange), "req",
         "粗评局数不得超过终评局数(粗评种子 = 终评固定种子集前缀,超出即非前缀)"},
        {"pipe", [](AntLevelConfig& c, TuneRequest&) { c.pipes.reset(); }, typeid(AntLogic::InvalidOperationError), "",
         "[DifficultyTuner] v1 难度调整仅支持纯盒子关:检测到管道(机关#9)"},
    };
    // The refusal is checked before Fix runs, and the mended level and request carry over to the
    // next step. Moving a row therefore changes what the later rows see.
    for (const ErrorCase& step : steps) {
        modelerror::ExpectModelError([&] { DifficultyTuner::Validate(&level, &req); },
                                     {step.Type, step.Param, step.Message, {}}, step.Name);
        // Tune refuses the same way, before any run.
        ManualStopwatch stopwatch;
        EXPECT_ANY_THROW(DifficultyTuner::Tune(level, req, {&stopwatch, 1})) << step.Name;
        // No restart of the stopwatch means that not even the calibration has begun.
        EXPECT_EQ(stopwatch.Restarts, 0) << step.Name;
        step.Fix(level, req);
    }
    // The last step removed the pipes, so the level and the request have no fault left and must
    // pass.
    EXPECT_NO_THROW(DifficultyTuner::Validate(&level, &req));
}

// The request has a bad click count as well, so this shows that the absent level is reported
// before any field of the request is judged.
TEST(DifficultyTunerValidate, AbsentArgumentsComeFirst)
{
    const AntLevelConfig level = simfixture::AlwaysWon();
    TuneRequest bad;
    bad.TargetClicks = 0;
    modelerror::ExpectModelError([&] { DifficultyTuner::Validate(nullptr, &bad); },
                                 {typeid(AntLogic::ArgumentNullError), "cfg", {}, {}}, "absent level");
    modelerror::ExpectModelError([&] { DifficultyTuner::Validate(&level, nullptr); },
                                 {typeid(AntLogic::ArgumentNullError), "req", {}, {}}, "absent request");
}

TEST(DifficultyTuner, AnAuditedRateWithinToleranceIsAlreadyGoodWithoutARun)
{
    // The level would not even build: nothing may be simulated.
    AntLevelConfig level = simfixture::AlwaysWon();
    level.palette.reset();
    // The rates differ by 0.05, which is within the tolerance of 0.10, so the answer comes from
    // the audited rate alone.
    TuneRequest req = SmallRequest(0.25f, 0.3f);
    Recorder recorder;
    req.Progress = recorder.Callback();
    ManualStopwatch stopwatch;
    const auto result = DifficultyTuner::Tune(level, req, {&stopwatch, 1});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, TuneOutcome::AlreadyGood);
    EXPECT_FLOAT_EQ(result->FinalW, 0.3f);
    EXPECT_EQ(result->Notes, "当前配置已在目标容差内(审计读数),无需改动");
    // No boxes in the result means that there is no arrangement to write back; the caller keeps
    // what it has.
    EXPECT_FALSE(result->Boxes);
    EXPECT_EQ(result->RunsUsed, 0);
    EXPECT_TRUE(recorder.Calls.empty());
    EXPECT_EQ(stopwatch.Restarts, 0);
}

// Calibration is the one stage that plays here. With neither climb nor final runs affordable, the
// tuner hands back the audited rate and no boxes.
TEST(DifficultyTuner, ABudgetTooSmallToClimbReturnsTheAuditedRate)
{
    TuneRequest req = SmallRequest(0.0f, 1.0f);
    Recorder recorder;
    req.Progress = recorder.Callback();
    // The three calibration runs take 3 s: 1000 ms a run leaves 20 runs in the 20 s budget.
    ManualStopwatch stopwatch;
    // The clock moves on by itself as it is read, so calibration measures 3000 ms for its 3 runs.
    // That is 1000 ms a run, and 20000 / 1000 = 20 runs.
    stopwatch.StepPerRead = 3000;
    const auto result = DifficultyTuner::Tune(simfixture::AlwaysDeadlocks(), req, {&stopwatch, 1});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, TuneOutcome::Closest);
    EXPECT_TRUE(result->FromCoarseOnly);
    EXPECT_FLOAT_EQ(result->FinalW, 1.0f);
    EXPECT_FALSE(result->Boxes);
    // Three runs mean that the baseline was not played either: the tuner stops as soon as the plan
    // shows no climbing round.
    EXPECT_EQ(result->RunsUsed, 3);
    EXPECT_EQ(result->Notes, "本机标定 1000.0ms/局 → 局数预算 20,计划:爬坡≤0轮 终评0局;"
                             "预算不足以爬坡(无爬坡即无终评对象,不空跑;读数回传审计值)");
    ASSERT_EQ(recorder.Calls.size(), 1u);
    EXPECT_EQ(recorder.Calls[0].Phase, "标定");
    EXPECT_EQ(recorder.Calls[0].RunsUsed, 3);
    // The plan is 3 calibration runs, 8 for the baseline and 1 for verification, with nothing for
    // climbing or final runs. The plan with a still clock, 84, has 64 and 8 more for those two.
    EXPECT_EQ(recorder.Calls[0].PlannedRuns, 12);
}

TEST(DifficultyTuner, AnAlwaysWonLevelAtTargetZeroIsAHit)
{
    const AntLevelConfig level = simfixture::AlwaysWon();
    const AntLevelConfig before = level;
    // The audited rate of 1.0 is as far from the target as it can be, so the early answer does not
    // apply and the tuner has to measure for itself.
    TuneRequest req = SmallRequest(0.0f, 1.0f);
    Recorder recorder;
    req.Progress = recorder.Callback();
    ManualStopwatch stopwatch;
    const auto result = DifficultyTuner::Tune(level, req, {&stopwatch, 4});
    ASSERT_TRUE(result);
    EXPECT_EQ(level, before);
    EXPECT_EQ(result->Outcome, TuneOutcome::Hit);
    // A hit returns boxes even when nothing was changed; the empty edit list is what tells the
    // caller that the arrangement is the original one.
    ASSERT_TRUE(result->Boxes);
    EXPECT_EQ(*result->Boxes, *level.boxes);
    EXPECT_FLOAT_EQ(result->FinalW, 0.0f);
    EXPECT_EQ(result->FinalRuns, 8);
    EXPECT_FALSE(result->FromCoarseOnly);
    EXPECT_TRUE(result->Edits.empty());
    EXPECT_EQ(result->Notes, CalibrationNote);
    // Calibration 3, baseline 8, final 8 and the greedy verification 1, which makes 20.
    EXPECT_EQ(result->RunsUsed, 3 + 8 + 8 + 1);
    ASSERT_TRUE(result->VerificationClickLog);
    EXPECT_EQ(result->VerificationClickLog->size(), 6u);
    // The baseline is already within half the tolerance: no climb.
    EXPECT_EQ(recorder.Phases(), (std::vector<std::string>{"标定", "基线粗评", "终评", "终评", "终评", "验证"}));
    std::vector<int> used;
    for (const TuneProgress& p : recorder.Calls) {
        used.push_back(p.RunsUsed);
        // 84 is 3 + 8 + 64 + 8 + 1, where 64 is the allowance for two climbing rounds. It is an
        // upper bound: this call skips the climb and ends at 20.
        EXPECT_EQ(p.PlannedRuns, 84);
    }
    // The final stage reports once before it plays, at 11, and then after each chunk. The chunk is
    // 4 runs here, the same as the processor count handed to Tune, hence 15 and 19.
    EXPECT_EQ(used, (std::vector<int>{3, 11, 11, 15, 19, 20}));
}

TEST(DifficultyTuner, AnAlwaysDeadlockedLevelAtTargetOneIsVetoedByTheGreedyRun)
{
    // Target 1.0 matches the level's real rate, so the statistics alone would make this a hit. The
    // audited 0.0 keeps the early answer away.
    TuneRequest req = SmallRequest(1.0f, 0.0f);
    ManualStopwatch stopwatch;
    const auto result = DifficultyTuner::Tune(simfixture::AlwaysDeadlocks(), req, {&stopwatch, 4});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, TuneOutcome::Vetoed);
    // The veto withholds the boxes: an arrangement that the greedy run could not win must not be
    // written back, however well its rate fits.
    EXPECT_FALSE(result->Boxes);
    EXPECT_FLOAT_EQ(result->FinalW, 1.0f);
    EXPECT_EQ(result->FinalRuns, 8);
    // The same 20 runs as for a hit, because the verifying run is counted even when it ends in a
    // veto.
    EXPECT_EQ(result->RunsUsed, 20);
    EXPECT_EQ(result->Notes,
              std::string(CalibrationNote) + ";贪心验证局未通关(终态 Deadlocked),否决不写回;可换搜索 seed 重试或手调");
    // The log of the failed run is still returned. It holds 5 taps, since the level deadlocks on
    // the fifth.
    ASSERT_TRUE(result->VerificationClickLog);
    EXPECT_EQ(result->VerificationClickLog->size(), 5u);
}

// The climb finds nothing better, the final rate stays 1.0 apart from the target, and the result
// is the original arrangement with no edits.
TEST(DifficultyTuner, NoSwapInThePoolHelpsSoTheClosestArrangementComesBack)
{
    // The two front boxes are both of the enclosed colour: trading them changes the arrangement but
    // not the deadlock on the fifth tap.
    const AntLevelConfig level = simfixture::AlwaysDeadlocks();
    TuneRequest req = SmallRequest(0.0f, 1.0f);
    Recorder recorder;
    req.Progress = recorder.Callback();
    ManualStopwatch stopwatch;
    const auto result = DifficultyTuner::Tune(level, req, {&stopwatch, 4});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, TuneOutcome::Closest);
    ASSERT_TRUE(result->Boxes);
    EXPECT_EQ(*result->Boxes, *level.boxes);
    EXPECT_TRUE(result->Edits.empty());
    EXPECT_FLOAT_EQ(result->FinalW, 1.0f);
    EXPECT_EQ(result->FinalRuns, 8);
    EXPECT_FALSE(result->FromCoarseOnly);
    // The greedy verification is skipped when the final rate misses the target, so there is no log
    // and no run for it in the count.
    EXPECT_FALSE(result->VerificationClickLog);
    EXPECT_EQ(result->Notes, std::string(CalibrationNote) + ";池内换排可达极限:|1.00−0.00| > 0.10,返回最接近候选");
    // One new candidate; the other attempts draw the same swap and find it cached.
    EXPECT_EQ(recorder.Phases(), (std::vector<std::string>{"标定", "基线粗评", "爬坡粗评", "终评", "终评", "终评"}));
    // Calibration 3, baseline 8, one climbing candidate 8 and final 8, which makes 27. Repeated
    // draws of the same swap cost no runs.
    EXPECT_EQ(result->RunsUsed, 3 + 8 + 8 + 8);
}

TEST(DifficultyTuner, TheWallClockCutsTheFinalEvaluationShort)
{
    TuneRequest req = SmallRequest(0.0f, 1.0f);
    req.FinalRunsCap = 100;
    ManualStopwatch stopwatch;
    // The budget runs out while the fifth chunk of eight final runs plays, so 40 are kept.
    req.Progress = [&](const TuneProgress& p) {
        // 3 + 8 + 32 = 43 is the report after the fourth chunk of eight, since 8 processors are
        // passed below. The clock is moved from inside the report because the test has no other
        // hold on a running call.
        if (p.Phase == "终评" && p.RunsUsed == 3 + 8 + 32) {
            stopwatch.Now = req.BudgetMs;
        }
        return true;
    };
    const auto result = DifficultyTuner::Tune(simfixture::AlwaysWon(), req, {&stopwatch, 8});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, TuneOutcome::Hit);
    // A chunk that has started is finished and counted, so the cut falls on a whole multiple of
    // eight: 5 × 8 = 40 of the 100 planned.
    EXPECT_EQ(result->FinalRuns, 40);
    EXPECT_FLOAT_EQ(result->FinalW, 0.0f);
    // The verifying run is still played after the budget is gone, so a shortened final stage can
    // end as a hit.
    EXPECT_EQ(result->RunsUsed, 3 + 8 + 40 + 1);
    EXPECT_EQ(result->Notes,
              "本机标定 0.0ms/局 → 局数预算 20000,计划:爬坡≤2轮 终评100局;终评被墙钟打断,以已完成 40 局归档");
}

TEST(DifficultyTuner, AWallClockSpentBeforeTheFinalRunsFallsBackOnTheCoarseRate)
{
    TuneRequest req = SmallRequest(0.0f, 1.0f);
    ManualStopwatch stopwatch;
    req.Progress = [&](const TuneProgress& p) {
        if (p.Phase == "基线粗评") {
            // The whole budget is gone right after the baseline, which leaves no time for a climb
            // or for a first chunk of final runs.
            stopwatch.Now = req.BudgetMs;
        }
        return true;
    };
    const auto result = DifficultyTuner::Tune(simfixture::AlwaysDeadlocks(), req, {&stopwatch, 4});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Outcome, TuneOutcome::Closest);
    EXPECT_TRUE(result->FromCoarseOnly);
    // With zero final runs there is no final rate to give, so the coarse baseline rate stands in
    // for it and FromCoarseOnly says so.
    EXPECT_FLOAT_EQ(result->FinalW, 1.0f);
    EXPECT_EQ(result->FinalRuns, 0);
    EXPECT_EQ(result->RunsUsed, 3 + 8);
    EXPECT_EQ(result->Notes,
              std::string(CalibrationNote) +
                  ";终评被墙钟打断,以已完成 0 局归档;终评零局(墙钟),读数 = 粗评;池内换排可达极限,返回最接近候选");
}

TEST(DifficultyTuner, AProgressCallbackThatAnswersFalseCancels)
{
    struct CancelCase {
        const char* Phase;
        bool Deadlocks;
        float Target;
    };
    // Climbing is reached just where the baseline is far from the target: a deadlocked level at 0
    // or a won level at 1. The other four cases put the deadlocked level on its target, where the
    // climb is skipped and verification is reached.
    const CancelCase cases[] = {
        {"标定", true, 1.0f}, {"基线粗评", true, 1.0f}, {"爬坡粗评", true, 0.0f},
        {"终评", true, 1.0f}, {"验证", true, 1.0f},     {"爬坡粗评", false, 1.0f},
    };
    for (const CancelCase& c : cases) {
        // The audited rate is the opposite end of the scale from the target, so no case can finish
        // through the early answer.
        TuneRequest req = SmallRequest(c.Target, 1.0f - c.Target);
        Recorder recorder;
        recorder.CancelAt = c.Phase;
        req.Progress = recorder.Callback();
        ManualStopwatch stopwatch;
        const AntLevelConfig level = c.Deadlocks ? simfixture::AlwaysDeadlocks() : simfixture::AlwaysWon();
        // A cancelled call returns nothing at all, not a partial result, whichever stage it had
        // reached.
        EXPECT_FALSE(DifficultyTuner::Tune(level, req, {&stopwatch, 4})) << c.Phase;
        ASSERT_FALSE(recorder.Calls.empty());
        // No report may follow the one that was answered with false.
        EXPECT_EQ(recorder.Calls.back().Phase, c.Phase);
    }
}

TEST(DifficultyTuner, NotesJoinWithSemicolonsAndSkipEmptyParts)
{
    // The separator stands between two non-empty parts alone, so a note never begins or ends with
    // a stray semicolon.
    EXPECT_EQ(DifficultyTuner::JoinNotes("a", "b"), "a;b");
    EXPECT_EQ(DifficultyTuner::JoinNotes("a", ""), "a");
    EXPECT_EQ(DifficultyTuner::JoinNotes("", "b"), "b");
    const std::vector<std::int32_t> seeds = {1, 2, 3};
    EXPECT_EQ(DifficultyTuner::SeedPrefix(seeds, 2), (std::vector<std::int32_t>{1, 2}));
    // Asking for more seeds than there are gives the whole list and does not fail.
    EXPECT_EQ(DifficultyTuner::SeedPrefix(seeds, 9), seeds);
}
