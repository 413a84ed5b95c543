#include "engine/sdk/SdkSettings.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine::sdk {

namespace {

// Gives null both for an absent member and for one that is not an object, so callers skip either
// with a single test.
const Json* Section(const Json& root, std::string_view name)
{
    const Json* section = FindMember(root, name);
    return section != nullptr && section->is_object() ? section : nullptr;
}

// Each reader keeps the default when the member is absent or of another type.
void ReadText(const Json& section, std::string_view name, std::string& out)
{
    if (const Json* value = FindMember(section, name); value != nullptr && value->is_string()) {
        // An empty string is still a string, so it replaces the default.
        out = value->get<std::string>();
    }
}

void ReadBool(const Json& section, std::string_view name, bool& out)
{
    if (const Json* value = FindMember(section, name); value != nullptr && value->is_boolean()) {
        out = value->get<bool>();
    }
}

// Counts are whole numbers from 0 to a day of frames; anything else keeps the default.
bool ReadCount(const Json& section, std::string_view name, int& out)
{
    const Json* value = FindMember(section, name);
    // A number written as 2.0 is a floating-point value to the JSON library, so it is turned away
    // here and, unlike a number out of range, without a warning.
    if (value == nullptr || !value->is_number_integer()) {
        return false;
    }
    const auto count = value->get<long long>();
    // The limit is 5,184,000, a day at 60 frames a second: that value passes and 5,184,001 does
    // not. It also bounds the counts that are not frames, such as rewards. Since it fits an int,
    // the cast below loses nothing.
    if (count < 0 || count > 60 * 60 * 60 * 24) {
        Log::Warning(std::string("[Sdk] ") + SdkSettings::kPath + ": \"" + std::string(name) +
                     "\" is out of range; the default stays");
        return false;
    }
    out = static_cast<int>(count);
    return true;
}

void ReadOptionalCount(const Json& section, std::string_view name, std::optional<int>& out)
{
    // An explicit null empties the optional, which a missing key cannot do. For
    // advertisingIdFrames, whose default is 2, no key leaves 2, null gives none and 5 gives 5.
    if (const Json* value = FindMember(section, name); value != nullptr && value->is_null()) {
        out.reset();
        return;
    }
    // A local takes the number because ReadCount writes to a plain int. It is copied out only on
    // success, so its starting 0 never replaces the default by accident.
    int count = 0;
    if (ReadCount(section, name, count)) {
        out = count;
    }
}

// Takes whole numbers as well as fractions, and applies no range, unlike ReadCount.
void ReadNumber(const Json& section, std::string_view name, double& out)
{
    if (const Json* value = FindMember(section, name); value != nullptr && value->is_number()) {
        out = value->get<double>();
    }
}

// Serves both the rewarded and the interstitial section. Each member is read on its own, so a
// section holding only "fill" changes nothing else.
void ReadAdScript(const Json& section, AdScript& script)
{
    ReadBool(section, "fill", script.fill);
    ReadCount(section, "loadFailures", script.loadFailures);
    ReadCount(section, "loadFrames", script.loadFrames);
    ReadCount(section, "showFrames", script.showFrames);
    ReadCount(section, "rewards", script.rewards);
    ReadBool(section, "displayFails", script.displayFails);
    ReadBool(section, "autoEvents", script.autoEvents);
}

void ReadMediation(const Json& section, MediationSettings& mediation)
{
    ReadCount(section, "initialiseFrames", mediation.initialiseFrames);
    ReadNumber(section, "revenue", mediation.revenue);
    ReadText(section, "networkName", mediation.networkName);
    ReadText(section, "networkPlacement", mediation.networkPlacement);
    if (const Json* rewarded = Section(section, "rewarded")) {
        ReadAdScript(*rewarded, mediation.rewarded);
    }
    if (const Json* interstitial = Section(section, "interstitial")) {
        ReadAdScript(*interstitial, mediation.interstitial);
    }
    if (const Json* banner = Section(section, "banner")) {
        ReadBool(*banner, "fill", mediation.bannerFill);
        ReadCount(*banner, "loadFrames", mediation.bannerLoadFrames);
        // ReadNumber writes a double while the setting is a float. Starting from the current
        // height means that an absent key writes the same value back.
        double height = mediation.bannerHeight;
        ReadNumber(*banner, "height", height);
        mediation.bannerHeight = static_cast<float>(height);
    }
}

// "complete", "cancel", "fail" or "none"; anything else keeps the default with a warning.
void ReadStoreResult(const Json& section, StoreResult& out)
{
    std::string name;
    // A result that is absent or not text leaves the name empty, and the default stays without a
    // warning. The comparisons below are case-sensitive, so "Complete" ends in the warning branch.
    ReadText(section, "result", name);
    if (name.empty()) {
        return;
    }
    if (name == "complete") {
        out = StoreResult::Complete;
    } else if (name == "cancel") {
        out = StoreResult::Cancel;
    } else if (name == "fail") {
        out = StoreResult::Fail;
    } else if (name == "none") {
        out = StoreResult::None;
    } else {
        Log::Warning(std::string("[Sdk] ") + SdkSettings::kPath + ": the store result \"" + name +
                     "\" is not complete, cancel, fail or none; the default stays");
    }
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
    // Text that does not parse and valid JSON of another kind, such as an array, are treated
    // alike: nothing from the file is used.
    if (!parsed || !parsed.value.is_object()) {
        Log::Warning(std::string("[Sdk] ") + kPath + " is not a JSON object; the stand-ins keep their defaults");
        return settings;
    }
    if (const Json* attribution = Section(parsed.value, "attribution")) {
        ReadText(*attribution, "installId", settings.attributionInstallId);
        ReadText(*attribution, "conversionData", settings.conversionData);
        // conversionFrames starts empty, so it is set only when ReadCount accepts a number. A 0 is
        // kept as a real value, distinct from none, while null counts as no number and leaves the
        // optional empty.
        int frames = 0;
        if (ReadCount(*attribution, "conversionFrames", frames)) {
            settings.conversionFrames = frames;
        }
    }
    if (const Json* social = Section(parsed.value, "social")) {
        ReadBool(*social, "initialiseAtOnce", settings.socialInitialiseAtOnce);
    }
    if (const Json* analytics = Section(parsed.value, "mobileAnalytics")) {
        ReadText(*analytics, "dependencyStatus", settings.dependencyStatus);
    }
    if (const Json* mediation = Section(parsed.value, "mediation")) {
        ReadMediation(*mediation, settings.mediation);
    }
    if (const Json* bidding = Section(parsed.value, "headerBidding")) {
        ReadBool(*bidding, "succeed", settings.headerBidding.succeed);
        ReadText(*bidding, "response", settings.headerBidding.response);
        ReadText(*bidding, "error", settings.headerBidding.error);
        ReadCount(*bidding, "frames", settings.headerBidding.frames);
    }
    if (const Json* platform = Section(parsed.value, "platform")) {
        ReadText(*platform, "messageReceiver", settings.platform.messageReceiver);
        ReadOptionalCount(*platform, "advertisingIdFrames", settings.platform.advertisingIdFrames);
        ReadText(*platform, "advertisingIdAnswer", settings.platform.advertisingIdAnswer);
    }
    // Consent has a section of its own in the file but is stored with the platform settings,
    // because PlatformBridge runs the consent flow.
    if (const Json* consent = Section(parsed.value, "consent")) {
        ReadBool(*consent, "sendInitAds", settings.platform.consentSendsInitAds);
        ReadCount(*consent, "frames", settings.platform.consentFrames);
    }
    if (const Json* store = Section(parsed.value, "store")) {
        ReadStoreResult(*store, settings.store.result);
        ReadCount(*store, "frames", settings.store.frames);
    }
    return settings;
}

} // namespace engine::sdk
