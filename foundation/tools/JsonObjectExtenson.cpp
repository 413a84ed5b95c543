/*
 * Sorts JSON nodes into JsonNodeKind and builds field tests and name-sorted printing on the tree.
 * KindOf is the one place where library types are told apart; HasFieldFormType combines it with a
 * member lookup, and the shorter HasField functions only fix the kind. The nodes passed in are
 * never changed.
 */
#include "foundation/tools/JsonObjectExtenson.h"

#include <algorithm>
#include <vector>

namespace JsonObjectExtenson {

JsonNodeKind KindOf(const engine::Json& node)
{
    switch (node.type()) {
    case engine::Json::value_t::string: return JsonNodeKind::String;
    // Signed, unsigned and floating numbers share one kind, so 5 and 5.0 both count as Number.
    case engine::Json::value_t::number_integer:
    case engine::Json::value_t::number_unsigned:
    case engine::Json::value_t::number_float: return JsonNodeKind::Number;
    case engine::Json::value_t::object: return JsonNodeKind::Object;
    case engine::Json::value_t::array: return JsonNodeKind::Array;
    case engine::Json::value_t::boolean: return JsonNodeKind::Bool;
    default: return JsonNodeKind::Null;
    }
}

std::string ToString(const engine::Json& jsonObject, bool pretty, bool sort)
{
    const auto print = [pretty](const engine::Json& node) {
        return pretty ? engine::DumpJsonPretty(node) : engine::DumpJson(node);
    };
    if (!sort || !jsonObject.is_object()) {
        return print(jsonObject);
    }
    std::vector<std::string> names;
    for (const auto& [name, value] : jsonObject.items()) {
        names.push_back(name);
    }
    // Names compare byte by byte, so "Z" comes before "a".
    std::stable_sort(names.begin(), names.end());
    engine::Json sorted = engine::Json::object();
    for (const std::string& name : names) {
        // Values are copied into a new object, which leaves the caller's node in its own order.
        sorted[name] = jsonObject.at(name);
    }
    return print(sorted);
}

bool HasFieldFormType(const engine::Json& jsonObject, std::string_view name, JsonNodeKind type)
{
    if (!jsonObject.is_object()) {
        return false;
    }
    const engine::Json* field = engine::FindMember(jsonObject, name);
    // A field that holds null is still found, so it matches the kind Null, while a missing field
    // matches no kind.
    return field != nullptr && KindOf(*field) == type;
}

bool HasFieldString(const engine::Json& jsonObject, std::string_view name)
{
    return HasFieldFormType(jsonObject, name, JsonNodeKind::String);
}

bool HasFieldNumber(const engine::Json& jsonObject, std::string_view name)
{
    return HasFieldFormType(jsonObject, name, JsonNodeKind::Number);
}

bool HasFieldObject(const engine::Json& jsonObject, std::string_view name)
{
    return HasFieldFormType(jsonObject, name, JsonNodeKind::Object);
}

bool HasFieldArray(const engine::Json& jsonObject, std::string_view name)
{
    return HasFieldFormType(jsonObject, name, JsonNodeKind::Array);
}

bool HasFieldBool(const engine::Json& jsonObject, std::string_view name)
{
    return HasFieldFormType(jsonObject, name, JsonNodeKind::Bool);
}

bool HasFieldBaked(const engine::Json& jsonObject, std::string_view name)
{
    // KindOf has no branch that returns Baked, so the answer is false for every node.
    return HasFieldFormType(jsonObject, name, JsonNodeKind::Baked);
}

} // namespace JsonObjectExtenson
