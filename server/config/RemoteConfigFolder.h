#pragma once
// A folder of remote configurations as designers write them: one JSON file per configuration type
// ("GameConfig.json" is the entry "GameConfig"), its dates written against the season instead of
// fixed, so the folder never goes stale. A string of the form
//
//     "{{start}}"  "{{end-1d}}"  "{{today+12h}}"  "{{edition}}"  "{{text:start}}"
//
// becomes a number (or, with "text:" or with other text around it, its decimal text): `today` is the
// start of the clock's UTC day, `start` and `end` the season's first and last moment, `edition` the
// season's number (its first day counted from 1970, for edition ids). Offsets take the units s, m, h,
// d and w (seconds without one). There is no "now": a configuration changes at most once a day.
//
// antserver serves such a folder; `antgame --remote-config` stores one directly. Both read it here.

#include "engine/json/Json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

/// Days a season lasts unless told otherwise.
inline constexpr int kDefaultSeasonDays = 28;

/// The moments a folder's dates are written against.
struct ConfigSeason {
    /// Unix seconds.
    std::int64_t now = 0;
    /// The season's first moment (a UTC midnight) and its end, unix seconds.
    std::int64_t start = 0;
    std::int64_t end = 0;

    /// The season of the given length that starts at the beginning of now's UTC day.
    static ConfigSeason StartingToday(std::int64_t nowSeconds, int seasonDays);
    /// The start of the UTC day that holds the moment.
    static std::int64_t DayStart(std::int64_t unixSeconds);
};

/// One configuration file of a folder.
struct RemoteConfigFile {
    /// The entry's type name: the file name without ".json".
    std::string type;
    std::filesystem::path file;
    /// The file's JSON as written (dates not yet resolved).
    engine::Json value;
};

/// What a folder holds.
struct RemoteConfigFolderRead {
    /// The readable files, sorted by type name.
    std::vector<RemoteConfigFile> files;
    /// One line per file that was left out, naming it and why.
    std::vector<std::string> problems;
};

/// Files larger than this are refused (a configuration is a few kilobytes).
inline constexpr std::uintmax_t kMaxRemoteConfigFileBytes = 1024 * 1024;

/// True for a file name that stands for a configuration type: letters, digits and '_', then ".json".
bool IsRemoteConfigFileName(std::string_view fileName);
/// Reads one configuration file; nothing, with the reason in problem, when it cannot be used.
std::optional<RemoteConfigFile> ReadRemoteConfigFile(const std::filesystem::path& file, std::string* problem);
/// Reads every configuration file directly in the folder (sub-folders are not entries).
RemoteConfigFolderRead ReadRemoteConfigFolder(const std::filesystem::path& folder);

/// The value with every date token resolved against the season; nothing, with the reason in error,
/// when a token cannot be read.
std::optional<engine::Json> ResolveConfigDates(const engine::Json& value, const ConfigSeason& season,
                                               std::string* error);

} // namespace gameserver
