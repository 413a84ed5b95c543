#pragma once
// The static facade through which the whole system asks the device for identifiers and services.
// Every operation forwards to the device bridge (the Android bridge's stand-in, created on first use);
// the facade keeps the callback of the pending advertising-id fetch.

#include "ads_analytics/device/ShareContent.h"
#include "services/IDeviceCommonInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// Device identifiers and services.
class DeviceFunction {
public:
    DeviceFunction() = delete;

    /// Replaces the bridge.
    static void SetDeviceCommonInfo(std::unique_ptr<IDeviceCommonInfo> bridge);
    /// The bridge in use.
    static IDeviceCommonInfo& commonInfo();

    /// Stores the handler, then starts the advertising-id fetch.
    static void StartFetch(GiftDeviceFetchResult handler);
    /// Calls the stored handler with ok; nothing without one.
    static void handleGaid(bool ok);
    static std::string DeviceId();
    static std::string AdvertiseId();
    /// The bridge's code upper-cased; an empty or missing code unchanged.
    static std::optional<std::string> CountryCode();
    static std::int32_t TimeZone();
    static std::string DeviceModel();
    static std::string OSTypeVersion();
    static std::string LocalizedModel();
    static bool IsDeviceOutOfControl();
    static std::string Platform();
    static std::string NewtworkConfig();
    static std::optional<std::string> Carrier();
    static std::string DeviceSavedUserName();
    static void DeleteUserFromDevice();
    static std::string LocalGroup();
    static void shareContent(const ShareContent& content);
    static void showToast(const std::string& text);
    static void Vibrate(std::int64_t milliseconds, std::int32_t max);
    static void VibrateCanel();
    static void Quit();
    static std::int64_t GetAppVersionCode();
    static bool OpenGoogleStore();
    static void ReportFBSearch();
    static void ReportFBCompleteRegister();
    static void ReportFBPaymentInfo();
    static void InitUserMessage(bool debug);
    /// A displayed advert's (clamped) revenue: to the device bridge, then the attribution events
    /// "platform_ad_revenue_1" and "af_ad_revenue" with it, and "platform_ad_revenue_100" with it x 100.
    static void reportVideoRevenve(double revenue);
    /// Opens "mailto:" + recipients + "?subject=" + the escaped title + "&body=" + content (the body as
    /// it is); returns the link.
    static std::string SendEmail(std::string_view title, std::string_view content, std::string_view recipients);
    /// The last link SendEmail asked the system to open ("" before any).
    static const std::string& LastOpenedLink();

private:
    static inline std::unique_ptr<IDeviceCommonInfo> s_CommonInfo;
    static inline GiftDeviceFetchResult s_Handler;
    static inline std::string s_LastOpenedLink;
};

/// Mobile country codes to two-letter country codes.
class MccConvert {
public:
    MccConvert() = delete;

    /// The country of the code, or "US" (with an error line) for a code not in the table.
    static std::string ConvertMcc(std::string_view mcc);
};

/// Number parsing of the device layer: the text read as a decimal number, then converted (to the
/// nearest whole number, halves to even, for the integers); nothing when it is not a number, except
/// that Str2Long reads an empty text as 0.
class ConvertUtil {
public:
    ConvertUtil() = delete;

    static std::optional<std::int64_t> Str2Long(std::string_view text);
    static std::optional<std::int32_t> Str2Int(std::string_view text);
    static std::optional<double> Str2Double(std::string_view text);
};

namespace corvane::Mediation {

/// The same parsers; an empty text is no number here either.
class ConvertUtil {
public:
    ConvertUtil() = delete;

    static std::optional<std::int64_t> Str2Long(std::string_view text);
    static std::optional<std::int32_t> Str2Int(std::string_view text);
    static std::optional<double> Str2Double(std::string_view text);
};

} // namespace corvane::Mediation
