/*
 * Applies the server-related run options before the game boots, by overriding settings and hooking
 * the boot steps. ApplyServerOptions is the entry point and runs up to three independent changes,
 * stopping at the first that fails. Two of them load a JSON setting, change some members and put
 * the result back as a resource override, so they must run before the game reads those settings.
 * The third reads a configuration folder at once but stores it only later, from a callback on
 * GameController::s_BeforeStep. Failures that stop the run come back through an error string,
 * while unreadable single settings or files are only logged.
 */
#include "apps/antgame/ServerOptions.h"

#include "server/config/RemoteConfigFolder.h"
#include "services/GameService.h"
#include "services/HttpUtils.h"
#include "services/RemoteConfig.h"
#include "shell/boot/GameController.h"

#include "engine/core/Clock.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace antgame {

namespace {

/// The settings that hold server addresses, and their address fields.
struct AddressSetting {
    const char* path;
    // Only these members are rewritten; the rest of the setting is written back as it was loaded.
    std::vector<const char*> fields;
};

const std::vector<AddressSetting>& AddressSettings()
{
    static const std::vector<AddressSetting> settings = {
        {"App/HttpConfig", {"productionEnvironment", "testEnvironment", "developmentEnvironment"}},
        {"App/MapUpdateManagerConfig", {"Base", "DebugBase"}},
        {"App/AssetBundleManagerConfig", {"ContentServer"}},
        {"Configs/CinderwellConfig", {"domain_development", "domain_production"}},
        {"App/CinderwellNetworkConfig", {"CustomEventHost"}},
    };
    return settings;
}

// Boot steps around which the folder is stored: after step 4 has loaded (and, after an install,
// cleared) the stored configuration, and before step 12 starts the server exchange.
constexpr int kStoreBeforeStep = 5;
constexpr int kFinishBeforeStep = 12;

} // namespace

// Reduces the option to scheme, host and port, with no trailing slash, so that WithServer can
// append a path directly. The scheme comparison is case-sensitive. The error is written only on
// failure and must not be null.
std::optional<std::string> ServerBase(std::string_view url, std::string* error)
{
    std::string base(url);
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    const std::size_t scheme = base.find("://");
    // The view points into base, so base must not change while kind is in use. Without "://" it is
    // empty and matches neither scheme.
    const std::string_view kind =
        scheme == std::string::npos ? std::string_view() : std::string_view(base).substr(0, scheme);
    if (kind != "http" && kind != "https") {
        *error = "--server takes an http:// or https:// address, not \"" + std::string(url) + "\"";
        return std::nullopt;
    }
    const std::string host = base.substr(scheme + 3);
    // A path, query, fragment or user name is refused because each address keeps its own path and
    // the base may only replace what stands before it.
    if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos) {
        *error = "--server takes a scheme, a host and a port only (\"http://127.0.0.1:8888\"), not \"" +
                 std::string(url) + "\"";
        return std::nullopt;
    }
    return base;
}

std::string WithServer(std::string_view address, std::string_view base)
{
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) {
        return std::string(base) + (address.empty() || address.front() == '/' ? "" : "/") + std::string(address);
    }
    // The search starts behind "://", otherwise it would stop at the scheme's own slashes.
    const std::size_t path = address.find('/', scheme + 3);
    return std::string(base) + (path == std::string_view::npos ? std::string() : std::string(address.substr(path)));
}

bool PointGameAtServer(std::string_view url, std::string* error)
{
    const std::optional<std::string> base = ServerBase(url, error);
    if (!base) {
        return false;
    }
    // A setting that cannot be read is skipped with a warning and does not make the call fail.
    for (const AddressSetting& setting : AddressSettings()) {
        std::optional<engine::Json> json = engine::Resources::LoadJson(setting.path);
        if (!json || !json->is_object()) {
            engine::Log::Warning(std::string("antgame: --server: the setting ") + setting.path +
                                 " cannot be read and keeps pointing nowhere new");
            continue;
        }
        for (const char* field : setting.fields) {
            // A missing or non-string field is set to the bare base. The new text is built before
            // the member is assigned, so the pointer is not used after an insertion.
            const engine::Json* address = engine::FindMember(*json, field);
            (*json)[field] =
                WithServer(address != nullptr && address->is_string() ? address->get<std::string>() : "", *base);
        }
        engine::Resources::SetOverride(setting.path, engine::DumpJsonPretty(*json));
    }
    engine::Log::Info("antgame: every server address points at " + *base);
    return true;
}

// Must be called before boot reaches the store step, since the callback does the storing. Problems
// with single files are logged; the call fails only when no entry is left, and then the callback
// stays untouched.
bool InstallRemoteConfigFolder(const std::filesystem::path& folder, std::string* error)
{
    const gameserver::RemoteConfigFolderRead read = gameserver::ReadRemoteConfigFolder(folder);
    for (const std::string& problem : read.problems) {
        engine::Log::Warning("antgame: --remote-config: " + problem);
    }
    const gameserver::ConfigSeason season =
        gameserver::ConfigSeason::StartingToday(engine::Clock::UnixSeconds(), gameserver::kDefaultSeasonDays);
    // Shared ownership keeps the entries alive in the callback after this function has returned.
    auto entries = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    for (const gameserver::RemoteConfigFile& file : read.files) {
        std::string problem;
        const std::optional<engine::Json> value = gameserver::ResolveConfigDates(file.value, season, &problem);
        if (!value) {
            engine::Log::Warning("antgame: --remote-config: " + file.file.string() + ": " + problem);
            continue;
        }
        entries->emplace_back(file.type, engine::DumpJson(*value));
    }
    if (entries->empty()) {
        *error = "--remote-config: no readable configuration in " + folder.string();
        return false;
    }
    const std::string where = folder.string();
    // The previous callback is moved into the new one and runs first at every step, so hooks
    // installed before this one keep working.
    auto earlier = std::move(GameController::s_BeforeStep);
    GameController::s_BeforeStep = [entries, where, earlier = std::move(earlier)](int step) {
        if (earlier) {
            earlier(step);
        }
        if (step == kStoreBeforeStep) {
            // As a finished pull stores them: each entry, then its version (0: any server's copy is newer).
            FlatTextMap<std::string, std::int32_t> versions;
            std::string names;
            for (const auto& [type, text] : *entries) {
                RemoteConfig::SaveConfig(type, text);
                versions[type] = 0;
                names += (names.empty() ? "" : ", ") + type;
            }
            RemoteConfig::UpdateDataVersion(versions, {});
            engine::Log::Info("antgame: --remote-config: stored " + std::to_string(entries->size()) +
                              " configuration(s) from " + where + ": " + names);
        } else if (step == kFinishBeforeStep) {
            // By this step the entries have been stored, so the fetch can be reported as finished.
            HttpUtils::OnFetchConfigFinish(true);
        }
    };
    return true;
}

bool SetRunEnvironment(std::string_view name, std::string* error)
{
    static constexpr std::pair<std::string_view, Environment> kNames[] = {
        {"production", Environment::productionEnvironment},
        {"test", Environment::testEnvironment},
        {"development", Environment::developmentEnvironment}};
    // Names match exactly, including case; without a match the result is the array's end.
    const auto* found =
        std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return n.first == name; });
    if (found == std::end(kNames)) {
        *error = "--environment takes production, test or development, not \"" + std::string(name) + "\"";
        return false;
    }
    // The whole setting is loaded so that its other members survive the override.
    std::optional<engine::Json> json = engine::Resources::LoadJson(GameService::kConfigPath);
    if (!json || !json->is_object()) {
        // The game service runs with its defaults (the test environment) without the file.
        json = engine::Json::object();
        engine::Log::Warning(std::string("antgame: --environment: the setting ") + GameService::kConfigPath +
                             " cannot be read; it is written with the environment alone");
    }
    (*json)["environment"] = static_cast<int>(found->second);
    engine::Resources::SetOverride(GameService::kConfigPath, engine::DumpJsonPretty(*json));
    engine::Log::Info("antgame: the run environment is " + std::string(name));
    return true;
}

// An empty value means the option was not given, so three empty values succeed without any change.
// Overrides set before a failing option stay in place, so the caller should not boot on false.
bool ApplyServerOptions(const std::string& server, const std::filesystem::path& remoteConfig,
                        const std::string& environment)
{
    std::string error;
    if (!environment.empty() && !SetRunEnvironment(environment, &error)) {
        std::fprintf(stderr, "antgame: %s\n", error.c_str());
        return false;
    }
    if (!server.empty() && !PointGameAtServer(server, &error)) {
        std::fprintf(stderr, "antgame: %s\n", error.c_str());
        return false;
    }
    if (!remoteConfig.empty() && !InstallRemoteConfigFolder(remoteConfig, &error)) {
        std::fprintf(stderr, "antgame: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace antgame
