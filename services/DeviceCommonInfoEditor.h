/*
 * Answers nearly every device query from compile-time constants, so a caller gets the same values
 * on each run and machine. The queries return directly and keep no state; only the fetch, the
 * device id and the store opening have bodies elsewhere. Requests with an effect on the device,
 * such as toasts, vibration, reports and quitting, do nothing.
 */
#pragma once
// The desktop editor's device bridge with fixed answers. Nothing creates it in this build; its answers
// are also the defaults of the device bridge here.

#include "services/IDeviceCommonInfo.h"

/// Fixed answers.
class DeviceCommonInfoEditor : public IDeviceCommonInfo {
public:
    // The constants are public so that other code can use the same answers without creating an
    // object.
    static constexpr const char* kCountryCode = "US";
    static constexpr std::int32_t kTimeZone = 8;
    static constexpr const char* kAdvertiseId = "8d3f5c2a9b7e41d6a0c4f1e2b3d5a7c9";
    static constexpr const char* kLocalizedModel = "iPhone";
    static constexpr const char* kDeviceModel = "Black001";
    static constexpr const char* kOSTypeVersion = "11.2";
    static constexpr const char* kPlatform = "iOS";
    static constexpr const char* kNewtworkConfig = "Without_NetHelper";
    static constexpr const char* kDeviceSavedUserName = "EditorPlayer";
    static constexpr const char* kLocalGroup = "0";

    void StartFetch(GiftDeviceFetchResult resultHanlder) override;
    // The optional always holds a value here, unlike the one from Carrier.
    std::optional<std::string> CountryCode() override { return kCountryCode; }
    std::int32_t TimeZone() override { return kTimeZone; }
    std::string DeviceId() override;
    std::string AdvertiseId() override { return kAdvertiseId; }
    std::string LocalizedModel() override { return kLocalizedModel; }
    std::string DeviceModel() override { return kDeviceModel; }
    std::string OSTypeVersion() override { return kOSTypeVersion; }
    bool IsDeviceOutOfControl() override { return false; }
    std::string Platform() override { return kPlatform; }
    std::string NewtworkConfig() override { return kNewtworkConfig; }
    // Empty optional rather than an empty text: a caller has to test it before reading a name.
    std::optional<std::string> Carrier() override { return std::nullopt; }
    std::string DeviceSavedUserName() override { return kDeviceSavedUserName; }
    void DeleteUserFromDevice() override {}
    bool OpenGoogleStore() override;
    std::string LocalGroup() override { return kLocalGroup; }
    void shareContent(const ShareContent&) override {}
    void showToast(const std::string&) override {}
    void vibrate(std::int64_t, std::int32_t) override {}
    void vibrateCanel() override {}
    void ReportAdRevenue(double) override {}
    void Quit() override {}
    std::int32_t GetVersionCode() override { return 0; }
    void InitUserMessage(bool) override {}
    // Holds from the start, since InitUserMessage does nothing here and no consent step has to
    // come first.
    bool canRequestAds() override { return true; }
    void ReportFBSearch() override {}
    void ReportFBCompleteRegister() override {}
    void ReportFBPaymentInfo() override {}
};
