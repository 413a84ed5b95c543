#pragma once
// The device bridge: device facts, the store page, toasts, vibration and a few SDK reports, in the
// slot order of the Android plug-in's bridge. Names are the plug-in's (NewtworkConfig, vibrateCanel).

#include "ads_analytics/device/ShareContent.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

/// Callback of the advertising-id fetch.
using GiftDeviceFetchResult = std::function<void(bool)>;

/// One implementation per platform.
class IDeviceCommonInfo {
public:
    virtual ~IDeviceCommonInfo() = default;

    virtual void StartFetch(GiftDeviceFetchResult resultHanlder) = 0;
    virtual std::optional<std::string> CountryCode() = 0;
    virtual std::int32_t TimeZone() = 0;
    virtual std::string DeviceId() = 0;
    virtual std::string AdvertiseId() = 0;
    virtual std::string LocalizedModel() = 0;
    virtual std::string DeviceModel() = 0;
    virtual std::string OSTypeVersion() = 0;
    virtual bool IsDeviceOutOfControl() = 0;
    virtual std::string Platform() = 0;
    virtual std::string NewtworkConfig() = 0;
    virtual std::optional<std::string> Carrier() = 0;
    virtual std::string DeviceSavedUserName() = 0;
    virtual void DeleteUserFromDevice() = 0;
    virtual bool OpenGoogleStore() = 0;
    virtual std::string LocalGroup() = 0;
    virtual void shareContent(const ShareContent& shareContent) = 0;
    virtual void showToast(const std::string& toastContent) = 0;
    virtual void vibrate(std::int64_t milliseconds, std::int32_t max) = 0;
    virtual void vibrateCanel() = 0;
    virtual void ReportAdRevenue(double prices) = 0;
    virtual void Quit() = 0;
    virtual std::int32_t GetVersionCode() = 0;
    virtual void InitUserMessage(bool debug) = 0;
    virtual bool canRequestAds() = 0;
    virtual void ReportFBSearch() = 0;
    virtual void ReportFBCompleteRegister() = 0;
    virtual void ReportFBPaymentInfo() = 0;
};
