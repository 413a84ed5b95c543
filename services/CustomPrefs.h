#pragma once
// The framework's two typed preference wrappers. Both read and write the store with typed values and
// flush it at most once per second of game time; they differ only in their key scheme:
//   corvane::CustomPrefs           key tag + "/" + name (the common user data passes an empty tag)
//   Kestrel::DataSave::CustomPrefs "quillet" + "/" + name, whatever tag is given
// Flags are stored as the int 1 or 0 and read as true only when the stored int is 1. The untyped
// Save(key, value) stores under the key exactly as passed.

#include "foundation/tools/MonoSingleton.h"
#include "foundation/tools/StringTools.h"

#include "engine/log/Log.h"
#include "engine/text/NumberFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

/// What both wrappers share: the typed reads and writes and the throttled flush.
class PrefsWrapper {
public:
    virtual ~PrefsWrapper() = default;

    /// Minimum game time between two flushes that are not forced.
    static constexpr float SAVE_TIME_INTERVAL = 1.0f;
    /// Game time (scaled seconds since start) of this wrapper's last flush; starts at 0.
    float saveTime = 0.0f;

    /// The stored key of a name under this wrapper's scheme.
    virtual std::string GetCurrenLevelKey(std::string_view key, std::string_view key_tag) const = 0;

    bool HasKey(std::string_view key, std::string_view key_tag) const;

    /// Store under the key exactly as passed, then SaveToDisk(false).
    void Save(std::string_view key, int value);
    void Save(std::string_view key, float value);
    void Save(std::string_view key, std::string_view value);
    void Save(std::string_view key, const char* value) { Save(key, std::string_view(value)); }

    /// force: flush the store now. Otherwise flush only when more than SAVE_TIME_INTERVAL of game
    /// time has passed since the last flush, and remember the time.
    void SaveToDisk(bool force);

    /// Reads of the key exactly as passed.
    int GetIntValue(std::string_view key, int defaultValue) const;
    float GetFloatValue(std::string_view key, float defaultValue) const;
    std::string GetStringValue(std::string_view key, std::string_view defaultValue) const;
    /// True when the stored int (the default taken as 1 or 0) equals 1.
    bool GetBooleanValue(std::string_view key, bool defaultValue) const;

    /// Typed read of the tagged key, by the type of the default: int and bool from the int store,
    /// float from the float store, text, 64-bit integers and doubles from the text store (a text that
    /// does not convert gives the default); any other type gives the default.
    template <class T>
    T GetValue(std::string_view key, const T& defaultValue, std::string_view key_tag) const
    {
        const std::string stored = GetCurrenLevelKey(key, key_tag);
        if constexpr (std::is_same_v<T, bool>) {
            return GetIntValue(stored, defaultValue ? 1 : 0) == 1;
        } else if constexpr (std::is_integral_v<T> && sizeof(T) <= sizeof(int)) {
            return static_cast<T>(GetIntValue(stored, static_cast<int>(defaultValue)));
        } else if constexpr (std::is_same_v<T, float>) {
            return GetFloatValue(stored, defaultValue);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return GetStringValue(stored, defaultValue);
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
            return StringTools::ConvertType<T>(GetStringValue(stored, TextOf(defaultValue)), defaultValue);
        } else {
            ReportUnreadable(Kestrel::Tools::detail::PlainTypeName<T>());
            return defaultValue;
        }
    }

    /// Typed write of the tagged key, by the value's type: int and bool to the int store (true 1),
    /// float to the float store, text, 64-bit integers and doubles as text; any other type stores
    /// nothing.
    template <class T>
    void Save(std::string_view key, const T& value, std::string_view key_tag)
    {
        const std::string stored = GetCurrenLevelKey(key, key_tag);
        if constexpr (std::is_same_v<T, bool>) {
            Save(stored, value ? 1 : 0);
        } else if constexpr (std::is_integral_v<T> && sizeof(T) <= sizeof(int)) {
            Save(stored, static_cast<int>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            Save(stored, value);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            Save(stored, std::string_view(value));
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) {
            Save(stored, std::string_view(TextOf(value)));
        } else {
            ReportUnwritable(Kestrel::Tools::detail::PlainTypeName<T>());
        }
    }

protected:
    /// Logs (or not) a read of a type the store cannot hold.
    virtual void ReportUnreadable(const std::string& typeName) const = 0;
    /// Logs (or not) a write of a type the store cannot hold.
    virtual void ReportUnwritable(const std::string& typeName) const = 0;

private:
    static std::string TextOf(std::int64_t value) { return std::to_string(value); }
    static std::string TextOf(double value) { return engine::ToString(value); }
};

namespace corvane {

/// The wrapper of the common user data: key tag + "/" + name; unsupported types are logged.
class CustomPrefs final : public PrefsWrapper {
public:
    /// The one instance, created on first access.
    static CustomPrefs& Instance();

    std::string GetCurrenLevelKey(std::string_view key, std::string_view key_tag) const override;

protected:
    void ReportUnreadable(const std::string& typeName) const override;
    void ReportUnwritable(const std::string& typeName) const override;

private:
    CustomPrefs() = default;
};

} // namespace corvane

namespace Kestrel::DataSave {

/// The in-house framework's wrapper: "quillet" + "/" + name; unsupported types are ignored silently.
class CustomPrefs final : public PrefsWrapper {
public:
    /// The one instance, created on first access.
    static CustomPrefs& Instance();

    std::string GetCurrenLevelKey(std::string_view key, std::string_view key_tag) const override;

protected:
    void ReportUnreadable(const std::string&) const override {}
    void ReportUnwritable(const std::string&) const override {}

private:
    CustomPrefs() = default;
};

} // namespace Kestrel::DataSave

/// Both wrappers' flush clocks back to a new process's.
void ResetCustomPrefs();
