/*
 * Checks how DataReport::Report turns the number of passed levels and an event name into one
 * app-analytics call, or into none. Each case sets the level, clears the recorder, reports, and
 * compares what was recorded.
 */
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "home/DataReport.h"
#include "tests/ads_analytics/support/AnalyticsFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "services/EncryptSet.h"

namespace {

class DataReportTest : public analytics_test::AnalyticsFixture {
protected:
    DataReportTest()
    {
        // Booting comes first and the recorder is cleared last, so calls made during start-up are
        // not counted.
        BootProfile();
        AdReportUtil::isInitGift = false;
        Recorder().Clear();
    }
};

TEST_F(DataReportTest, TheLabelIsTheLevelBeingPlayedWithASuffixBeyondAThousandAndNothingBeyondTwoThousand)
{
    struct Case {
        int passed;
        const char* event;
        const char* name;
        const char* label;
    };
    // With 999 passed, gold_posRevive is labelled with the next level, 1000; newLevelSucceed is
    // labelled with the passed level itself. The suffix follows the label, so it starts at 1001,
    // and a label of 2001 sends nothing.
    const std::vector<Case> cases = {{999, "gold_posRevive", "gold_posRevive", "1000"},
                                     {1000, "gold_posRevive", "gold_posRevive_02", "1001"},
                                     {2000, "newLevelSucceed", "newLevelSucceed_02", "2000"},
                                     {2000, "gold_posRevive", nullptr, nullptr},
                                     {5, "newLevelSucceed", "newLevelSucceed", "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " at " + std::to_string(c.passed));
        UserData::SetLevelPass(c.passed);
        Recorder().Clear();
        DataReport::Report(c.event, "developer key", 1);
        const auto sent = Calls("appAnalytics", "Event");
        // A null name marks a case that must send nothing.
        if (c.name == nullptr) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].args, (engine::Json{{"name", c.name}, {"label", c.label}}));
        EXPECT_EQ(Recorder().Calls().size(), 1u) << "straight to the app-analytics SDK only";
    }
}

} // namespace
