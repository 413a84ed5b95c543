#pragma once
// Whole records as JSON text under "quillet" + "/" + name, through the in-house wrapper (with its
// throttled flush).

#include "services/CustomPrefs.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "foundation/tools/Singleton.h"

#include <string>
#include <string_view>

/// The framework's whole-record store.
class CommonDataService : public Kestrel::Tools::Singleton<CommonDataService> {
public:
    static constexpr const char* PLAYER_DATA = "player_data";
    static constexpr const char* PLAYER_PROPS = "player_props";
    static constexpr const char* PLAYER_LEVEL_DATA = "player_level_data";
    static constexpr const char* TASK_DATA = "task_data";

    /// The record under the key; a new T when the text is missing, empty or null. A text that does
    /// not map is logged as "反序列化错误: " + the reason and gives a new T.
    template <class T>
    T GetData(std::string_view key) const
    {
        const std::string text = Prefs().GetValue<std::string>(key, std::string(), "");
        if (text.empty()) {
            return T{};
        }
        const engine::JsonParseResult parsed = engine::ParseJson(text);
        if (!parsed.Ok()) {
            engine::Log::Error("反序列化错误: " + parsed.error);
            return T{};
        }
        if (parsed.value.is_null()) {
            return T{};
        }
        T record{};
        std::string error;
        if (!engine::FromJson(parsed.value, record, &error)) {
            engine::Log::Error("反序列化错误: " + error);
            return T{};
        }
        return record;
    }

    /// Stores the record's JSON text under the key (throttled flush).
    template <class T>
    void SetData(std::string_view key, const T& record)
    {
        Prefs().Save<std::string>(key, engine::ToJsonText(record), "");
    }

    /// Typed read and write of one value under the key.
    template <class T>
    T GetValue(std::string_view key, const T& defaultValue) const
    {
        return Prefs().GetValue<T>(key, defaultValue, "");
    }
    template <class T>
    void SaveValue(std::string_view key, const T& value)
    {
        Prefs().Save<T>(key, value, "");
    }

    /// Whether "quillet/" + key exists.
    bool HasKey(std::string_view key) const { return Prefs().HasKey(key, ""); }

private:
    friend class Kestrel::Tools::Singleton<CommonDataService>;
    CommonDataService() = default;

    static Kestrel::DataSave::CustomPrefs& Prefs() { return Kestrel::DataSave::CustomPrefs::Instance(); }
};
