#pragma once
// Flat text layouts of stored lists and maps, number parsers with defaults, and the other text
// helpers that saved values and configuration tables are read and written with.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/TextConvert.h"

#include <nlohmann/ordered_map.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

/// The map that flat map texts are read into: it keeps entries in insertion order, so a text read
/// and written again keeps its order.
template <class K, class V>
using FlatTextMap = nlohmann::ordered_map<K, V>;

/// Sector of a direction relative to a forward direction on the ground plane.
enum class Dir {
    DIR_NULL = 0,
    DIR_UP = 1,
    DIR_LEFT_UP = 2,
    DIR_LEFT = 3,
    DIR_LEFT_DOWN = 4,
    DIR_DOWN = 5,
    DIR_RIGHT_DOWN = 6,
    DIR_RIGHT = 7,
    DIR_RIGHT_UP = 8,
};

/// Layout of a row of positions along x.
enum class ENUM_HORIZAL_TYPE { EM_MID = 0, EM_LEFT_TO_RIGH = 1, EM_RIGHT_TO_LEFT = 2 };

namespace StringTools {

namespace detail {

/// Splits at every separator, empty parts kept: n separators give n + 1 parts.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char separator);
/// Splits at every separator, empty parts dropped.
std::vector<std::string_view> SplitDropEmpty(std::string_view text, char separator);

template <class T>
inline constexpr bool kIsText = std::is_same_v<T, std::string>;

} // namespace detail

/// The value converted to T by the standard reading of T's kind, or defaultValue when it does not
/// read (kinds without a reading always give the default). For texts an empty value is absent.
template <class T>
T ConvertType(std::string_view value, T defaultValue = T{})
{
    if constexpr (detail::kIsText<T>) {
        return value.empty() ? defaultValue : std::string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return TextConvert::ParseBoolean(value).value_or(defaultValue);
    } else if constexpr (std::is_same_v<T, char>) {
        return value.size() == 1 ? value[0] : defaultValue;
    } else if constexpr (std::is_integral_v<T>) {
        return TextConvert::ParseInteger<T>(value).value_or(defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
        return TextConvert::ParseFloat(value, true).value_or(defaultValue);
    } else if constexpr (std::is_same_v<T, double>) {
        return TextConvert::ParseDouble(value, true).value_or(defaultValue);
    } else {
        return defaultValue;
    }
}

/// Reads a list text; an empty text gives an empty list and a part that does not read gives the
/// zero value of T ("1#2#" gives 1, 2, 0).
template <class T>
std::vector<T> getListFromString(std::string_view s, char param = '#')
{
    std::vector<T> list;
    if (s.empty()) {
        return list;
    }
    for (const std::string_view part : detail::SplitKeepEmpty(s, param)) {
        list.push_back(ConvertType<T>(part));
    }
    return list;
}

/// Writes a list text. Leading empty elements leave no trace; later ones leave a doubled separator.
template <class List>
std::string getStringFromList(const List& list, std::string_view param = "#")
{
    std::string text;
    for (const auto& element : list) {
        if (!text.empty()) {
            text += param;
        }
        text += TextConvert::ToText(element);
    }
    return text;
}

/// Reads a map text, entries in text order. Throws FlatTextError on an entry without the key/value
/// separator (an empty entry included), a key that occurs twice, or an empty text key; no partial map
/// is returned. Keys and values that do not read become their zero value.
template <class K, class V>
FlatTextMap<K, V> getMapFromString(std::string_view str, char param1 = ':', char param2 = '#')
{
    FlatTextMap<K, V> map;
    if (str.empty()) {
        return map;
    }
    for (const std::string_view entry : detail::SplitKeepEmpty(str, param2)) {
        const std::size_t split = entry.find(param1);
        if (split == std::string_view::npos) {
            throw FlatTextError::About("map text", "entry without a key/value separator", entry);
        }
        const std::string_view keyText = entry.substr(0, split);
        std::string_view valueText = entry.substr(split + 1);
        valueText = valueText.substr(0, valueText.find(param1));
        K key = ConvertType<K>(keyText);
        if constexpr (detail::kIsText<K>) {
            if (key.empty()) {
                throw FlatTextError::About("map text", "empty key", entry);
            }
        }
        if (!map.emplace(std::move(key), ConvertType<V>(valueText)).second) {
            throw FlatTextError::About("map text", "repeated key", entry);
        }
    }
    return map;
}

/// Writes a map text in the map's iteration order.
template <class Map>
std::string getStringFromMap(const Map& map, std::string_view param1 = ":", std::string_view param2 = "#")
{
    std::string text;
    for (const auto& [key, value] : map) {
        if (!text.empty()) {
            text += param2;
        }
        text += TextConvert::ToText(key);
        text += param1;
        text += TextConvert::ToText(value);
    }
    return text;
}

/// Reads parameter groups: groups joined by "|", pairs by ";", key and value by ":"; empty parts are
/// dropped, a pair must have exactly two parts and the first occurrence of a key wins.
std::vector<FlatTextMap<std::string, std::string>> SplitParams(std::string_view param);

/// A vector from parts read by ParseFloatNumber; missing parts are 0 and further parts are ignored.
engine::Vector3 StringToVector3(std::string_view s, char i = '#');
engine::Vector2 StringToVector2(std::string_view s, char i = '#');
/// Red, green, blue and alpha (0..1) from the first four parts; opaque white for an empty text.
/// Throws FlatTextError when the text has fewer than four parts.
engine::Color GetColor(std::string_view s, char i = '#');
/// An HTML colour written without "#" ("783bad", "FFF"); opaque white when it is not one.
engine::Color StringToColor(std::string_view hex);
/// Red, green and blue as six lower-case hexadecimal digits, without "#" and alpha.
std::string ColorToString(const engine::Color& c);

/// String2Int of the text, or, when it holds the separator, a number drawn uniformly from the first
/// part to the second, both included ("3-5"); the engine's random generator draws.
std::int32_t GetFixedOrRandomIntFromStr(std::string_view strParam, char i = '-', std::int32_t Default = 0);
/// The same with String2Float for the fixed value and the bounds (bounds default 0).
float GetFixedOrRandomFloatFromStr(std::string_view strParam, char i = '-', float Default = 0.0f);

/// A strict 32-bit integer, or def.
std::int32_t ParseIntNumber(std::string_view str, std::int32_t def = 0);
/// A strict 32-bit integer, or nDefault.
std::int32_t String2Int(std::string_view str, std::int32_t nDefault = 0);
/// A strict 64-bit integer, or lDefault.
std::int64_t String2Long(std::string_view str, std::int64_t lDefault = 0);
/// A single-precision number ("1.5", "-2e3", ".5"), or def.
float ParseFloatNumber(std::string_view str, float def = 0.0f);
/// A single-precision number, or fDefault (1 unless given).
float String2Float(std::string_view str, float fDefault = 1.0f);

// Ground-plane vector operations (the x-z plane; a 2D point (a, b) stands for (a, _, b)).

/// (a.x - b.x, 0, a.z - b.z).
engine::Vector3 VecMinus(const engine::Vector3& a, const engine::Vector3& b);
/// The offset of length fDistance from "from" towards "to"; zero when the points are 1e-5 or less apart.
engine::Vector3 GetLineExtensionPoint(const engine::Vector3& from, const engine::Vector3& to, float fDistance);
/// The sector of towardsDir seen from ownForwardDir; DIR_NULL for no direction or a value that is not a number.
Dir getDir(const engine::Vector3& ownForwardDir, const engine::Vector3& towardsDir);
/// Degrees between a (as it is) and the direction of b; 90 for a tiny b; not clamped, so it may not
/// be a number when a is longer than 1.
float GetAngle(const engine::Vector3& a, const engine::Vector3& b);
/// nCount positions in a row along x, spaced fGapX apart: centred on x = 0 (EM_MID), or from vecBase.x
/// to the right or left; y and z of vecBase. Empty for a count of 0 or less or an unknown layout.
std::vector<engine::Vector3> GetHorizalPosByMid(std::int32_t nCount, const engine::Vector3& vecBase, float fGapX = 0.5f,
                                                ENUM_HORIZAL_TYPE emType = ENUM_HORIZAL_TYPE::EM_MID);

/// Count of decimal digits; 1 for every value of 0 or less.
std::int32_t GetNumberLength(std::int64_t nValue);
/// The device's unique id: the engine's, made once from random bytes and kept in the data folder.
std::string GetUniqueId();

// Duration texts. Counts are seconds of 0 or more; a negative count reads as 0.

/// Countdown text: "1d 1h" from a day on, "01:01:01" from an hour on, else "05:00".
std::string GetTimeStampFromSecond(std::int32_t nSecond);
/// The same text as GetTimeStampFromSecond.
std::string GetMinSecond(std::int32_t nSecond);
/// Hours "H" and minutes "m" of a long duration ("1H1m", "2H", "10m"); empty under a minute.
std::string GetEnergyVIP(std::int32_t nSecond);
/// Minutes "m" and seconds "s" without leading zeros ("2m5s").
std::string GetSkillCDTime(std::int32_t nSecond);

} // namespace StringTools
