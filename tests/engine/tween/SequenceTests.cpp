/*
 * Tests sequences, which play tweens, callbacks, pauses and other sequences along one timeline.
 * The central promise is that the result does not depend on how time is cut into frames: the same
 * chain is built anew for each way of splitting a second, and the final values and the log of
 * callbacks must match. Further tests cover joining, looping, easing, killing and completing, dead
 * targets and refused parts. A test builds the sequence first, then steps the manager, which is
 * what starts the parts and fires their callbacks.
 */
#include "engine/log/ScopedLogCapture.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

#include "tests/engine/tween/TweenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::CallLog;
using testing_support::FakeObject;
using testing_support::StepFrames;
using testing_support::TweenField;
using Calls = std::vector<std::string>;

/// A way to cut a stretch of time into frames.
struct Split {
    // Shown in the trace of a failed check to tell which split broke.
    std::string name;
    // Seconds per frame, each handed to one update of the manager.
    std::vector<double> steps;
};

Split Even(std::string name, int count, double dt) { return {std::move(name), std::vector<double>(count, dt)}; }

// Several splits test rounding: ten steps of 0.1 add up to 0.9999999999999999 in binary, yet a one
// second sequence has to count as finished. The last two run past the end, by 0.05 s and by 2 s,
// and must not overshoot any value.
std::vector<Split> OneSecondSplits()
{
    return {
        Even("60 x 1/60 s (float)", 60, static_cast<double>(1.f / 60.f)),
        Even("60 x 1/60 s (double)", 60, 1.0 / 60.0),
        Even("one 1 s step", 1, 1.0),
        Even("1000 x 1 ms", 1000, 0.001),
        Even("10 x 0.1 s", 10, 0.1),
        {"uneven 0.3 + 0.05 + 0.65", {0.3, 0.05, 0.65}},
        Even("7 x 0.15 s (past the end)", 7, 0.15),
        Even("one 3 s step (far past the end)", 1, 3.0),
    };
}

// The tweens read and write these fields by reference, so the object has to stay in place while
// they run.
struct Values {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
};

// A chain of one second whose parts follow each other: a tween, a callback, a looping tween, a pause,
// a nested sequence with its own callback, and a closing callback. `scale` 0 makes every part last no time.
Sequence& BuildChain(TweenManager& tweens, Values& v, CallLog& log, float scale)
{
    // Lasts 0.1 + 0.05 = 0.15 s at scale 1. The second tween takes z from 5 back to 2, so a final
    // 2 shows that both ran in order.
    Sequence& nested = tweens.NewSequence();
    nested.Append(TweenField(tweens, v.z, 5.f, 0.1f * scale).OnComplete(log.Mark("z up")))
        .AppendCallback(log.Mark("nested callback"))
        .Append(TweenField(tweens, v.z, 2.f, 0.05f * scale).OnStart(log.Mark("z down starts")))
        .OnComplete(log.Mark("nested complete"));

    // At scale 1, x runs from 0 to 0.2 s, y from 0.2 to 0.8 s in three cycles, the pause lasts
    // until 0.85 s and the nested sequence until 1 s. The yoyo goes 0 to 1, back to 0 and to 1
    // again, so an odd number of cycles leaves y at 1.
    Sequence& chain = tweens.NewSequence();
    chain
        .Append(TweenField(tweens, v.x, 10.f, 0.2f * scale)
                    .SetEase(Ease::OutBack)
                    .OnStart(log.Mark("x starts"))
                    .OnComplete(log.Mark("x done")))
        .AppendCallback(log.Mark("callback"))
        .Append(TweenField(tweens, v.y, 1.f, 0.2f * scale)
                    .SetLoops(3, LoopType::Yoyo)
                    .OnStepComplete(log.Mark("y cycle"))
                    .OnComplete(log.Mark("y done")))
        .AppendInterval(0.05f * scale)
        .Append(nested)
        .AppendCallback(log.Mark("last callback"))
        .OnComplete(log.Mark("chain complete"))
        .OnKill(log.Mark("chain end of life"));
    return chain;
}

// Holds for the full and the zero duration chain alike. The chain's own completion comes after all
// parts, and its end of life comes last.
const Calls kChainOrder = {"x starts",        "x done",        "callback",       "y cycle",          "y cycle",
                           "y cycle",         "y done",        "z up",           "nested callback",  "z down starts",
                           "nested complete", "last callback", "chain complete", "chain end of life"};

TEST(SequenceFrameSplitTests, EverySplitEndsInTheSameStateWithTheSameCallbackOrder)
{
    for (const Split& split : OneSecondSplits()) {
        SCOPED_TRACE(split.name);
        TweenManager tweens;
        Values v;
        CallLog log;
        // A handle is kept instead of the reference because it can still be asked about the chain
        // after the chain has ended.
        TweenHandle chain = BuildChain(tweens, v, log, 1.f);
        // The loops count towards the length: 0.2 + 3 x 0.2 + 0.05 + 0.15 = 1. The parts are
        // floats, hence the tolerance.
        EXPECT_NEAR(chain.Get()->Duration(), 1.0, 1e-6);
        for (const double dt : split.steps) {
            tweens.Update(dt, dt);
        }
        EXPECT_EQ(v.x, 10.f);
        EXPECT_EQ(v.y, 1.f);
        EXPECT_EQ(v.z, 2.f);
        EXPECT_EQ(log.calls, kChainOrder);
        EXPECT_FALSE(chain.IsActive());
    }
}

TEST(SequenceFrameSplitTests, TheChainIsStillRunningOneFrameBeforeItsEnd)
{
    TweenManager tweens;
    Values v;
    CallLog log;
    TweenHandle chain = BuildChain(tweens, v, log, 1.f);
    // 59 frames reach about 0.983 s. That is past 0.95 s, where z starts down, but short of the 1
    // s where the nested sequence completes.
    StepFrames(tweens, 59, 1.0 / 60.0);
    EXPECT_TRUE(chain.IsActive());
    EXPECT_EQ(log.calls.back(), "z down starts");
    StepFrames(tweens, 1, 1.0 / 60.0);
    EXPECT_FALSE(chain.IsActive());
}

// Parts that last no time must not be skipped: y still reports three cycles, and z passes through
// both of its tweens, all within one update.
TEST(SequenceFrameSplitTests, WithEveryDurationZeroTheChainEndsInOneStepInTheSameOrder)
{
    TweenManager tweens;
    Values v;
    CallLog log;
    TweenHandle chain = BuildChain(tweens, v, log, 0.f);
    tweens.Update(1.0 / 60.0, 1.0 / 60.0);
    EXPECT_EQ(v.x, 10.f);
    EXPECT_EQ(v.y, 1.f);
    EXPECT_EQ(v.z, 2.f);
    EXPECT_EQ(log.calls, kChainOrder);
    EXPECT_FALSE(chain.IsActive());
}

// Overlapping parts: callbacks at 0.3 and 0.55, a tween ending at 0.4, a nested sequence whose callbacks
// (0.5 and 0.6) interleave with its neighbours, and a tween that starts at 0.5 as another one ends.
Sequence& BuildOverlaps(TweenManager& tweens, Values& v, CallLog& log)
{
    // Inserted at 0.4 s below, which puts its callbacks at 0.4 + 0.1 = 0.5 s and 0.4 + 0.2 = 0.6 s
    // of the outer sequence.
    Sequence& nested = tweens.NewSequence();
    nested.AppendInterval(0.1f)
        .AppendCallback(log.Mark("nested at 0.5"))
        .AppendInterval(0.1f)
        .AppendCallback(log.Mark("nested at 0.6"));

    Sequence& overlaps = tweens.NewSequence();
    // Three things meet at 0.5 s: x ends, the nested callback fires and z starts. The expected log
    // has them in the order in which their parts were added here, so moving a line can change the
    // result.
    overlaps.Append(TweenField(tweens, v.x, 10.f, 0.5f).SetEase(Ease::Linear).OnComplete(log.Mark("x done at 0.5")))
        .Insert(0.2f, TweenField(tweens, v.y, 1.f, 0.2f).OnComplete(log.Mark("y done at 0.4")))
        .InsertCallback(0.3f, log.Mark("callback at 0.3"))
        .Insert(0.4f, nested)
        .InsertCallback(0.55f, log.Mark("callback at 0.55"))
        .Insert(0.5f, TweenField(tweens, v.z, 3.f, 0.5f).OnStart([&] {
            // Reading x here proves that it was put on its exact end before z started, even if one
            // frame covers both. The lambda refers to the caller's objects, which outlive this
            // function.
            log.calls.push_back("z starts at 0.5, x = " + std::to_string(v.x));
        }))
        .OnComplete(log.Mark("complete at 1"));
    return overlaps;
}

TEST(SequenceFrameSplitTests, OverlappingPartsFireInTimeOrderWhateverTheSplit)
{
    // The 0.55 s callback must fall between the two nested ones, so a nested sequence cannot
    // simply be run through in one go when a long frame covers it.
    const Calls expected = {
        "callback at 0.3",  "y done at 0.4", "x done at 0.5", "nested at 0.5", "z starts at 0.5, x = 10.000000",
        "callback at 0.55", "nested at 0.6", "complete at 1"};
    for (const Split& split : OneSecondSplits()) {
        SCOPED_TRACE(split.name);
        TweenManager tweens;
        Values v;
        CallLog log;
        BuildOverlaps(tweens, v, log);
        for (const double dt : split.steps) {
            tweens.Update(dt, dt);
        }
        EXPECT_EQ(log.calls, expected);
        EXPECT_EQ(v.x, 10.f);
        EXPECT_EQ(v.y, 1.f);
        EXPECT_EQ(v.z, 3.f);
    }
}

TEST(SequenceTests, LeftoverTimeOfOnePartCarriesIntoTheNext)
{
    TweenManager tweens;
    Values v;
    Sequence& s = tweens.NewSequence();
    s.Append(TweenField(tweens, v.x, 1.f, 0.25f).SetEase(Ease::Linear))
        .Append(TweenField(tweens, v.y, 1.f, 0.25f).SetEase(Ease::Linear));
    // The first part uses 0.25 s of the step. The remaining 0.05 s is a fifth of the second part,
    // so y reaches 0.2.
    StepFrames(tweens, 1, 0.3);
    EXPECT_EQ(v.x, 1.f);
    EXPECT_FLOAT_EQ(v.y, 0.2f);
}

TEST(SequenceTests, APartStartingWhereAnotherEndsReadsThatEndWhateverTheFrames)
{
    // A box lifts towards the camera while it flies, then comes down: the second half starts from the
    // exact peak even when no frame lands on the half-way point.
    for (const double dt : {0.07, 0.2, 0.013}) {
        SCOPED_TRACE(dt);
        TweenManager tweens;
        float x = 0.f;
        float z = 1.f;
        float zAtHalf = 0.f;
        // Both z tweens touch at 0.1 s. Frames of 0.07 s jump over that point from 0.07 to 0.14 s,
        // and a 0.2 s frame swallows the whole flight.
        Sequence& fly = tweens.NewSequence();
        fly.Insert(0.f, TweenField(tweens, x, 4.f, 0.2f).SetEase(Ease::InOutQuad))
            .Insert(0.f, TweenField(tweens, z, -1.2f, 0.1f).SetEase(Ease::OutQuad))
            .Insert(0.1f, TweenField(tweens, z, 0.f, 0.1f).SetEase(Ease::InQuad).OnStart([&] { zAtHalf = z; }));
        // Even the shortest step gives 20 x 0.013 = 0.26 s, past the end at 0.2 s.
        StepFrames(tweens, 20, dt);
        // Without putting the first z tween on its end before starting the second, this would read
        // a value from an earlier frame.
        EXPECT_EQ(zAtHalf, -1.2f);
        EXPECT_EQ(z, 0.f);
        EXPECT_EQ(x, 4.f);
    }
}

TEST(SequenceTests, JoinStartsWithThePreviousTweenAndALaterPartWinsTheSameValue)
{
    TweenManager tweens;
    float value = 0.f;
    float other = 0.f;
    Sequence& s = tweens.NewSequence();
    // Both joined tweens start at 0.5 s together with the appended one, so the length is 0.5 + 1 =
    // 1.5 s and not the sum of all parts.
    s.AppendInterval(0.5f)
        .Append(TweenField(tweens, value, 100.f, 1.f).SetEase(Ease::Linear))
        .Join(TweenField(tweens, other, 1.f, 0.5f).SetEase(Ease::Linear))
        .Join(TweenField(tweens, value, -100.f, 1.f).SetEase(Ease::Linear));
    EXPECT_DOUBLE_EQ(s.Duration(), 1.5);
    StepFrames(tweens, 1, 0.75);
    EXPECT_FLOAT_EQ(other, 0.5f);
    // All three tweens are 0.25 s in. The first one moves value to 25, then the later one
    // overwrites it with a quarter of the way from 0 to -100. Had the later one read 25 as its
    // start, the result would be -6.25.
    EXPECT_FLOAT_EQ(value, -25.f);
}

TEST(SequenceTests, RestartLoopsReplayPartsAndTheirCallbacksFromTheStart)
{
    TweenManager tweens;
    CallLog log;
    float value = 0.f;
    Sequence& s = tweens.NewSequence();
    s.AppendCallback(log.Mark("begin"))
        .Append(TweenField(tweens, value, 10.f, 0.5f).SetEase(Ease::Linear).OnComplete(log.Mark("moved")))
        .SetLoops(3)
        .OnStepComplete(log.Mark("cycle"))
        .OnComplete(log.Mark("complete"));
    StepFrames(tweens, 1, 0.75);
    // The second cycle began at 0.5 from the start value, and the leftover 0.25 s moved it half way.
    EXPECT_FLOAT_EQ(value, 5.f);
    EXPECT_EQ(log.calls, (Calls{"begin", "moved", "cycle", "begin"}));
    // This brings the total to 1.75 s, past the three cycles of 0.5 s, so the value rests on its
    // end.
    StepFrames(tweens, 1, 1.0);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(log.calls,
              (Calls{"begin", "moved", "cycle", "begin", "moved", "cycle", "begin", "moved", "cycle", "complete"}));
}

TEST(SequenceTests, YoyoLoopsPlayBackSilentlyAndEndAtTheStart)
{
    TweenManager tweens;
    CallLog log;
    float first = 0.f;
    float second = 0.f;
    Sequence& s = tweens.NewSequence();
    s.Append(TweenField(tweens, first, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete(log.Mark("first")))
        .Append(TweenField(tweens, second, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete(log.Mark("second")))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(log.Mark("complete"));
    // One second forward and 0.25 s back: the way back undoes the second part first, so it stands
    // half way while the first part is untouched.
    StepFrames(tweens, 1, 1.25);
    EXPECT_EQ(first, 1.f);
    EXPECT_FLOAT_EQ(second, 0.5f);
    StepFrames(tweens, 1, 0.5);
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_EQ(second, 0.f);
    StepFrames(tweens, 1, 0.25);
    EXPECT_EQ(first, 0.f);
    // The parts report their completion on the way forward and stay silent on the way back.
    EXPECT_EQ(log.calls, (Calls{"first", "second", "complete"}));
}

TEST(SequenceTests, AnEasedSequenceWarpsWhenItsPartsHappen)
{
    TweenManager tweens;
    CallLog log;
    Sequence& s = tweens.NewSequence();
    // In-out sine reaches a quarter of its time at a third of the way.
    s.AppendInterval(0.25f).AppendCallback(log.Mark("quarter")).AppendInterval(0.75f).SetEase(Ease::InOutSine);
    // At 0.33 s the eased time is about 0.245, just short of the callback at 0.25. One more step
    // brings it to about 0.259.
    StepFrames(tweens, 33, 0.01);
    EXPECT_TRUE(log.calls.empty());
    StepFrames(tweens, 1, 0.01);
    EXPECT_EQ(log.calls, (Calls{"quarter"}));
}

TEST(SequenceTests, KillingTheSequenceFromAPartsCallbackStopsTheRestAtOnce)
{
    TweenManager tweens;
    CallLog log;
    float value = 0.f;
    TweenHandle handle;
    Sequence& s = tweens.NewSequence();
    s.AppendCallback(log.Mark("first"))
        .AppendCallback([&] {
            log.calls.push_back("killer");
            handle.Kill();
        })
        .AppendCallback(log.Mark("never"))
        .Append(TweenField(tweens, value, 1.f, 0.1f))
        .OnComplete(log.Mark("complete"))
        .OnKill(log.Mark("end of life"));
    // The callback holds the handle by reference, so it is enough to fill it here, before the
    // first update runs any part.
    handle = s;
    // The step is long enough to reach every part, so what is missing from the log was stopped by
    // the kill and not by lack of time.
    StepFrames(tweens, 1, 1.0);
    EXPECT_EQ(log.calls, (Calls{"first", "killer", "end of life"}));
    EXPECT_EQ(value, 0.f);
}

TEST(SequenceTests, CompletingASequenceRunsEveryRemainingPartInOrder)
{
    TweenManager tweens;
    CallLog log;
    Values v;
    TweenHandle chain = BuildChain(tweens, v, log, 1.f);
    StepFrames(tweens, 1, 0.1);
    // At 0.1 s x has started but not ended. Completing must not report that start again, and still
    // has to fire all the later callbacks.
    chain.Complete();
    EXPECT_EQ(v.x, 10.f);
    EXPECT_EQ(v.z, 2.f);
    EXPECT_EQ(log.calls, kChainOrder);
}

TEST(SequenceTests, KillingASequenceEndsTheLivesOfItsParts)
{
    TweenManager tweens;
    CallLog log;
    float value = 0.f;
    Sequence& s = tweens.NewSequence();
    s.Append(TweenField(tweens, value, 1.f, 1.f).OnKill(log.Mark("part end of life"))).OnKill(log.Mark("end of life"));
    StepFrames(tweens, 1, 0.5);
    tweens.KillAll();
    // A part's life ends before that of the sequence holding it, and neither counts as completed.
    EXPECT_EQ(log.calls, (Calls{"part end of life", "end of life"}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(SequenceTests, AnEmptySequenceCompletesAtOnce)
{
    TweenManager tweens;
    CallLog log;
    tweens.NewSequence().OnComplete(log.Mark("complete"));
    // A step of no time is enough, as there is nothing to wait for.
    tweens.Update(0.0, 0.0);
    EXPECT_EQ(log.calls, (Calls{"complete"}));
}

TEST(SequenceTests, APartWhoseTargetIsGoneIsSkippedWhileTheSequenceGoesOn)
{
    TweenManager tweens;
    CallLog log;
    FakeObject gone;
    float value = 0.f;
    Sequence& s = tweens.NewSequence();
    s.Append(testing_support::TweenObject(tweens, gone, 5.f, 0.5f))
        .Append(TweenField(tweens, value, 1.f, 0.5f))
        .OnComplete(log.Mark("complete"));
    // Destroying the object just clears its flag, so its value can still be read below to show
    // that the tween left it alone.
    gone.Destroy();
    StepFrames(tweens, 1, 1.0);
    EXPECT_EQ(gone.value, 0.f);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(log.calls, (Calls{"complete"}));
}

TEST(SequenceTests, ASequenceWithADeadTargetEndsQuietly)
{
    TweenManager tweens;
    CallLog log;
    FakeObject owner;
    float value = 0.f;
    Sequence& s = tweens.NewSequence();
    // Here the target belongs to the sequence itself and not to a part, so its death ends
    // everything, without a completion or a kill callback.
    s.Append(TweenField(tweens, value, 1.f, 1.f))
        .SetTarget(owner.AsTarget())
        .OnComplete(log.Mark("complete"))
        .OnKill(log.Mark("kill"));
    StepFrames(tweens, 1, 0.5);
    owner.Destroy();
    StepFrames(tweens, 1, 1.0);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(SequenceTests, OnlyFreshTweensJoinASequenceThatHasNotStarted)
{
    // Set up before the refused calls so that it sees their warnings.
    ScopedLogCapture logCapture;
    TweenManager tweens;
    float value = 0.f;
    // Long enough to be still running at the final count.
    Tweener& stepped = TweenField(tweens, value, 1.f, 10.f);
    tweens.Update(0.1, 0.1);
    Sequence& outer = tweens.NewSequence();
    Sequence& inner = tweens.NewSequence();
    Tweener& fresh = TweenField(tweens, value, 2.f, 1.f);
    Tweener& endless = TweenField(tweens, value, 3.f, 1.f).SetLoops(-1);
    outer.Append(stepped); // already running: refused
    outer.Append(outer);   // itself: refused
    outer.Append(inner);
    inner.Append(outer); // its own parent: refused
    outer.Append(fresh);
    inner.Append(fresh);   // already in a sequence: refused
    outer.Append(endless); // endless: plays one cycle
    // The empty inner sequence adds nothing, the fresh tween adds 1 s and the endless one adds a
    // single cycle of 1 s.
    EXPECT_DOUBLE_EQ(outer.Duration(), 2.0);
    EXPECT_TRUE(fresh.IsNested());
    EXPECT_FALSE(stepped.IsNested());
    tweens.Update(0.1, 0.1);
    outer.Append(TweenField(tweens, value, 4.f, 1.f)); // started: refused
    EXPECT_DOUBLE_EQ(outer.Duration(), 2.0);
    // Top level: the stepped tween, the outer sequence and the refused newcomer.
    EXPECT_EQ(tweens.ActiveCount(), 3);
    // Five refusals and the endless tween cut to one cycle give one warning each.
    EXPECT_EQ(logCapture.Count(LogLevel::Warning), 6u);
    EXPECT_TRUE(logCapture.Contains("an endless tween cannot sit in a sequence", LogLevel::Warning));
}

} // namespace
} // namespace engine
