#pragma once
// The profile's preference layer: every key is the name with the prefix "Bramblo_". It never flushes
// by itself; the wrappers' periodic flush writes its values out. Its encrypted mode (DES over UTF-16
// texts, keyed by the setting "EncryptKey" of "App/EncryptSetConfig") is switched off and nothing turns
// it on; records are never encrypted. A key that holds another type than its reader asks for reads as
// the default, with a warning once per key.

#include "engine/json/JsonRecord.h"

#include <string>
#include <string_view>

/// Static facade over the preference store with the "Bramblo_" key scheme.
class EncryptSet {
public:
    EncryptSet() = delete;

    /// Prepended to every name.
    static constexpr const char* KeyPrefix = "Bramblo_";
    /// The encryption switch; off in this system.
    static inline bool bUseEncryp = false;
    /// The switch off again, as in a new process.
    static void ResetStatics() { bUseEncryp = {}; }

    /// "Bramblo_" + name.
    static std::string GetKeyName(std::string_view name);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    /// The record stored as JSON under the key; a new T when the text is missing, empty, not JSON,
    /// null or of the wrong shape.
    template <class T>
    static T GetData(std::string_view key)
    {
        T record{};
        const std::string text = GetString(key, "");
        if (text.empty()) {
            return record;
        }
        const engine::JsonParseResult parsed = engine::ParseJson(text);
        if (!parsed.Ok() || parsed.value.is_null()) {
            return record;
        }
        T read{};
        if (engine::FromJson(parsed.value, read)) {
            return read;
        }
        return record;
    }

    /// Stores the record's JSON text under the key.
    template <class T>
    static void SetData(std::string_view key, const T& record)
    {
        SetRecordText(key, engine::ToJsonText(record));
    }

    /// DES of the text's UTF-16LE bytes with the key text as key and initialisation vector, in Base64;
    /// "" (logged) when the key setting is unusable.
    static std::string Encrypt(std::string_view text);
    /// The inverse of Encrypt; "" (logged) for a text it did not make.
    static std::string Decrypt(std::string_view text);

    /// The DES key text of the switched-off mode, from the setting ("" when missing).
    static const std::string& encryptKey();

    /// Logs each problem of the preference store once, as it starts, and the one in force now (met
    /// while the store was opened, before anyone listened). The boot calls it once.
    static void WatchStoreProblems();

    /// Forgets which wrongly typed keys were warned about, as a new process would (tests and tools).
    static void ResetForNewRun();

private:
    static void SetRecordText(std::string_view key, std::string_view text);
};
