/*
 * Wraps one SQLite connection for the server's threads. Exec and Query take the recursive lock,
 * prepare a Statement, bind the values and step it to its end; ExecScript passes plain text
 * straight to SQLite. Because the lock is recursive, Transaction and callers of Lock can hold it
 * while they make further calls. SQLite failures become DatabaseError with the library's own
 * message.
 */
#include "server/store/Database.h"

#include <sqlite3.h>

#include <climits>
#include <system_error>

namespace gameserver {

namespace {

// Owns one prepared statement for the length of a call and finalizes it on every way out,
// exceptions included.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : m_Db(db)
    {
        // SQLite takes the length as an int, and a negative one would mean reading up to a NUL,
        // hence the size test. Just the first statement of the text is compiled; several at once
        // need ExecScript.
        if (sql.size() > static_cast<std::size_t>(INT_MAX) ||
            sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_Statement, nullptr) != SQLITE_OK) {
            throw DatabaseError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(m_Statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite numbers parameters from 1, so params[0] goes to index 1. A value too many fails with
    // an exception, while a parameter left without a value counts as NULL.
    void Bind(const std::vector<DbValue>& params)
    {
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            int result = SQLITE_OK;
            if (std::holds_alternative<std::nullptr_t>(params[i])) {
                result = sqlite3_bind_null(m_Statement, index);
            } else if (const auto* integer = std::get_if<std::int64_t>(&params[i])) {
                result = sqlite3_bind_int64(m_Statement, index, *integer);
            } else if (const auto* real = std::get_if<double>(&params[i])) {
                result = sqlite3_bind_double(m_Statement, index, *real);
            } else {
                const std::string& text = std::get<std::string>(params[i]);
                // SQLITE_TRANSIENT makes SQLite copy the text, so params need not outlive the
                // call.
                result =
                    sqlite3_bind_text64(m_Statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            if (result != SQLITE_OK) {
                throw DatabaseError(std::string("cannot bind a value: ") + sqlite3_errmsg(m_Db));
            }
        }
    }

    /// True while a row is ready.
    bool Step()
    {
        const int result = sqlite3_step(m_Statement);
        if (result == SQLITE_ROW) {
            return true;
        }
        if (result == SQLITE_DONE) {
            return false;
        }
        throw DatabaseError(std::string("a statement failed: ") + sqlite3_errmsg(m_Db));
    }

    DbRow Row() const
    {
        DbRow row;
        const int count = sqlite3_column_count(m_Statement);
        row.columns.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(m_Statement, i)) {
            case SQLITE_INTEGER:
                row.columns.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(m_Statement, i)));
                break;
            case SQLITE_FLOAT: row.columns.emplace_back(sqlite3_column_double(m_Statement, i)); break;
            case SQLITE_NULL: row.columns.emplace_back(nullptr); break;
            default: {
                // The text must be fetched before its byte count, because fetching may convert the
                // value and change its length. Blobs come this way too, and the count preserves
                // embedded NULs.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, i));
                const int bytes = sqlite3_column_bytes(m_Statement, i);
                row.columns.emplace_back(std::string(text != nullptr ? text : "", static_cast<std::size_t>(bytes)));
            }
            }
        }
        return row;
    }

private:
    sqlite3* m_Db;
    sqlite3_stmt* m_Statement = nullptr;
};

} // namespace

// Reals are cut toward zero (2.9 gives 2), while NULL and text give 0, even the text "12". A
// column out of range throws std::out_of_range.
std::int64_t DbRow::Int(std::size_t column) const
{
    const DbValue& value = columns.at(column);
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return *integer;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return static_cast<std::int64_t>(*real);
    }
    return 0;
}

double DbRow::Real(std::size_t column) const
{
    const DbValue& value = columns.at(column);
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    return 0.0;
}

// Integers are written out in decimal, but a real gives an empty text, just as NULL does.
std::string DbRow::Text(std::size_t column) const
{
    const DbValue& value = columns.at(column);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*integer);
    }
    return {};
}

bool DbRow::IsNull(std::size_t column) const { return std::holds_alternative<std::nullptr_t>(columns.at(column)); }

Database::Database(const std::filesystem::path& file) : m_File(file)
{
    std::error_code ec;
    if (file.has_parent_path()) {
        // The error code is not examined: if the folder cannot be made, the open below fails and
        // reports it.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (sqlite3_open_v2(file.string().c_str(), &m_Db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the close.
        const std::string why = m_Db != nullptr ? sqlite3_errmsg(m_Db) : "out of memory";
        sqlite3_close(m_Db);
        m_Db = nullptr;
        throw DatabaseError("cannot open " + file.string() + ": " + why);
    }
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_Db, 5000);
    try {
        // WAL keeps readers and the writer apart; every commit is in the file before the reply goes,
        // so a killed or restarted server loses nothing it answered (NORMAL syncs at checkpoints: only
        // a power cut could cost the last moments, as with the game's own store).
        ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close(m_Db);
        m_Db = nullptr;
        throw;
    }
}

Database::~Database() { sqlite3_close(m_Db); }

void Database::Exec(std::string_view sql, const std::vector<DbValue>& params)
{
    const std::lock_guard lock(m_Mutex);
    Statement statement(m_Db, sql);
    statement.Bind(params);
    // Stepping to the end finishes statements that also return rows; those rows are dropped.
    while (statement.Step()) {}
}

// Collects the whole result before returning, so no statement stays open once the lock is
// released.
std::vector<DbRow> Database::Query(std::string_view sql, const std::vector<DbValue>& params)
{
    const std::lock_guard lock(m_Mutex);
    Statement statement(m_Db, sql);
    statement.Bind(params);
    std::vector<DbRow> rows;
    while (statement.Step()) {
        rows.push_back(statement.Row());
    }
    return rows;
}

std::optional<DbRow> Database::QueryOne(std::string_view sql, const std::vector<DbValue>& params)
{
    // Fetches all rows and keeps the first, so a query that can match many should carry its own
    // LIMIT 1.
    std::vector<DbRow> rows = Query(sql, params);
    if (rows.empty()) {
        return std::nullopt;
    }
    return std::move(rows.front());
}

// Copies the text because sqlite3_exec needs a terminating NUL, which a string_view does not
// promise. Outside a transaction, statements that ran before a failing one stay committed.
void Database::ExecScript(std::string_view sql)
{
    const std::lock_guard lock(m_Mutex);
    char* message = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(m_Db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message != nullptr ? message : sqlite3_errmsg(m_Db);
        sqlite3_free(message);
        throw DatabaseError("a schema statement failed: " + why);
    }
}

// The id belongs to the connection, which all threads share: hold Lock() from the insert to this
// call, or another thread's insert may be the one reported.
std::int64_t Database::LastInsertRowId()
{
    const std::lock_guard lock(m_Mutex);
    return sqlite3_last_insert_rowid(m_Db);
}

std::int64_t Database::Changes()
{
    const std::lock_guard lock(m_Mutex);
    return sqlite3_changes(m_Db);
}

// The recursive lock lets work call Exec and Query. A nested Transaction fails at its BEGIN, which
// stands outside the try, so the inner call rolls nothing back itself; its exception makes the
// outer one roll back unless work catches it. A failed COMMIT is rolled back as well.
void Database::Transaction(const std::function<void()>& work)
{
    const std::lock_guard lock(m_Mutex);
    ExecScript("BEGIN IMMEDIATE");
    try {
        work();
        ExecScript("COMMIT");
    } catch (...) {
        try {
            ExecScript("ROLLBACK");
        } catch (...) {
            // The original failure is the one worth reporting.
        }
        throw;
    }
}

} // namespace gameserver
