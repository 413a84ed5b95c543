#pragma once
// The device bridge of this build. The Android plug-in behind it does not exist here, so its answers
// are the desktop editor's fixed ones, each replaced by the member of the same name in the "bridge"
// object of "App/Device" when present ("CountryCode": "DE", "TimeZone": 1, "Carrier": null, ...); the
// device id defaults to the engine's kept id and the version code is the app's (App/AppInfo). Calls
// that would reach Android (toasts, vibration, reports, the store page) are recorded, one text each.
// As on Android, StartFetch starts the advertising-id fetch and calls no callback: the platform side
// (engine::sdk::PlatformBridge) answers with the message "handleGaid"; InitUserMessage runs its
// consent flow.

#include "services/IDeviceCommonInfo.h"

#include "engine/json/Json.h"

#include <string>
#include <vector>

/// The Android bridge's stand-in.
class DeviceCommonInfoAndroid : public IDeviceCommonInfo {
public:
    /// The Android class of the plug-in's device-information bridge.
    static constexpr const char* androidDeviceInfoBridgeClassName = "DeviceCommonInfoBridge";

    /// Answers from the "bridge" object of the setting "App/Device".
    DeviceCommonInfoAndroid();
    /// Answers from the given object (its members as above).
    explicit DeviceCommonInfoAndroid(engine::Json answers);

    /// What was asked of Android, in order ("showToast(hi)", "vibrate(45,1)", ...).
    const std::vector<std::string>& Calls() const { return m_Calls; }

    void StartFetch(GiftDeviceFetchResult resultHanlder) override;
    std::optional<std::string> CountryCode() override;
    std::int32_t TimeZone() override;
    std::string DeviceId() override;
    std::string AdvertiseId() override;
    std::string LocalizedModel() override;
    std::string DeviceModel() override;
    std::string OSTypeVersion() override;
    bool IsDeviceOutOfControl() override;
    std::string Platform() override;
    std::string NewtworkConfig() override;
    std::optional<std::string> Carrier() override;
    std::string DeviceSavedUserName() override;
    void DeleteUserFromDevice() override {}
    /// Records the store page "market://details?id=" + the package id it opens.
    bool OpenGoogleStore() override;
    std::string LocalGroup() override;
    void shareContent(const ShareContent& shareContent) override;
    void showToast(const std::string& toastContent) override;
    void vibrate(std::int64_t milliseconds, std::int32_t max) override;
    void vibrateCanel() override;
    void ReportAdRevenue(double prices) override;
    void Quit() override;
    std::int32_t GetVersionCode() override;
    void InitUserMessage(bool debug) override;
    bool canRequestAds() override;
    void ReportFBSearch() override;
    void ReportFBCompleteRegister() override;
    void ReportFBPaymentInfo() override;

private:
    std::string Text(const char* name, const char* fallback) const;

    engine::Json m_Answers;
    std::vector<std::string> m_Calls;
};
