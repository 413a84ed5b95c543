/*
 * Gives routes their view of a request and builds their replies. A route typically parses the body
 * with RequireJsonObject and hands the object to the field readers, which rest on RequireText,
 * OptionalText and OptionalInteger. Input that does not fit is thrown as BadRequest, so a route
 * can use the returned values without checking for errors. A JSON null counts as a missing field
 * throughout. Nothing here keeps state between calls.
 */
#include "server/core/ServerRequest.h"

#include "engine/text/Parse.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace gameserver {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has, with no end check.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

} // namespace

std::optional<std::string> ServerRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (SameNameIgnoringCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ServerRequest::Query(std::string_view name) const
{
    for (const auto& [key, value] : query) {
        // Unlike header names, parameter names must match in letter case.
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

ServerReply ServerReply::Envelope(const engine::Json& data, int code)
{
    // The code goes into the body alone: the HTTP status stays 200 whatever code is passed.
    engine::Json body = engine::Json::object();
    body["code"] = code;
    body["data"] = data;
    return JsonBody(body);
}

ServerReply ServerReply::JsonBody(const engine::Json& body, int status)
{
    ServerReply reply;
    reply.status = status;
    reply.body = engine::DumpJson(body);
    return reply;
}

ServerReply ServerReply::Error(int status, std::string message)
{
    engine::Json body = engine::Json::object();
    body["code"] = status;
    // The message is copied here and moved into the reply's error below; moving it first would
    // leave the client an empty "msg".
    body["msg"] = message;
    ServerReply reply = JsonBody(body, status);
    reply.error = std::move(message);
    return reply;
}

ServerReply ServerReply::Bytes(std::string bytes, std::string contentType)
{
    ServerReply reply;
    reply.body = std::move(bytes);
    reply.contentType = std::move(contentType);
    return reply;
}

engine::Json RequireJsonObject(const ServerRequest& request)
{
    if (request.body.empty()) {
        throw BadRequest("the body is empty; a JSON object is expected");
    }
    engine::JsonParseResult parsed = engine::ParseJson(request.body);
    if (!parsed.Ok()) {
        throw BadRequest("the body is not JSON: " + parsed.error);
    }
    // Valid JSON such as [1] or 5 parses but has no named members, so it is refused here, before
    // the field readers see it.
    if (!parsed.value.is_object()) {
        throw BadRequest("the body is not a JSON object");
    }
    // The value is a member of a local, which a plain return would copy; the move avoids copying
    // the whole tree.
    return std::move(parsed.value);
}

std::string RequireText(const engine::Json& object, std::string_view key)
{
    const engine::Json* member = engine::FindMember(object, key);
    if (member == nullptr || member->is_null()) {
        throw BadRequest("the field " + Quoted(key) + " is missing");
    }
    // An empty text passes; callers that need content check for it themselves, as RequirePlayerId
    // does.
    if (!member->is_string()) {
        throw BadRequest("the field " + Quoted(key) + " is not a text");
    }
    return member->get<std::string>();
}

std::optional<std::string> OptionalText(const engine::Json& object, std::string_view key)
{
    const engine::Json* member = engine::FindMember(object, key);
    if (member == nullptr || member->is_null()) {
        return std::nullopt;
    }
    // A wrong type is an error and not an absence, so a number sent for a text field is refused
    // instead of silently ignored.
    if (!member->is_string()) {
        throw BadRequest("the field " + Quoted(key) + " is not a text");
    }
    return member->get<std::string>();
}

std::optional<std::int64_t> OptionalInteger(const engine::Json& object, std::string_view key, bool allowNumericText)
{
    const engine::Json* member = engine::FindMember(object, key);
    if (member == nullptr || member->is_null()) {
        return std::nullopt;
    }
    if (member->is_number_unsigned()) {
        const auto value = member->get<std::uint64_t>();
        // Without this check 9223372036854775808 would turn negative in the cast. A larger value
        // leaves the chain and reaches the throw at the end, as do fractions, unreadable text and
        // other types.
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(value);
        }
    } else if (member->is_number_integer()) {
        return member->get<std::int64_t>();
    } else if (allowNumericText && member->is_string()) {
        std::int64_t value = 0;
        if (engine::TryParseInt64(member->get<std::string>(), value)) {
            return value;
        }
    }
    throw BadRequest("the field " + Quoted(key) + " is not a whole number");
}

std::int64_t BoundedInteger(const engine::Json& object, std::string_view key, std::int64_t fallback, std::int64_t low,
                            std::int64_t high)
{
    // The fallback is clamped too: with bounds 1 to 100, a missing field and a fallback of 500
    // give 100, and so does the text "250". A field of the wrong type still throws. low must not
    // exceed high, or std::clamp is undefined.
    return std::clamp(OptionalInteger(object, key, true).value_or(fallback), low, high);
}

std::string RequirePlayerId(const engine::Json& body)
{
    std::string player = RequireText(body, "userId");
    if (player.empty()) {
        throw BadRequest("the field \"userId\" is empty");
    }
    return player;
}

std::int64_t RequireEditionId(const engine::Json& body)
{
    const std::optional<std::int64_t> edition = OptionalInteger(body, "activityId", true);
    // Zero is refused along with negative numbers. Text that is no number never gets here, since
    // OptionalInteger has already thrown.
    if (!edition || *edition <= 0) {
        throw BadRequest("the field \"activityId\" is missing or not a positive number");
    }
    return *edition;
}

std::string EventNameOr(const engine::Json& body, std::string_view fallback)
{
    std::string event = OptionalText(body, "activityName").value_or("");
    return event.empty() ? std::string(fallback) : event;
}

std::int64_t RequireGroupId(const engine::Json& body)
{
    const std::optional<std::int64_t> groupId = OptionalInteger(body, "groupId", true);
    // Only absence is refused; zero and negative ids pass, unlike in RequireEditionId.
    if (!groupId) {
        throw BadRequest("the field \"groupId\" is missing");
    }
    return *groupId;
}

std::string RequireHeader(const ServerRequest& request, std::string_view name)
{
    std::optional<std::string> value = request.Header(name);
    // Header returns the first match, so an empty first header is refused even if a later one of
    // the same name has a value.
    if (!value || value->empty()) {
        throw BadRequest("the request has no " + Quoted(name) + " header");
    }
    return std::move(*value);
}

std::string RequireQuery(const ServerRequest& request, std::string_view name)
{
    std::optional<std::string> value = request.Query(name);
    // An empty value is accepted here, unlike in RequireHeader; callers must cope with "".
    if (!value) {
        throw BadRequest("the query parameter " + Quoted(name) + " is missing");
    }
    return std::move(*value);
}

bool IsPlainName(std::string_view name)
{
    // "." and ".." consist of allowed characters, so the check below would let these directory
    // names through. A path separator fails that check: "a/b" is refused, while "a..b" passes.
    if (name.empty() || name.size() > 128 || name == "." || name == "..") {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
    });
}

} // namespace gameserver
