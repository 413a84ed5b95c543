/*
 * Answers the configuration pull from a snapshot of the folder, sending what differs from the
 * versions the device names. Pull checks the request first, then calls Current, which under one
 * mutex settles the season, rescans the folder and, if files, day or season changed, resolves
 * dates, raises versions and builds a new snapshot. CurrentSeason and ScanFolder touch shared
 * state without locking, so they need that mutex held by their caller. New versions are committed
 * to the store before the snapshot that carries them is published, and a published snapshot is not
 * altered, so Pull reads it without the lock.
 */
#include "server/modules/ConfigPullModule.h"

#include "engine/text/Parse.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <system_error>

namespace gameserver {

namespace {

constexpr const char* kSeasonStartKey = "config_season_start";
constexpr std::int64_t kDay = 86400;

// The request's "map": type -> version the device holds.
std::map<std::string, std::int64_t> HeldVersions(const engine::Json& body)
{
    std::map<std::string, std::int64_t> held;
    const engine::Json* map = engine::FindMember(body, "map");
    // A missing or null "map" means the device holds nothing, so it is sent everything it asks
    // for.
    if (map == nullptr || map->is_null()) {
        return held;
    }
    if (!map->is_object()) {
        throw BadRequest("the field \"map\" is not an object of type names and versions");
    }
    for (const auto& [type, version] : map->items()) {
        // A version written as 3.0 or "3" is refused, not converted.
        if (!version.is_number_integer()) {
            throw BadRequest("the version of \"" + type + "\" in \"map\" is not a whole number");
        }
        held[type] = version.is_number_unsigned() ? static_cast<std::int64_t>(version.get<std::uint64_t>())
                                                  : version.get<std::int64_t>();
    }
    return held;
}

// The request's "configTypeList", when it limits the pull.
std::optional<std::set<std::string>> AskedTypes(const engine::Json& body)
{
    const engine::Json* list = engine::FindMember(body, "configTypeList");
    if (list == nullptr || list->is_null()) {
        return std::nullopt;
    }
    const bool texts = list->is_array() &&
                       std::all_of(list->begin(), list->end(), [](const engine::Json& e) { return e.is_string(); });
    if (!texts) {
        throw BadRequest("the field \"configTypeList\" is not a list of type names");
    }
    // An empty list sets no limit, just like a missing one, so a returned set names at least one
    // type.
    if (list->empty()) {
        return std::nullopt;
    }
    std::set<std::string> types;
    for (const engine::Json& type : *list) {
        types.insert(type.get<std::string>());
    }
    return types;
}

} // namespace

ConfigPullModule::ConfigPullModule(ServerContext& context) : m_Context(context), m_Meta(context.db)
{
    m_Context.db.ExecScript("CREATE TABLE IF NOT EXISTS config_versions ("
                            " type TEXT PRIMARY KEY, served TEXT NOT NULL, version INTEGER NOT NULL)");
    // The mirror must be filled before the first pull: a type missing from it would be taken as
    // new and start again at version 1.
    for (const DbRow& row : m_Context.db.Query("SELECT type, served, version FROM config_versions")) {
        m_Versions[row.Text(0)] = {row.Text(1), row.Int(2)};
    }
}

void ConfigPullModule::Register(Router& routes)
{
    routes.Add("POST", kPath, [this](const ServerRequest& request) { return Pull(request); });
}

// Loads the stored start once and then works from the member. The end is exclusive: with 30 days
// the length is 2592000 seconds, and a time of start + 2592000 already opens the next season. A
// configured length below one day is raised to one.
ConfigSeason ConfigPullModule::CurrentSeason()
{
    const std::int64_t now = m_Context.clock.NowSeconds();
    const std::int64_t length = static_cast<std::int64_t>(std::max(1, m_Context.seasonDays)) * kDay;
    if (!m_SeasonStart) {
        m_SeasonStart = m_Meta.GetInt(kSeasonStartKey, -1);
    }
    // A season runs from the day it was first needed; once over, the next one starts on the day it is
    // first needed, so the folder's dates always cover today.
    if (*m_SeasonStart < 0 || now >= *m_SeasonStart + length || now < *m_SeasonStart) {
        // Reached with no usable start (negative), after the season's end, or when the clock was
        // set back before the start. The new start is stored at once so that a restart finds it.
        m_SeasonStart = ConfigSeason::DayStart(now);
        m_Meta.Set(kSeasonStartKey, std::to_string(*m_SeasonStart));
    }
    ConfigSeason season;
    season.now = now;
    season.start = *m_SeasonStart;
    season.end = *m_SeasonStart + length;
    return season;
}

// Keeps m_Files in step with the folder. A file that has never read well has an entry too, but
// without a raw copy, and Current passes it over.
bool ConfigPullModule::ScanFolder(const ConfigSeason& season)
{
    bool changed = false;
    std::set<std::string> seen;
    std::error_code ec;
    std::filesystem::directory_iterator it(m_Context.configDir, ec);
    if (ec) {
        // A folder that cannot be opened counts as empty, and as a change only if there were files
        // before.
        changed = !m_Files.empty();
        m_Files.clear();
        return changed;
    }
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!IsRemoteConfigFileName(name) || !entry.is_regular_file(ec)) {
            continue;
        }
        const std::string type = entry.path().stem().string();
        // Marked before the stat, so a file whose stat fails keeps its entry and its last good
        // copy.
        seen.insert(type);
        FileState& state = m_Files[type];
        // One stat a file per pull: its time (to the nanosecond) and size tell an edit.
        struct stat info{};
        if (::stat(entry.path().c_str(), &info) != 0) {
            continue;
        }
        const std::int64_t written =
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
        const auto size = static_cast<std::uintmax_t>(info.st_size);
        if (state.checked && written == state.written && size == state.size) {
            continue; // unchanged since it was last read, good or bad
        }
        changed = true;
        // The stamp is stored whatever the read gives, so a bad file is not read and reported
        // again on each pull. It was taken before the read, so a later write shows as a new stamp.
        state.checked = true;
        state.written = written;
        state.size = size;
        // A copy replaces the one in service only once it reads and its dates resolve.
        std::string problem;
        std::optional<RemoteConfigFile> file = ReadRemoteConfigFile(entry.path(), &problem);
        // The resolved value serves only as a test here; the raw copy is what is kept, so that its
        // dates can be resolved again for another day or season.
        if (file && !ResolveConfigDates(file->value, season, &problem)) {
            problem = entry.path().string() + ": " + problem;
            file.reset();
        }
        if (file) {
            state.raw = std::move(file->value);
            // Makes Current resolve the new copy even when day and season are the same as before.
            state.resolvedDay = -1;
        } else if (m_Context.warn) {
            m_Context.warn("configuration " + type + (state.raw ? " keeps its last good copy: " : " is left out: ") +
                           problem);
        }
    }
    // Types without a file leave m_Files but stay in m_Versions. One removed at version 4 comes
    // back as 4 if its served text is the same, and as 5 if it is not.
    for (auto kept = m_Files.begin(); kept != m_Files.end();) {
        if (seen.count(kept->first) > 0) {
            ++kept;
        } else {
            kept = m_Files.erase(kept);
            changed = true;
        }
    }
    return changed;
}

std::shared_ptr<const std::vector<ConfigPullModule::Served>> ConfigPullModule::Current()
{
    const std::lock_guard lock(m_Mutex);
    const ConfigSeason season = CurrentSeason();
    const std::int64_t today = ConfigSeason::DayStart(season.now);
    const bool filesChanged = ScanFolder(season);
    // The scan has to run before this test, because an edit within the same day and season is
    // noticed only there.
    if (m_Snapshot && !filesChanged && m_SnapshotDay == today && m_SnapshotSeason == season.start) {
        return m_Snapshot;
    }
    std::vector<std::pair<std::string, std::string>> changed;
    for (auto& [type, state] : m_Files) {
        if (!state.raw) {
            continue;
        }
        if (state.resolvedDay != today || state.resolvedSeason != season.start) {
            // The dates resolved when the copy was read, so they resolve for any season.
            std::string error;
            state.resolved = ResolveConfigDates(*state.raw, season, &error).value_or(engine::Json());
            state.resolvedText = engine::DumpJson(state.resolved);
            state.resolvedDay = today;
            state.resolvedSeason = season.start;
        }
        const auto known = m_Versions.find(type);
        // The served text is compared, not the file's stamp, so saving a file again without
        // changing its values leaves its version alone.
        if (known == m_Versions.end() || known->second.first != state.resolvedText) {
            changed.emplace_back(type, state.resolvedText);
        }
    }
    if (!changed.empty()) {
        // One commit for every new version (a new season changes many at once).
        std::map<std::string, std::pair<std::string, std::int64_t>> versions = m_Versions;
        // The work is done on a copy of the mirror, so a transaction that throws leaves m_Versions
        // as it was. An unknown type gets version 1; one at version 4 gets 5.
        m_Context.db.Transaction([&] {
            for (const auto& [type, text] : changed) {
                const auto known = versions.find(type);
                const std::int64_t version = known == versions.end() ? 1 : known->second.second + 1;
                m_Context.db.Exec("INSERT INTO config_versions (type, served, version) VALUES (?, ?, ?)"
                                  " ON CONFLICT(type) DO UPDATE SET served = excluded.served,"
                                  " version = excluded.version",
                                  {type, text, version});
                versions[type] = {text, version};
            }
        });
        m_Versions = std::move(versions);
    }
    auto served = std::make_shared<std::vector<Served>>();
    for (const auto& [type, state] : m_Files) {
        if (state.raw) {
            // The lookup finds every such type: it was known already or was added with the changes
            // above.
            served->push_back({type, state.resolved, m_Versions.at(type).second});
        }
    }
    // Callers that still hold the former snapshot keep it alive through their own pointer.
    m_Snapshot = std::move(served);
    m_SnapshotDay = today;
    m_SnapshotSeason = season.start;
    return m_Snapshot;
}

// With {a: 3, b: 1, c: 2} held and a folder serving a at 3 and b at 2, the reply carries b,
// "dataVersion" {b: 2} and "dataDisable" [c]. When only c has gone, "dataVersion" is still sent,
// as an empty object; when nothing differs, the data is empty.
ServerReply ConfigPullModule::Pull(const ServerRequest& request)
{
    const engine::Json body = RequireJsonObject(request);
    RequireText(body, "app");
    const std::map<std::string, std::int64_t> held = HeldVersions(body);
    const std::optional<std::set<std::string>> asked = AskedTypes(body);
    const auto wanted = [&asked](const std::string& type) { return !asked || asked->count(type) > 0; };

    engine::Json data = engine::Json::object();
    engine::Json versions = engine::Json::object();
    std::set<std::string> present;
    const std::shared_ptr<const std::vector<Served>> current = Current();
    for (const Served& entry : *current) {
        // Noted before the skips below: a type the device already holds at its current version
        // must not end up in "dataDisable".
        present.insert(entry.type);
        if (!wanted(entry.type)) {
            continue;
        }
        const auto device = held.find(entry.type);
        // Only an equal version is skipped, so a device that names a higher one is sent the served
        // copy as well.
        if (device != held.end() && device->second == entry.version) {
            continue;
        }
        data[entry.type] = entry.value;
        versions[entry.type] = entry.version;
    }
    engine::Json disabled = engine::Json::array();
    for (const auto& [type, version] : held) {
        if (present.count(type) == 0 && wanted(type)) {
            disabled.push_back(type);
        }
    }
    // The device reads "dataDisable" only beside "dataVersion".
    if (!versions.empty() || !disabled.empty()) {
        data["dataVersion"] = std::move(versions);
    }
    if (!disabled.empty()) {
        data["dataDisable"] = std::move(disabled);
    }
    return ServerReply::Envelope(data);
}

} // namespace gameserver
