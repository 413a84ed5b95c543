#pragma once
// Small operations that screens and scene code apply to engine values again and again.

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

#include <optional>
#include <string>
#include <string_view>

namespace EngineExtension {

/// T read from JSON text, or from its top-level member key when the text has one; nothing for an empty
/// text. Any failure is logged as an error and gives nothing.
template <class T>
std::optional<T> GetJsonData(std::string_view str, std::string_view key = "")
{
    if (str.empty()) {
        return std::nullopt;
    }
    const auto fail = [](const std::string& message) -> std::optional<T> {
        engine::Log::Error("Init List Config From String Error：" + message);
        return std::nullopt;
    };
    const engine::JsonParseResult parsed = engine::ParseJson(str);
    if (!parsed.Ok()) {
        return fail(parsed.error);
    }
    const engine::Json* source = &parsed.value;
    if (!key.empty()) {
        if (!parsed.value.is_object()) {
            return fail("the text is not an object, so it has no member \"" + std::string(key) + "\"");
        }
        if (const engine::Json* member = engine::FindMember(parsed.value, key)) {
            source = member;
        }
    }
    T value{};
    std::string error;
    if (!engine::FromJson(*source, value, &error)) {
        return fail(error);
    }
    return value;
}

} // namespace EngineExtension
