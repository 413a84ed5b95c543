/*
 * Serves level-map records, one JSON file each, through two POST routes. The list route compares
 * the versions the device holds with those in the folder and answers the ids to fetch; the content
 * route returns the whole records for the ids asked. Both call Records, which reads the folder
 * afresh for each request, so the module keeps nothing between requests and an edited file counts
 * from the next one on.
 */
#include "server/modules/MapModule.h"

#include "server/config/RemoteConfigFolder.h"

#include "engine/text/Parse.h"

#include <system_error>

namespace gameserver {

namespace {

// Empty pieces are kept: "1,2," gives "1", "2" and "", and an empty text gives one empty piece.
// The callers skip pieces that do not parse.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

} // namespace

// A folder that cannot be opened gives no records. The result is sorted by id, and two files with
// the same id leave one record, the one read last.
std::map<std::int64_t, engine::Json> MapModule::Records() const
{
    std::map<std::int64_t, engine::Json> records;
    std::error_code ec;
    std::filesystem::directory_iterator it(m_Context.configDir / kFolder, ec);
    if (ec) {
        return records;
    }
    for (const std::filesystem::directory_entry& entry : it) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") {
            continue;
        }
        std::string problem;
        std::optional<RemoteConfigFile> file = ReadRemoteConfigFile(entry.path(), &problem);
        std::int64_t id = 0;
        const engine::Json* idField = file ? engine::FindMember(file->value, "id") : nullptr;
        const engine::Json* version = file ? engine::FindMember(file->value, "version") : nullptr;
        const engine::Json* content = file ? engine::FindMember(file->value, "content") : nullptr;
        // The game reads the ids of the version reply as numbers: an id must be one.
        const bool usable = idField != nullptr && engine::TryParseInt64(engine::JsonScalarText(*idField), id) &&
                            id > 0 && version != nullptr && version->is_number_integer() && content != nullptr &&
                            content->is_string();
        // A file that did not read leaves the three pointers null, so it ends here too, with the
        // reader's own message in place of the general one.
        if (!usable) {
            if (m_Context.warn) {
                m_Context.warn("level-map record " + entry.path().string() + " is not used: " +
                               (file ? std::string("it needs a numeric \"id\", an integer \"version\" and a text "
                                                   "\"content\"")
                                     : problem));
            }
            continue;
        }
        // The field pointers above look into this value and must not be used after the move.
        records[id] = std::move(file->value);
    }
    return records;
}

void MapModule::Register(Router& routes)
{
    routes.Add("POST", kListPath, [this](const ServerRequest& request) {
        const std::string held = RequireText(RequireJsonObject(request), "levelInfo");
        std::map<std::int64_t, std::int64_t> heldVersions;
        for (const std::string& piece : Split(held, '#')) {
            // Each piece is an id and a version split at the last dash: "12-3" is id 12 at version
            // 3. A piece that does not parse is ignored, so its record counts as not held.
            const std::size_t dash = piece.rfind('-');
            std::int64_t id = 0;
            std::int64_t version = 0;
            if (dash != std::string::npos && engine::TryParseInt64(piece.substr(0, dash), id) &&
                engine::TryParseInt64(piece.substr(dash + 1), version)) {
                heldVersions[id] = version;
            }
        }
        std::string ids;
        for (const auto& [id, record] : Records()) {
            const auto device = heldVersions.find(id);
            // Records lets through only records with an integer version, which this lookup on a
            // const value relies on.
            const std::int64_t version = record["version"].get<std::int64_t>();
            // With "12-3#15-1" held and records 12 at version 4, 15 at 1 and 20 at 1, the ids are
            // "12,20". A version higher than the folder's is left alone.
            if (device == heldVersions.end() || device->second < version) {
                ids += (ids.empty() ? "" : ",") + std::to_string(id);
            }
        }
        engine::Json data = engine::Json::object();
        data["ids"] = ids;
        return ServerReply::Envelope(data);
    });
    // The ids come from the query, not from the body. The list follows the order asked, repeats
    // included, and an id without a record is left out without an error.
    routes.Add("POST", kContentPath, [this](const ServerRequest& request) {
        const std::string asked = RequireQuery(request, "ids");
        const std::map<std::int64_t, engine::Json> records = Records();
        engine::Json list = engine::Json::array();
        for (const std::string& piece : Split(asked, ',')) {
            std::int64_t id = 0;
            if (!engine::TryParseInt64(piece, id)) {
                continue; // the trailing "," leaves an empty piece
            }
            if (const auto found = records.find(id); found != records.end()) {
                list.push_back(found->second);
            }
        }
        engine::Json data = engine::Json::object();
        data["list"] = std::move(list);
        return ServerReply::Envelope(data);
    });
}

} // namespace gameserver
