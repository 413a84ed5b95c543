#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

enum class ValueType : int { Int = 0, Float = 1, String = 2 };

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values; // what the file holds, for fast reads
};

Store& State()
{
    static Store store;
    return store;
}

bool Exec(sqlite3* db, const char* sql, std::string* error = nullptr)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (error != nullptr) {
            *error = message != nullptr ? message : sqlite3_errstr(rc);
        }
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Opens the file, sets it up and reads every value; false (with a reason) when the file is unusable.
bool OpenAndLoad(const std::filesystem::path& file, sqlite3*& db, std::map<std::string, Value, std::less<>>& values,
                 std::string& error)
{
    db = nullptr;
    values.clear();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        error = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // WAL keeps each committed set in the log at once; NORMAL sync is enough for a killed process,
    // because committed pages are in the operating system's hands before the call returns.
    if (!Exec(db, "PRAGMA journal_mode=WAL;", &error) || !Exec(db, "PRAGMA synchronous=NORMAL;", &error) ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);",
              &error)) {
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs;", -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string key(keyText != nullptr ? keyText : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        switch (static_cast<ValueType>(sqlite3_column_int(statement, 1))) {
        case ValueType::Int: values[key] = static_cast<int>(sqlite3_column_int64(statement, 2)); break;
        case ValueType::Float: values[key] = static_cast<float>(sqlite3_column_double(statement, 2)); break;
        case ValueType::String: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            values[key] =
                std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
            break;
        }
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        db = nullptr;
        values.clear();
        return false;
    }
    return true;
}

void MoveAside(const std::filesystem::path& file)
{
    const std::string suffix = ".corrupt-" + std::to_string(Clock::UnixSeconds());
    for (const char* extra : {"", "-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += extra;
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) {
            continue;
        }
        std::filesystem::path to = file;
        to += suffix;
        to += extra;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            std::filesystem::remove(from, ec);
        }
    }
}

void Write(Store& store, std::string_view key, const Value& value)
{
    store.values[std::string(key)] = value;
    if (store.db == nullptr) {
        return;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(store.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3);", -1,
                           &statement, nullptr) != SQLITE_OK) {
        Log::Warning(std::string("PlayerPrefs: cannot store \"") + std::string(key) +
                     "\": " + sqlite3_errmsg(store.db));
        return;
    }
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Int));
        sqlite3_bind_int64(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Float));
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::String));
        sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Warning(std::string("PlayerPrefs: cannot store \"") + std::string(key) +
                     "\": " + sqlite3_errmsg(store.db));
    }
    sqlite3_finalize(statement);
}

void Remove(Store& store, const char* sql, std::string_view key)
{
    if (store.db == nullptr) {
        return;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(store.db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Log::Warning(std::string("PlayerPrefs: cannot delete: ") + sqlite3_errmsg(store.db));
        return;
    }
    if (!key.empty()) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Warning(std::string("PlayerPrefs: cannot delete: ") + sqlite3_errmsg(store.db));
    }
    sqlite3_finalize(statement);
}

} // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    if (store.db != nullptr) {
        sqlite3_close(store.db);
        store.db = nullptr;
    }
    store.file.clear();
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::string error;
    if (!OpenAndLoad(file, store.db, store.values, error)) {
        Log::Warning("PlayerPrefs: the store " + file.string() + " cannot be read (" + error +
                     "); it is moved aside and the store starts empty");
        MoveAside(file);
        if (!OpenAndLoad(file, store.db, store.values, error)) {
            Log::Error("PlayerPrefs: cannot create " + file.string() + " (" + error +
                       "); values last for this run only");
            return false;
        }
    }
    store.file = file;
    return true;
}

void PlayerPrefs::Close()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    if (store.db != nullptr) {
        sqlite3_close(store.db);
        store.db = nullptr;
    }
    store.file.clear();
    store.values.clear();
}

bool PlayerPrefs::IsOpen()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.db != nullptr;
}

std::filesystem::path PlayerPrefs::File()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.file;
}

void PlayerPrefs::SetInt(std::string_view key, int value)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    Write(store, key, Value(value));
}

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    Write(store, key, Value(value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    Write(store, key, Value(std::string(value)));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    const int* value = it == store.values.end() ? nullptr : std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    const float* value = it == store.values.end() ? nullptr : std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    const std::string* value = it == store.values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    return store.values.find(key) != store.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it != store.values.end()) {
        store.values.erase(it);
    }
    Remove(store, "DELETE FROM prefs WHERE key = ?1;", key);
}

void PlayerPrefs::DeleteAll()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    store.values.clear();
    Remove(store, "DELETE FROM prefs;", {});
}

void PlayerPrefs::Save()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    if (store.db != nullptr) {
        sqlite3_wal_checkpoint_v2(store.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

} // namespace engine

namespace engine {

std::string_view EnumName(PlayerPrefsType type)
{
    switch (type) {
    case PlayerPrefsType::Int: return "int";
    case PlayerPrefsType::Float: return "float";
    case PlayerPrefsType::String: return "string";
    }
    return "int";
}

std::vector<PlayerPrefsEntry> PlayerPrefsEntries()
{
    Store& store = State();
    const std::lock_guard lock(store.mutex);
    std::vector<PlayerPrefsEntry> entries;
    entries.reserve(store.values.size());
    // The map is ordered by key already.
    for (const auto& [key, value] : store.values) {
        PlayerPrefsEntry entry;
        entry.key = key;
        if (const int* i = std::get_if<int>(&value)) {
            entry.type = PlayerPrefsType::Int;
            entry.intValue = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry.type = PlayerPrefsType::Float;
            entry.floatValue = *f;
        } else {
            entry.type = PlayerPrefsType::String;
            entry.stringValue = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace engine
