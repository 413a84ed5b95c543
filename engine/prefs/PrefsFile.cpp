/*
 * Supplies the SQLite and file-system steps for opening, loading, checking and moving aside a
 * store file. The functions keep no state of their own: a connection is handed over by reference,
 * and SQLite failures come back as a result code with the reason in error. A caller connects,
 * loads the values and runs the check, then asks IsDamage whether the file should be replaced or
 * merely cannot be used as asked.
 */
#include "engine/prefs/PrefsFile.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace engine::prefs_detail {

namespace fs = std::filesystem;

// The low byte holds the primary code, so extended codes count too: SQLITE_CORRUPT_INDEX is 779,
// and 779 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// The connection's message belongs to its latest failure, so it is used only while its code still
// equals rc; otherwise the general text for rc is given.
std::string ErrorOf(sqlite3* db, int rc)
{
    if (db != nullptr && sqlite3_errcode(db) == rc) {
        return sqlite3_errmsg(db);
    }
    return sqlite3_errstr(rc);
}

// SQLite allocates the message, so it is copied into error before it is freed. On success error
// keeps what it had, and sqlite3_free accepts the null pointer.
int Exec(sqlite3* db, const char* sql, std::string& error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errstr(rc);
    }
    sqlite3_free(message);
    return rc;
}

// Clearing the caller's pointer makes a second close harmless and lets null mean "not open".
// sqlite3_close refuses while a prepared statement is left, so statements must be finalized before
// this.
void CloseDb(sqlite3*& db)
{
    if (db != nullptr) {
        sqlite3_close(db);
        db = nullptr;
    }
}

// Links are followed one by one, so a link to a missing file still gives the path it names. A
// relative target counts from the link's folder: /data/a.sqlite linking to ../b.sqlite becomes
// /data/../b.sqlite, then /b.sqlite. The limit of 40 hops ends a circle of links.
fs::path Resolved(const fs::path& file)
{
    fs::path path = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(path, ec)) {
            break;
        }
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.lexically_normal();
}

// On failure db is null again; on success the table exists. Opening alone does not read the file,
// so one that is no database is first noticed by the statements below.
int ConnectWritable(const fs::path& file, sqlite3*& db, std::string& error)
{
    db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, so its message is taken
        // first and the connection then closed.
        error = ErrorOf(db, rc);
        CloseDb(db);
        return rc;
    }
    sqlite3_extended_result_codes(db, 0);
    // A lock held by another connection is waited for up to 2000 ms before SQLITE_BUSY comes back.
    sqlite3_busy_timeout(db, 2000);
    // WAL keeps each committed set in the log at once; NORMAL sync is enough for a killed process,
    // because committed pages are in the operating system's hands before the call returns.
    if ((rc = Exec(db, "PRAGMA journal_mode=WAL;", error)) != SQLITE_OK ||
        (rc = Exec(db, "PRAGMA synchronous=NORMAL;", error)) != SQLITE_OK ||
        (rc =
             Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);",
                  error)) != SQLITE_OK) {
        CloseDb(db);
        return rc;
    }
    return SQLITE_OK;
}

int ConnectReadOnly(const fs::path& file, sqlite3*& db, std::string& error)
{
    db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // The query makes SQLite read the file now, so an unusable one shows here and not at the
        // first load.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr);
    }
    // A WAL database may refuse a plain read-only open when its -shm file cannot be made. With
    // immutable=1 SQLite uses neither locks nor the log, so sets that are still only in the log
    // are not seen. Damage is returned without this second try.
    if (rc != SQLITE_OK && !IsDamage(rc)) {
        CloseDb(db);
        char* uri = sqlite3_mprintf("file:%q?immutable=1", file.c_str());
        rc = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_free(uri);
    }
    if (rc != SQLITE_OK) {
        error = ErrorOf(db, rc);
        CloseDb(db);
    }
    return rc;
}

// Rows are added to values without clearing it, and those read before a failure stay. A row whose
// type matches no case is skipped.
int LoadValues(sqlite3* db, ValueMap& values, std::string& error)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs;", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorOf(db, rc);
        return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text is fetched before its byte count, so the count fits the converted text. Passing
        // the length keeps a key with a zero byte whole.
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
    if (rc != SQLITE_DONE) {
        error = ErrorOf(db, rc);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first row is enough: a sound file gives the single row "ok", anything else names a problem.
// That finding becomes SQLITE_CORRUPT, so IsDamage treats it like an error met while reading.
int QuickCheck(sqlite3* db, std::string& error)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorOf(db, rc);
        return rc;
    }
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string finding = text != nullptr ? text : "";
        rc = finding == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        if (rc != SQLITE_OK) {
            error = "damaged: " + finding;
        }
    } else {
        error = ErrorOf(db, rc);
        if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// The log and shared-memory files go along with the database, or the fresh file would meet an old
// log. The suffix comes before the extra, so the moved set still belongs together: at second 1000,
// p.sqlite-wal becomes p.sqlite.corrupt-1000-wal.
fs::path MoveAside(const fs::path& link)
{
    const fs::path file = Resolved(link);
    const std::string suffix = ".corrupt-" + std::to_string(Clock::UnixSeconds());
    fs::path movedTo;
    for (const char* extra : {"", "-wal", "-shm"}) {
        fs::path from = file;
        from += extra;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec))) {
            continue;
        }
        fs::path to = file;
        to += suffix;
        to += extra;
        fs::rename(from, to, ec);
        // A file that cannot be renamed is removed to free its name. Only a successful move of the
        // main file sets movedTo, so an empty result means that it was not kept.
        if (ec) {
            fs::remove(from, ec);
        } else if (*extra == '\0') {
            movedTo = to;
        }
    }
    return movedTo;
}

std::optional<PrefsProblem> MoveNonFileAside(const fs::path& file)
{
    const std::string suffix = ".corrupt-" + std::to_string(Clock::UnixSeconds());
    std::optional<PrefsProblem> problem;
    for (const char* extra : {"", "-wal", "-shm"}) {
        fs::path at = file;
        at += extra;
        std::error_code ec;
        // The status follows links, so a link to a regular file is left alone, and a link to
        // nothing counts as absent.
        const fs::file_status status = fs::status(at, ec);
        if (!fs::exists(status) || fs::is_regular_file(status)) {
            continue;
        }
        // A link to a folder goes aside itself: the folder it names is not the store's to move.
        const std::string what = fs::is_directory(status) ? "a folder" : "no file";
        fs::path to = at;
        to += suffix;
        fs::rename(at, to, ec);
        if (ec) {
            Log::Error("PlayerPrefs: " + at.string() + " is " + what + ", not a store, and cannot be moved aside (" +
                       ec.message() + ")");
            continue;
        }
        Log::Warning("PlayerPrefs: " + at.string() + " is " + what + ", not a store; it is moved aside to " +
                     to.string() + " and a fresh store begins");
        // Each move is logged, but only the first is returned as the problem.
        if (!problem) {
            problem = PrefsProblem{};
            problem->kind = PrefsProblem::Kind::Damaged;
            problem->file = file;
            problem->reason = at.string() + " is " + what;
            problem->movedTo = to;
        }
    }
    return problem;
}

std::string WhyUnwritable(const fs::path& file, const std::string& sqliteError)
{
    std::error_code ec;
    // is_symlink looks at the link itself and exists at its target, so together they find a link
    // that leads nowhere.
    if (fs::is_symlink(file, ec) && !fs::exists(file, ec)) {
        const fs::path target = Resolved(file);
        std::string reason = "it is a symbolic link to " + target.string() + ", which does not exist";
        if (!fs::is_directory(target.parent_path(), ec)) {
            reason += " in a folder that does not exist";
        }
        return reason;
    }
    const fs::path folder = Resolved(file).parent_path();
    // SQLite creates its -wal and -shm files beside the database, so the folder must be writable
    // too. A bare file name has no parent path and means the current folder.
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
        return "the folder " + folder.string() + " is read-only";
    }
    return sqliteError;
}

} // namespace engine::prefs_detail
