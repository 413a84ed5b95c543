#pragma once
// Records to and from JSON by field name. A record type lists its fields once, for both directions:
//
//     struct SignData { int m_nSignedDay = 0; std::int64_t m_lLastSignDay = 0; };
//     template <class Archive> void JsonFields(Archive& a, SignData& r)
//     { a("m_nSignedDay", r.m_nSignedDay)("m_lLastSignDay", r.m_lLastSignDay); }
//
// Reading: an absent key keeps the field's default; unknown keys are ignored; keys are case-sensitive;
// null reads as absent except into std::optional, which it empties; a wrong type is an error that names
// the field, and FromJson then leaves the whole record unchanged. std::optional<std::vector<T>> keeps
// an absent list apart from an empty one; std::vector<std::optional<T>> keeps null entries.
// Writing: every field in listed order; an empty optional writes null; floats write their shortest form.
// A type with its own shape specialises JsonTraits<T> (Read and Write).

#include "engine/json/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class T, class Enable = void>
struct JsonTraits;

class JsonReader;
class JsonWriter;

/// Record types: an ADL-found `template <class A> void JsonFields(A&, T&)`.
template <class T>
concept JsonRecordType = requires(JsonReader& reader, T& value) { JsonFields(reader, value); };

/// True when JsonTraits<T> is defined (every supported field type).
template <class T>
concept JsonValueType = requires(const Json& j, T& value, std::string& error) {
    { JsonTraits<T>::Read(j, value, error) } -> std::same_as<bool>;
    { JsonTraits<T>::Write(value) } -> std::same_as<Json>;
};

/// Reads fields of one JSON object into a record; collects the first error.
class JsonReader {
public:
    static constexpr bool IsReading = true;

    /// Reads from object; a value that is not an object is an error at once.
    explicit JsonReader(const Json& object);

    /// Reads the key into field when present (null counts as absent unless the field is optional).
    template <class T>
    JsonReader& operator()(std::string_view key, T& field)
    {
        const Json* member = FindMember(m_Object, key);
        if (member == nullptr || !m_Error.empty()) {
            return *this;
        }
        if (member->is_null() && !IsOptional<T>::value) {
            return *this;
        }
        std::string error;
        if (!JsonTraits<T>::Read(*member, field, error)) {
            m_Error = "field \"" + std::string(key) + "\": " + error;
        }
        return *this;
    }

    /// True when the object has the key (null included).
    bool Has(std::string_view key) const { return FindMember(m_Object, key) != nullptr; }
    /// The member by key, or null.
    const Json* Find(std::string_view key) const { return FindMember(m_Object, key); }
    /// The object being read.
    const Json& Object() const { return m_Object; }
    /// Records an error of the caller's own (the first one is kept).
    void Fail(std::string message);
    /// True while no field failed.
    bool Ok() const { return m_Error.empty(); }
    /// The first failure, naming the field.
    const std::string& Error() const { return m_Error; }

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    const Json& m_Object;
    std::string m_Error;
};

/// Writes fields of a record into a JSON object, in the order they are listed.
class JsonWriter {
public:
    static constexpr bool IsReading = false;

    /// Writes field under key.
    template <class T>
    JsonWriter& operator()(std::string_view key, const T& field)
    {
        m_Object[std::string(key)] = JsonTraits<T>::Write(field);
        return *this;
    }

    /// The object written so far.
    Json& Object() { return m_Object; }

private:
    Json m_Object = Json::object();
};

/// Reads a JSON value into out; on failure out is unchanged and error (when given) says why.
template <class T>
bool FromJson(const Json& json, T& out, std::string* error = nullptr)
{
    T value = out;
    std::string message;
    if (!JsonTraits<T>::Read(json, value, message)) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    }
    out = std::move(value);
    return true;
}

/// Parses JSON text into out; on a parse or shape failure out is unchanged.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr)
{
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.Ok()) {
        if (error != nullptr) {
            *error = parsed.error;
        }
        return false;
    }
    return FromJson(parsed.value, out, error);
}

/// The JSON form of a value.
template <class T>
Json ToJson(const T& value)
{
    return JsonTraits<T>::Write(value);
}

/// The compact JSON text of a value.
template <class T>
std::string ToJsonText(const T& value)
{
    return DumpJson(ToJson(value));
}

/// Number for a float field: the double nearest to the float's shortest text, so 0.1f writes 0.1.
Json FloatToJson(float value);

// ----- traits for the supported field types -----

template <>
struct JsonTraits<bool> {
    static bool Read(const Json& j, bool& out, std::string& error);
    static Json Write(bool value) { return Json(value); }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonTraits<T, void> {
    static bool Read(const Json& j, T& out, std::string& error)
    {
        if (j.is_number_integer() || j.is_number_unsigned()) {
            if (j.is_number_unsigned()) {
                const auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    error = "number out of range";
                    return false;
                }
                out = static_cast<T>(v);
                return true;
            }
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                    error = "number out of range";
                    return false;
                }
            } else {
                if (v < 0 ||
                    static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    error = "number out of range";
                    return false;
                }
            }
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_float()) {
            // 3.0 is an integer written by a float-minded writer; 3.5 is not.
            const double d = j.get<double>();
            if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                d <= static_cast<double>(std::numeric_limits<T>::max())) {
                out = static_cast<T>(d);
                return true;
            }
            error = "expected an integer";
            return false;
        }
        error = "expected an integer";
        return false;
    }
    static Json Write(T value) { return Json(value); }
};

template <class T>
requires std::is_floating_point_v<T>
struct JsonTraits<T, void> {
    static bool Read(const Json& j, T& out, std::string& error)
    {
        if (!j.is_number()) {
            error = "expected a number";
            return false;
        }
        out = static_cast<T>(j.get<double>());
        return true;
    }
    static Json Write(T value)
    {
        if constexpr (std::is_same_v<T, float>) {
            return FloatToJson(value);
        } else {
            return Json(static_cast<double>(value));
        }
    }
};

template <class T>
requires std::is_enum_v<T>
struct JsonTraits<T, void> {
    static bool Read(const Json& j, T& out, std::string& error)
    {
        std::underlying_type_t<T> raw{};
        if (!JsonTraits<std::underlying_type_t<T>>::Read(j, raw, error)) {
            return false;
        }
        out = static_cast<T>(raw);
        return true;
    }
    static Json Write(T value) { return Json(static_cast<std::underlying_type_t<T>>(value)); }
};

template <>
struct JsonTraits<std::string> {
    static bool Read(const Json& j, std::string& out, std::string& error);
    static Json Write(const std::string& value) { return Json(value); }
};

template <>
struct JsonTraits<Json> {
    static bool Read(const Json& j, Json& out, std::string&)
    {
        out = j;
        return true;
    }
    static Json Write(const Json& value) { return value; }
};

template <class T>
struct JsonTraits<std::optional<T>> {
    static bool Read(const Json& j, std::optional<T>& out, std::string& error)
    {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T value = out.value_or(T{});
        if (!JsonTraits<T>::Read(j, value, error)) {
            return false;
        }
        out = std::move(value);
        return true;
    }
    static Json Write(const std::optional<T>& value) { return value ? JsonTraits<T>::Write(*value) : Json(nullptr); }
};

template <class T>
struct JsonTraits<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, std::string& error)
    {
        if (!j.is_array()) {
            error = "expected a list";
            return false;
        }
        std::vector<T> items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            T item{};
            std::string itemError;
            if (j[i].is_null() && !IsOptional::value) {
                error = "entry " + std::to_string(i) + " is null";
                return false;
            }
            if (!JsonTraits<T>::Read(j[i], item, itemError)) {
                error = "entry " + std::to_string(i) + ": " + itemError;
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static Json Write(const std::vector<T>& value)
    {
        Json array = Json::array();
        for (const T& item : value) {
            array.push_back(JsonTraits<T>::Write(item));
        }
        return array;
    }

private:
    template <class U>
    struct Optional : std::false_type {};
    template <class U>
    struct Optional<std::optional<U>> : std::true_type {};
    using IsOptional = std::bool_constant<Optional<T>::value || std::is_same_v<T, Json>>;
};

namespace detail {

template <class K>
bool JsonKeyFromText(const std::string& text, K& key)
{
    if constexpr (std::is_same_v<K, std::string>) {
        key = text;
        return true;
    } else {
        static_assert(std::is_integral_v<K>, "map keys are text or integers");
        std::int64_t value = 0;
        std::size_t used = 0;
        try {
            value = std::stoll(text, &used);
        } catch (...) {
            return false;
        }
        if (used != text.size() || value < static_cast<std::int64_t>(std::numeric_limits<K>::min()) ||
            value > static_cast<std::int64_t>(std::numeric_limits<K>::max())) {
            return false;
        }
        key = static_cast<K>(value);
        return true;
    }
}

template <class K>
std::string JsonKeyToText(const K& key)
{
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        return std::to_string(key);
    }
}

template <class Map>
bool ReadJsonMap(const Json& j, Map& out, std::string& error)
{
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    Map items;
    for (auto it = j.begin(); it != j.end(); ++it) {
        K key{};
        if (!JsonKeyFromText(it.key(), key)) {
            error = "key \"" + it.key() + "\" is not a number";
            return false;
        }
        V value{};
        std::string itemError;
        if (!JsonTraits<V>::Read(it.value(), value, itemError)) {
            error = "key \"" + it.key() + "\": " + itemError;
            return false;
        }
        items.emplace(std::move(key), std::move(value));
    }
    out = std::move(items);
    return true;
}

template <class Map>
Json WriteJsonMap(const Map& value)
{
    Json object = Json::object();
    for (const auto& [key, item] : value) {
        object[JsonKeyToText(key)] = JsonTraits<typename Map::mapped_type>::Write(item);
    }
    return object;
}

} // namespace detail

template <class K, class V, class C, class A>
struct JsonTraits<std::map<K, V, C, A>> {
    static bool Read(const Json& j, std::map<K, V, C, A>& out, std::string& error)
    {
        return detail::ReadJsonMap(j, out, error);
    }
    static Json Write(const std::map<K, V, C, A>& value) { return detail::WriteJsonMap(value); }
};

template <class K, class V, class H, class E, class A>
struct JsonTraits<std::unordered_map<K, V, H, E, A>> {
    static bool Read(const Json& j, std::unordered_map<K, V, H, E, A>& out, std::string& error)
    {
        return detail::ReadJsonMap(j, out, error);
    }
    static Json Write(const std::unordered_map<K, V, H, E, A>& value) { return detail::WriteJsonMap(value); }
};

/// Records: every type with a JsonFields function.
template <class T>
requires JsonRecordType<T>
struct JsonTraits<T, void> {
    static bool Read(const Json& j, T& out, std::string& error)
    {
        JsonReader reader(j);
        JsonFields(reader, out);
        if (!reader.Ok()) {
            error = reader.Error();
            return false;
        }
        return true;
    }
    static Json Write(const T& value)
    {
        JsonWriter writer;
        // The writer only reads the fields; JsonFields takes one signature for both directions.
        JsonFields(writer, const_cast<T&>(value));
        return std::move(writer.Object());
    }
};

} // namespace engine
