/*
 * Reads configuration files from a folder and replaces the date tokens inside their strings with
 * numbers worked out from a season. Reading and resolving are separate steps:
 * ReadRemoteConfigFolder returns values with their tokens still in place, and ResolveConfigDates
 * later builds a resolved copy for a given season. That walk goes down through arrays and objects,
 * passes each string to ResolveText, and has Evaluate compute each token. Reading collects
 * problems per file and carries on, while resolving stops at the first bad token and reports it
 * through the error text.
 */
#include "server/config/RemoteConfigFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace gameserver {

namespace {

constexpr std::int64_t kDay = 86400;

std::string Trimmed(std::string_view text)
{
    // The character functions are undefined for negative values other than EOF, so bytes above 127
    // need the cast to unsigned char.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Units are lower case only; "7D" ends as an unknown unit.
std::optional<std::int64_t> UnitSeconds(char unit)
{
    switch (unit) {
    case 's': return 1;
    case 'm': return 60;
    case 'h': return 3600;
    case 'd': return kDay;
    case 'w': return 7 * kDay;
    default: return std::nullopt;
    }
}

// One token's expression ("start+7d-1h", "text:edition") -> its value; asText tells the "text:" form.
std::optional<std::int64_t> Evaluate(std::string expression, const ConfigSeason& season, bool& asText,
                                     std::string* error)
{
    asText = false;
    // The prefix changes only the type of the result, not its value. Trimming the rest lets "text:
    // edition" work as well.
    if (expression.rfind("text:", 0) == 0) {
        asText = true;
        expression = Trimmed(std::string_view(expression).substr(5));
    }
    std::size_t at = 0;
    // The base is the leading run of letters, so "start+7d" splits into "start" and the offsets
    // "+7d".
    while (at < expression.size() && std::isalpha(static_cast<unsigned char>(expression[at])) != 0) {
        ++at;
    }
    const std::string base = expression.substr(0, at);
    std::int64_t value = 0;
    if (base == "today") {
        // Midnight UTC of the current day, not the current moment.
        value = ConfigSeason::DayStart(season.now);
    } else if (base == "start") {
        value = season.start;
    } else if (base == "end") {
        value = season.end;
    } else if (base == "edition") {
        // Counts whole days since 1970: a start of 864000 gives edition 10. Seasons starting on
        // different days thus get different numbers.
        value = season.start / kDay;
    } else {
        *error = "unknown date \"" + base + "\" (today, start, end or edition)";
        return std::nullopt;
    }
    // Offsets are applied from left to right, and there may be several. "start+7d-1h" adds 604800,
    // then takes off 3600, which is start + 601200.
    while (at < expression.size()) {
        const char sign = expression[at];
        if (sign == ' ') {
            ++at;
            continue;
        }
        if (sign != '+' && sign != '-') {
            *error = "expected + or - at \"" + expression.substr(at) + "\"";
            return std::nullopt;
        }
        ++at;
        while (at < expression.size() && expression[at] == ' ') {
            ++at;
        }
        std::int64_t amount = 0;
        std::size_t digits = 0;
        while (at < expression.size() && std::isdigit(static_cast<unsigned char>(expression[at])) != 0) {
            // Nine digits at most keep the product in range: 999999999 weeks are about 6 * 10^14
            // seconds, far below the 64-bit limit.
            if (++digits > 9) {
                *error = "offset too large in \"" + expression + "\"";
                return std::nullopt;
            }
            amount = amount * 10 + (expression[at] - '0');
            ++at;
        }
        if (digits == 0) {
            *error = "expected a number after " + std::string(1, sign) + " in \"" + expression + "\"";
            return std::nullopt;
        }
        // A number without a unit is added as it stands: seconds for a date, whole editions for
        // "edition+1".
        std::int64_t unit = 1;
        if (at < expression.size() && std::isalpha(static_cast<unsigned char>(expression[at])) != 0) {
            const std::optional<std::int64_t> seconds = UnitSeconds(expression[at]);
            if (!seconds) {
                *error = "unknown unit '" + std::string(1, expression[at]) + "' (s, m, h, d or w)";
                return std::nullopt;
            }
            unit = *seconds;
            ++at;
        }
        value += (sign == '+' ? 1 : -1) * amount * unit;
    }
    return value;
}

// A string with its tokens resolved: a number for a lone token, else text.
std::optional<engine::Json> ResolveText(const std::string& text, const ConfigSeason& season, std::string* error)
{
    // Text without an opening mark is returned unchanged, even if it contains "}}".
    if (text.find("{{") == std::string::npos) {
        return engine::Json(text);
    }
    std::string out;
    std::size_t at = 0;
    int tokens = 0;
    std::optional<std::int64_t> lone;
    bool loneAsText = false;
    while (at < text.size()) {
        const std::size_t open = text.find("{{", at);
        if (open == std::string::npos) {
            out += text.substr(at);
            break;
        }
        // The search starts behind the opening mark, and the first closing mark found ends the
        // token.
        const std::size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) {
            *error = "unclosed {{ in \"" + text + "\"";
            return std::nullopt;
        }
        // Copies the plain text between the previous token and this one.
        out += text.substr(at, open - at);
        bool asText = false;
        const std::optional<std::int64_t> value =
            Evaluate(Trimmed(std::string_view(text).substr(open + 2, close - open - 2)), season, asText, error);
        if (!value) {
            *error = "in \"" + text + "\": " + *error;
            return std::nullopt;
        }
        out += std::to_string(*value);
        ++tokens;
        // Remembers the last value and its form, which matter only if this turns out to be the
        // sole token.
        lone = value;
        loneAsText = asText;
        at = close + 2;
    }
    // The token must fill the whole string to become a number. "{{start}}" gives a number, while
    // "{{text:start}}", "v{{start}}" and a token followed by a space give text.
    const bool onlyOneToken = tokens == 1 && text.rfind("{{", 0) == 0 && text.size() >= 4 &&
                              text.compare(text.size() - 2, 2, "}}") == 0 && text.find("{{", 2) == std::string::npos;
    if (onlyOneToken && !loneAsText) {
        return engine::Json(*lone);
    }
    return engine::Json(out);
}

} // namespace

std::int64_t ConfigSeason::DayStart(std::int64_t unixSeconds)
{
    // Rounds down for times before 1970 too, where plain division would round towards zero. For -1
    // it gives day -1 and so -86400, not 0.
    const std::int64_t day = unixSeconds >= 0 ? unixSeconds / kDay : (unixSeconds - kDay + 1) / kDay;
    return day * kDay;
}

ConfigSeason ConfigSeason::StartingToday(std::int64_t nowSeconds, int seasonDays)
{
    ConfigSeason season;
    season.now = nowSeconds;
    season.start = DayStart(nowSeconds);
    // A season lasts at least one day, even when 0 or less is asked. With now at 100000 and 7
    // days, start is 86400 and end 691200.
    season.end = season.start + static_cast<std::int64_t>(std::max(1, seasonDays)) * kDay;
    return season;
}

bool IsRemoteConfigFileName(std::string_view fileName)
{
    constexpr std::string_view kExtension = ".json";
    // The first test refuses a bare ".json", which would leave an empty type. The limit of 128
    // includes the extension.
    if (fileName.size() <= kExtension.size() || fileName.size() > 128 ||
        fileName.compare(fileName.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
        return false;
    }
    const std::string_view stem = fileName.substr(0, fileName.size() - kExtension.size());
    // Without dots and path separators in the stem, an accepted name stays a plain name inside its
    // folder. "Shop_1.json" passes, "a.b.json" does not.
    return std::all_of(stem.begin(), stem.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

// Writes to problem only on failure, and without a null check, so the caller must pass a string.
// The file name is not checked here; ReadRemoteConfigFolder does that first.
std::optional<RemoteConfigFile> ReadRemoteConfigFile(const std::filesystem::path& file, std::string* problem)
{
    std::error_code ec;
    // The size is checked before reading, so an oversized file is refused without being loaded
    // into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        *problem = file.string() + ": cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxRemoteConfigFileBytes) {
        *problem = file.string() + ": larger than " + std::to_string(kMaxRemoteConfigFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *problem = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok()) {
        *problem = file.string() + ": not JSON: " + parsed.error;
        return std::nullopt;
    }
    // A file holding just null is valid JSON and passes the parser, so it has to be refused
    // separately.
    if (parsed.value.is_null()) {
        *problem = file.string() + ": null is not a configuration";
        return std::nullopt;
    }
    RemoteConfigFile read;
    // The type comes from the file name alone: "Shop_1.json" has type "Shop_1", whatever the
    // content says.
    read.type = file.stem().string();
    read.file = file;
    read.value = std::move(parsed.value);
    return read;
}

RemoteConfigFolderRead ReadRemoteConfigFolder(const std::filesystem::path& folder)
{
    RemoteConfigFolderRead read;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        // An unreadable folder gives a result with no files and one problem, so callers should
        // look at the problems before taking it for an empty folder.
        read.problems.push_back(folder.string() + ": not a readable folder (" + ec.message() + ")");
        return read;
    }
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // Folders and files with other extensions are skipped silently; only a .json file with an
        // unfit name is reported below. The 5 is the length of ".json".
        if (!entry.is_regular_file(ec) || name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) {
            continue;
        }
        if (!IsRemoteConfigFileName(name)) {
            read.problems.push_back(entry.path().string() +
                                    ": the name is not a configuration type (letters, digits and _ only)");
            continue;
        }
        std::string problem;
        // A file that fails adds its problem and the loop goes on, so one broken file does not
        // hold back the rest.
        if (std::optional<RemoteConfigFile> file = ReadRemoteConfigFile(entry.path(), &problem)) {
            read.files.push_back(std::move(*file));
        } else {
            read.problems.push_back(std::move(problem));
        }
    }
    // Directory iteration has no fixed order; sorting by type gives the same list on every
    // machine.
    std::sort(read.files.begin(), read.files.end(),
              [](const RemoteConfigFile& a, const RemoteConfigFile& b) { return a.type < b.type; });
    return read;
}

// Returns a new value and leaves the input untouched, so the same read can be resolved again for
// another season.
std::optional<engine::Json> ResolveConfigDates(const engine::Json& value, const ConfigSeason& season,
                                               std::string* error)
{
    if (value.is_string()) {
        return ResolveText(value.get<std::string>(), season, error);
    }
    if (value.is_array()) {
        engine::Json out = engine::Json::array();
        for (const engine::Json& element : value) {
            std::optional<engine::Json> resolved = ResolveConfigDates(element, season, error);
            // One bad token anywhere makes the whole value fail, so no half-resolved configuration
            // is returned. The error text was set further down.
            if (!resolved) {
                return std::nullopt;
            }
            out.push_back(std::move(*resolved));
        }
        return out;
    }
    if (value.is_object()) {
        engine::Json out = engine::Json::object();
        for (const auto& [key, element] : value.items()) {
            std::optional<engine::Json> resolved = ResolveConfigDates(element, season, error);
            if (!resolved) {
                return std::nullopt;
            }
            // Keys are copied as they are; a token in a key stays plain text.
            out[key] = std::move(*resolved);
        }
        return out;
    }
    // Numbers, booleans and null cannot hold tokens and are copied through.
    return value;
}

} // namespace gameserver
