/*
 * Checks two sets of revenue rules that add up advert and purchase values and send an event once a
 * rule's limit is reached. Each test writes the rule tables, boots the app on them, feeds in
 * amounts and reads what the social and attribution SDKs were told. Amounts given to the first set
 * also reach the second, so both can react to one call. Totals are kept in player preferences,
 * which survive a second boot within a test and so show what a restart remembers.
 */
#include "ads_analytics/analytics/AdModelReport.h"
#include "ads_analytics/analytics/GameReportLoger.h"
#include "services/CommonDataManager.h"
#include "tests/ads_analytics/support/AnalyticsFixture.h"

#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using analytics_test::AnalyticsFixture;
using engine::PlayerPrefs;
using GameCinderwellNetwork::AdModelReport;
using GameCinderwellNetwork::GameReportLoger;

class AdRevenueRulesTest : public AnalyticsFixture {
protected:
    /// A start on the kept data with these rule tables ("" removes the table).
    void Boot(const std::string& firstSet, const std::string& secondSet, bool socialInitialised = true)
    {
        const auto write = [&](const char* file, const std::string& text) {
            if (text.empty()) {
                tables.Remove(file);
            } else {
                tables.Write(file, text);
            }
        };
        write("Configs/ad_configs.json", firstSet);
        write("Configs/newAd.json", secondSet);
        services_test::StartAt at;
        at.resources = tables.Path();
        at.data = keptData.Path();
        Start(at);
        analytics_test::ResetAnalytics();
        // The install time is set only when none is stored, so a second boot in the same test
        // keeps the first one's start of the reporting window.
        if (!PlayerPrefs::HasKey("/key_first_install_time")) {
            CommonDataManager::Instance().SetFirstInstallTime(engine::Clock::UnixSeconds());
        }
        // The replacement has to be in place before Init and OnInit run, or the rule sets would
        // start with the SDK it replaces.
        if (!socialInitialised) {
            Sdks().SetSocialNetwork(std::make_unique<engine::sdk::SocialNetwork>(&Recorder(), false));
        }
        Sdks().GetSocialNetwork().Init("fb", "en_US", {}, {});
        GameReportLoger::Instance().OnInit();
        // Clears what start-up recorded, so the tests can compare complete event lists with the
        // amounts they add.
        Recorder().Clear();
    }
    // Builds the table around the given rules. The window is in seconds, by default 86400, or one
    // day, and it applies to the whole set, while rules of the second set carry their own
    // reportInterval.
    static std::string FirstSet(const std::string& rules, double window = 86400)
    {
        return R"({"settings": {"reportInterval": )" + std::to_string(window) + R"(}, "valueModels": [)" + rules + "]}";
    }
    static std::string SecondSet(const std::string& rules)
    {
        return R"({"adSettings": {}, "adValueModels": [)" + rules + "]}";
    }
    // Keeps the values in the order they were sent, so a test can look at one particular report,
    // such as the fourth.
    std::vector<double> SocialValues(const std::string& name)
    {
        std::vector<double> values;
        for (const auto& call : Calls("social", "LogAppEvent")) {
            if (call.args["name"] == name) {
                values.push_back(call.args["valueToSum"].get<double>());
            }
        }
        return values;
    }

    // Shared by the boots of one test. Boot rewrites or removes both rule files each time, so no
    // table is left over from an earlier boot.
    services_test::ResourceCopy tables;
};

TEST_F(AdRevenueRulesTest, AnAdvertRevenueRuleReportsTheSumInsideItsWindowAndStartsAgain)
{
    Boot(FirstSet(R"({"eventName": "ad_07", "adValue": 0.7})"), "");
    GameReportLoger::Instance().AddAdValue(0.3f);
    EXPECT_TRUE(SocialEvents().empty());
    // The total goes from 0.3, below the limit of 0.7, to 0.8. The event carries that sum, neither
    // the limit nor the last amount.
    GameReportLoger::Instance().AddAdValue(0.5f);
    ASSERT_EQ(SocialValues("ad_07").size(), 1u);
    EXPECT_NEAR(SocialValues("ad_07")[0], 0.8, 1e-6);
    const auto attribution = Calls("attribution", "SendEvent");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(
        attribution[0].args["values"],
        (engine::Json{
            {"af_revenue", "0.8"}, {"af_content_id", "ad_07"}, {"af_content_type", "adRe"}, {"af_currency", "USD"}}));
    // The report sets the total back to zero, so the next one needs a full 0.7 again.
    EXPECT_EQ(GameReportLoger::Instance().playerReportValues()[0].playerAdValue, 0.0);
    EXPECT_NE(PlayerPrefs::GetString(GameReportLoger::kSaveKey, ""), "");
}

TEST_F(AdRevenueRulesTest, OutsideTheWindowNothingIsReportedAndNothingSaved)
{
    Boot(FirstSet(R"({"eventName": "ad_07", "adValue": 0.7})", 100), "");
    // With a window of 100 seconds, second 100 is already outside. The 0.9 added next would pass
    // the limit of 0.7, so the window alone keeps the event back.
    engine::Clock::AdvanceSeconds(100);
    GameReportLoger::Instance().AddAdValue(0.9f);
    EXPECT_TRUE(SocialEvents().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(GameReportLoger::kSaveKey));
}

TEST_F(AdRevenueRulesTest, ARuleOnRevenueAndViewsSendsTheRevenuePlusTheConfiguredCount)
{
    Boot(FirstSet(R"({"eventName": "ad_1_v3", "adValue": 1, "videosCount": 3})"), "");
    GameReportLoger::Instance().AddAdValue(0.6f);
    // The revenue of 1.2 is now past its limit of 1, but the rule needs both conditions and each
    // call counts as one view.
    GameReportLoger::Instance().AddAdValue(0.6f);
    EXPECT_TRUE(SocialEvents().empty()) << "two views of three";
    GameReportLoger::Instance().AddAdValue(0.1f);
    ASSERT_EQ(SocialValues("ad_1_v3").size(), 1u);
    // The third view brings the revenue to 1.3, and the event carries 1.3 + 3 = 4.3, money and
    // view count in one number.
    EXPECT_NEAR(SocialValues("ad_1_v3")[0], 1.3 + 3, 1e-5);
}

TEST_F(AdRevenueRulesTest, ASecondSetRuleWithoutClearingReportsTwicePerRevenueWhileTheFirstSetIsActive)
{
    const std::string second = SecondSet(R"({"eventName": "keep", "adValue": 0.5, "reportInterval": 86400},
                                            {"eventName": "clear", "adValue": 0.5, "isClearData": true, "reportInterval": 86400})");
    // The first set's rule is far out of reach at 100. It is there to make that set active, which
    // causes the second check, and sends nothing itself.
    Boot(FirstSet(R"({"eventName": "never", "adValue": 100})"), second);
    GameReportLoger::Instance().AddAdValue(0.6f);
    EXPECT_EQ(SocialValues("keep").size(), 2u);
    EXPECT_EQ(SocialValues("clear").size(), 1u) << "the second check finds its totals at 0";
    // "keep" now stands at 0.7 and is reported by both checks again. "clear" started over and
    // holds just 0.1, below its limit of 0.5.
    GameReportLoger::Instance().AddAdValue(0.1f);
    EXPECT_EQ(SocialValues("keep").size(), 4u);
    // The value is 0.7 and not more, so an amount is added once even though the rule is checked
    // twice.
    EXPECT_NEAR(SocialValues("keep")[3], 0.7, 1e-6);
    EXPECT_EQ(SocialValues("clear").size(), 1u);
    EXPECT_TRUE(Calls("attribution", "SendEvent").empty()) << "the second set tells only the social SDK";
}

TEST_F(AdRevenueRulesTest, WithoutTheFirstSetTheSecondLoadsOnItsFirstAddAndReportsAlone)
{
    Boot("", SecondSet(R"({"eventName": "keep", "adValue": 0.5, "reportInterval": 86400})"));
    EXPECT_FALSE(GameReportLoger::Instance().IsInit());
    EXPECT_TRUE(AdModelReport::Instance().IsInit()) << "started by the first set's OnInit";
    // Undoes the start made by OnInit, so that the next amount has to load the second set by
    // itself.
    AdModelReport::Instance().ResetForNewRun();
    // The amount goes to the first set, which is inactive here but still passes it on. Only one
    // check follows, so "keep" reports once instead of twice.
    GameReportLoger::Instance().AddAdValue(0.6f);
    EXPECT_TRUE(AdModelReport::Instance().IsInit());
    EXPECT_EQ(SocialValues("keep").size(), 1u);
}

TEST_F(AdRevenueRulesTest, SecondSetTotalsWithoutAReportAreNotRememberedAcrossARestart)
{
    const std::string second =
        SecondSet(R"({"eventName": "half", "adValue": 0.5, "isClearData": true, "reportInterval": 86400})");
    Boot("", second);
    AdModelReport::Instance().AddAdValue(0.3f);
    EXPECT_FALSE(PlayerPrefs::HasKey(AdModelReport::kSaveKey));
    // Boots again on the same kept data, as a restart would. The 0.3 added before was never saved,
    // so the total begins at zero.
    Boot("", second);
    AdModelReport::Instance().AddAdValue(0.3f);
    // Had the earlier 0.3 been remembered, the total would be 0.6 and the limit of 0.5 would have
    // been passed here.
    EXPECT_TRUE(SocialValues("half").empty());
    AdModelReport::Instance().AddAdValue(0.3f);
    EXPECT_EQ(SocialValues("half").size(), 1u);
    // The report is what triggers the save: the key was absent while amounts were merely being
    // added.
    EXPECT_TRUE(PlayerPrefs::HasKey(AdModelReport::kSaveKey));
}

TEST_F(AdRevenueRulesTest, SavedTotalsOutliveAChangedTableAndUnreadableTextsLeaveTheSetInactive)
{
    Boot(FirstSet(R"({"eventName": "iap", "iapValue": 5})"), "");
    // The total of 2 is below the limit of 5, so nothing is sent, yet the first set saves it; the
    // next boot depends on that.
    GameReportLoger::Instance().AddIAPValue(2.0f);
    Boot(FirstSet(R"({"eventName": "other", "iapValue": 1})"), "");
    ASSERT_EQ(GameReportLoger::Instance().playerReportValues().size(), 1u);
    // The saved list wins over the new table: the rule is still "iap", and "other" is not added to
    // it.
    EXPECT_EQ(GameReportLoger::Instance().playerReportValues()[0].eventName, "iap");
    EXPECT_EQ(GameReportLoger::Instance().playerReportValues()[0].playerIapValue, 2.0);
    // The saved 2 plus 3 reaches the old limit of 5, so the saved entry brought its limit along as
    // well as its total.
    GameReportLoger::Instance().AddIAPValue(3.0f);
    EXPECT_EQ(SocialValues("iap").size(), 1u);

    // Text that cannot be parsed counts as no saved list, so the next boot builds its rules from
    // the table.
    PlayerPrefs::SetString(GameReportLoger::kSaveKey, "{not a list");
    Boot(FirstSet(R"({"eventName": "other", "iapValue": 1})"), "");
    EXPECT_EQ(GameReportLoger::Instance().playerReportValues()[0].eventName, "other");

    // Has to be open before the boot, because the message is logged while the table is being
    // loaded.
    engine::ScopedLogCapture capture;
    Boot("{broken", "");
    EXPECT_FALSE(GameReportLoger::Instance().IsInit());
    EXPECT_TRUE(capture.Contains("qvqv LoadConfig error :"));
    // With the set inactive even a large amount sends nothing; the second table is absent too, so
    // no event can come from there.
    GameReportLoger::Instance().AddAdValue(5.0f);
    EXPECT_TRUE(SocialEvents().empty());
}

TEST_F(AdRevenueRulesTest, TheSecondSetSendsNothingWhileTheSocialSdkIsNotInitialised)
{
    // Both limits are 0.1 and the amount is 0.2, so both rules are due and just the state of the
    // SDK separates them.
    Boot(FirstSet(R"({"eventName": "ad", "adValue": 0.1})"),
         SecondSet(R"({"eventName": "keep", "adValue": 0.1, "isClearData": true, "reportInterval": 86400})"), false);
    GameReportLoger::Instance().AddAdValue(0.2f);
    EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"ad"})) << "the first set tells the SDK all the same";
    // The total is cleared although no "keep" event went out, so this amount is not sent later
    // once the SDK is initialised.
    EXPECT_EQ(AdModelReport::Instance().playerReportValues()[0].playerAdValue, 0.0) << "reported and cleared";
}

} // namespace
