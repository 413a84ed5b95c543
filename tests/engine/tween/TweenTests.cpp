/*
 * Tests single tweens and delayed calls through the manager that steps them. Each test makes a
 * tween on a plain float or a fake object, advances the manager by chosen time steps and compares
 * the value and the log of callbacks. The early tests cover easing, delays and loops, the middle
 * ones killing, completing, dead targets, pausing and unscaled time. The last group checks work
 * started from inside a callback, which must receive the time left in the current frame so that
 * chains do not drift with the frame rate.
 */
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

#include "tests/engine/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::CallLog;
using testing_support::FakeObject;
using testing_support::StepFrames;
using testing_support::TweenField;
using testing_support::TweenObject;
using Calls = std::vector<std::string>;

// The test framework builds a new fixture for each test, so manager and log start out empty.
class TweenTests : public ::testing::Test {
protected:
    TweenManager tweens;
    CallLog log;
};

TEST_F(TweenTests, ValueFollowsTheEaseAndLandsExactlyOnTheEnd)
{
    float value = 2.f;
    // Linear from 2 to 12 gives 2 + 10 x 0.25 = 4.5 after the first step. The end is compared
    // exactly, and the finished tween must have left the manager.
    TweenField(tweens, value, 12.f, 1.f).SetEase(Ease::Linear);
    StepFrames(tweens, 1, 0.25);
    EXPECT_FLOAT_EQ(value, 4.5f);
    StepFrames(tweens, 1, 0.5);
    EXPECT_FLOAT_EQ(value, 9.5f);
    StepFrames(tweens, 1, 0.25);
    EXPECT_EQ(value, 12.f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTests, ATweenWithoutAnEaseUsesTheDefaultEase)
{
    float eased = 0.f;
    float reference = 0.f;
    TweenField(tweens, eased, 1.f, 1.f);
    TweenField(tweens, reference, 1.f, 1.f).SetEase(kDefaultEase);
    StepFrames(tweens, 3, 0.1);
    EXPECT_EQ(eased, reference);
    // Three steps of 0.1 s must add up to the same point on the curve as 0.3 in one go, within
    // float precision.
    EXPECT_FLOAT_EQ(eased, static_cast<float>(EvaluateEase(kDefaultEase, 0.3)));
}

TEST_F(TweenTests, TheStartValueIsReadWhenTheDelayEndsNotWhenTheTweenIsMade)
{
    float value = 0.f;
    TweenField(tweens, value, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(log.Mark("start"));
    // Changed after the tween was made and again during the delay below. The tween must leave both
    // writes alone and start from the second.
    value = 4.f;
    StepFrames(tweens, 2, 0.2);
    EXPECT_EQ(value, 4.f);
    EXPECT_TRUE(log.calls.empty());
    value = 6.f;
    // 0.6 s: the delay ended 0.1 s ago; the start was read then, and the time left over moved it on.
    StepFrames(tweens, 1, 0.2);
    EXPECT_EQ(log.calls, (Calls{"start"}));
    // Starting from 6, a tenth of the remaining 4 gives 6.4. A start of 0, read when the tween was
    // made, would give 1 instead.
    EXPECT_FLOAT_EQ(value, 6.4f);
}

TEST_F(TweenTests, DurationZeroJumpsToTheEndInTheFirstStep)
{
    float value = 1.f;
    TweenField(tweens, value, 5.f, 0.f)
        .OnStart(log.Mark("start"))
        .OnComplete(log.Mark("complete"))
        .OnKill(log.Mark("kill"));
    tweens.DelayedCall(0.f, log.Mark("delayed call"));
    // Even a step of no time ends them.
    tweens.Update(0.0, 0.0);
    EXPECT_EQ(value, 5.f);
    // The tween was made first, so it runs through its whole life, kill callback included, before
    // the delayed call fires.
    EXPECT_EQ(log.calls, (Calls{"start", "complete", "kill", "delayed call"}));
}

TEST_F(TweenTests, ADelayedCallFiresWhenItsTimeHasPassed)
{
    // As a float, 0.3 is about 0.300000012, slightly more than the three double steps add up to.
    // An exact comparison would fire one frame late.
    tweens.DelayedCall(0.3f, log.Mark("called"));
    StepFrames(tweens, 2, 0.1);
    EXPECT_TRUE(log.calls.empty());
    // 3 x 0.1 does not sum to exactly 0.3 in binary; it still counts as there.
    StepFrames(tweens, 1, 0.1);
    EXPECT_EQ(log.calls, (Calls{"called"}));
}

TEST_F(TweenTests, LoopsEndOnTheRightValueWhateverTheStep)
{
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float expected;
        int stepCompletes;
    };
    const std::vector<Case> cases = {
        {"restart x3", 3, LoopType::Restart, 10.f, 3},
        {"yoyo x2 comes back", 2, LoopType::Yoyo, 0.f, 2},
        {"yoyo x3 ends forward", 3, LoopType::Yoyo, 10.f, 3},
        {"incremental x3 adds the change", 3, LoopType::Incremental, 30.f, 3},
    };
    // Three cycles of 0.2 s need 0.6 s. The splits cover that in one long step, in exactly enough
    // small ones, or with 0.1 s to spare.
    const std::vector<std::pair<int, double>> splits = {{1, 5.0}, {60, 0.6 / 60.0}, {7, 0.1}, {600, 0.001}};
    for (const Case& c : cases) {
        for (const auto& [steps, dt] : splits) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(steps) + " steps of " + std::to_string(dt));
            // Each row and split gets its own manager and log, so nothing carries over from the
            // previous run.
            TweenManager local;
            CallLog calls;
            float value = 0.f;
            TweenField(local, value, 10.f, 0.2f)
                .SetEase(Ease::Linear)
                .SetLoops(c.loops, c.type)
                .OnStepComplete(calls.Mark("step"))
                .OnComplete(calls.Mark("complete"));
            StepFrames(local, steps, dt);
            EXPECT_EQ(value, c.expected);
            // A long step must still report each cycle separately, not once for the whole step.
            Calls expected(c.stepCompletes, "step");
            expected.push_back("complete");
            EXPECT_EQ(calls.calls, expected);
        }
    }
}

TEST_F(TweenTests, LoopsCarryTheLeftoverIntoTheNextCycle)
{
    float restart = 0.f;
    float yoyo = 0.f;
    float incremental = 0.f;
    TweenField(tweens, restart, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(-1);
    TweenField(tweens, yoyo, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    TweenField(tweens, incremental, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    // A quarter of the second cycle has passed: restart is at 2.5, yoyo on its way down at 10 -
    // 2.5 = 7.5, and incremental at 10 + 2.5 = 12.5.
    StepFrames(tweens, 1, 1.25);
    EXPECT_FLOAT_EQ(restart, 2.5f);
    EXPECT_FLOAT_EQ(yoyo, 7.5f);
    EXPECT_FLOAT_EQ(incremental, 12.5f);
    // Now at 2.25 s, yoyo is in its third cycle and moves forward again, so it agrees with
    // restart.
    StepFrames(tweens, 1, 1.0);
    EXPECT_FLOAT_EQ(restart, 2.5f);
    EXPECT_FLOAT_EQ(yoyo, 2.5f);
    EXPECT_FLOAT_EQ(incremental, 22.5f);
    EXPECT_EQ(tweens.ActiveCount(), 3);
}

TEST_F(TweenTests, YoyoPlaysTheEaseBackwardsOnTheWayBack)
{
    float value = 0.f;
    TweenField(tweens, value, 1.f, 1.f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    StepFrames(tweens, 1, 1.25);
    // A quarter of the way back is the curve at 0.75, about 0.56. Easing the return as a new
    // movement would give 1 - 0.0625, about 0.94.
    EXPECT_NEAR(value, EvaluateEase(Ease::InQuad, 0.75), 1e-6);
}

TEST_F(TweenTests, KillWithoutCompletingStopsWhereItIs)
{
    float value = 0.f;
    TweenHandle handle = TweenField(tweens, value, 10.f, 1.f)
                             .SetEase(Ease::Linear)
                             .OnComplete(log.Mark("complete"))
                             .OnKill(log.Mark("end of life"));
    StepFrames(tweens, 1, 0.5);
    handle.Kill();
    // Another full second would have finished the tween had it still been alive.
    StepFrames(tweens, 10, 0.1);
    EXPECT_FLOAT_EQ(value, 5.f);
    EXPECT_EQ(log.calls, (Calls{"end of life"}));
    EXPECT_FALSE(handle.IsActive());
    // The handle outlives the tween and gives null from now on, so callers must check before using
    // the result.
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(TweenTests, KillWithCompletingJumpsToTheEndAndFiresWhatIsLeftInOrder)
{
    float value = 0.f;
    TweenHandle handle = TweenField(tweens, value, 10.f, 0.25f)
                             .SetLoops(3)
                             .OnStepComplete(log.Mark("step"))
                             .OnComplete(log.Mark("complete"))
                             .OnKill(log.Mark("end of life"));
    // One cycle of 0.25 s is over and the second has begun, so two cycle reports are still owed.
    StepFrames(tweens, 1, 0.3);
    EXPECT_EQ(log.calls, (Calls{"step"}));
    handle.Kill(true);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(log.calls, (Calls{"step", "step", "step", "complete", "end of life"}));
    EXPECT_FALSE(handle.IsActive());
    // Killing again is harmless.
    handle.Kill(true);
    EXPECT_EQ(log.calls.size(), 5u);
}

TEST_F(TweenTests, CompletingAnEndlessTweenEndsItsCurrentCycle)
{
    float value = 0.f;
    TweenHandle handle = TweenField(tweens, value, 10.f, 1.f)
                             .SetEase(Ease::Linear)
                             .SetLoops(-1, LoopType::Yoyo)
                             .OnComplete(log.Mark("complete"));
    StepFrames(tweens, 1, 1.5);
    // An endless tween has no last cycle to jump to, so the cycle being played stands in for it.
    handle.Complete();
    // The second cycle runs backwards, so it ends at the start.
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(log.calls, (Calls{"complete"}));
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTests, ATweenCanKillOrCompleteItselfFromItsOwnCallback)
{
    float killed = 0.f;
    TweenHandle self;
    // The callback holds the handle by reference, and the handle is filled once the chain of
    // setters returns. That is in time, because callbacks first run in the update below.
    self = TweenField(tweens, killed, 10.f, 0.1f).SetEase(Ease::Linear).SetLoops(5).OnStepComplete([&] {
        log.calls.push_back("step");
        self.Kill();
    });
    float completed = 0.f;
    TweenHandle other;
    other = TweenField(tweens, completed, 10.f, 0.1f)
                .SetLoops(5)
                .OnStepComplete([&] {
                    log.calls.push_back("other step");
                    // Completing runs the remaining cycles, whose step callbacks call this again
                    // while it is still at work. The log must still show five steps and one
                    // completion: the first from the update, four from completing.
                    other.Complete();
                })
                .OnComplete(log.Mark("other complete"));
    StepFrames(tweens, 1, 0.35);
    EXPECT_EQ(log.calls,
              (Calls{"step", "other step", "other step", "other step", "other step", "other step", "other complete"}));
    // The kill came at the end of the first cycle, so the value stays there although the step had
    // 0.25 s left.
    EXPECT_FLOAT_EQ(killed, 10.f);
    EXPECT_EQ(completed, 10.f);
}

TEST_F(TweenTests, ATweenOnADestroyedTargetEndsQuietly)
{
    FakeObject object;
    object.value = 1.f;
    TweenHandle handle = TweenObject(tweens, object, 10.f, 1.f)
                             .OnUpdate(log.Mark("update"))
                             .OnComplete(log.Mark("complete"))
                             .OnKill(log.Mark("end of life"));
    StepFrames(tweens, 1, 0.5);
    // Recorded and not worked out, as the tween uses the default ease and only staying the same
    // matters here.
    const float before = object.value;
    object.Destroy();
    StepFrames(tweens, 1, 1.0);
    EXPECT_EQ(object.value, before);
    // Losing the target is neither a completion nor a kill, so neither callback fires.
    EXPECT_EQ(log.calls, (Calls{"update"}));
    EXPECT_FALSE(handle.IsActive());
    // Killing it by its target afterwards finds nothing to kill.
    EXPECT_EQ(tweens.Kill(&object, true), 0);
    EXPECT_EQ(log.calls, (Calls{"update"}));
}

TEST_F(TweenTests, ATweenWhoseTargetIsGoneBeforeItStartsNeverReadsIt)
{
    FakeObject object;
    int reads = 0;
    tweens
        .To<float>(
            [&] {
                // Counting the reads shows that the getter is left alone once the target is gone.
                // With a real object it would touch freed memory.
                ++reads;
                return object.value;
            },
            [&](const float& v) { object.value = v; }, 3.f, 0.5f)
        .SetTarget(object.AsTarget())
        .OnStart(log.Mark("start"));
    object.Destroy();
    StepFrames(tweens, 2, 0.5);
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTests, TimeScaleIndependentTweensUseUnscaledTime)
{
    float scaled = 0.f;
    float unscaled = 0.f;
    TweenField(tweens, scaled, 1.f, 1.f).SetEase(Ease::Linear);
    TweenField(tweens, unscaled, 1.f, 1.f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    // A frozen game: no scaled time passes.
    for (int i = 0; i < 5; ++i) {
        // The first argument is scaled time and the second unscaled time, so five frames give one
        // tween 0 s and the other 0.5 s.
        tweens.Update(0.0, 0.1);
    }
    EXPECT_EQ(scaled, 0.f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenTests, APausedTweenHoldsUntilPlayedAgain)
{
    float value = 0.f;
    TweenHandle handle = TweenField(tweens, value, 1.f, 1.f).SetEase(Ease::Linear);
    StepFrames(tweens, 1, 0.25);
    handle.Get()->Pause();
    EXPECT_FALSE(handle.IsPlaying());
    // A full second passes while paused, enough to finish the tween. None of it may be made up for
    // after playing again.
    StepFrames(tweens, 4, 0.25);
    EXPECT_FLOAT_EQ(value, 0.25f);
    handle.Get()->Play();
    StepFrames(tweens, 1, 0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTests, AFloatTweenHandsEveryValueToItsCallback)
{
    std::vector<float> seen;
    tweens.Float(100.f, 200.f, 1.f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    StepFrames(tweens, 4, 0.25);
    EXPECT_EQ(seen.size(), 4u);
    // The start value itself is not handed over: the first call comes after the first step, at 100
    // + 100 x 0.25 = 125.
    EXPECT_FLOAT_EQ(seen[0], 125.f);
    EXPECT_EQ(seen.back(), 200.f);
}

// Chains of "when this completes, start that": a tween made in a callback starts with the time left in
// the step that made it, on its own clock. Each call is noted with the frame it ran in.
TEST(ChainedTweenTests, ALinkStartsWithTheTimeItsMakerLeftInTheFrame)
{
    // Bundles what a link needs to make the next one. It holds references, so copies captured by
    // the callbacks all work on the same manager, log and frame counter.
    struct Chain {
        TweenManager& tweens;
        std::vector<std::string>& calls;
        int& frame;
        TweenCallback Mark(const std::string& name) const
        {
            // Captures the addresses of the log and the counter, not of this object, which may be
            // a temporary. The frame is read when the callback runs, not when it is made.
            return [calls = &calls, frame = &frame, name] { calls->push_back(name + "@" + std::to_string(*frame)); };
        }
    };
    using Build = std::function<void(const Chain&)>;
    // The item flight: pop (0.8 s), hop (0.2 s), fly (0.25 s), land.
    const Build flight = [](const Chain& c) {
        // The chain is captured by value at each level because the caller's object is gone by the
        // time the callbacks run.
        c.tweens.DelayedCall(0.8f, [c] {
            c.Mark("popped")();
            c.tweens.DelayedCall(0.2f, [c] {
                c.Mark("hopped")();
                c.tweens.DelayedCall(0.25f, c.Mark("landed"));
            });
        });
    };
    // A call that makes itself again: it lasts no time, so each frame runs it once.
    std::function<void(const Chain&)> again;
    // Captured by reference because the function is still empty while this lambda is being made,
    // and a copy would stay empty.
    again = [&again](const Chain& c) {
        c.tweens.DelayedCall(0.f, [c, &again] {
            c.Mark("tick")();
            again(c);
        });
    };
    struct Case {
        const char* what;
        float dt;
        float timeScale;
        // Number of updates to run, counted from 1 as in the expected calls.
        int frames;
        Build build;
        Calls calls;
    };
    // With 0.07 s frames the flight is due at 0.8, 1.0 and 1.25 s, which fall in the frames ending
    // at 0.84, 1.05 and 1.26 s. If each link began at the end of its maker's frame, the landing
    // would slip from frame 18 to 19.
    const Case cases[] = {
        {"flight at 0.07 s frames lands in the frame at 1.26 s",
         0.07f,
         1.f,
         20,
         flight,
         {"popped@12", "hopped@15", "landed@18"}},
        {"flight at 1/60 s frames lands at 1.25 s",
         1.f / 60.f,
         1.f,
         80,
         flight,
         {"popped@48", "hopped@60", "landed@75"}},
        {"flight in one 5 s frame ends in it", 5.f, 1.f, 1, flight, {"popped@1", "hopped@1", "landed@1"}},
        {"a link that lasts no time waits for the next frame", 0.07f, 1.f, 3, again, {"tick@1", "tick@2", "tick@3"}},
        {"a delayed link lasting no time runs in its maker's frame",
         0.07f,
         1.f,
         3,
         [](const Chain& c) {
             // The first call is due at 0.1 s in the frame ending at 0.14 s, which leaves 0.04 s.
             // The 0.02 s link fits into that, while the link of no time waits for frame 3.
             c.tweens.DelayedCall(0.1f, [c] {
                 c.Mark("first")();
                 c.tweens.DelayedCall(0.f, c.Mark("no time"));
                 c.tweens.DelayedCall(0.02f, c.Mark("delayed"));
             });
         },
         {"first@2", "delayed@2", "no time@3"}},
        // Scaled maker at half speed ends 1/7 into frame 3's 0.035 s: the unscaled link gets 0.01 s then.
        {"an unscaled link takes its share of the frame",
         0.07f,
         0.5f,
         6,
         [](const Chain& c) {
             // The maker has 0.005 s of scaled time left over, which is 0.01 s unscaled. Frame 4
             // brings the link to 0.08 s, past its 0.078 s. Handing on 0.005 s unconverted would
             // make it 0.075 s and a frame late.
             c.tweens.DelayedCall(0.1f, [c] { c.tweens.DelayedCall(0.078f, c.Mark("link")).SetIgnoreTimeScale(); });
         },
         {"link@4"}},
        // Unscaled maker ends 4/7 into frame 2's 0.07 s: the scaled link gets 0.02 s then.
        {"a scaled link takes its share of the frame",
         0.07f,
         0.5f,
         6,
         [](const Chain& c) {
             // The maker leaves 0.04 s unscaled, which is 0.02 s scaled. The link then stands at
             // 0.055 s after frame 3 and 0.09 s after frame 4. Unconverted, the 0.04 s would make
             // it fire in frame 3.
             c.tweens.DelayedCall(0.1f, [c] { c.tweens.DelayedCall(0.06f, c.Mark("link")); }).SetIgnoreTimeScale();
         },
         {"link@4"}},
    };
    for (const Case& row : cases) {
        TweenManager tweens;
        std::vector<std::string> calls;
        int frame = 0;
        row.build(Chain{tweens, calls, frame});
        // Uses the outer variable as its counter because the marks read the current frame from it.
        for (frame = 1; frame <= row.frames; ++frame) {
            tweens.Update(static_cast<double>(row.dt * row.timeScale), static_cast<double>(row.dt));
        }
        EXPECT_EQ(calls, row.calls) << row.what;
    }
}

// The reward tip's pop-in: a callback at the start of a sequence starts the other parts, each on its
// own sequence after 0.15, 0.25 and 0.35 s; in every frame each part has run exactly as long as its
// interval says.
TEST(ChainedTweenTests, PartsStartedByASequencesCallbackRunInStepWithIt)
{
    TweenManager tweens;
    const double intervals[] = {0.15, 0.25, 0.35};
    std::vector<TweenHandle> parts;
    Sequence& tip = tweens.NewSequence();
    // Runs in the first update, so the parts exist from frame 1 on.
    tip.AppendCallback([&] {
        for (const double interval : intervals) {
            Sequence& part = tweens.NewSequence();
            part.AppendInterval(static_cast<float>(interval));
            Tweener& grow = tweens.Float(0.f, 1.f, 0.3f, {});
            // A handle is kept because the tween may end while the loop below is still checking
            // the other parts.
            parts.emplace_back(grow);
            part.Append(grow);
            part.Append(tweens.Float(1.f, 0.f, 0.15f, {}));
        }
    });
    tip.Append(tweens.Float(0.f, 1.f, 0.3f, {}));
    const double dt = static_cast<double>(1.f / 60.f);
    // 45 frames make 0.75 s, past 0.35 + 0.3 = 0.65 s, where the last checked tween ends.
    for (int frame = 1; frame <= 45; ++frame) {
        tweens.Update(dt, dt);
        const double now = frame * dt;
        ASSERT_EQ(parts.size(), 3u);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Outside this window the tween has not begun or may already be gone. For the first
            // part it is 0.15 to 0.45 s: at frame 10, about 0.167 s, the tween must have run about
            // 0.017 s.
            if (now <= intervals[i] || now >= intervals[i] + 0.3) {
                continue;
            }
            ASSERT_NE(parts[i].Get(), nullptr);
            EXPECT_NEAR(parts[i].Get()->Elapsed(), now - intervals[i], 1e-4) << "part " << i << " frame " << frame;
        }
    }
}

} // namespace
} // namespace engine
