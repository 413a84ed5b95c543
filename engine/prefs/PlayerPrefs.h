#pragma once
// The player's key-value store: ints, floats and texts by key, in an SQLite file (WAL mode) in the
// data folder. Every set is committed when it is made, so a process killed at any moment keeps all
// it had set. A file that cannot be opened or read is moved aside with a warning and the store starts
// empty. Keys hold one type: reading a key as another type gives the default. Safe from any thread.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The preference store (one per process; the Application opens it in its data folder).
class PlayerPrefs {
public:
    /// Opens (or creates) the store file; false when even a fresh file cannot be made (the store then
    /// keeps values in memory for this run).
    static bool Open(const std::filesystem::path& file);
    /// Closes the store file (values set afterwards live in memory only until the next Open).
    static void Close();
    static bool IsOpen();
    /// The file in use ("" when none).
    static std::filesystem::path File();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the log of committed sets into the main file (they are already safe without it).
    static void Save();

    /// The file name the Application uses in its data folder.
    static constexpr const char* kFileName = "PlayerPrefs.sqlite";
};

} // namespace engine

// ----- listing the store (tools and diagnostics) -----

#include <vector>

namespace engine {

/// The type a stored key holds.
enum class PlayerPrefsType { Int, Float, String };

/// "int", "float", "string".
std::string_view EnumName(PlayerPrefsType type);

/// One stored key with its type and value (only the member of its type is meaningful).
struct PlayerPrefsEntry {
    std::string key;
    PlayerPrefsType type = PlayerPrefsType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

/// Every stored key with its type and value, sorted by key (byte order).
std::vector<PlayerPrefsEntry> PlayerPrefsEntries();

} // namespace engine
