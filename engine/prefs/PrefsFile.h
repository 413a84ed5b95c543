#pragma once
// The preference store's file through SQLite: connecting to it, reading its rows, checking its pages,
// and moving a damaged file (or whatever stands where the file belongs) aside. Internal to engine/prefs.

#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine::prefs_detail {

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

/// What the file's type column holds for each kind of value.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

/// The primary result code says whether the file itself is broken (as opposed to the disk or the folder).
bool IsDamage(int rc);
/// The connection's own message when rc is its last result, else SQLite's text for the code.
std::string ErrorOf(sqlite3* db, int rc);
/// Runs plain SQL; its message in error when it fails.
int Exec(sqlite3* db, const char* sql, std::string& error);
void CloseDb(sqlite3*& db);

/// The file a chain of symbolic links ends at (the path itself when it is none).
std::filesystem::path Resolved(const std::filesystem::path& file);

/// Opens a writable connection set up for the store; SQLITE_OK or the failing result code.
int ConnectWritable(const std::filesystem::path& file, sqlite3*& db, std::string& error);
/// Opens a connection that only reads: plainly, or, when the log's shared memory cannot be made (a
/// read-only folder), as an unchanging file.
int ConnectReadOnly(const std::filesystem::path& file, sqlite3*& db, std::string& error);
/// Reads every row it can into values; on a failure what was read stays there.
int LoadValues(sqlite3* db, ValueMap& values, std::string& error);
/// SQLite's quick check of every page; SQLITE_CORRUPT (with its first finding) when a page is damaged.
int QuickCheck(sqlite3* db, std::string& error);

/// The old file and its log go aside under one suffix; returns the new name of the main file, or ""
/// when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& link);
/// What stands at the store's path (or at its log's) and is neither a file nor a link to one, or to a
/// file still to be made, goes aside under a ".corrupt-" suffix, so that a fresh store can be made. The
/// problem to raise when something was moved.
std::optional<PrefsProblem> MoveNonFileAside(const std::filesystem::path& file);
/// Why a file that cannot be written is so, in words a player's log can use.
std::string WhyUnwritable(const std::filesystem::path& file, const std::string& sqliteError);

} // namespace engine::prefs_detail
