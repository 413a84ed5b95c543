/*
 * Turns JSON text into trees and trees back into text, on top of nlohmann's parser. ParseJson
 * first runs CheckJsonShape, a plain byte scan that bounds the nesting before the parser builds
 * anything, then parses with a callback that drops repeated keys. Parser exceptions stop there and
 * become the error text, which TryParseJson reduces to an empty optional.
 */
#include "engine/json/Json.h"

#include "engine/text/NumberFormat.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// Follows only strings and brackets and does not match bracket kinds, so "[}" passes here and is
// left to the parser. With maxDepth 2, "[[[" is refused at byte 2.
std::string CheckJsonShape(std::string_view text, int maxDepth)
{
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return "a NUL byte at byte " + std::to_string(nul) + " (JSON text holds none)";
    }
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string and brackets after it
                // are still taken as text.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return "nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(i);
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

JsonParseResult ParseJson(std::string_view text)
{
    if (std::string shape = CheckJsonShape(text); !shape.empty()) {
        JsonParseResult refused;
        refused.error = "invalid JSON: " + shape;
        return refused;
    }

    // The parser's own rule lets a later duplicate overwrite; drop it instead, tracking the keys seen in
    // each open object by depth.
    std::vector<std::unordered_set<std::string>> seen;
    const Json::parser_callback_t firstKeyWins = [&seen](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        const auto slot = static_cast<std::size_t>(depth);
        if (event == Event::object_start) {
            if (seen.size() < slot + 2) {
                seen.resize(slot + 2);
            }
            // An object starting at depth d reports its keys at d + 1. Clearing that slot keeps
            // siblings apart: in [{"a":1},{"a":2}] the second "a" would otherwise count as a
            // repeat.
            seen[slot + 1].clear();
        } else if (event == Event::key) {
            if (seen.size() < slot + 1) {
                seen.resize(slot + 1);
            }
            // False for a key already seen makes the parser discard that member, so {"a":1,"a":2}
            // yields 1.
            return seen[slot].insert(parsed.get<std::string>()).second;
        }
        return true;
    };

    JsonParseResult result;
    try {
        // The last two arguments let the parser throw and make comments in the text a syntax
        // error.
        result.value = Json::parse(text.begin(), text.end(), firstKeyWins, true, false);
    } catch (const Json::exception& e) {
        result.value = Json();
        result.error = e.what();
        // Ok() tests only whether error is empty, so a failure must carry some text.
        if (result.error.empty()) {
            result.error = "invalid JSON";
        }
    }
    return result;
}

std::optional<Json> TryParseJson(std::string_view text)
{
    JsonParseResult result = ParseJson(text);
    if (!result.Ok()) {
        return std::nullopt;
    }
    return std::move(result.value);
}

std::string DumpJson(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string DumpJsonPretty(const Json& value, int indent)
{
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// The pointer leads into the object itself. Adding or removing members may move them, so look the
// key up again after a change.
const Json* FindMember(const Json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool IsNonEmptyObject(const Json& value) { return value.is_object() && !value.empty(); }

std::string JsonScalarText(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    // Kept apart from the signed case because values above the int64 maximum, such as
    // 18446744073709551615, fit only here.
    case Json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float: return ToString(value.get<double>());
    default: return DumpJson(value);
    }
}

} // namespace engine
