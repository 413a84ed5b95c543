/*
 * Checks delays, frame waits and value fades by stepping a headless driver with fixed deltas and
 * comparing the frames on which callbacks ran. Record() makes callbacks that append the current
 * frame to one list, which shows both how often and when they ran. Handles returned by the helper
 * are used to stop single routines, and StopAll() ends the rest.
 */
#include "foundation/timing/IEnumeratorHelper.h"

#include "engine/core/Time.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Nimbus::IEnumeratorHelper;

class IEnumeratorHelperTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
    // Declared after driver because members are built in this order and the helper needs a running
    // application.
    IEnumeratorHelper& helper = IEnumeratorHelper::Instance();
    std::vector<std::int64_t> frames;

    std::function<void()> Record()
    {
        return [this] { frames.push_back(engine::Time::FrameCount()); };
    }
};

TEST(IEnumeratorHelper, DelayCallbackRunsAFullWaitBeforeEachCall)
{
    // Over 40 steps of 0.1 s, a wait of 1 s is ten frames, so the first call falls on frame 10. A
    // repeat count of 0 or below goes on until stopped, which fills the list up to frame 40.
    const struct {
        float time;
        int repeatCount;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {1.0f, 1, {10}},
        {1.0f, 3, {10, 20, 30}},
        {0.1f, 0, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                   21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}},
        {0.2f, -1, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40}},
        // A wait of 0 lasts until the next frame.
        {0.0f, 3, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        // A new driver for each case starts the frame count at 0 again, so the helper is fetched
        // anew after it.
        engine::testing::Driver local;
        std::vector<std::int64_t> seen;
        const auto handle = IEnumeratorHelper::Instance().DelayCallback(
            c.time, [&seen] { seen.push_back(engine::Time::FrameCount()); }, c.repeatCount);
        local.Step(40, 0.1f);
        EXPECT_EQ(seen, c.expected) << c.time << " x " << c.repeatCount;
        // Some cases have already finished here, so this also checks that stopping a finished
        // routine does nothing.
        IEnumeratorHelper::Instance().Stop(handle);
        local.Step(10, 0.1f);
        EXPECT_EQ(seen, c.expected) << "after Stop: " << c.time << " x " << c.repeatCount;
    }
}

TEST_F(IEnumeratorHelperTest, DelayFrameToDoLetsFramesPassFirst)
{
    helper.DelayFrameToDo(2, Record(), 1);
    driver.Step(5);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{2})); // the third frame counting the one it started in

    frames.clear();
    helper.DelayFrameToDo(0, Record(), 3); // all at once, at the start
    // The five steps above left the count at 5, and no frame passes between the three calls.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{5, 5, 5}));

    frames.clear();
    const auto endless = helper.DelayFrameToDo(2, Record(), 0);
    driver.Step(6);
    // Counting from frame 5, a wait of two frames gives 7, 9 and 11, and the sixth step reaches
    // 11.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{7, 9, 11}));
    helper.Stop(endless);
}

TEST_F(IEnumeratorHelperTest, AnEndlessFrameRepeatWithoutFramesTakesOneFrameEach)
{
    engine::ScopedLogCapture capture;
    // An endless repeat with no frame between calls would never give control back, so the wait is
    // raised to one frame. Unlike the finite case, nothing runs at the start.
    const auto handle = helper.DelayFrameToDo(0, Record(), -1);
    EXPECT_TRUE(capture.Contains("at least one frame", engine::LogLevel::Warning));
    EXPECT_TRUE(frames.empty());
    driver.Step(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
    helper.Stop(handle);
}

TEST_F(IEnumeratorHelperTest, FadeValueReportsEachFrameThenTheTargetAgain)
{
    driver.Step(1, 0.25f); // the fade takes the current frame's delta at once
    std::vector<float> values;
    bool complete = false;
    helper.FadeValue(0.0f, 10.0f, 1.0f, [&values](float v) { values.push_back(v); }, [&complete] { complete = true; });
    // A quarter of the one second has passed, so the value is 0 + 10 x 0.25 = 2.5, reported before
    // FadeValue returns.
    EXPECT_EQ(values, (std::vector<float>{2.5f}));
    driver.Step(3, 0.25f);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    // The target is reached on this frame, but completion waits for the next one, which reports 10
    // again.
    EXPECT_FALSE(complete);
    driver.Step(1, 0.25f);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 10.0f}));
    EXPECT_TRUE(complete);
}

TEST_F(IEnumeratorHelperTest, AFadeWithoutLengthReportsTheTargetTwiceOneFrameApart)
{
    // A negative length behaves like zero: no division by the time may leak into the reported
    // value.
    for (const float time : {0.0f, -1.0f}) {
        std::vector<float> values;
        int completes = 0;
        helper.FadeValue(3.0f, 7.0f, time, [&values](float v) { values.push_back(v); }, [&completes] { ++completes; });
        EXPECT_EQ(values, (std::vector<float>{7.0f})) << time;
        driver.Step(1);
        EXPECT_EQ(values, (std::vector<float>{7.0f, 7.0f})) << time;
        EXPECT_EQ(completes, 1) << time;
    }
}

TEST_F(IEnumeratorHelperTest, StoppedRoutinesNeverCallBack)
{
    driver.Step(1, 0.25f);
    bool complete = false;
    int values = 0;
    const auto fade =
        helper.FadeValue(0.0f, 1.0f, 1.0f, [&values](float) { ++values; }, [&complete] { complete = true; });
    helper.Stop(fade);
    helper.DelayCallback(0.1f, Record(), 0);
    helper.DelayFrameToDo(1, Record(), 0);
    helper.StopAll();
    driver.Step(10, 0.25f);
    // The one value is the report made while the fade was starting, before Stop was called.
    EXPECT_EQ(values, 1);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(frames.empty());
}

TEST_F(IEnumeratorHelperTest, RoutinesKeepRunningAcrossSceneLoads)
{
    driver.App().RegisterScene("Other", [] {});
    helper.DelayCallback(0.5f, Record(), 1);
    ASSERT_TRUE(driver.LoadScene("Other"));
    driver.StepSeconds(1.0f);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_NE(driver.Find("IEnumeratorHelper"), nullptr);
}

} // namespace
