#pragma once
// antgame's server options:
// --server URL          points every address the game reads at one server (scheme, host and port), each
//                       address keeping its own path: the run environments of App/HttpConfig, the map
//                       service of App/MapUpdateManagerConfig, the content server of
//                       App/AssetBundleManagerConfig, the reporting service of Configs/CinderwellConfig
//                       ("/bussiness") and the custom-event host of App/CinderwellNetworkConfig. The
//                       shipped files are not written: the run sees them changed.
// --remote-config DIR   stores the folder's configurations (one <Type>.json each, dates against a season
//                       from today, as antserver resolves them) as remote configuration entries, as a
//                       finished pull would, once the boot has loaded the stored configuration, and runs
//                       the pull's end once before the boot's own server exchange.
// --environment NAME    the run environment of App/GameServiceConfig for this run: production (what ships),
//                       test or development; any but production is debug mode, which opens the developer
//                       options overlay.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace antgame {

/// "http://host:port" from a --server value (a trailing "/" dropped); nothing, with the reason, when it
/// is not an http(s) address of a host without a path.
std::optional<std::string> ServerBase(std::string_view url, std::string* error);
/// The address with its scheme, host and port replaced by base's, its path kept
/// ("http://127.0.0.1:8890/bussiness" with "http://h:1" is "http://h:1/bussiness").
std::string WithServer(std::string_view address, std::string_view base);

/// --server: overrides each address setting; false, with the reason, for a bad URL.
bool PointGameAtServer(std::string_view url, std::string* error);
/// --remote-config: reads and resolves the folder now and arranges for the boot to store it; false,
/// with the reason, when the folder holds no readable configuration.
bool InstallRemoteConfigFolder(const std::filesystem::path& folder, std::string* error);

/// --environment: the run's environment by name; false, with the reason, for an unknown name.
bool SetRunEnvironment(std::string_view name, std::string* error);

/// The options as given on the command line (each skipped when empty); false after printing why.
bool ApplyServerOptions(const std::string& server, const std::filesystem::path& remoteConfig,
                        const std::string& environment = {});

} // namespace antgame
