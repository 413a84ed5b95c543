/*
 * Splits flat texts into parts, reads parameter groups from them, and wraps the number parsers so
 * that a failed read gives the caller's default. SplitDropEmpty filters the result of
 * SplitKeepEmpty, and SplitParams applies it at three levels: groups, pairs, then key and value.
 */
#include "foundation/tools/StringTools.h"

#include "engine/device/Device.h"

namespace StringTools {

namespace detail {

// The parts are views into text, not copies, so the characters behind it must outlive the result.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos) {
            // The rest after the last separator is always added, even when empty: "a,,b" gives
            // "a", "", "b", and "a," gives "a", "". An empty text gives one empty part.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, next - start));
        start = next + 1;
    }
}

std::vector<std::string_view> SplitDropEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (const std::string_view part : SplitKeepEmpty(text, separator)) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

} // namespace detail

std::vector<FlatTextMap<std::string, std::string>> SplitParams(std::string_view param)
{
    std::vector<FlatTextMap<std::string, std::string>> groups;
    for (const std::string_view group : detail::SplitDropEmpty(param, '|')) {
        FlatTextMap<std::string, std::string> map;
        for (const std::string_view pair : detail::SplitDropEmpty(group, ';')) {
            const auto parts = detail::SplitDropEmpty(pair, ':');
            // Because empty parts are dropped first, "a::1" still reads as a = 1, while "a:" and
            // "a:1:2" are skipped without an error.
            if (parts.size() == 2) {
                map.emplace(std::string(parts[0]), std::string(parts[1]));
            }
        }
        // A group is added even when none of its pairs was usable: "x|a:1" gives an empty map,
        // then one holding a = 1. Only empty groups vanish, which shifts the index of those after
        // them.
        groups.push_back(std::move(map));
    }
    return groups;
}

std::int32_t ParseIntNumber(std::string_view str, std::int32_t def)
{
    return TextConvert::ParseInteger<std::int32_t>(str).value_or(def);
}

std::int32_t String2Int(std::string_view str, std::int32_t nDefault)
{
    return TextConvert::ParseInteger<std::int32_t>(str).value_or(nDefault);
}

std::int64_t String2Long(std::string_view str, std::int64_t lDefault)
{
    return TextConvert::ParseInteger<std::int64_t>(str).value_or(lDefault);
}

float ParseFloatNumber(std::string_view str, float def) { return TextConvert::ParseFloat(str).value_or(def); }

float String2Float(std::string_view str, float fDefault) { return TextConvert::ParseFloat(str).value_or(fDefault); }

std::int32_t GetNumberLength(std::int64_t nValue)
{
    std::int32_t digits = 1;
    // Each division by 10 removes one digit: 1234 goes to 123, 12 and 1, giving 4. Negative values
    // never enter the loop.
    while (nValue >= 10) {
        nValue /= 10;
        ++digits;
    }
    return digits;
}

std::string GetUniqueId() { return engine::Device::UniqueIdentifier(); }

} // namespace StringTools
