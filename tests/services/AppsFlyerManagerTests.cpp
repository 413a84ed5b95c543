/*
 * Feeds conversion texts to the AppsFlyerManager singleton and checks what it concludes: the user
 * category, the first-launch flag, whether an update is due, and the text it saves through
 * CommonDataManager. The manager outlives a test, so the fixture resets it before and after each
 * one. A reset also picks up the saved text again, which lets a test play a later start of the
 * game.
 */
#include "services/AppsFlyerManager.h"
#include "services/CommonDataManager.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/log/ScopedLogCapture.h"

namespace {

class AppsFlyerManagerTest : public services_test::ServicesFixture {
protected:
    AppsFlyerManagerTest() { Manager().ResetForNewRun(); }
    ~AppsFlyerManagerTest() override { AppsFlyerManager::Instance().ResetForNewRun(); }
    static AppsFlyerManager& Manager() { return AppsFlyerManager::Instance(); }
};

TEST_F(AppsFlyerManagerTest, AFreshInstallStartsAsAFirstLaunchAndConversionsDecideTheUpdate)
{
    EXPECT_TRUE(Manager().IsFirstLaunch());
    EXPECT_EQ(Manager().UserCategory(), "");
    int raised = 0;
    engine::EventHandle handle = Manager().AppflyerInfoUpdated.Subscribe([&] { ++raised; });

    struct Step {
        const char* text;
        bool needUpdate;
        bool firstLaunch;
    };
    // The steps build on each other, as the manager keeps its state between them. The repeated
    // first launch asks for an update again, while later texts do so when the status or the
    // channel changes.
    const std::vector<Step> steps = {
        {R"({"af_status":"Organic","is_first_launch":"true"})", true, true},
        {R"({"af_status":"Organic","is_first_launch":"true"})", true, true},
        {R"({"af_status":"Organic","is_first_launch":"false"})", false, false},
        {R"({"af_status":"Non-organic","is_first_launch":"false"})", true, false},
        {R"({"af_status":"Non-organic","af_channel":"x","is_first_launch":true})", true, false},
        {R"({"af_status":"Non-organic","af_channel":"x"})", false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].text);
        Manager().onConversionDataReceived(steps[i].text);
        EXPECT_EQ(Manager().NeedUpdate(), steps[i].needUpdate);
        EXPECT_EQ(Manager().IsFirstLaunch(), steps[i].firstLaunch);
    }
    // One event for each of the four steps that need an update.
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(Manager().conversionInfo.IsFirstLaunch, "false");
    EXPECT_EQ(CommonDataManager::Instance().AppflyerInfo(), steps.back().text);
}

TEST_F(AppsFlyerManagerTest, MembersAreTakenAsTextsAndABrokenTextKeepsTheDefaults)
{
    const AppsFlyerConversionInfo info = AppsFlyerManager::Populate(
        R"({"af_status":"Organic","af_channel":7,"media_source":"m","campaign_id":1.5,"af_siteid":false,"campaign":"c","is_first_launch":true})");
    EXPECT_EQ(info.UserCategory, "Organic");
    EXPECT_EQ(info.AFChannel, "7");
    EXPECT_EQ(info.MediaSource, "m");
    EXPECT_EQ(info.CampaignID, "1.5");
    // Booleans become "True" and "False" with a capital, whereas the default further down is the
    // lower-case "true", so the spelling tells a member that was read from one that was not.
    EXPECT_EQ(info.AFSiteId, "False");
    EXPECT_EQ(info.Campaign, "c");
    EXPECT_EQ(info.IsFirstLaunch, "True");

    engine::ScopedLogCapture capture;
    const AppsFlyerConversionInfo broken = AppsFlyerManager::Populate("{not json");
    EXPECT_TRUE(capture.Contains("catch ex : "));
    EXPECT_EQ(broken.IsFirstLaunch, "true");
    Manager().onConversionDataReceived("{not json");
    EXPECT_EQ(CommonDataManager::Instance().AppflyerInfo(), "{not json") << "still saved";
    Manager().onConversionDataReceived("");
    // An empty text does not replace the saved one.
    EXPECT_EQ(CommonDataManager::Instance().AppflyerInfo(), "{not json");

    CommonDataManager::Instance().SetAppflyerInfo(R"({"af_status":"Organic"})");
    Manager().ResetForNewRun();
    EXPECT_EQ(Manager().UserCategory(), "Organic");
    // With a conversion already saved, a new start is no longer a first launch.
    EXPECT_FALSE(Manager().IsFirstLaunch());
}

} // namespace
