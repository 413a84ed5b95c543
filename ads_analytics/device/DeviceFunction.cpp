/*
 * Gives the rest of the program static access to device data and services, and holds small helpers
 * for mail links, country codes and number parsing. Device calls go through commonInfo(), which
 * returns the installed bridge or creates the Android one when there is none. The bridge, the
 * fetch handler and the last mail link are static state shared by all callers. The two ConvertUtil
 * classes share the Decimal and Whole helpers and differ only in how Str2Long treats an empty
 * text.
 */
#include "ads_analytics/device/DeviceFunction.h"

#include "ads_analytics/analytics/AppsFlyerLogger.h"

#include "services/DeviceCommonInfoAndroid.h"

#include "engine/log/Log.h"
#include "engine/text/Parse.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// "Help me" -> "Help%20me": form escaping of UTF-8 bytes, with the blank's "+" then made "%20".
std::string EscapeTitle(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        // The character functions need a value in the unsigned char range; a plain char may be
        // negative for bytes of 0x80 and above.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '*') {
            out += c;
        } else if (c == ' ') {
            out += "%20";
        } else {
            // Each remaining byte becomes a percent sign and two lower-case hex digits, so a
            // character of several UTF-8 bytes gives several groups: C3 A9 becomes "%c3%a9". An
            // ampersand becomes "%26" and so cannot end the subject early.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// Infinity and NaN count as no number, which lets Whole round and compare the result without
// testing for them.
std::optional<double> Decimal(std::string_view text)
{
    double value = 0.0;
    if (!engine::TryParseDouble(text, value) || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Parses through double, so whole numbers are exact up to 2^53 in magnitude. "2.5" gives 2 and
// "3.5" gives 4; a text that is no number, or one out of range, gives nothing.
template <class T>
std::optional<T> Whole(std::string_view text)
{
    const std::optional<double> value = Decimal(text);
    if (!value) {
        return std::nullopt;
    }
    // The default rounding mode: to nearest, halves to even.
    const double rounded = std::nearbyint(*value);
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined behaviour. The upper test uses >= since the int64_t maximum becomes 2^63 as a
    // double, one more than the type can hold. For int32_t the largest value let through is
    // 2147483646.
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::nullopt;
    }
    return static_cast<T>(rounded);
}

} // namespace

// Takes ownership and destroys the previous bridge, so references obtained earlier from
// commonInfo() must not be used afterwards. A null bridge makes the next commonInfo() call create
// the Android one.
void DeviceFunction::SetDeviceCommonInfo(std::unique_ptr<IDeviceCommonInfo> bridge)
{
    s_CommonInfo = std::move(bridge);
}

IDeviceCommonInfo& DeviceFunction::commonInfo()
{
    // Created on first use, so a bridge installed before any device call means the default is
    // never built.
    if (!s_CommonInfo) {
        s_CommonInfo = std::make_unique<DeviceCommonInfoAndroid>();
    }
    return *s_CommonInfo;
}

void DeviceFunction::StartFetch(GiftDeviceFetchResult handler)
{
    // Copied before the fetch begins, so a handleGaid call made during StartFetch already finds
    // it; the bridge then receives the original. A second fetch replaces the stored handler.
    s_Handler = handler;
    commonInfo().StartFetch(std::move(handler));
}

void DeviceFunction::handleGaid(bool ok)
{
    // The handler is kept after the call, so a further handleGaid runs it again.
    if (s_Handler) {
        s_Handler(ok);
    }
}

std::string DeviceFunction::DeviceId() { return commonInfo().DeviceId(); }

std::string DeviceFunction::AdvertiseId() { return commonInfo().AdvertiseId(); }

std::optional<std::string> DeviceFunction::CountryCode()
{
    std::optional<std::string> code = commonInfo().CountryCode();
    if (code && !code->empty()) {
        for (char& c : *code) {
            // The cast to unsigned char keeps toupper defined for bytes outside ASCII.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return code;
}

std::int32_t DeviceFunction::TimeZone() { return commonInfo().TimeZone(); }

std::string DeviceFunction::DeviceModel() { return commonInfo().DeviceModel(); }

std::string DeviceFunction::OSTypeVersion() { return commonInfo().OSTypeVersion(); }

std::string DeviceFunction::LocalizedModel() { return commonInfo().LocalizedModel(); }

bool DeviceFunction::IsDeviceOutOfControl() { return commonInfo().IsDeviceOutOfControl(); }

std::string DeviceFunction::Platform() { return commonInfo().Platform(); }

std::string DeviceFunction::NewtworkConfig() { return commonInfo().NewtworkConfig(); }

std::optional<std::string> DeviceFunction::Carrier() { return commonInfo().Carrier(); }

std::string DeviceFunction::DeviceSavedUserName() { return commonInfo().DeviceSavedUserName(); }

void DeviceFunction::DeleteUserFromDevice() { commonInfo().DeleteUserFromDevice(); }

std::string DeviceFunction::LocalGroup() { return commonInfo().LocalGroup(); }

void DeviceFunction::shareContent(const ShareContent& content) { commonInfo().shareContent(content); }

void DeviceFunction::showToast(const std::string& text) { commonInfo().showToast(text); }

void DeviceFunction::Vibrate(std::int64_t milliseconds, std::int32_t max) { commonInfo().vibrate(milliseconds, max); }

void DeviceFunction::VibrateCanel() { commonInfo().vibrateCanel(); }

void DeviceFunction::Quit() { commonInfo().Quit(); }

std::int64_t DeviceFunction::GetAppVersionCode() { return commonInfo().GetVersionCode(); }

bool DeviceFunction::OpenGoogleStore() { return commonInfo().OpenGoogleStore(); }

void DeviceFunction::ReportFBSearch() { commonInfo().ReportFBSearch(); }

void DeviceFunction::ReportFBCompleteRegister() { commonInfo().ReportFBCompleteRegister(); }

void DeviceFunction::ReportFBPaymentInfo() { commonInfo().ReportFBPaymentInfo(); }

void DeviceFunction::InitUserMessage(bool debug) { commonInfo().InitUserMessage(debug); }

// The same amount goes out in two scales: a revenue of 0.05 is sent as 0.05 to the bridge and the
// first two events, and as 5.0 in the last.
void DeviceFunction::reportVideoRevenve(double revenue)
{
    commonInfo().ReportAdRevenue(revenue);
    AppsFlyerLogger::SendRevenue("platform_ad_revenue_1", "adRe", revenue);
    AppsFlyerLogger::SendRevenue("af_ad_revenue", "adRe", revenue);
    AppsFlyerLogger::SendRevenue("platform_ad_revenue_100", "adRe", revenue * 100.0);
}

std::string DeviceFunction::SendEmail(std::string_view title, std::string_view content, std::string_view recipients)
{
    // Only the title is escaped here. The link replaces the one from the previous call.
    s_LastOpenedLink =
        "mailto:" + std::string(recipients) + "?subject=" + EscapeTitle(title) + "&body=" + std::string(content);
    engine::Log::Info("SendEmail: " + s_LastOpenedLink);
    return s_LastOpenedLink;
}

// Returns a reference to the shared string, so its content changes with the next SendEmail; copy
// it to keep a link.
const std::string& DeviceFunction::LastOpenedLink() { return s_LastOpenedLink; }

// Matches the text exactly, without trimming: "460" gives "CN", while "999" or an empty text logs
// an error and gives "US". Several codes may share a country, as 310, 311 and 312 do, so the table
// cannot be reversed one to one.
std::string MccConvert::ConvertMcc(std::string_view mcc)
{
    // Built once, on the first call, by a lambda that runs as the static's initialiser; C++ makes
    // that initialisation thread-safe, and the map is const afterwards.
    static const std::unordered_map<std::string, std::string> table = [] {
        static const std::vector<std::pair<const char*, const char*>> pairs{
            {"310", "US"}, {"234", "GB"}, {"262", "DE"}, {"202", "GR"}, {"204", "NL"}, {"206", "BE"}, {"208", "FR"},
            {"212", "MC"}, {"214", "ES"}, {"216", "HU"}, {"219", "HR"}, {"220", "RS"}, {"221", "IT"}, {"222", "IT"},
            {"226", "RO"}, {"228", "CH"}, {"230", "ZZ"}, {"231", "SK"}, {"232", "AT"}, {"238", "DK"}, {"240", "SE"},
            {"242", "NO"}, {"244", "FI"}, {"246", "LT"}, {"248", "EE"}, {"250", "RU"}, {"255", "UA"}, {"257", "BY"},
            {"259", "MD"}, {"260", "PL"}, {"268", "PT"}, {"270", "LU"}, {"272", "IE"}, {"276", "AL"}, {"278", "MT"},
            {"282", "GE"}, {"283", "AM"}, {"284", "BG"}, {"286", "TR"}, {"289", "TR"}, {"293", "SI"}, {"294", "MK"},
            {"302", "CA"}, {"311", "US"}, {"312", "US"}, {"313", "DO"}, {"330", "PR"}, {"334", "MX"}, {"338", "JM"},
            {"340", "GP"}, {"348", "VG"}, {"370", "DO"}, {"372", "HT"}, {"400", "AZ"}, {"401", "KZ"}, {"404", "IN"},
            {"405", "IN"}, {"410", "PK"}, {"413", "LK"}, {"414", "MM"}, {"415", "LB"}, {"416", "JO"}, {"418", "IQ"},
            {"419", "KW"}, {"420", "SA"}, {"422", "OM"}, {"424", "AE"}, {"425", "IL"}, {"426", "BH"}, {"427", "QA"},
            {"428", "MN"}, {"429", "NP"}, {"432", "IR"}, {"434", "UZ"}, {"440", "JP"}, {"450", "KR"}, {"452", "VN"},
            {"454", "HK"}, {"456", "KH"}, {"460", "CN"}, {"466", "TW"}, {"470", "BD"}, {"502", "MY"}, {"505", "AU"},
            {"510", "ID"}, {"514", "TL"}, {"515", "PH"}, {"520", "TH"}, {"525", "SG"}, {"530", "NZ"}, {"549", "WS"},
            {"602", "EG"}, {"603", "DZ"}, {"604", "MA"}, {"605", "TN"}, {"606", "LY"}, {"611", "GN"}, {"612", "CI"},
            {"620", "GH"}, {"621", "NG"}, {"629", "CG"}, {"630", "CD"}, {"639", "KE"}, {"641", "UG"}, {"643", "MZ"},
            {"647", "RE"}, {"655", "ZA"}, {"706", "SV"}, {"708", "HN"}, {"710", "NI"}, {"712", "CR"}, {"714", "PA"},
            {"716", "PE"}, {"722", "AR"}, {"724", "BR"}, {"730", "CL"}, {"732", "CO"}, {"740", "EC"}, {"748", "UY"},
            {"734", "VE"}, {"150", "VE"}, {"615", "TG"}, {"631", "AO"}, {"744", "PY"}, {"704", "GT"}, {"364", "BS"},
            {"274", "IS"}};
        std::unordered_map<std::string, std::string> map;
        for (const auto& [code, country] : pairs) {
            map.emplace(code, country); // the first of a code wins
        }
        return map;
    }();
    const auto it = table.find(std::string(mcc));
    // The fallback equals a genuine US result, so only the error line tells the two apart.
    if (it == table.end()) {
        engine::Log::Error("MccConvert: no country for the mobile country code \"" + std::string(mcc) + "\"");
        return "US";
    }
    return it->second;
}

std::optional<std::int64_t> ConvertUtil::Str2Long(std::string_view text)
{
    // Only a text of length zero becomes 0; anything else, blanks included, goes through Whole.
    return text.empty() ? std::optional<std::int64_t>(0) : Whole<std::int64_t>(text);
}

std::optional<std::int32_t> ConvertUtil::Str2Int(std::string_view text) { return Whole<std::int32_t>(text); }

std::optional<double> ConvertUtil::Str2Double(std::string_view text) { return Decimal(text); }

namespace corvane::Mediation {

// Has no special case for an empty text, unlike the global Str2Long. Inside this namespace an
// unqualified ConvertUtil means this class, so moving a caller in or out changes which rule
// applies.
std::optional<std::int64_t> ConvertUtil::Str2Long(std::string_view text) { return Whole<std::int64_t>(text); }

std::optional<std::int32_t> ConvertUtil::Str2Int(std::string_view text) { return Whole<std::int32_t>(text); }

std::optional<double> ConvertUtil::Str2Double(std::string_view text) { return Decimal(text); }

} // namespace corvane::Mediation
