#pragma once
// Flat-text maps and lists kept under EncryptSet keys ("k:v#k:v", "a#b#c"). A stored text that does not
// read as a whole (an entry without ":", a repeated key) is warned about once per read and its readable
// entries are kept, first of a repeated key winning, so that a damaged value loses as little as possible.

#include "services/EncryptSet.h"

#include "engine/log/Log.h"
#include "foundation/tools/StringTools.h"

#include <string>
#include <string_view>
#include <vector>

namespace SavedText {

/// The map under the key; empty when missing or empty.
template <class K, class V>
FlatTextMap<K, V> ReadMap(std::string_view key)
{
    const std::string text = EncryptSet::GetString(key, "");
    try {
        return StringTools::getMapFromString<K, V>(text, ':', '#');
    } catch (const FlatTextError& error) {
        engine::Log::Warning("The saved \"" + EncryptSet::GetKeyName(key) + "\" is not a map text (" + error.what() +
                             "); its readable entries are kept");
    }
    FlatTextMap<K, V> map;
    for (const std::string_view entry : StringTools::detail::SplitKeepEmpty(text, '#')) {
        const std::size_t split = entry.find(':');
        if (split == std::string_view::npos || split == 0) {
            continue;
        }
        std::string_view valueText = entry.substr(split + 1);
        valueText = valueText.substr(0, valueText.find(':'));
        map.emplace(StringTools::ConvertType<K>(entry.substr(0, split)), StringTools::ConvertType<V>(valueText));
    }
    return map;
}

/// The list under the key; empty when missing or empty.
template <class T>
std::vector<T> ReadList(std::string_view key)
{
    return StringTools::getListFromString<T>(EncryptSet::GetString(key, ""), '#');
}

/// Stores the map as "k:v#k:v".
template <class Map>
void WriteMap(std::string_view key, const Map& map)
{
    EncryptSet::SetString(key, StringTools::getStringFromMap(map, ":", "#"));
}

/// Stores the list as "a#b#c".
template <class List>
void WriteList(std::string_view key, const List& list)
{
    EncryptSet::SetString(key, StringTools::getStringFromList(list, "#"));
}

} // namespace SavedText
