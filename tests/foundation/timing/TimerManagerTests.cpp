/*
 * Steps a headless application frame by frame and checks when the timer manager calls back. Delays
 * are known by number, countdowns by key, repeats by object and method, and waits may carry a tag
 * that stops them as a group. Requests go through the manager, while its worker tells which delays
 * and countdown keys are still held. Callbacks from Mark() write their text and frame number to
 * one log, so a single comparison covers order, timing and count. Expected frame numbers rely on
 * the new driver that each test gets.
 */
#include "foundation/timing/TimerManager.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TimerManagerTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
    // Declared after driver, so that the application exists when the manager is first asked for.
    TimerManager& timers = TimerManager::Instance();
    std::vector<std::string> log;

    std::function<void()> Mark(std::string text)
    {
        // The text is copied into the callback, which outlives this call, and the frame is read
        // when the callback runs, not when it is made.
        return [this, text] { log.push_back(text + "@" + std::to_string(engine::Time::FrameCount())); };
    }
};

// ----- numbered delays -----

TEST_F(TimerManagerTest, LivesOnItsOwnObjectWithItsWorker)
{
    engine::GameObject* host = driver.Find("TimerManager");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsKeptAcrossLoads());
    EXPECT_EQ(host->GetComponent<TimeRoutine>(), timers.Worker());
    EXPECT_EQ(&TimerManager::Instance(), &timers);
}

TEST_F(TimerManagerTest, ANonPositiveDelayRunsAtOnceAndTakesNoId)
{
    for (const float delay : {0.0f, -1.0f}) {
        log.clear();
        // 0 means that nothing was queued. The delay started at the end of the test gets id 1,
        // which shows that these calls used up no number.
        EXPECT_EQ(timers.DelayInvoke(delay, Mark("now")), 0) << delay;
        EXPECT_EQ(log, (std::vector<std::string>{"now@0"})) << delay;
    }
    EXPECT_EQ(timers.DelayInvoke(0.0f, nullptr), 0);
    EXPECT_EQ(timers.DelayInvoke(1.0f, Mark("later")), 1);
}

TEST_F(TimerManagerTest, ADelayRunsOnceOnTheFrameThatReachesItsTime)
{
    EXPECT_EQ(timers.DelayInvoke(0.3f, Mark("a")), 1);
    EXPECT_EQ(timers.DelayInvoke(0.5f, Mark("b")), 2);
    driver.Step(2, 0.1f);
    EXPECT_TRUE(log.empty());
    // Steps of 0.1 s reach 0.3 s on frame 3 and 0.5 s on frame 5. The two further frames would
    // show a second run.
    driver.Step(5, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@3", "b@5"}));
    EXPECT_EQ(timers.Worker()->PendingDelayCount(), 0u);
}

TEST_F(TimerManagerTest, DelaysWaitInScaledTime)
{
    timers.DelayInvoke(1.0f, Mark("scaled"));
    engine::Time::SetTimeScale(0.5f);
    // At half speed a step of 0.1 s counts as 0.05 s, so one second takes 20 steps and 19 are not
    // enough.
    driver.Step(19, 0.1f);
    EXPECT_TRUE(log.empty());
    driver.Step(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled@20"}));
    // The scale is set through a static call, not on this test's driver, so it is put back.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TimerManagerTest, StoppingADelay)
{
    const int first = timers.DelayInvoke(0.2f, Mark("stopped"));
    timers.DelayInvoke(0.2f, Mark("kept"));
    timers.StopDelayInvoke(first);
    timers.StopDelayInvoke(first); // already stopped
    timers.StopDelayInvoke(12345); // never given
    driver.Step(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"kept@2"}));
    timers.StopDelayInvoke(2); // already ran

    // These two take ids 3 and 4. Stopping them does not give the numbers back, so the next delay
    // gets 5.
    timers.DelayInvoke(0.2f, Mark("x"));
    timers.DelayInvoke(0.2f, Mark("y"));
    timers.StopAllDelayInvoke();
    driver.Step(3, 0.1f);
    EXPECT_EQ(log.size(), 1u);
    // Ids go on from where they were.
    EXPECT_EQ(timers.DelayInvoke(0.2f, nullptr), 5);
}

TEST_F(TimerManagerTest, IdsWrapAfter99999AndSkipIdsStillPending)
{
    // Id 1 stays pending while the ids run once round.
    ASSERT_EQ(timers.DelayInvoke(1000.0f, Mark("long")), 1);
    int fired = 0;
    int lastId = 1;
    // Each round starts up to 2000 short delays and then steps 0.01 s, longer than their 0.001 s,
    // so they finish before the next round. The 50 rounds add up to only 0.5 s, which leaves the
    // 1000 s delay pending.
    while (lastId < TimeRoutine::MaxRoutineId) {
        for (int i = 0; i < 2000 && lastId < TimeRoutine::MaxRoutineId; ++i) {
            const int id = timers.DelayInvoke(0.001f, [&fired] { ++fired; });
            ASSERT_EQ(id, lastId + 1);
            lastId = id;
        }
        driver.Step(1, 0.01f);
    }
    // Ids 2 to 99999 have run, which is one fewer than the highest id, as id 1 still waits.
    EXPECT_EQ(fired, TimeRoutine::MaxRoutineId - 1);

    // After 99999 comes 1, which is still pending, so the next delay gets 2.
    const int reused = timers.DelayInvoke(0.5f, Mark("reused"));
    EXPECT_EQ(reused, 2);
    driver.Step(1, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"reused@" + std::to_string(engine::Time::FrameCount())}));
    // The old delay keeps its own entry and still runs.
    timers.StopDelayInvoke(reused);
    // The reused delay has already run, so stopping its id must not touch the entry of id 1.
    EXPECT_EQ(timers.Worker()->PendingDelayCount(), 1u);
    driver.Step(1, 1000.0f);
    EXPECT_EQ(log.size(), 2u);
    // Tests only that the text starts with "long@", as the frame number does not matter here.
    EXPECT_EQ(log.back().rfind("long@", 0), 0u);
}

TEST_F(TimerManagerTest, ADelayCallbackCanStartAndStopDelays)
{
    timers.DelayInvoke(0.1f, [this] {
        log.push_back("outer");
        timers.DelayInvoke(0.1f, Mark("inner"));
    });
    // Due on frame 3, but the delay below stops it from its own callback on frame 2. The inner
    // delay counts from frame 1, where it was started, and so runs on frame 2.
    const int victim = timers.DelayInvoke(0.3f, Mark("victim"));
    timers.DelayInvoke(0.2f, [this, victim] { timers.StopDelayInvoke(victim); });
    driver.Step(5, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner@2"}));
}

TEST_F(TimerManagerTest, TimersKeepRunningAcrossSceneLoads)
{
    driver.App().RegisterScene("Other", [] { engine::GameObject::Create("OtherRoot"); });
    timers.DelayInvoke(0.5f, Mark("delay"));
    timers.StartCountDown(0.5f, "key", nullptr, Mark("countdown"), 1.0f);
    // Both timers are still waiting when the scene is replaced, and the ten steps afterwards carry
    // them past 0.5 s.
    ASSERT_TRUE(driver.LoadScene("Other"));
    driver.Step(10, 0.1f);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(&TimerManager::Instance(), &timers);
}

// ----- keyed countdowns -----

struct CountDownRun {
    std::vector<float> reports;
    std::vector<std::string> events;
};

CountDownRun RunCountDown(engine::testing::Driver& driver, float from, float interval, float dt, int frames)
{
    // The callbacks refer to this local object, so the caller must pass enough frames for the
    // countdown to end before the function returns. The key "run" must also be free, or the start
    // is ignored.
    CountDownRun run;
    TimerManager::Instance().StartCountDown(
        from, "run",
        [&run](float value) {
            run.reports.push_back(value);
            run.events.push_back("report");
        },
        [&run] { run.events.push_back("end@" + std::to_string(engine::Time::FrameCount())); }, interval);
    for (int i = 0; i < frames; ++i) {
        driver.Step(1, dt);
    }
    return run;
}

TEST_F(TimerManagerTest, ACountdownReportsEachDueValueOncePerFrameAndEndsAtZero)
{
    const struct {
        float dt;
        int frames;
        std::vector<float> reports;
    } cases[] = {
        {1.0f / 60.0f, 700, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {0.1f, 120, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        // Whole-second frames reach 0 together with the report of 1, which ends it.
        {1.0f, 15, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        // Long frames skip due values; it catches up one per frame and ends as soon as it is at 0.
        {2.5f, 6, {10, 9, 8, 7}},
    };
    for (const auto& c : cases) {
        // The first report is the start value, on the first frame. With frames of 2.5 s, the
        // values 10, 9, 8 and 7 go out on frames 1 to 4. By then 4 x 2.5 = 10 s have passed, so it
        // ends with 6 to 0 unreported.
        CountDownRun run = RunCountDown(driver, 10.0f, 1.0f, c.dt, c.frames);
        EXPECT_EQ(run.reports, c.reports) << "dt " << c.dt;
        ASSERT_FALSE(run.events.empty());
        EXPECT_EQ(run.events.back().rfind("end@", 0), 0u) << "dt " << c.dt;
        EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "report"), static_cast<long>(c.reports.size()));
        // The key is free after the end, which lets the next case start under the same one.
        EXPECT_FALSE(timers.Worker()->HasCountDown("run"));
    }
}

TEST_F(TimerManagerTest, ACountdownEndsInTheFrameInWhichItReachesZero)
{
    CountDownRun run = RunCountDown(driver, 10.0f, 1.0f, 1.0f, 12);
    EXPECT_EQ(run.events.back(), "end@10");
}

TEST_F(TimerManagerTest, TheNotifyIntervalIsAtLeastATenth)
{
    // The interval of 0.05 is raised to 0.1, so counting from 1 to 0 gives 11 reports instead of
    // 21. Frames of 0.03 s are shorter than the interval, so no due value is held back, and 40 of
    // them make 1.2 s, enough to finish.
    CountDownRun run = RunCountDown(driver, 1.0f, 0.05f, 0.03f, 40);
    ASSERT_EQ(run.reports.size(), 11u);
    for (std::size_t i = 0; i < run.reports.size(); ++i) {
        EXPECT_NEAR(run.reports[i], 1.0f - 0.1f * static_cast<float>(i), 1e-5f) << i;
    }
}

TEST_F(TimerManagerTest, ARemovedCountdownIsSilentAndKeepsItsKeyUntilSwept)
{
    std::vector<float> first;
    std::vector<float> second;
    timers.StartCountDown(10.0f, "k", [&first](float v) { first.push_back(v); }, Mark("first end"), 1.0f);
    driver.Step(1, 0.25f);
    timers.RemoveCountDown("k");
    // Ignored, because the removed countdown still holds the key. That is why the second list ends
    // up with one report and not two.
    timers.StartCountDown(5.0f, "k", [&second](float v) { second.push_back(v); }, nullptr, 1.0f);
    EXPECT_TRUE(timers.Worker()->HasCountDown("k"));
    // Swept once its next due value (9) is reached, 0.75 s later.
    driver.Step(2, 0.25f);
    EXPECT_TRUE(timers.Worker()->HasCountDown("k"));
    // The fourth quarter of a second brings the removed countdown to 10 - 1 = 9, its next due
    // value, where it is swept.
    driver.Step(1, 0.25f);
    EXPECT_FALSE(timers.Worker()->HasCountDown("k"));
    timers.StartCountDown(5.0f, "k", [&second](float v) { second.push_back(v); }, nullptr, 1.0f);
    driver.Step(1, 0.1f);
    EXPECT_EQ(first, (std::vector<float>{10}));
    EXPECT_EQ(second, (std::vector<float>{5}));
    // Neither the removal nor the sweep may run the end callback.
    EXPECT_TRUE(log.empty());
}

TEST_F(TimerManagerTest, AStartUnderATakenKeyIsIgnored)
{
    std::vector<float> reports;
    timers.StartCountDown(2.0f, "k", [&reports](float v) { reports.push_back(v); }, nullptr, 1.0f);
    // Adding 100 would make a report from this second start stand out from those of the first.
    timers.StartCountDown(9.0f, "k", [&reports](float v) { reports.push_back(100 + v); }, nullptr, 1.0f);
    driver.Step(3, 1.0f);
    EXPECT_EQ(reports, (std::vector<float>{2, 1}));
}

TEST_F(TimerManagerTest, CountdownCallbacksMayChangeTheTable)
{
    // The end callback restarts under its own key; a report removes its own countdown; a report starts
    // another countdown, which begins with the next frame.
    int rounds = 0;
    // The callback refers to itself and to the round counter, so both must outlive the countdowns.
    // The counter stops the chain after the second end.
    std::function<void()> restart = [&] {
        log.push_back("end");
        if (++rounds < 2) {
            // This start works only if the key is released before the end callback runs. Otherwise
            // it would be ignored and "end" would be logged once.
            timers.StartCountDown(1.0f, "again", nullptr, restart, 1.0f);
        }
    };
    timers.StartCountDown(1.0f, "again", nullptr, restart, 1.0f);
    timers.StartCountDown(
        5.0f, "self",
        [&](float) {
            log.push_back("self");
            timers.RemoveCountDown("self");
        },
        Mark("self end"), 1.0f);
    timers.StartCountDown(
        5.0f, "spawner",
        [&](float v) {
            // The first report passes the start value unchanged, so the exact comparison holds,
            // and later reports do not start another countdown.
            if (v == 5.0f) {
                timers.StartCountDown(
                    1.0f, "spawned", [&](float s) { log.push_back("spawned " + std::to_string(int(s))); }, nullptr,
                    1.0f);
            }
        },
        nullptr, 1.0f);
    // The countdown started during this frame stays silent until the next one, so "self" is the
    // only entry.
    driver.Step(1, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    driver.Step(4, 0.5f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "self"), 1);
    EXPECT_EQ(log[1], "spawned 1");
}

// ----- repeats -----

struct Ticker {
    std::vector<std::int64_t> frames;
    void Tick() { frames.push_back(engine::Time::FrameCount()); }
    // Gives the tests a second method on the same object, to show that a repeat is known by object
    // and method together.
    void Other() {}
};

TEST_F(TimerManagerTest, ARepeatWaitsThenRunsAtItsRate)
{
    Ticker ticker;
    timers.InvokeRepeating(RepeatAction::Of(&ticker, &Ticker::Tick), 0.0f, 1.0f);
    driver.Step(31, 0.1f);
    // A wait of 0 still lasts until the next frame. After that, one second is ten steps, which
    // gives 11, 21 and 31.
    EXPECT_EQ(ticker.frames, (std::vector<std::int64_t>{1, 11, 21, 31}));

    // A newly made action matches the running repeat, so callers need not keep the one they
    // started with.
    timers.CancelInvokeRepeat(RepeatAction::Of(&ticker, &Ticker::Tick));
    driver.Step(20, 0.1f);
    EXPECT_EQ(ticker.frames.size(), 4u);
}

TEST_F(TimerManagerTest, TheSameCallbackRepeatsOnlyOnce)
{
    Ticker ticker;
    timers.InvokeRepeating(RepeatAction::Of(&ticker, &Ticker::Tick), 0.5f, 1.0f);
    driver.Step(2, 0.1f);
    engine::ScopedLogCapture capture;
    // Refused while the first repeat is running, which keeps its own wait of 0.5 s and rate of 1
    // s. The runs on frames 5 and 15 below show this.
    timers.InvokeRepeating(RepeatAction::Of(&ticker, &Ticker::Tick), 0.0f, 0.1f);
    EXPECT_TRUE(capture.Contains("不能Repeating同一个方法"));
    // Another operation of the same object is another callback.
    timers.InvokeRepeating(RepeatAction::Of(&ticker, &Ticker::Other), 0.0f, 1.0f);
    EXPECT_EQ(capture.Entries().size(), 1u);
    driver.Step(14, 0.1f);
    EXPECT_EQ(ticker.frames, (std::vector<std::int64_t>{5, 15}));

    // This must also forget the callbacks, or the start below would be refused as a duplicate.
    timers.StopAllRepeatInvoke();
    driver.Step(20, 0.1f);
    EXPECT_EQ(ticker.frames.size(), 2u);
    timers.InvokeRepeating(RepeatAction::Of(&ticker, &Ticker::Tick), 0.1f, 1.0f);
    driver.Step(1, 0.1f);
    EXPECT_EQ(ticker.frames.size(), 3u);
}

// ----- waits -----

engine::Routine TwoFrames(std::vector<std::string>& log)
{
    // Logged before the first wait, so it appears without any step of the driver. The log is taken
    // by reference and must outlive the routine.
    log.push_back("nested start");
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    log.push_back("nested end@" + std::to_string(engine::Time::FrameCount()));
}

TEST_F(TimerManagerTest, WaitsCallBackAfterWhatTheyWaitFor)
{
    timers.YieldAndCallback(YieldInstruction{}, Mark("nothing"));
    timers.YieldAndCallback(engine::WaitForSeconds(0.3f), Mark("seconds"));
    timers.YieldAndCallback(TwoFrames(log), Mark("nested"));
    driver.Step(4, 0.1f);
    // An empty wait lasts one frame. The nested routine ends on frame 2 and its callback follows
    // on that same frame, while 0.3 s is reached on frame 3.
    EXPECT_EQ(log, (std::vector<std::string>{"nested start", "nothing@1", "nested end@2", "nested@2", "seconds@3"}));
}

TEST_F(TimerManagerTest, TaggedWaitsStopAsAGroup)
{
    timers.YieldAndCallback("popup", engine::WaitForSeconds(0.2f), Mark("popup a"));
    timers.YieldAndCallback("popup", TwoFrames(log), Mark("popup b"));
    timers.YieldAndCallback("other", engine::WaitForSeconds(0.2f), Mark("other"));
    {
        engine::ScopedLogCapture capture;
        timers.StopAllRoutines("popup");
        EXPECT_TRUE(capture.Contains("成功停掉popup的协程"));
        timers.StopAllRoutines("unknown");
        // Still the one message from "popup", as a tag that was never used is passed over in
        // silence.
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
    driver.Step(3, 0.1f);
    // The nested routine had already logged its start when it was stopped. Its end is missing, so
    // the stop reaches the routine itself and not just the callback.
    EXPECT_EQ(log, (std::vector<std::string>{"nested start", "other@2"}));
    // The tag stays usable.
    timers.YieldAndCallback("popup", YieldInstruction{}, Mark("popup c"));
    driver.Step(1, 0.1f);
    EXPECT_EQ(log.back(), "popup c@4");
}

TEST_F(TimerManagerTest, StopAllRoutinesEndsEveryKindButCountdowns)
{
    Ticker ticker;
    timers.DelayInvoke(0.2f, Mark("delay"));
    timers.InvokeRepeating(RepeatAction::Of(&ticker, &Ticker::Tick), 0.2f, 0.2f);
    timers.YieldAndCallback("tag", engine::WaitForSeconds(0.2f), Mark("tagged"));
    timers.YieldAndCallback(engine::WaitForSeconds(0.2f), Mark("wait"));
    timers.StartCountDown(0.2f, "count", nullptr, Mark("countdown"), 1.0f);
    timers.StopAllRoutines();
    // Five steps make 0.5 s, well past the 0.2 s at which each of these would have run.
    driver.Step(5, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"countdown@2"}));
    EXPECT_TRUE(ticker.frames.empty());
    EXPECT_EQ(timers.Worker()->PendingDelayCount(), 0u);
    // The repeat can start again, ids go on.
    timers.InvokeRepeating(RepeatAction::Of(&ticker, &Ticker::Tick), 0.1f, 1.0f);
    // The stopped delay had taken id 1, and stopping everything does not restart the numbering.
    EXPECT_EQ(timers.DelayInvoke(0.1f, nullptr), 2);
    driver.Step(1, 0.1f);
    EXPECT_EQ(ticker.frames.size(), 1u);
}

TEST_F(TimerManagerTest, WithoutAWorkerNothingHappens)
{
    engine::Destroy(*timers.Worker());
    // Destruction takes effect with the frame, so a step is needed before the worker reads as
    // null.
    driver.Step();
    ASSERT_EQ(timers.Worker(), nullptr);
    // Without a worker even a delay of 0 does not run its callback, though it returns the same 0
    // as one that ran at once.
    EXPECT_EQ(timers.DelayInvoke(0.0f, Mark("never")), 0);
    timers.StartCountDown(1.0f, "k", nullptr, Mark("never"), 1.0f);
    timers.StopAllRoutines();
    driver.Step(20, 0.1f);
    EXPECT_TRUE(log.empty());
}

} // namespace
