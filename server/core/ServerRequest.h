#pragma once
// One request as the game server's routes see it, and the reply a route gives. Routes never touch the
// HTTP library: the host turns its requests into these and these into its responses, so the same
// routes serve antserver and the tests' loopback server.

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gameserver {

/// A request as received.
struct ServerRequest {
    std::string method;
    /// The path alone, percent-decoded ("/q7v/local/rank").
    std::string path;
    /// Path and query as sent ("/q7v/local/rank?countryCode=US&isCompress=True").
    std::string target;
    /// Header names as sent, in the order the host lists them.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Query parameters, decoded, in order.
    std::vector<std::pair<std::string, std::string>> query;
    std::string body;

    /// The first header of that name in any letter case, or nothing.
    std::optional<std::string> Header(std::string_view name) const;
    /// The first query parameter of that name, or nothing.
    std::optional<std::string> Query(std::string_view name) const;
};

/// What a route answers.
struct ServerReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// Why the request failed, for the request log ("" when it did not).
    std::string error;
    /// Tests: send the head, then close the connection without the body.
    bool dropConnection = false;

    /// The game server's envelope {"code": code, "data": data}.
    static ServerReply Envelope(const engine::Json& data, int code = 1);
    /// Any JSON value as the body.
    static ServerReply JsonBody(const engine::Json& body, int status = 200);
    /// A clear error: this status and {"code": status, "msg": message}.
    static ServerReply Error(int status, std::string message);
    /// A file's bytes.
    static ServerReply Bytes(std::string bytes, std::string contentType = "application/octet-stream");
};

/// Thrown by a route for input it refuses; the router answers it as ServerReply::Error.
class BadRequest : public std::runtime_error {
public:
    explicit BadRequest(std::string message, int status = 400)
        : std::runtime_error(std::move(message)), m_Status(status)
    {}
    int Status() const { return m_Status; }

private:
    int m_Status;
};

// ----- reading a request's body (each throws BadRequest with a message that names the fault) -----

/// The body parsed as a JSON object.
engine::Json RequireJsonObject(const ServerRequest& request);
/// The member as text; a missing member or another type is refused.
std::string RequireText(const engine::Json& object, std::string_view key);
/// The member as text when present; another type is refused.
std::optional<std::string> OptionalText(const engine::Json& object, std::string_view key);
/// The member as a 64-bit integer when present (a JSON integer, or numeric text when allowed).
std::optional<std::int64_t> OptionalInteger(const engine::Json& object, std::string_view key,
                                            bool allowNumericText = false);
/// The member clamped to [low, high]; fallback when missing (numeric text allowed).
std::int64_t BoundedInteger(const engine::Json& object, std::string_view key, std::int64_t fallback, std::int64_t low,
                            std::int64_t high);
/// The competitions' "userId": missing, another type or empty is refused.
std::string RequirePlayerId(const engine::Json& body);
/// The competitions' edition, "activityId" (numeric text allowed): missing or not positive is refused.
std::int64_t RequireEditionId(const engine::Json& body);
/// The competitions' event, "activityName"; fallback when it is missing or empty.
std::string EventNameOr(const engine::Json& body, std::string_view fallback);
/// The competitions' "groupId" (numeric text allowed): a missing one is refused.
std::int64_t RequireGroupId(const engine::Json& body);
/// The header's value; a missing or empty header is refused.
std::string RequireHeader(const ServerRequest& request, std::string_view name);
/// The query parameter's value; a missing one is refused.
std::string RequireQuery(const ServerRequest& request, std::string_view name);

/// True for a name made only of letters, digits, '_', '-' and '.', not "." or "..", at most 128 long:
/// the only names a route turns into a file name.
bool IsPlainName(std::string_view name);

} // namespace gameserver
