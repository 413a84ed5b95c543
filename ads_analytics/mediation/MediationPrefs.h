#pragma once
// Typed access to the preference store for the mediation layer, each save written to disk at once.
// Nothing in the game calls it yet.

#include "foundation/tools/MonoSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace corvane::Mediation {

/// Scene-object singleton over the preference store (unprefixed keys).
class MediationPrefs : public Kestrel::Tools::MonoSingleton<MediationPrefs> {
public:
    static constexpr float SAVE_TIME_INTERVAL = 1.0f;
    float saveTime = 0.0f;

    std::string VideoCapTime() const { return GetStringValue("video_cap_time", ""); }
    void SetVideoCapTime(const std::string& v) { Save("video_cap_time", v); }
    std::string VideoResetTime() const { return GetStringValue("video_Reset_time", ""); }
    void SetVideoResetTime(const std::string& v) { Save("video_Reset_time", v); }
    std::string InterCapTime() const { return GetStringValue("inter_cap_time", ""); }
    void SetInterCapTime(const std::string& v) { Save("inter_cap_time", v); }
    std::string InterResetTime() const { return GetStringValue("inter_reset_time", ""); }
    void SetInterResetTime(const std::string& v) { Save("inter_reset_time", v); }

    void Save(const std::string& key, std::int32_t value);
    void Save(const std::string& key, float value);
    void Save(const std::string& key, const std::string& value);
    /// Writes the store to disk, whatever force says.
    void SaveToDisk(bool force);

    std::int32_t GetIntValue(const std::string& key, std::int32_t defaultValue) const;
    float GetFloatValue(const std::string& key, float defaultValue) const;
    std::string GetStringValue(const std::string& key, const std::string& defaultValue) const;
    /// True when the stored integer (default 1 for true, 0 for false) is 1.
    bool GetBooleanValue(const std::string& key, bool defaultValue) const;

    /// Read by the default's type: 32-bit integer, bool, float or text; none without a default; any
    /// other type gives the default back.
    template <class T>
    std::optional<T> GetValue(const std::string& key, const std::optional<T>& defaultValue) const
    {
        if (!defaultValue) {
            return std::nullopt;
        }
        if constexpr (std::is_same_v<T, bool>) {
            return GetBooleanValue(key, *defaultValue);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return GetIntValue(key, *defaultValue);
        } else if constexpr (std::is_same_v<T, float>) {
            return GetFloatValue(key, *defaultValue);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return GetStringValue(key, *defaultValue);
        } else {
            return defaultValue;
        }
    }
    /// Stored by the value's type: integers and bools (1 or 0) as integers, floats as floats, texts,
    /// doubles and 64-bit integers as text; nothing for no value or another type.
    template <class T>
    void SaveValue(const std::string& key, const std::optional<T>& value)
    {
        if (!value) {
            return;
        }
        if constexpr (std::is_same_v<T, bool>) {
            Save(key, static_cast<std::int32_t>(*value ? 1 : 0));
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            Save(key, *value);
        } else if constexpr (std::is_same_v<T, float>) {
            Save(key, *value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            Save(key, *value);
        } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::int64_t>) {
            Save(key, TextOf(*value));
        }
    }

private:
    static std::string TextOf(double value);
    static std::string TextOf(std::int64_t value);
};

} // namespace corvane::Mediation
