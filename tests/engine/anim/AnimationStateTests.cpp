/*
 * Checks the timing rules of the animation state without an engine driver, and the parser that
 * builds its data. A small JSON description is parsed, a state is set up over it, and the tests
 * move that state with time steps of their own choosing. The fixture writes the callbacks into one
 * list and stamps them with its own clock, so tests can compare order, count and time. The last
 * tests feed the parser broken descriptions, then check the order in which a good one lists its
 * contents.
 */
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// The expected times below rest on these numbers. "open" lists its event at 1.0 before the one at
// 0.4, so the parser has to sort them. "idle" has an event at time 0, which tests the loop seam,
// and "pop" has no length at all.
constexpr const char* kBox = R"({
  "skins": ["bx01", "bx02"],
  "animations": {
    "idle":   {"duration": 0.5, "events": [{"name": "tick", "time": 0}, {"name": "half", "time": 0.25}]},
    "open":   {"duration": 1.0, "events": [{"name": "open", "time": 1.0}, {"name": "E_front", "time": 0.4, "int": 7, "string": "face"}]},
    "opened": {"duration": 0.5},
    "pop":    {"duration": 0}
  }
})";

/// An animation state over the box description that records every callback with the clock's time.
class AnimationStateTests : public ::testing::Test {
protected:
    // data has to stay declared before state, because members are built in that order and the
    // state is built from data.
    AnimationStateTests() : data(SkeletonData::Parse(kBox, "Spine/box")), state(data)
    {
        state.AddStartListener([this](TrackEntry& e) { Record("start " + e.AnimationName()); });
        state.AddEndListener([this](TrackEntry& e) { Record("end " + e.AnimationName()); });
        state.AddCompleteListener([this](TrackEntry& e) { Record("complete " + e.AnimationName()); });
        state.AddEventListener([this](TrackEntry&, const AnimationEvent& ev) { Record("event " + ev.name); });
    }

    void Record(const std::string& what)
    {
        calls.push_back(what);
        times.push_back(clock);
    }

    // The clock moves before Update, so a callback is stamped with the end of the frame that fired
    // it.
    void Step(int frames, double dt)
    {
        for (int i = 0; i < frames; ++i) {
            clock += dt;
            state.Update(static_cast<float>(dt));
        }
    }

    // Gives the first match, or -1 when the callback never came, which no expected time comes
    // near.
    double TimeOf(const std::string& what) const
    {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == what) {
                return times[i];
            }
        }
        return -1.0;
    }

    std::shared_ptr<const SkeletonData> data;
    AnimationState state;
    Calls calls;
    std::vector<double> times;
    double clock = 0.0;
};

TEST_F(AnimationStateTests, CompleteAndNamedEventsFireAtTheirTimes)
{
    state.SetAnimation(0, "open", false);
    Step(90, 1.0 / 60.0);
    EXPECT_EQ(calls, (Calls{"start open", "event E_front", "event open", "complete open"}));
    // The frame that reaches 0.4 s fires the event; the one that reaches 1 s completes.
    EXPECT_NEAR(TimeOf("event E_front"), 0.4, 1.0 / 120.0);
    EXPECT_NEAR(TimeOf("complete open"), 1.0, 1.0 / 120.0);
    // A finished animation holds its last frame and fires nothing more.
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->AnimationTime(), 1.f);
}

TEST_F(AnimationStateTests, OneLongStepFiresEverythingOnceInTimeOrder)
{
    state.SetAnimation(0, "idle", true);
    // 1.25 s over a 0.5 s loop is two full cycles and 0.25 s of a third. Each cycle completes
    // before the next one's event at time 0, and an event exactly at the reached time, "half" at
    // 0.25, still fires.
    Step(1, 1.25);
    EXPECT_EQ(calls, (Calls{"start idle", "event tick", "event half", "complete idle", "event tick", "event half",
                            "complete idle", "event tick", "event half"}));
    EXPECT_NEAR(state.GetCurrent(0)->AnimationTime(), 0.25, 1e-6);
}

TEST_F(AnimationStateTests, ALoopFiresTheSameEventsWhateverTheFrameSplit)
{
    for (const double dt : {1.0 / 60.0, 0.1, 0.25, 0.5, 1.0}) {
        SCOPED_TRACE(dt);
        AnimationState local(data);
        Calls seen;
        local.AddCompleteListener([&](TrackEntry&) { seen.push_back("complete"); });
        local.AddEventListener([&](TrackEntry&, const AnimationEvent& ev) { seen.push_back(ev.name); });
        local.SetAnimation(0, "idle", true);
        // lround keeps a quotient just under a whole number from being cut to one frame too few.
        // Every split then covers 1 s: two cycles, ending with the third cycle's "tick" at exactly
        // 1.0.
        for (int i = 0; i < static_cast<int>(std::lround(1.0 / dt)); ++i) {
            local.Update(static_cast<float>(dt));
        }
        EXPECT_EQ(seen, (Calls{"tick", "half", "complete", "tick", "half", "complete", "tick"}));
    }
}

TEST_F(AnimationStateTests, EventsCarryTheirValues)
{
    AnimationEvent seen;
    state.SetAnimation(0, "open", false)->OnEvent([&](TrackEntry&, const AnimationEvent& ev) {
        if (ev.name == "E_front") {
            seen = ev;
        }
    });
    Step(1, 0.5);
    EXPECT_EQ(seen.intValue, 7);
    EXPECT_EQ(seen.stringValue, "face");
    EXPECT_FLOAT_EQ(seen.time, 0.4f);
}

TEST_F(AnimationStateTests, AQueuedAnimationStartsWhenTheOneBeforeEndsWithTheLeftoverTime)
{
    state.SetAnimation(0, "open", false);
    // A delay of 0 means waiting for the end of the animation before. "open" ends at 1.0, so the
    // 1.2 s step leaves 0.2 s for "opened".
    state.AddAnimation(0, "opened", true, 0.f);
    Step(1, 1.2);
    EXPECT_EQ(calls, (Calls{"start open", "event E_front", "event open", "complete open", "end open", "start opened"}));
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "opened");
    EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 0.2, 1e-6);
}

TEST_F(AnimationStateTests, AMixShortensTheWaitForTheQueuedAnimation)
{
    state.SetMix("open", "opened", 0.25f);
    state.SetAnimation(0, "open", false);
    state.AddAnimation(0, "opened", false, 0.f);
    // The mix lets "opened" start 0.25 s early, at 0.75, so a step of 0.8 leaves it at 0.05.
    Step(1, 0.8);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "opened");
    EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 0.05, 1e-6);
}

TEST_F(AnimationStateTests, ADelayedAnimationOnAnEmptyTrackWaits)
{
    // With nothing playing, the entry becomes current and reports its start at once, but its time
    // holds until the delay is used up: 0.5 - 0.3 = 0.2, and 0.3 more reaches the end at 0.5.
    state.AddAnimation(1, "opened", false, 0.3f);
    EXPECT_EQ(calls, (Calls{"start opened"}));
    Step(1, 0.5);
    EXPECT_NEAR(state.GetCurrent(1)->TrackTime(), 0.2, 1e-6);
    Step(1, 0.3);
    EXPECT_EQ(calls.back(), "complete opened");
}

TEST_F(AnimationStateTests, SettingAnAnimationEndsTheOldOneAndDropsTheQueue)
{
    state.SetAnimation(0, "idle", true);
    state.AddAnimation(0, "opened", false, 0.f);
    Step(1, 0.1);
    state.SetAnimation(0, "open", false);
    Step(1, 2.0);
    EXPECT_EQ(calls, (Calls{"start idle", "event tick", "end idle", "start open", "event E_front", "event open",
                            "complete open"}));
}

TEST_F(AnimationStateTests, ACompletionCallbackCanChainTheNextAnimation)
{
    state.SetAnimation(0, "open", false)->OnComplete([this](TrackEntry&) { state.SetAnimation(0, "opened", true); });
    Step(1, 1.5);
    EXPECT_EQ(calls, (Calls{"start open", "event E_front", "event open", "complete open", "end open", "start opened"}));
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "opened");
}

TEST_F(AnimationStateTests, AnAnimationSetDuringAnUpdateFirstMovesInTheNextOne)
{
    // A title plays "open" once on track 0, then "idle" loops on track 1 once it completes.
    state.SetAnimation(0, "open", false)->OnComplete([this](TrackEntry&) { state.SetAnimation(1, "idle", true); });
    // Track 1 is filled while this update is still running. It stays at time 0 and fires no "tick"
    // until the next update.
    Step(1, 1.0);
    ASSERT_NE(state.GetCurrent(1), nullptr);
    EXPECT_EQ(state.GetCurrent(1)->TrackTime(), 0.f);
    EXPECT_EQ(calls.back(), "start idle");
    Step(1, 0.5);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "open");
    EXPECT_FLOAT_EQ(state.GetCurrent(1)->TrackTime(), 0.5f);
    EXPECT_EQ(Calls(calls.end() - 5, calls.end()),
              (Calls{"start idle", "event tick", "event half", "complete idle", "event tick"}));
}

TEST_F(AnimationStateTests, TimeScaleSlowsOrFreezes)
{
    state.SetAnimation(0, "open", false);
    state.SetTimeScale(0.f);
    Step(10, 0.5);
    EXPECT_EQ(calls, (Calls{"start open"}));
    state.SetTimeScale(0.5f);
    // The scales multiply: 1.0 * 0.5 moves the track to 0.5, then 0.5 * 0.5 * 2 adds the last 0.5.
    Step(1, 1.0);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->TrackTime(), 0.5f);
    state.GetCurrent(0)->SetTimeScale(2.f);
    Step(1, 0.5);
    EXPECT_EQ(calls.back(), "complete open");
}

TEST_F(AnimationStateTests, ZeroLengthAnimationsCompleteOnTheFirstUpdate)
{
    state.SetAnimation(0, "pop", false);
    state.Update(0.f);
    Step(3, 0.1);
    EXPECT_EQ(calls, (Calls{"start pop", "complete pop"}));
}

TEST_F(AnimationStateTests, ClearingEndsTheAnimations)
{
    state.SetAnimation(0, "idle", true);
    state.SetAnimation(2, "opened", false);
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(2), nullptr);
    EXPECT_EQ(calls, (Calls{"start idle", "start opened", "end idle", "end opened"}));
}

TEST_F(AnimationStateTests, AnUnknownAnimationIsRefusedWithAWarning)
{
    ScopedLogCapture capture;
    // An unknown name gives no entry, so a caller that chains OnComplete onto the result must
    // check for null first.
    EXPECT_EQ(state.SetAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "missing", true, 0.f), nullptr);
    EXPECT_TRUE(capture.Contains("no animation \"missing\"", LogLevel::Warning));
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnimationStateTests, AListenerRemovedDuringACallStillHearsThatCallButNoLaterOne)
{
    int heard = 0;
    std::uint64_t id = 0;
    // id is captured by reference because it gets its value only after AddCompleteListener
    // returns. In 2 s the loop completes four times, but the listener has removed itself during
    // the first.
    id = state.AddCompleteListener([&](TrackEntry&) {
        ++heard;
        state.RemoveListener(id);
    });
    state.SetAnimation(0, "idle", true);
    Step(1, 2.0);
    EXPECT_EQ(heard, 1);
}

TEST(SkeletonDataTests, BrokenDescriptionsAreRefusedWithTheirFault)
{
    struct Case {
        const char* text;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"{", "not JSON"},
        {"[]", "not an object"},
        {R"({"skins": "bx01"})", "skins is not a list"},
        {R"({"animations": {"idle": {"duration": "long"}}})", "animations.idle.duration is not a number"},
        {R"({"animations": {"idle": {"duration": -1}}})", "animations.idle.duration is negative"},
        {R"({"animations": {"idle": {"duration": 1, "events": [{"time": 0.5}]}}})",
         "animations.idle.events[0] has no name"},
        {R"({"animations": {"idle": {"duration": 1, "events": [{"name": "x", "time": 2}]}}})",
         "lies outside the animation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so one case's warning cannot satisfy the next.
        ScopedLogCapture capture;
        EXPECT_EQ(SkeletonData::Parse(c.text, "Spine/broken"), nullptr);
        EXPECT_TRUE(capture.Contains(c.fault, LogLevel::Warning));
        EXPECT_TRUE(capture.Contains("Spine/broken", LogLevel::Warning));
    }
}

TEST(SkeletonDataTests, ADescriptionListsItsAnimationsSkinsAndEventsInOrder)
{
    const auto data = SkeletonData::Parse(kBox, "Spine/box");
    ASSERT_NE(data, nullptr);
    // "default" is put in front although the description does not name it.
    EXPECT_EQ(data->Skins(), (std::vector<std::string>{"default", "bx01", "bx02"}));
    ASSERT_EQ(data->Animations().size(), 4u);
    EXPECT_EQ(data->Animations()[1].name, "open");
    const SkeletonAnimationData* open = data->FindAnimation("open");
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->events.size(), 2u);
    // "E_front" at 0.4 comes first although it is written second: events are sorted by time.
    EXPECT_EQ(open->events[0].name, "E_front");
    EXPECT_EQ(data->FindAnimation("missing"), nullptr);
}

} // namespace
} // namespace engine
