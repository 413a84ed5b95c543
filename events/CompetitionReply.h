#pragma once
// The one rule every competition applies to the game server's replies: a success is a JSON object whose
// "code" is the JSON integer 1 and whose "data" is an object (that maps onto the record the caller reads;
// standings must carry a "rankList" list, maybe empty). Anything else is a failure: a transport failure
// or time-out, a text that is not JSON, no code or another one (also "500" as text), no data, data null
// or not an object. A failure is logged and does nothing: the caller's continuation never runs, so
// nothing is stored, saved, settled or granted, and a waiting screen keeps its spinner.
//
// The game-server client's own unwrapping (HttpUtils::Post) hands a bare object or a code written as
// text to its callers as a success; the competitions post through HttpUtils::HttpPost (the same headers
// and 3000 ms) and read the reply here instead.

#include "events/RaceRecords.h"

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace CompetitionReply {

/// Which codes count: the game-server client's 1, or also 200 for the route-table client's routes.
enum class Codes { GameServer, RouteTable };

/// The "data" object of a success reply; none, with why, for anything else.
std::optional<engine::Json> SuccessData(std::string_view text, Codes codes = Codes::GameServer,
                                        std::string* why = nullptr);

/// The data read as T; none, with why, when it does not map.
template <class T>
std::optional<T> Read(const engine::Json& data, std::string* why = nullptr)
{
    T record{};
    std::string error;
    if (!engine::FromJson(data, record, &error)) {
        if (why != nullptr) {
            *why = "data does not map: " + error;
        }
        return std::nullopt;
    }
    return record;
}

/// Standings: the data read as RespRaceData with a "rankList" list; none, with why, otherwise.
std::optional<corvane::Modules::RespRaceData> ReadStandings(const engine::Json& data, std::string* why = nullptr);

/// POSTs body to url with the game server's headers and time-out; onSuccess gets the data of a success
/// reply, during a frame. A failure is logged under tag and calls nothing.
void Post(const std::string& tag, const std::string& url, const std::string& body,
          std::function<void(const engine::Json& data)> onSuccess);

} // namespace CompetitionReply
