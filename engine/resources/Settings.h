#pragma once
// Settings files: a record read from a JSON resource under resources/App/ (keys, passwords and
// addresses the program must not carry in its code). A setting that is missing or does not read is an
// error line naming its owner and path, and nothing.

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The record of the JSON resource at path; nothing, with "<owner>: the setting <path> cannot be read
/// <why>", when it is missing or does not map.
template <class T>
std::optional<T> LoadSetting(std::string_view path, std::string_view owner)
{
    const std::optional<Json> json = Resources::LoadJson(path);
    T setting{};
    std::string error;
    if (!json || !FromJson(*json, setting, &error)) {
        Log::Error(std::string(owner) + ": the setting " + std::string(path) + " cannot be read " + error);
        return std::nullopt;
    }
    return setting;
}

} // namespace engine
