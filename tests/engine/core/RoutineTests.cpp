/*
 * Checks how routines, written as coroutines, start, wait, nest and end. StartRoutine runs a body
 * up to its first wait; after that, stepping the driver resumes it when its wait is over. Bodies
 * write marks into a vector, often with the frame number, so a test can tell both that a routine
 * resumed and in which frame. The other half is about endings: stopping, destroying or
 * deactivating the owner, and an exception thrown in the body.
 */
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Routine;

// Has no hooks; it is there to own the routines under test.
struct Host : engine::Component {};

class RoutineTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
    // Members are initialised in the order they are declared, so the driver must stay above this
    // line: it has to exist before an object is created, and the object before its component.
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> log;
};

// The mark is taken by value because the coroutine outlives the call that made it, while the log
// is a reference, so the caller's vector must live until the routine ends. The frame number
// written is that of the resuming frame.
Routine WaitThenMark(float seconds, std::vector<std::string>& log, std::string mark)
{
    co_await engine::WaitForSeconds(seconds);
    log.push_back(mark + "@" + std::to_string(engine::Time::FrameCount()));
}

// Starts a wait in its first Update: the frame that started it does not count.
struct UpdateStarter : engine::Component {
    float wait = 0.0f;
    // Must be set before the first Step, because Update dereferences it without a check.
    std::vector<std::string>* marks = nullptr;
    bool started = false;
    void Update() override
    {
        if (!started) {
            started = true;
            StartRoutine(WaitThenMark(wait, *marks, "done"));
        }
    }
};

TEST(Routine, WaitForSecondsResumesOnTheFrameThatReachesTheTime)
{
    // `frame` is the one in which the routine must resume. A wait of 0.25 s at 0.1 s a frame is
    // rounded up to frame 3. Started from Update, the count begins a frame later, so 0.3 s ends in
    // frame 4 instead of 3, and a wait of zero in frame 2 instead of 1.
    const struct {
        float wait;
        float dt;
        int frame;
        bool inUpdate;
    } cases[] = {
        {0.3f, 0.1f, 3, false},  {0.5f, 1.0f / 60.0f, 30, false}, {1.0f, 0.1f, 10, false}, {0.0f, 0.1f, 1, false},
        {0.25f, 0.1f, 3, false}, {2.0f, 1.0f, 2, false},          {0.3f, 0.1f, 4, true},   {0.0f, 0.1f, 2, true}};
    for (const auto& c : cases) {
        // A fresh driver for each case, so that the frame count in the mark starts from the
        // beginning again.
        engine::testing::Driver local;
        GameObject& o = GameObject::Create("o");
        std::vector<std::string> marks;
        if (c.inUpdate) {
            auto& starter = o.AddComponent<UpdateStarter>();
            starter.wait = c.wait;
            starter.marks = &marks;
        } else {
            o.AddComponent<Host>().StartRoutine(WaitThenMark(c.wait, marks, "done"));
        }
        // Stops one frame short to show the wait does not end early; the single Step below then
        // shows it is not late either. For a case that expects frame 1 this steps zero frames.
        local.Step(c.frame - 1, c.dt);
        EXPECT_TRUE(marks.empty()) << c.wait << " at " << c.dt << (c.inUpdate ? " from Update" : "");
        local.Step(1, c.dt);
        EXPECT_EQ(marks, (std::vector<std::string>{"done@" + std::to_string(c.frame)}))
            << c.wait << " at " << c.dt << (c.inUpdate ? " from Update" : "");
    }
}

Routine Inner(std::vector<std::string>& log)
{
    log.push_back("inner start");
    co_await engine::NextFrame();
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log)
{
    log.push_back("outer start");
    // Inner runs to its own wait straight away, and when it ends Outer goes on in the same frame.
    // One Step therefore logs "inner end", "outer after inner" and the second "inner start"
    // together.
    co_await Inner(log);
    log.push_back("outer after inner");
    co_await Inner(log);
    log.push_back("outer end");
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndNestedRoutinesRunInline)
{
    host.StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    driver.Step();
    EXPECT_EQ(
        log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner", "inner start"}));
    driver.Step();
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_EQ(driver.App().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsPauseWithTimeScaleButRealtimeWaitsDoNot)
{
    host.StartRoutine(WaitThenMark(0.2f, log, "scaled"));
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine frame, so
    // the lambda has to stay alive while the routine runs. That is why it is handed to RoutineFrom
    // and not simply called here.
    host.StartRoutine(engine::RoutineFrom([this]() -> Routine {
        co_await engine::WaitForSecondsRealtime(0.2f);
        log.push_back("real");
    }));
    engine::Time::SetTimeScale(0.0f);
    // Half a second of real time passes, more than the 0.2 s wait, but no scaled time at all. With
    // the scale back at 1, two more frames give the scaled wait its 0.2 s.
    driver.Step(5, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    engine::Time::SetTimeScale(1.0f);
    driver.Step(2, 0.1f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResume)
{
    const engine::RoutineHandle a = host.StartRoutine(WaitThenMark(0.1f, log, "a"));
    host.StartRoutine(WaitThenMark(0.1f, log, "b"));
    host.StopRoutine(a);
    driver.Step(2, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b@1"}));

    host.StartRoutine(WaitThenMark(0.1f, log, "c"));
    host.StartRoutine(WaitThenMark(0.1f, log, "d"));
    host.StopAllRoutines();
    driver.Step(2, 0.1f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, ARoutineOfADestroyedOwnerNeverResumes)
{
    // A local of the coroutine body: its destructor logs at the moment the coroutine frame is
    // released, which shows when the routine really ended.
    struct Guard {
        std::vector<std::string>* log;
        ~Guard() { log->push_back("frame freed"); }
    };
    host.StartRoutine(engine::RoutineFrom([this]() -> Routine {
        Guard guard{&log};
        co_await engine::WaitForSeconds(0.2f);
        log.push_back("resumed");
    }));
    driver.Step(1, 0.1f);
    // The object itself waits for the end of the frame, but its routines end inside this call,
    // before another Step.
    engine::Destroy(object);
    EXPECT_EQ(log, (std::vector<std::string>{"frame freed"})); // ended at once, locals released
    driver.Step(5, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"frame freed"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesButDisablingTheComponentDoesNot)
{
    host.StartRoutine(WaitThenMark(0.1f, log, "kept"));
    host.SetEnabled(false);
    driver.Step(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"kept@1"}));

    host.StartRoutine(WaitThenMark(0.1f, log, "lost"));
    // Switching off ends the routine for good. The object is active again before the next frame,
    // and still nothing resumes.
    object.SetActive(false);
    object.SetActive(true);
    driver.Step(2, 0.1f);
    EXPECT_EQ(log.size(), 1u);

    engine::ScopedLogCapture capture;
    object.SetActive(false);
    // On an inactive object the returned handle tests false and a warning is logged, so the body
    // never gets to its mark.
    EXPECT_FALSE(host.StartRoutine(WaitThenMark(0.1f, log, "refused")));
    EXPECT_TRUE(capture.Contains("not started", engine::LogLevel::Warning));
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerStopsAtItsNextWait)
{
    host.StartRoutine(engine::RoutineFrom([this]() -> Routine {
        co_await engine::NextFrame();
        // Here the routine is running while its owner is destroyed, so it is not cut off in the
        // middle: it goes on to its next wait and is not resumed from there.
        engine::Destroy(object);
        log.push_back("after destroy");
        co_await engine::NextFrame();
        log.push_back("never");
    }));
    driver.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"after destroy"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate)
{
    struct Late : engine::Component {
        std::vector<std::string>* log = nullptr;
        void LateUpdate() override { log->push_back("late"); }
    };
    object.AddComponent<Late>().log = &log;
    host.StartRoutine(engine::RoutineFrom([this]() -> Routine {
        co_await engine::EndOfFrame();
        log.push_back("end1");
        // Awaited during the end-of-frame pass itself, this must wait for the next frame's pass
        // and not resume within the current one.
        co_await engine::EndOfFrame();
        log.push_back("end2");
    }));
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end1"}));
    driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end1", "late", "end2"}));
}

TEST_F(RoutineTest, ConditionsAndOperationsAreCheckedOnceAFrame)
{
    int counter = 0;
    engine::AsyncOperation operation;
    host.StartRoutine(engine::RoutineFrom([&]() -> Routine {
        co_await engine::WaitUntil([&] { return counter >= 3; });
        log.push_back("until@" + std::to_string(engine::Time::FrameCount()));
        co_await engine::WaitWhile([&] { return counter < 5; });
        log.push_back("while@" + std::to_string(engine::Time::FrameCount()));
        co_await operation;
        log.push_back("operation@" + std::to_string(engine::Time::FrameCount()));
        co_await operation; // already done: no wait
        log.push_back("again@" + std::to_string(engine::Time::FrameCount()));
    }));
    for (int frame = 1; frame <= 8; ++frame) {
        // Raised before the Step, so inside the frame the counter equals the frame number. That
        // gives 3 for WaitUntil and 5 for WaitWhile, and the operation completed ahead of frame 7
        // resumes the routine in frame 7.
        ++counter;
        if (frame == 7) {
            operation.Complete(true);
        }
        driver.Step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"until@3", "while@5", "operation@7", "again@7"}));
}

Routine Failing()
{
    // Waits first, so that the exception is thrown while a frame is running and not inside
    // StartRoutine.
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError)
{
    engine::ScopedLogCapture capture;
    host.StartRoutine(engine::RoutineFrom([&]() -> Routine {
        // The exception comes out of this co_await, and as nothing catches it the outer routine
        // ends too: its mark is not written, the text reaches the error log, and no routine is
        // left running.
        co_await Failing();
        log.push_back("outer continued");
    }));
    driver.Step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains("boom", engine::LogLevel::Error));
    EXPECT_EQ(driver.App().Routines().RunningCount(), 0u);
}

} // namespace
