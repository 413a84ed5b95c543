// The device bridge of this build, the version code and the banner shortcuts.
#include "services/AppInfo.h"
#include "services/DeviceCommonInfoAndroid.h"
#include "services/NativeUtils.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/device/DeviceFunction.h"
#include "engine/device/Device.h"
#include "shop/RemoveAdManager.h"
#include "tests/ads_analytics/support/BannerState.h"

#include <gtest/gtest.h>

namespace {

// Checks what the game is told about the device, the version code and the banner by comparing
// answers before and after an input changes. A JSON object replaces single device answers, an
// edited App/AppInfo.json replaces the version, and profile state decides about the banner. The
// steps of a test build on process-wide state left by the steps before them, so their order
// matters.
class DeviceBridgeTest : public services_test::ServicesFixture {};

TEST_F(DeviceBridgeTest, AnswersAreTheEditorsUnlessTheSettingReplacesThem)
{
    DeviceCommonInfoAndroid standard;
    EXPECT_EQ(standard.CountryCode().value_or("?"), "US");
    EXPECT_EQ(standard.TimeZone(), 8);
    EXPECT_EQ(standard.DeviceModel(), "Black001");
    EXPECT_EQ(standard.OSTypeVersion(), "11.2");
    EXPECT_EQ(standard.DeviceId(), engine::Device::UniqueIdentifier());
    EXPECT_FALSE(standard.Carrier().has_value());
    EXPECT_TRUE(standard.canRequestAds());

    // The replaced values differ from the standard answers above, so an ignored setting would
    // show: time zone 8 becomes 1, and the absent carrier becomes "Tel".
    DeviceCommonInfoAndroid changed(engine::Json{
        {"CountryCode", "de"}, {"TimeZone", 1}, {"Carrier", "Tel"}, {"DeviceId", "fixed"}, {"canRequestAds", false}});
    EXPECT_EQ(changed.CountryCode().value_or("?"), "de");
    EXPECT_EQ(changed.TimeZone(), 1);
    EXPECT_EQ(changed.Carrier().value_or("?"), "Tel");
    EXPECT_EQ(changed.DeviceId(), "fixed");
    EXPECT_FALSE(changed.canRequestAds());

    int called = 0;
    // StartFetch leaves "initGaidThread" as the first entry of Calls(), which keeps the calls in
    // the order they were made.
    changed.StartFetch([&called](bool) { ++called; });
    changed.showToast("hi");
    changed.vibrate(45, 1);
    EXPECT_TRUE(changed.OpenGoogleStore());
    EXPECT_EQ(called, 0) << "as on Android, the fetch answers through a platform message";
    EXPECT_EQ(changed.Calls(),
              (std::vector<std::string>{"initGaidThread", "showToast(hi)", "vibrate(45,1)",
                                        "OpenGoogleStore(market://details?id=com.example.antsortpuzzle)"}));
}

TEST_F(DeviceBridgeTest, BothVersionCodesAreTheAppInfoVersionCode)
{
    services_test::ResourceCopy resources;
    resources.Write("App/AppInfo.json",
                    R"({"productName": "P", "bundleId": "b", "versionName": "2.1", "versionCode": 37})");
    Start(resources.Path());
    EXPECT_EQ(DeviceFunction::GetAppVersionCode(), 37);
    // This call must come before the file is removed, because it fixes 37 as the answer
    // NativeUtils keeps.
    EXPECT_EQ(NativeUtils::AppVersionCode(), 37);
    EXPECT_EQ(AppInfo::versionName(), "2.1");

    resources.Remove("App/AppInfo.json");
    AppInfo::Reload();
    EXPECT_EQ(DeviceFunction::GetAppVersionCode(), 1) << "without the file";
    EXPECT_EQ(NativeUtils::AppVersionCode(), 37) << "the first answer stays for the process";
}

TEST_F(DeviceBridgeTest, TheBannerIsShownOnlyWhenTheProfileAllowsIt)
{
    BootProfile();
    AdMediationManager& ads = AdMediationManager::Instance();
    ads_test::SetBannerLoaded(true);
    // With an advert loaded and no banner showing, the passed level is what is left to make
    // CanShowBanner false.
    ads.HideBanner("test");
    EXPECT_FALSE(NativeUtils::CanShowBanner()) << "passed level 0 is below the banner level";
    UserData::SetLevelPass(2);
    EXPECT_TRUE(NativeUtils::CanShowBanner());
    NativeUtils::ShowBanner();
    EXPECT_TRUE(NativeUtils::IsRealShowBanner());
    EXPECT_FALSE(NativeUtils::CanShowBanner()) << "one is shown already";
    // Hidden first, since a banner still showing would make CanShowBanner false whether or not the
    // adverts are removed.
    NativeUtils::HideBanner();
    RemoveAdManager::Instance().SetIsAdRemoved(true);
    EXPECT_FALSE(NativeUtils::CanShowBanner()) << "adverts removed";
}

} // namespace
