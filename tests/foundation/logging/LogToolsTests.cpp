/*
 * Calls the static LogTools functions and compares the complete line and its level with exact
 * expectations. A capture member collects the entries and the tests read the newest one back, so
 * spacing counts as much as wording. The fixture controls the frame number and restores the shared
 * switches, which keeps the tests independent of their order.
 */
#include "foundation/logging/LogTools.h"

#include "engine/core/Time.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Runs each test on frame 1200 with the logger's switches as they start, and puts them back.
class LogToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counting starts from zero, so 1200 calls of BeginFrame give the number that the expected
        // prefixes contain.
        engine::Time::Reset();
        for (int i = 0; i < 1200; ++i) {
            engine::Time::BeginFrame(1.0f / 60.0f);
        }
    }
    void TearDown() override
    {
        // The switches are static, so a value left changed would reach the next test. TearDown
        // also runs after a failed assertion.
        LogTools::isEnable = true;
        LogTools::isShowFrameNumber = true;
        engine::Time::Reset();
    }

    // The placeholder turns a missing line into a readable mismatch. LastLevel has no such
    // fallback and needs at least one entry.
    std::string Last() const
    {
        const auto entries = m_Log.Entries();
        return entries.empty() ? std::string("<nothing>") : entries.back().message;
    }
    engine::LogLevel LastLevel() const { return m_Log.Entries().back().level; }

    engine::ScopedLogCapture m_Log;
};

TEST_F(LogToolsTest, LineFormats)
{
    struct Case {
        std::function<void()> call;
        const char* expected;
        engine::LogLevel level;
    };
    // An absent or null argument prints as nothing but keeps its blank, so T, absent, b has two
    // blanks in the middle.
    const std::optional<int> absent;
    // Each argument is followed by a blank and the line by one more, so plain lines end in two
    // blanks and coloured ones in three before the tag. Channels are rounded to bytes: 0.5, 0.2
    // and 0.9 give 128, 51 and 230, hence 8033E6, and alpha is not written. A colour of all zeros
    // means no tag, while opaque black still gives 000000.
    const Case cases[] = {
        {[] { LogTools::Log("Pass", "exp", 30); }, "[1200] Pass exp 30  ", engine::LogLevel::Info},
        {[] { LogTools::LogGreen("Pass", "exp", 30); }, "<color=#00FF00> [1200] Pass exp 30   </color>",
         engine::LogLevel::Info},
        {[] { LogTools::LogCyan("Pass"); }, "<color=#00FFFF> [1200] Pass   </color>", engine::LogLevel::Info},
        {[] { LogTools::LogMagenta(7, 1.5f); }, "<color=#FF00FF> [1200] 7 1.5   </color>", engine::LogLevel::Info},
        {[] { LogTools::LogYellow("Y", true); }, "<color=#FFEB04> [1200] Y True   </color>", engine::LogLevel::Info},
        {[] { LogTools::Log("Tag"); }, "[1200] Tag  ", engine::LogLevel::Info},
        {[] { LogTools::Log(nullptr, "m"); }, "[1200]  m  ", engine::LogLevel::Info},
        {[absent] { LogTools::Log("T", absent, "b"); }, "[1200] T  b  ", engine::LogLevel::Info},
        {[] { LogTools::LogError("Err", "x"); }, "[1200] Err x  ", engine::LogLevel::Error},
        {[] { LogTools::LogError(engine::Color(1, 0, 0, 1), "Err", "x"); }, "<color=#FF0000> [1200]  Err x   </color>",
         engine::LogLevel::Error},
        {[] { LogTools::Log(engine::Color(0, 0, 0, 1), "Dark"); }, "<color=#000000> [1200] Dark   </color>",
         engine::LogLevel::Info},
        {[] { LogTools::Log(engine::Color(0, 0, 0, 0), "None", 1); }, "[1200] None 1  ", engine::LogLevel::Info},
        {[] { LogTools::LogError(engine::Color(0, 0, 0, 0), "None"); }, "[1200] None  ", engine::LogLevel::Error},
        {[] { LogTools::Log(engine::Color(0.5f, 0.2f, 0.9f, 0.1f), "Mix"); }, "<color=#8033E6> [1200] Mix   </color>",
         engine::LogLevel::Info},
        {[] { LogTools::LogWarning("Warn", "y"); }, "[1200] Warn y  ", engine::LogLevel::Warning},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(Last(), c.expected);
        EXPECT_EQ(LastLevel(), c.level) << c.expected;
    }
}

TEST_F(LogToolsTest, WithoutFrameNumberALineStartsWithABlank)
{
    LogTools::isShowFrameNumber = false;
    LogTools::Log("Pass", "exp");
    EXPECT_EQ(Last(), " Pass exp  ");
    // With the switch off the stored prefix is empty too, and only its separating blank remains in
    // the line.
    EXPECT_EQ(LogTools::additionLogInfo, "");
    LogTools::LogGreen("Pass");
    // The opening tag adds a blank before the line's own leading one, hence two.
    EXPECT_EQ(Last(), "<color=#00FF00>  Pass   </color>");
}

TEST_F(LogToolsTest, SwitchOffSilencesOnlyInfoLines)
{
    LogTools::isEnable = false;
    LogTools::Log("a");
    LogTools::LogGreen("b");
    // Info lines leave no entry at all, while errors and warnings below ignore the switch.
    EXPECT_EQ(m_Log.Entries().size(), 0u);
    LogTools::LogError("c");
    LogTools::LogWarning("d");
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Warning), 1u);
}

} // namespace
