/*
 * Turns the text of a server reply into its "data" object, or into a reason for refusing it.
 * SuccessData checks in a fixed order: JSON, object, code, data; the first failing check supplies
 * the reason. Post runs it on each reply that arrives and passes the data on, while mapping it
 * onto a record is left to the continuation, through Read or ReadStandings.
 */
#include "events/CompetitionReply.h"

#include "services/HttpUtils.h"

#include "engine/log/Log.h"

namespace CompetitionReply {

namespace {

bool CodeCounts(const engine::Json& code, Codes codes)
{
    if (!code.is_number_integer()) {
        return false;
    }
    const std::int64_t value = code.get<std::int64_t>();
    // A code of 200 passes only with Codes::RouteTable; with GameServer it is refused like 500.
    return value == 1 || (codes == Codes::RouteTable && value == 200);
}

// Returns the empty result itself, so a caller can store the reason and leave in one statement;
// why may be null.
std::optional<engine::Json> Refuse(std::string* why, std::string reason)
{
    if (why != nullptr) {
        *why = std::move(reason);
    }
    return std::nullopt;
}

} // namespace

std::optional<engine::Json> SuccessData(std::string_view text, Codes codes, std::string* why)
{
    engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok()) {
        return Refuse(why, "not JSON: " + parsed.error);
    }
    if (!parsed.value.is_object()) {
        return Refuse(why, "not an object");
    }
    const engine::Json* code = engine::FindMember(parsed.value, "code");
    if (code == nullptr || !CodeCounts(*code, codes)) {
        return Refuse(why, code == nullptr ? "no code" : "code " + engine::DumpJson(*code));
    }
    const engine::Json* data = engine::FindMember(parsed.value, "data");
    if (data == nullptr || !data->is_object()) {
        return Refuse(why, data == nullptr ? "no data" : "data is not an object");
    }
    // Returned by value, because data points into parsed, which ends with this function.
    return *data;
}

std::optional<corvane::Modules::RespRaceData> ReadStandings(const engine::Json& data, std::string* why)
{
    std::optional<corvane::Modules::RespRaceData> standings = Read<corvane::Modules::RespRaceData>(data, why);
    // Tests for the list being absent, not empty: "rankList": [] passes with no rows.
    if (standings && !standings->rankList) {
        Refuse(why, "standings without rankList");
        return std::nullopt;
    }
    return standings;
}

void Post(const std::string& tag, const std::string& url, const std::string& body,
          std::function<void(const engine::Json& data)> onSuccess)
{
    // The lambda holds its own copies of tag and url, as the reply may come after the caller's
    // strings are gone.
    HttpUtils::HttpPost(url, body, [tag, url, onSuccess = std::move(onSuccess)](bool success, const std::string& text) {
        if (!success) {
            engine::Log::Warning("[" + tag + "] " + url + " failed: " + text);
            return;
        }
        std::string why;
        const std::optional<engine::Json> data = SuccessData(text, Codes::GameServer, &why);
        if (!data) {
            engine::Log::Warning("[" + tag + "] " + url + " refused: " + why);
            return;
        }
        if (onSuccess) {
            // The reference lasts only for this call; a continuation that needs the data later
            // must copy it.
            onSuccess(*data);
        }
    });
}

} // namespace CompetitionReply
