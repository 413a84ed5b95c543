#pragma once
// Typed field access, kind tests and sorted printing on the JSON tree.

#include "engine/arch/Architecture.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

/// Kinds of JSON tree nodes. Baked nodes (ready JSON text) never occur in trees parsed from text.
enum class JsonNodeKind { Null, String, Number, Object, Array, Bool, Baked };

namespace JsonObjectExtenson {

/// The kind of a node.
JsonNodeKind KindOf(const engine::Json& node);

/// Writes value into the field name of an object node (a null node becomes an object): numbers, booleans
/// and texts as themselves, a tree node as it is, other values as the text of their text form. A node
/// that is neither an object nor null is left alone with a warning.
template <class T>
void SetField(engine::Json& jsonObject, std::string_view name, const T& value)
{
    if (!jsonObject.is_object() && !jsonObject.is_null()) {
        engine::Log::Warning("SetField: \"" + std::string(name) + "\" on a node that is not an object");
        return;
    }
    engine::Json& field = jsonObject[std::string(name)];
    if constexpr (std::is_same_v<T, engine::Json>) {
        field = value;
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        field = nullptr;
    } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
        field = value;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        field = std::string(std::string_view(value));
    } else {
        field = engine::FormatArg(value).ToString("");
    }
}

/// The field name read as T (32/64-bit integer, float, double, bool, text, or the node itself); a field
/// of another kind reads as the zero value. A missing field is written with value, which is returned.
template <class T>
T InitField(engine::Json& jsonObject, std::string_view name, const T& value)
{
    const engine::Json* field = jsonObject.is_object() ? engine::FindMember(jsonObject, name) : nullptr;
    if (field == nullptr) {
        SetField(jsonObject, name, value);
        return value;
    }
    if constexpr (std::is_same_v<T, engine::Json>) {
        return *field;
    } else if constexpr (std::is_same_v<T, bool>) {
        return field->is_boolean() ? field->get<bool>() : false;
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                         std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return field->is_number() ? field->get<T>() : T{};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return field->is_string() ? field->get<std::string>() : std::string();
    } else {
        return value;
    }
}

/// Sets property from the field fieldName (writing defaultValue into the node when the field is missing)
/// and keeps the field equal to every later value of property. The listener shares the node, so the node
/// lives as long as the property; it is never removed.
template <class T>
void InitFieldAndRegister(const std::shared_ptr<engine::Json>& jsonObject, engine::BindableProperty<T>& property,
                          std::string_view fieldName, const T& defaultValue)
{
    property.SetValue(InitField(*jsonObject, fieldName, defaultValue));
    property.Register(
        [jsonObject, name = std::string(fieldName)](const T& newValue) { SetField(*jsonObject, name, newValue); });
}

/// JSON text of the node, indented when pretty; with sort, the top-level fields of an object in
/// ascending order of their names (nested objects keep their order).
std::string ToString(const engine::Json& jsonObject, bool pretty, bool sort);

/// True when the node is an object whose field name has the given kind.
bool HasFieldFormType(const engine::Json& jsonObject, std::string_view name, JsonNodeKind type);
bool HasFieldString(const engine::Json& jsonObject, std::string_view name);
bool HasFieldNumber(const engine::Json& jsonObject, std::string_view name);
bool HasFieldObject(const engine::Json& jsonObject, std::string_view name);
bool HasFieldArray(const engine::Json& jsonObject, std::string_view name);
bool HasFieldBool(const engine::Json& jsonObject, std::string_view name);
bool HasFieldBaked(const engine::Json& jsonObject, std::string_view name);

} // namespace JsonObjectExtenson
