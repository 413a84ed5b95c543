#pragma once
// The player's key-value store: ints, floats and texts by key, in an SQLite file (WAL mode) in the
// data folder. Every set is committed when it is made, so a process killed at any moment keeps all
// it had set. A file that is not a database, or whose pages are damaged, is moved aside with a warning;
// what could still be read goes into the fresh file. A file that can be read but not written (a
// read-only folder) is read, and its writes fail with the reason. Keys hold one type: reading a key as
// another type gives the default. Safe from any thread.

#include "engine/arch/Event.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Something the store could not do as asked; the save layer listens to PlayerPrefs::Problem().
struct PrefsProblem {
    enum class Kind {
        /// The file was damaged: it was moved aside and what could be read went into a fresh file.
        Damaged,
        /// The file can be read but not written; values set live in memory only.
        ReadOnly,
        /// Writes started to fail (a full disk, say); values set live in memory and are written again
        /// with the next set that succeeds.
        WriteFailed,
    };
    Kind kind = Kind::WriteFailed;
    std::filesystem::path file;
    /// Why, for a log line.
    std::string reason;
    /// Damaged: the keys carried into the fresh file.
    std::size_t keysKept = 0;
    /// Damaged: where the old file went.
    std::filesystem::path movedTo;
};

/// The preference store (one per process; the Application opens it in its data folder).
class PlayerPrefs {
public:
    /// Opens (or creates) the store file; false when even a fresh file cannot be made (the store then
    /// keeps values in memory for this run, after reading what it could).
    static bool Open(const std::filesystem::path& file);
    /// Closes the store file (values set afterwards live in memory only until the next Open).
    static void Close();
    static bool IsOpen();
    /// The file in use ("" when none).
    static std::filesystem::path File();

    /// Each set returns true when the value is committed to the file, false when it lives in memory
    /// only (no file, a failed write, or a value refused with a warning).
    static bool SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// A NaN is refused with a warning (the key keeps what it had); infinities are kept.
    static bool SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    /// Deletes the key (the empty key too); false when the file could not be changed.
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    /// Writes the log of committed sets into the main file (they are already safe without it), and
    /// tries again what an earlier failed write left in memory.
    static void Save();

    /// Raised once when a problem starts (not once per failed write), on the thread of the call that met
    /// it and outside the store's lock. A problem met while opening is raised by Open.
    static Event<const PrefsProblem&>& Problem();
    /// The problem in force: the last one raised since Open, until writes succeed again.
    static std::optional<PrefsProblem> CurrentProblem();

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
