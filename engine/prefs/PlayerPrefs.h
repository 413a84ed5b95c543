#pragma once
// The player's key-value store: ints, floats and texts by key, in an SQLite file (WAL mode) in the
// data folder. Every set outside a PrefsTransaction is committed when it is made, so a process killed
// at any moment keeps all it had set; the sets inside one reach the file together when the outermost
// scope ends, or not at all. A file that is not a database, or whose pages are damaged, is moved aside
// with a warning; every row that still reads, page by page, goes into the fresh file. A folder (or
// anything else that is no file) at the store's path is moved aside the same way. A file that can be
// read but not written (a read-only folder) is read, and its writes fail with the reason. Keys hold one
// type: reading a key as another type gives the default. Safe from any thread.

#include "engine/arch/Event.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The type a stored key holds.
enum class PlayerPrefsType { Int, Float, String };

/// Something the store could not do as asked; the save layer listens to PlayerPrefs::Problem().
struct PrefsProblem {
    enum class Kind {
        /// The file was damaged: it was moved aside and what could be read went into a fresh file.
        Damaged,
        /// The file can be read but not written; values set live in memory only.
        ReadOnly,
        /// Writes started to fail (a full disk, say); values set live in memory and are written again
        /// once a set succeeds. While writes fail, a set tries only its own keys, so a set costs the
        /// same however many values wait.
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
    /// The type the key holds, or nothing when it is absent.
    static std::optional<PlayerPrefsType> TypeOf(std::string_view key);

    /// Commits made to the file by this process (each set outside a scope, each outermost scope).
    static std::uint64_t CommitCount();
    /// For kill tests: the process ends by SIGKILL just before commit number n (as CommitCount counts
    /// them) reaches the file, as if it were killed between two commits; 0 turns it off.
    static void KillBeforeCommit(std::uint64_t n);

    /// Raised once when a problem starts (not once per failed write), on the thread of the call that met
    /// it and outside the store's lock. A problem met while opening is raised by Open.
    static Event<const PrefsProblem&>& Problem();
    /// The problem in force: the last one raised since Open, until writes succeed again.
    static std::optional<PrefsProblem> CurrentProblem();

    /// The file name the Application uses in its data folder.
    static constexpr const char* kFileName = "PlayerPrefs.sqlite";
};

/// A scope whose sets reach the store's file in one commit when the outermost scope ends: a process
/// killed before then keeps none of them. Nested scopes join the outer one; reads inside see the new
/// values at once. A reward and the mark that it was given are set inside one scope. The scope
/// belongs to the thread that opened it: sets from other threads meanwhile are committed as outside
/// any scope, and a scope opened on another thread meanwhile joins nothing and commits nothing.
class PrefsTransaction {
public:
    PrefsTransaction();
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    /// Whether the calling thread is inside a scope.
    static bool Active();
    /// Inside a scope: runs writer once, just before the outermost scope commits (a second call with
    /// the same tag keeps the first writer), and returns true. Outside: false, and the caller writes
    /// now. A whole record changed many times in one grant is thus written once.
    static bool Defer(const void* tag, std::function<void()> writer);

private:
    bool m_Joined = false;
};

} // namespace engine

// ----- listing the store (tools and diagnostics) -----

#include <vector>

namespace engine {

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
