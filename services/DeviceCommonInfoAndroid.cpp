/*
 * Answers questions about the device from a JSON object and records requested actions as text. The
 * object is the "bridge" member of the device settings, or one handed to the constructor; an entry
 * that is absent or of the wrong type falls back to a default, often a constant shared with
 * DeviceCommonInfoEditor. Actions append an entry to m_Calls in the order they are made, and
 * nothing here removes entries. The advertising-id fetch and the consent flow are additionally
 * started on the current SDK platform.
 */
#include "services/DeviceCommonInfoAndroid.h"

#include "services/AppInfo.h"
#include "services/DeviceCommonInfoEditor.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/Sdks.h"
#include "engine/text/NumberFormat.h"

namespace {

engine::Json BridgeSetting()
{
    // The text is probed first, so without a settings file LoadJson is not called and the result
    // is simply empty.
    const std::optional<engine::Json> settings = engine::Resources::TryLoadText(engine::Device::kSettingsPath)
                                                     ? engine::Resources::LoadJson(engine::Device::kSettingsPath)
                                                     : std::nullopt;
    const engine::Json* bridge = settings ? engine::FindMember(*settings, "bridge") : nullptr;
    // A missing file or member is a normal case and stays silent; only a "bridge" of the wrong
    // type is worth a warning. The empty object makes each later lookup miss, which selects the
    // defaults.
    if (bridge == nullptr) {
        return engine::Json::object();
    }
    if (!bridge->is_object()) {
        engine::Log::Warning(std::string("DeviceCommonInfoAndroid: \"bridge\" of ") + engine::Device::kSettingsPath +
                             " is not an object; the default answers are used");
        return engine::Json::object();
    }
    // bridge points into the local settings, so the object is returned by value.
    return *bridge;
}

} // namespace

DeviceCommonInfoAndroid::DeviceCommonInfoAndroid() : DeviceCommonInfoAndroid(BridgeSetting()) {}

DeviceCommonInfoAndroid::DeviceCommonInfoAndroid(engine::Json answers) : m_Answers(std::move(answers)) {}

std::string DeviceCommonInfoAndroid::Text(const char* name, const char* fallback) const
{
    const engine::Json* value = engine::FindMember(m_Answers, name);
    // A value of another type counts as absent: a number under "DeviceModel" gives the fallback
    // instead of a conversion error.
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

void DeviceCommonInfoAndroid::StartFetch(GiftDeviceFetchResult)
{
    // The callback parameter is left unused, because the result comes back as a message instead.
    m_Calls.emplace_back("initGaidThread");
    // The platform side answers with the message "handleGaid" to the start-up object.
    engine::sdk::Sdks::Current().GetPlatform().StartAdvertisingIdFetch();
}

std::optional<std::string> DeviceCommonInfoAndroid::CountryCode()
{
    const engine::Json* value = engine::FindMember(m_Answers, "CountryCode");
    // An explicit null is how the settings express "no country"; leaving the entry out gives the
    // default country code instead.
    if (value != nullptr && value->is_null()) {
        return std::nullopt;
    }
    return Text("CountryCode", DeviceCommonInfoEditor::kCountryCode);
}

std::int32_t DeviceCommonInfoAndroid::TimeZone()
{
    const engine::Json* value = engine::FindMember(m_Answers, "TimeZone");
    // A quoted "8" is not an integer and gives the default zone.
    return value != nullptr && value->is_number_integer() ? value->get<std::int32_t>()
                                                          : DeviceCommonInfoEditor::kTimeZone;
}

std::string DeviceCommonInfoAndroid::DeviceId()
{
    const engine::Json* value = engine::FindMember(m_Answers, "DeviceId");
    // The fallback is the engine's own identifier, not an editor constant, and is asked for only
    // when no string is configured.
    return value != nullptr && value->is_string() ? value->get<std::string>() : engine::Device::UniqueIdentifier();
}

std::string DeviceCommonInfoAndroid::AdvertiseId() { return Text("AdvertiseId", DeviceCommonInfoEditor::kAdvertiseId); }

std::string DeviceCommonInfoAndroid::LocalizedModel()
{
    return Text("LocalizedModel", DeviceCommonInfoEditor::kLocalizedModel);
}

std::string DeviceCommonInfoAndroid::DeviceModel() { return Text("DeviceModel", DeviceCommonInfoEditor::kDeviceModel); }

std::string DeviceCommonInfoAndroid::OSTypeVersion()
{
    return Text("OSTypeVersion", DeviceCommonInfoEditor::kOSTypeVersion);
}

bool DeviceCommonInfoAndroid::IsDeviceOutOfControl()
{
    const engine::Json* value = engine::FindMember(m_Answers, "IsDeviceOutOfControl");
    // Only a JSON true yields true; an absent entry or another type means false.
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

std::string DeviceCommonInfoAndroid::Platform() { return Text("Platform", DeviceCommonInfoEditor::kPlatform); }

std::string DeviceCommonInfoAndroid::NewtworkConfig()
{
    return Text("NewtworkConfig", DeviceCommonInfoEditor::kNewtworkConfig);
}

std::optional<std::string> DeviceCommonInfoAndroid::Carrier()
{
    const engine::Json* value = engine::FindMember(m_Answers, "Carrier");
    // There is no default carrier: null, a missing entry and a non-string all give nullopt.
    if (value != nullptr && value->is_string()) {
        return value->get<std::string>();
    }
    return std::nullopt;
}

std::string DeviceCommonInfoAndroid::DeviceSavedUserName()
{
    return Text("DeviceSavedUserName", DeviceCommonInfoEditor::kDeviceSavedUserName);
}

bool DeviceCommonInfoAndroid::OpenGoogleStore()
{
    // The entry is recorded whatever the configured answer is, so a false result still leaves a
    // trace in m_Calls.
    m_Calls.push_back("OpenGoogleStore(market://details?id=" + AppInfo::bundleId() + ")");
    const engine::Json* value = engine::FindMember(m_Answers, "OpenGoogleStore");
    // The default is success: only a JSON false yields false.
    return value == nullptr || !value->is_boolean() || value->get<bool>();
}

std::string DeviceCommonInfoAndroid::LocalGroup() { return Text("LocalGroup", DeviceCommonInfoEditor::kLocalGroup); }

void DeviceCommonInfoAndroid::shareContent(const ShareContent&)
{
    // The recorded text comes from the "shareLink" answer, empty when not configured, and not from
    // the argument.
    m_Calls.push_back("shareContent(" + Text("shareLink", "") + ")");
}

void DeviceCommonInfoAndroid::showToast(const std::string& toastContent)
{
    m_Calls.push_back("showToast(" + toastContent + ")");
}

void DeviceCommonInfoAndroid::vibrate(std::int64_t milliseconds, std::int32_t max)
{
    // Arguments are joined without a space: 200 and 80 are recorded as "vibrate(200,80)".
    m_Calls.push_back("vibrate(" + std::to_string(milliseconds) + "," + std::to_string(max) + ")");
}

void DeviceCommonInfoAndroid::vibrateCanel() { m_Calls.emplace_back("vibrateCanel"); }

void DeviceCommonInfoAndroid::ReportAdRevenue(double prices)
{
    m_Calls.push_back("ReportAdRevenue(" + engine::ToString(prices) + ")");
}

// Only records the request; the process keeps running after this call.
void DeviceCommonInfoAndroid::Quit() { m_Calls.emplace_back("Quit"); }

// Taken from AppInfo, so the bridge answers cannot override it.
std::int32_t DeviceCommonInfoAndroid::GetVersionCode() { return AppInfo::versionCode(); }

void DeviceCommonInfoAndroid::InitUserMessage(bool debug)
{
    // The entry is named "Init", not after this method, and spells the flag out: "Init(true)".
    m_Calls.push_back(std::string("Init(") + (debug ? "true" : "false") + ")");
    engine::sdk::Sdks::Current().GetPlatform().StartConsentFlow(debug);
}

bool DeviceCommonInfoAndroid::canRequestAds()
{
    const engine::Json* value = engine::FindMember(m_Answers, "canRequestAds");
    // As with OpenGoogleStore, ads count as allowed unless the answer is a JSON false, so an empty
    // answer object permits them.
    return value == nullptr || !value->is_boolean() || value->get<bool>();
}

void DeviceCommonInfoAndroid::ReportFBSearch()
{
    // Like the two reports below, this leaves an m_Calls entry and a log line, and sends nothing
    // to the SDK platform.
    m_Calls.emplace_back("ReportFBSearch");
    engine::Log::Info("qvqv  ReportFBSearch!! ");
}

void DeviceCommonInfoAndroid::ReportFBCompleteRegister()
{
    m_Calls.emplace_back("ReportFBCompleteRegister");
    engine::Log::Info("qvqv  ReportFBCompleteRegister!! ");
}

void DeviceCommonInfoAndroid::ReportFBPaymentInfo()
{
    m_Calls.emplace_back("ReportFBPaymentInfo");
    engine::Log::Info("qvqv  ReportFBPaymentInfo!! ");
}
