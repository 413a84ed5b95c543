/*
 * Keeps the attribution fields of this installation and decides whether news in them must be
 * passed on. The constructor fills conversionInfo from the text saved in CommonDataManager, so the
 * first text received in a run is compared with the last one stored. onConversionDataReceived
 * saves the raw text, parses it with Populate, compares it with the held record, replaces that
 * record and raises the event when an update is due.
 */
#include "services/AppsFlyerManager.h"

#include "services/CommonDataManager.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/text/NumberFormat.h"

namespace {

// A member's text: a string as it is, a number in decimal, a boolean as "True" or "False".
std::string MemberText(const engine::Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    // is_number_integer also holds for unsigned values; reading those as uint64 keeps numbers
    // above the int64 range intact.
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                          : std::to_string(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        return engine::ToString(value.get<double>());
    }
    if (value.is_null()) {
        return {};
    }
    // Arrays and objects get here; they are kept as JSON text.
    return engine::DumpJson(value);
}

} // namespace

AppsFlyerManager::AppsFlyerManager() { ResetForNewRun(); }

void AppsFlyerManager::ResetForNewRun()
{
    const std::string stored = CommonDataManager::Instance().AppflyerInfo();
    engine::Log::Info("Populate Data: " + stored);
    conversionInfo = Populate(stored);
    m_NeedUpdate = false;
}

AppsFlyerConversionInfo AppsFlyerManager::Populate(const std::string& text)
{
    AppsFlyerConversionInfo info;
    if (text.empty()) {
        return info;
    }
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok() || !parsed.value.is_object()) {
        engine::Log::Info("catch ex : " + (parsed.Ok() ? std::string("not a JSON object") : parsed.error));
        return info;
    }
    const struct {
        const char* key;
        std::string AppsFlyerConversionInfo::* field;
    } members[] = {{"af_status", &AppsFlyerConversionInfo::UserCategory},
                   {"af_channel", &AppsFlyerConversionInfo::AFChannel},
                   {"media_source", &AppsFlyerConversionInfo::MediaSource},
                   {"campaign_id", &AppsFlyerConversionInfo::CampaignID},
                   {"af_siteid", &AppsFlyerConversionInfo::AFSiteId},
                   {"campaign", &AppsFlyerConversionInfo::Campaign},
                   {"is_first_launch", &AppsFlyerConversionInfo::IsFirstLaunch}};
    for (const auto& member : members) {
        if (const engine::Json* value = engine::FindMember(parsed.value, member.key)) {
            info.*member.field = MemberText(*value);
        }
    }
    // The record's default "true" is for having no usable text at all; a readable object without
    // the key counts as a later launch.
    if (engine::FindMember(parsed.value, "is_first_launch") == nullptr) {
        info.IsFirstLaunch = "false";
    }
    return info;
}

void AppsFlyerManager::onConversionDataReceived(const std::string& conversionData)
{
    engine::Log::Info("Did Received Apps Flyer Data: " + conversionData);
    if (conversionData.empty()) {
        return;
    }
    CommonDataManager::Instance().SetAppflyerInfo(conversionData);
    engine::Log::Info("Did Save Conversion Data: " + conversionData);
    const AppsFlyerConversionInfo received = Populate(conversionData);
    // Compared before the record is replaced, since afterwards both sides would be equal. A new
    // campaign alone does not count.
    const bool changed =
        received.UserCategory != conversionInfo.UserCategory || received.AFChannel != conversionInfo.AFChannel;
    conversionInfo = received;
    // IsFirstLaunch reads the record just stored, so a first launch asks for an update even with
    // status and channel unchanged.
    m_NeedUpdate = changed || IsFirstLaunch();
    engine::Log::Info(std::string("Conversion Data Need Update") + (m_NeedUpdate ? "True" : "False"));
    engine::Log::Info("onConversionDataReceived: " + conversionData);
    if (m_NeedUpdate) {
        AppflyerInfoUpdated.Invoke();
    }
}
