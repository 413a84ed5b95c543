// The configuration base every live event shares: its open tests by level range, time window and entry
// deadline, read from the event clock, and the tests whose names read the other way.
#include "events/ActivityBase.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/core/Clock.h"
#include "engine/json/JsonRecord.h"
#include "services/DateTools.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using corvane::Modules::ActivityBase;

// The windows and deadlines below are offsets from this instant. Cases one second apart, such as
// an end at kNow against kNow - 1, hold only while the event clock reads exactly this value.
constexpr std::int64_t kNow = 1'700'000'000;

class ActivityBaseTest : public services_test::ServicesFixture {
protected:
    // gtest builds a new fixture object for each test, so the profile is booted again before each
    // body runs.
    ActivityBaseTest() { BootProfile(); }
    /// The player has passed passed levels (play level passed + 1).
    static void PassLevels(std::int32_t passed) { UserData::SetLevelPass(passed); }
};

TEST_F(ActivityBaseTest, TheLevelRangeOpensAfterItsFirstLevelUpToItsLast)
{
    struct Case {
        // Optional, because a missing range and an empty one are separate inputs; both must read
        // as closed.
        std::optional<std::string> openLevel;
        std::int32_t level;
        bool open;
    };
    // The first number is excluded and the last included: with "25-10000", level 25 is closed, 26
    // and 10000 are open, and 10001 is closed again. Text that is not two plain numbers around one
    // dash opens no level, so "25", "25-b", "25-100-200" and "-5-100" are closed at 30. Spaces
    // around the numbers are tolerated.
    const Case cases[] = {
        {"25-10000", 25, false},  {"25-10000", 26, true}, {"25-10000", 10000, true}, {"25-10000", 10001, false},
        {"0-10000", 1, true},     {"", 30, false},        {std::nullopt, 30, false}, {"25", 30, false},
        {"a-10000", 30, false},   {"25-b", 30, false},    {"25-100-200", 30, false}, {"-5-100", 30, false},
        {" 25 - 100 ", 30, true},
    };
    for (const Case& c : cases) {
        ActivityBase base;
        base.openLevel = c.openLevel;
        const std::string name = c.openLevel.value_or("<null>") + " at " + std::to_string(c.level);
        EXPECT_EQ(base.IsOpenLevel(c.level), c.open) << name;
        EXPECT_EQ(base.IsOpen(c.level), c.open) << name << ": no time window, so only the range decides";
    }
}

TEST_F(ActivityBaseTest, LevelZeroStandsForThePlayLevel)
{
    ActivityBase base;
    base.openLevel = "25-10000";
    // 24 levels passed means play level 25, the excluded first number; one more pass gives 26 and
    // opens the event. This pair fails if the passed count is used in place of the play level.
    PassLevels(24);
    EXPECT_FALSE(base.IsOpen(0)) << "play level 25";
    PassLevels(25);
    EXPECT_TRUE(base.IsOpen(0)) << "play level 26";
    EXPECT_TRUE(base.IsOpenNotForbiddenTime(0));
}

TEST_F(ActivityBaseTest, TheTimeWindowCountsOnlyWithBothEndsAndIsInclusive)
{
    // The four answers differ in what they look at: IsOpen weighs range, window and deadline, the
    // second drops the deadline, the third reads the window alone and the fourth the deadline
    // alone.
    struct Case {
        const char* name;
        std::int64_t start, end, forbidden;
        bool open, openIgnoringDeadline, timeOpen, entriesOpen;
    };
    // A window with one end or none does not close the event, yet IsTimeOpen is false for it, so
    // the two cannot replace each other. The deadline is exclusive, unlike the window's end:
    // forbidden = kNow already refuses, kNow + 1 still accepts, and 0 means no deadline.
    const Case cases[] = {
        {"inside", kNow - 10, kNow + 10, 0, true, true, true, true},
        {"at the start", kNow, kNow + 10, 0, true, true, true, true},
        {"at the end", kNow - 10, kNow, 0, true, true, true, true},
        {"after the end", kNow - 10, kNow - 1, 0, false, false, false, true},
        {"before the start", kNow + 1, kNow + 10, 0, false, false, false, true},
        {"start only: no time test", kNow + 100, 0, 0, true, true, false, true},
        {"end only: no time test", 0, kNow - 100, 0, true, true, false, true},
        {"both zero", 0, 0, 0, true, true, false, true},
        {"at the deadline", kNow - 10, kNow + 10, kNow, false, true, true, false},
        {"a second before it", kNow - 10, kNow + 10, kNow + 1, true, true, true, true},
        {"past it", kNow - 10, kNow + 10, kNow - 1, false, true, true, false},
    };
    for (const Case& c : cases) {
        ActivityBase base;
        // Level 5 lies inside this range, so the times alone decide each result.
        base.openLevel = "0-10000";
        base.startTime = c.start;
        base.endTime = c.end;
        base.forbiddenTime = c.forbidden;
        EXPECT_EQ(base.IsOpen(5), c.open) << c.name;
        EXPECT_EQ(base.IsOpenNotForbiddenTime(5), c.openIgnoringDeadline) << c.name;
        EXPECT_EQ(base.IsTimeOpen(), c.timeOpen) << c.name;
        EXPECT_EQ(base.IsForbiddenTime(), c.entriesOpen) << c.name << ": true while entries are accepted";
    }
}

TEST_F(ActivityBaseTest, TheClockIsTheServersWhenItIsKnownAndNotBehind)
{
    ActivityBase base;
    base.openLevel = "0-10000";
    base.startTime = kNow - 100;
    base.endTime = kNow + 100;
    DateTools::serverTimestamp = kNow + 500; // the device lags behind the server
    EXPECT_FALSE(base.IsOpen(5)) << "the server clock says the window is over";
    // A server time of kNow - 500 lies before the start at kNow - 100, so an open result shows
    // that the later device time was taken.
    DateTools::serverTimestamp = kNow - 500; // the device runs ahead
    EXPECT_TRUE(base.IsOpen(5)) << "the device clock is used";
    // One second past the inclusive end; the server value still lags, so the device clock closes
    // the window.
    engine::Clock::SetUnixSeconds(kNow + 101);
    EXPECT_FALSE(base.IsOpen(5)) << "every test reads the clock afresh";
}

TEST_F(ActivityBaseTest, TheNamesThatReadTheOtherWayAndTheLenientLowestLevel)
{
    ActivityBase base;
    EXPECT_FALSE(base.ActivityIdIsNull()) << "no edition stored";
    base.activityId = 7;
    EXPECT_TRUE(base.ActivityIdIsNull()) << "an edition is stored";
    EXPECT_FALSE(base.PeriodsIsNotNull());
    base.periods = 3;
    EXPECT_TRUE(base.PeriodsIsNotNull());

    // Here the part before the dash is enough: "12-x" gives 12 and "40" gives 40, though ranges of
    // that form open no level. An unreadable first part gives 0.
    const std::pair<std::optional<std::string>, std::int32_t> lowest[] = {
        {"25-10000", 25}, {"abc-10000", 0}, {"", 0}, {std::nullopt, 0}, {"40", 40}, {"12-x", 12}};
    for (const auto& [range, level] : lowest) {
        base.openLevel = range;
        EXPECT_EQ(base.GetMinConfigLevel(), level) << range.value_or("<null>");
    }
}

TEST_F(ActivityBaseTest, ItsJsonKeysAreTheFieldNamesAndTheAssetVersionDefaultsToOne)
{
    ActivityBase base;
    EXPECT_EQ(base.hotUpdateAssetVersion, "1");
    const engine::Json written = engine::ToJson(base);
    // The comparison is on text, so key order and the null of an unset range matter as much as the
    // names.
    EXPECT_EQ(engine::DumpJson(written),
              R"({"activityId":0,"periods":0,"startTime":0,"endTime":0,"forbiddenTime":0,"openLevel":null,)"
              R"("newSkinId":0,"hotUpdateAssetVersion":"1"})");
    ActivityBase read;
    // Covers an unknown key, which is ignored, together with absent ones.
    ASSERT_TRUE(engine::FromJsonText(R"({"activityId":7,"openLevel":"25-10000","newSkinId":2,"extra":1})", read));
    EXPECT_EQ(read.activityId, 7);
    EXPECT_EQ(read.openLevel, "25-10000");
    EXPECT_EQ(read.NewSkinId(), 2);
    EXPECT_EQ(read.hotUpdateAssetVersion, "1") << "a missing key keeps its default";
}

} // namespace
