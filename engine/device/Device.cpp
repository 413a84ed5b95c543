/*
 * Answers questions about the device from three sources: an id kept in a file of the data
 * directory, a JSON settings resource, and values set by code. Each answer is worked out on first
 * request and cached in a DeviceState, which belongs to the running application or, without one,
 * to a static fallback. A setter writes straight into that cache, so it overrides the settings
 * file, and when called before the first read the file is not consulted for that value. Missing or
 * unusable settings fall back to defaults.
 */
#include "engine/device/Device.h"

#include "engine/core/Application.h"
#include "engine/crypto/Crypto.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// 16 random bytes become 32 hex characters, the length IsDeviceId demands.
constexpr std::size_t kIdBytes = 16;
constexpr NetworkReachability kDefaultReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
// The values a settings file may name. A new enumerator has to be added here and in EnumName, and
// to the warning text in ReadReachabilitySetting.
constexpr std::array kReachabilities = {NetworkReachability::NotReachable,
                                        NetworkReachability::ReachableViaCarrierDataNetwork,
                                        NetworkReachability::ReachableViaLocalAreaNetwork};

// An empty optional means not read yet, which keeps it apart from a real value such as region 0.
// For uniqueId the empty text plays that part.
struct DeviceState {
    std::string uniqueId;
    std::optional<NetworkReachability> reachability;
    std::optional<std::string> systemLanguage;
    std::optional<int> regionGeoId;
    int sleepTimeout = Device::kSleepSystemSetting;
};

// The state of the running application, which keeps it for the run.
DeviceState& Current()
{
    if (Application* app = Application::Instance()) {
        return app->Attachment<DeviceState>();
    }
    // Values set or cached without an application stay in this object and are not carried over to
    // an application started later.
    static DeviceState detached;
    return detached;
}

// Accepts just what ToHex produces: upper-case digits or a trailing newline make the text invalid.
bool IsDeviceId(std::string_view text)
{
    return text.size() == kIdBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<std::string> ReadKeptId(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An unreadable, empty or cut-off file fails here and is treated like a missing one, except
    // for the warning; UniqueIdentifier then writes a new id over it.
    if (in && IsDeviceId(text.str())) {
        return text.str();
    }
    Log::Warning("[Device] " + file.string() + " does not hold a device id; a new one replaces it");
    return std::nullopt;
}

// Writes beside the file and renames, so a process killed meanwhile never leaves half an id.
bool KeepId(const std::filesystem::path& file, const std::string& id)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << id;
        // Closing flushes the buffered text, so a full disk shows up in the check below and not
        // after the rename. The file must also be closed before it is renamed, which some
        // platforms require.
        out.close();
        if (!out) {
            Log::Warning("[Device] cannot write " + temporary.string() +
                         "; the device id lasts until the program ends");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Warning("[Device] cannot keep the device id in " + file.string() + ": " + ec.message() +
                     "; it lasts until the program ends");
        // Drops the leftover temporary file. An error here only overwrites ec, whose message is
        // already logged.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::string MakeId()
{
    const Bytes bytes = Crypto::RandomBytes(kIdBytes);
    // RandomBytes reports failure by an empty buffer, so the size is what tells.
    if (bytes.size() != kIdBytes) {
        Log::Error("[Device] no random bytes for a device id");
        return {};
    }
    return ToHex(bytes);
}

std::optional<NetworkReachability> ReachabilityNamed(std::string_view name)
{
    for (const NetworkReachability r : kReachabilities) {
        // Compares with EnumName's spelling, exact and case-sensitive, so names written by it can
        // be read back.
        if (EnumName(r) == name) {
            return r;
        }
    }
    return std::nullopt;
}

NetworkReachability ReadReachabilitySetting()
{
    const std::optional<std::string> text = Resources::TryLoadText(Device::kSettingsPath);
    // A missing file or member is normal and gives the default silently; only bad content is
    // logged.
    if (!text) {
        return kDefaultReachability;
    }
    const JsonParseResult settings = ParseJson(*text);
    if (!settings) {
        Log::Warning(std::string("[Device] ") + Device::kSettingsPath + " is not JSON: " + settings.error);
        return kDefaultReachability;
    }
    const Json* value = FindMember(settings.value, "internetReachability");
    if (value == nullptr) {
        return kDefaultReachability;
    }
    // A value that is not a string is handled like an unknown name, and both end in the warning
    // below.
    const std::optional<NetworkReachability> named =
        value->is_string() ? ReachabilityNamed(value->get<std::string>()) : std::nullopt;
    if (!named) {
        Log::Warning(std::string("[Device] ") + Device::kSettingsPath + ": \"internetReachability\" " +
                     DumpJson(*value) +
                     " is none of NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork; "
                     "the local network is used");
        return kDefaultReachability;
    }
    return *named;
}

// The member `key` of the settings file, or null when the file or the member is missing or unreadable.
std::optional<Json> ReadSetting(std::string_view key)
{
    const std::optional<std::string> text = Resources::TryLoadText(Device::kSettingsPath);
    if (!text) {
        return std::nullopt;
    }
    const JsonParseResult settings = ParseJson(*text);
    if (!settings) {
        Log::Warning(std::string("[Device] ") + Device::kSettingsPath + " is not JSON: " + settings.error);
        return std::nullopt;
    }
    const Json* value = FindMember(settings.value, key);
    // The member is copied out because value points into settings, which ends with this function.
    return value != nullptr ? std::optional<Json>(*value) : std::nullopt;
}

std::string ReadSystemLanguageSetting()
{
    const std::optional<Json> value = ReadSetting("systemLanguage");
    // Covers a missing file, bad JSON (already logged by ReadSetting) and a missing member alike.
    if (!value) {
        return Device::kDefaultSystemLanguage;
    }
    if (!value->is_string()) {
        Log::Warning(std::string("[Device] ") + Device::kSettingsPath + ": \"systemLanguage\" " + DumpJson(*value) +
                     " is not a text; English is used");
        return Device::kDefaultSystemLanguage;
    }
    // The text is passed on as written; it is not checked against any list of languages.
    return value->get<std::string>();
}

int ReadRegionGeoIdSetting()
{
    const std::optional<Json> value = ReadSetting("regionGeoId");
    if (!value) {
        return 0;
    }
    if (!value->is_number_integer()) {
        Log::Warning(std::string("[Device] ") + Device::kSettingsPath + ": \"regionGeoId\" " + DumpJson(*value) +
                     " is not a whole number; 0 is used");
        return 0;
    }
    return value->get<int>();
}

} // namespace

std::string_view EnumName(NetworkReachability reachability)
{
    switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "NotReachable";
}

namespace Device {

std::string UniqueIdentifier()
{
    DeviceState& state = Current();
    // A failed MakeId leaves the id empty, so the next call tries again.
    if (!state.uniqueId.empty()) {
        return state.uniqueId;
    }
    const Application* app = Application::Instance();
    if (app == nullptr) {
        // Without an application there is no data directory, so this id is not written anywhere
        // and lasts as long as the process.
        state.uniqueId = MakeId();
        return state.uniqueId;
    }
    const std::filesystem::path file = app->DataDir() / kIdFileName;
    // The kept file comes before a new id; this is what makes the id the same from one run to the
    // next.
    if (std::optional<std::string> kept = ReadKeptId(file)) {
        state.uniqueId = std::move(*kept);
        return state.uniqueId;
    }
    state.uniqueId = MakeId();
    if (!state.uniqueId.empty()) {
        // The result is ignored on purpose: if the file cannot be written, the id still serves
        // from memory, and KeepId has logged the reason.
        KeepId(file, state.uniqueId);
    }
    return state.uniqueId;
}

NetworkReachability InternetReachability()
{
    DeviceState& state = Current();
    // The settings are read once per state; later changes to the file go unnoticed until a new
    // application starts.
    if (!state.reachability) {
        state.reachability = ReadReachabilitySetting();
    }
    return *state.reachability;
}

void SetInternetReachability(NetworkReachability reachability) { Current().reachability = reachability; }

std::string SystemLanguage()
{
    DeviceState& state = Current();
    if (!state.systemLanguage) {
        state.systemLanguage = ReadSystemLanguageSetting();
    }
    return *state.systemLanguage;
}

void SetSystemLanguage(std::string language) { Current().systemLanguage = std::move(language); }

int RegionGeoId()
{
    DeviceState& state = Current();
    // Tests whether a value is present, not whether it is zero, so a cached 0 does not cause
    // another read.
    if (!state.regionGeoId) {
        state.regionGeoId = ReadRegionGeoIdSetting();
    }
    return *state.regionGeoId;
}

void SetRegionGeoId(int geoId) { Current().regionGeoId = geoId; }

int SleepTimeout() { return Current().sleepTimeout; }

// Only stored for SleepTimeout to return; nothing here acts on it.
void SetSleepTimeout(int seconds) { Current().sleepTimeout = seconds; }

} // namespace Device

} // namespace engine
