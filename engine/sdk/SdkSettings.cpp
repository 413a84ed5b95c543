#include "engine/sdk/SdkSettings.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine::sdk {

namespace {

const Json* Section(const Json& root, std::string_view name)
{
    const Json* section = FindMember(root, name);
    return section != nullptr && section->is_object() ? section : nullptr;
}

} // namespace

SdkSettings SdkSettings::Load()
{
    SdkSettings settings;
    const std::optional<std::string> text = Resources::TryLoadText(kPath);
    if (!text) {
        return settings;
    }
    const JsonParseResult parsed = ParseJson(*text);
    if (!parsed || !parsed.value.is_object()) {
        Log::Warning(std::string("[Sdk] ") + kPath + " is not a JSON object; the stand-ins keep their defaults");
        return settings;
    }
    if (const Json* attribution = Section(parsed.value, "attribution")) {
        if (const Json* id = FindMember(*attribution, "installId"); id != nullptr && id->is_string()) {
            settings.attributionInstallId = id->get<std::string>();
        }
        if (const Json* data = FindMember(*attribution, "conversionData"); data != nullptr && data->is_string()) {
            settings.conversionData = data->get<std::string>();
        }
        if (const Json* frames = FindMember(*attribution, "conversionFrames");
            frames != nullptr && frames->is_number_integer() && frames->get<int>() >= 0) {
            settings.conversionFrames = frames->get<int>();
        }
    }
    if (const Json* social = Section(parsed.value, "social")) {
        if (const Json* atOnce = FindMember(*social, "initialiseAtOnce"); atOnce != nullptr && atOnce->is_boolean()) {
            settings.socialInitialiseAtOnce = atOnce->get<bool>();
        }
    }
    if (const Json* analytics = Section(parsed.value, "mobileAnalytics")) {
        if (const Json* status = FindMember(*analytics, "dependencyStatus"); status != nullptr && status->is_string()) {
            settings.dependencyStatus = status->get<std::string>();
        }
    }
    return settings;
}

} // namespace engine::sdk
