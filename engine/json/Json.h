#pragma once
// The JSON tree: nlohmann's ordered_json (keys keep their text order). Parsing keeps the first of a
// repeated key, as the game's readers did, and reports a failure as a value, never by throwing.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// An insertion-ordered JSON value.
using Json = nlohmann::ordered_json;

/// What ParseJson found: the value, or why the text is not JSON.
struct JsonParseResult {
    Json value;
    std::string error;

    /// True when the text parsed.
    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

/// Arrays and objects nested deeper than this are refused: JSON from outside must not be able to
/// exhaust the stack of whatever walks the tree.
inline constexpr int kMaxJsonDepth = 512;

/// Parses JSON text; for a repeated key the first one wins. Text nested deeper than kMaxJsonDepth, or
/// holding a NUL byte (which would otherwise end the text early), is refused.
JsonParseResult ParseJson(std::string_view text);
/// Why text cannot be JSON from its bytes alone (a NUL byte, nesting deeper than maxDepth), or "".
std::string CheckJsonShape(std::string_view text, int maxDepth = kMaxJsonDepth);
/// The parsed value, or nothing when the text is not JSON.
std::optional<Json> TryParseJson(std::string_view text);
/// Compact text without blanks ({"a":1,"b":[2]}); invalid UTF-8 in strings is replaced, not thrown.
std::string DumpJson(const Json& value);
/// Indented text for files people read.
std::string DumpJsonPretty(const Json& value, int indent = 2);

/// The member of an object by key, or null when the value is not an object or lacks the key.
const Json* FindMember(const Json& object, std::string_view key);
/// True when the value is an object with at least one member.
bool IsNonEmptyObject(const Json& value);
/// The text form of a scalar ("12" for 12, "abc" for "abc", "true", "" for null); DumpJson for the rest.
std::string JsonScalarText(const Json& value);

} // namespace engine
