/*
 * Runs the two advert test scenes as a user would, by tapping their buttons and reading the
 * labels, the log and the recorded SDK calls. Opening a scene also starts the outside services and
 * the advert front, so the simulated SDK has to be scripted before that. After a tap, the label
 * shows what the scene decided and the recorder shows whether the SDK was asked.
 */
#include "ads_analytics/adverts/AdvertTestScenes.h"

#include "ads_analytics/adverts/Demo.h"
#include "ads_analytics/adverts/ThirdPartDemo.h"
#include "ads_analytics/startup/ThridManager.h"
#include "tests/ads_analytics/support/AdvertFixture.h"

#include "engine/log/ScopedLogCapture.h"

namespace {

using ads_test::AdKind;
using ads_test::AdvertTest;

class AdvertSceneTest : public AdvertTest {
protected:
    void Open(const std::string& scene)
    {
        // The scenes have to be registered with the app before one can be loaded by name.
        RegisterAdvertTestScenes(driver->App());
        driver->LoadScene(scene);
        driver->Step(4); // the scene, its controller's start, the advert start-up, the front's start
    }
};

TEST_F(AdvertSceneTest, WithNoAdvertReadyBothShowButtonsSayNoAdsAndAskTheSdkForNothing)
{
    // Set before the scene opens because adverts are loaded during its start-up; with no fill,
    // neither kind becomes ready.
    Mediation().Script(AdKind::Rewarded).fill = false;
    Mediation().Script(AdKind::Interstitial).fill = false;
    Open("Demo");
    ASSERT_TRUE(tallowplay::ThridManager::Instance().IsInit()) << "the scene starts the outside services";
    ASSERT_TRUE(driver->Tap("Demo/BtnShowInterstitial"));
    ASSERT_TRUE(driver->Tap("Demo/BtnShowRewarded"));
    EXPECT_EQ(driver->ReadLabel("Demo/TextInterstitialStatus"), Demo::kNoAds);
    EXPECT_EQ(driver->ReadLabel("Demo/TextRewardedStatus"), Demo::kNoAds);
    EXPECT_TRUE(MediationCalls("ShowRewardedAd").empty());
    EXPECT_TRUE(MediationCalls("ShowInterstitial").empty());
}

TEST_F(AdvertSceneTest, WithAdvertsReadyTheButtonsShowThemAndTheDebugger)
{
    Open("Demo");
    // Capturing begins after the scene has opened, so the messages found below come from the taps
    // and not from start-up.
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(driver->Tap("Demo/BtnShowRewarded"));
    // The label still says that the advert is showing although its success is already in the log:
    // the result is logged, not written to the label.
    EXPECT_EQ(driver->ReadLabel("Demo/TextRewardedStatus"), Demo::kShowing);
    EXPECT_TRUE(capture.Contains("AD_SUCCESS StandInNetwork stand-in-placement places", engine::LogLevel::Info));
    EXPECT_TRUE(capture.Contains("adsconfig : ", engine::LogLevel::Info));
    ASSERT_TRUE(driver->Tap("Demo/BtnShowInterstitial"));
    EXPECT_EQ(driver->ReadLabel("Demo/TextInterstitialStatus"), Demo::kShowing);
    EXPECT_TRUE(capture.Contains("AD_Interstitial_SUCCESS", engine::LogLevel::Info));
    ASSERT_TRUE(driver->Tap("Demo/BtnShowMediation"));
    EXPECT_EQ(MediationCalls("ShowMediationDebugger").size(), 1u);
}

TEST_F(AdvertSceneTest, TheSecondSceneLogsTheServersUserId)
{
    Open("ThirdPartDemo");
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(driver->Tap("ThirdPartDemo/purshase"));
    EXPECT_TRUE(capture.Contains(" userid : ", engine::LogLevel::Info));
    // Removes what the tap logged, so that the count below covers just the direct ResultLogger
    // calls.
    capture.Clear();
    // Two successes and two dismissals go in, and two of the four calls must log the message. The
    // count does not tell which two.
    for (const AdResult result : {AdResult::AD_SUCCESS, AdResult::AD_Video_Dismiss, AdResult::AD_Interstitial_SUCCESS,
                                  AdResult::AD_Interstitial_Dismiss}) {
        ThirdPartDemo::ResultLogger(result, "", "", "");
    }
    std::size_t successes = 0;
    for (const engine::LogEntry& entry : capture.Entries()) {
        successes += entry.message == "rewardManager success" ? 1 : 0;
    }
    EXPECT_EQ(successes, 2u);
}

} // namespace
