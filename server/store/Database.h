#pragma once
// The server's state on disk: one SQLite file in WAL mode, every statement prepared with its values
// bound as parameters (outside input never becomes SQL text), each write committed before its request
// is answered, so a restart or a killed server loses nothing that was answered. One connection shared by the
// server's threads behind a lock; a failure is a DatabaseError, which the router answers as a 500.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace gameserver {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A value bound to a statement or read from a row.
using DbValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

/// One row of a query's result, its columns in select order.
struct DbRow {
    std::vector<DbValue> columns;

    std::int64_t Int(std::size_t column) const;
    double Real(std::size_t column) const;
    std::string Text(std::size_t column) const;
    bool IsNull(std::size_t column) const;
};

class Database {
public:
    /// Opens (creating it and its folder when missing) the file; throws DatabaseError when it cannot.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs one statement with its parameters (?1, ?2 ... or ?).
    void Exec(std::string_view sql, const std::vector<DbValue>& params = {});
    /// Runs one query and returns its rows.
    std::vector<DbRow> Query(std::string_view sql, const std::vector<DbValue>& params = {});
    /// The first row of a query, or nothing.
    std::optional<DbRow> QueryOne(std::string_view sql, const std::vector<DbValue>& params = {});
    /// Runs a script of statements without parameters (a schema).
    void ExecScript(std::string_view sql);
    /// The row id of the last insert made through this connection (inside the same lock).
    std::int64_t LastInsertRowId();
    /// Rows changed by the last statement.
    std::int64_t Changes();

    /// Runs work inside one transaction (immediate: writers wait for each other), committed when it
    /// returns and rolled back when it throws; the lock is held throughout, so nothing interleaves.
    void Transaction(const std::function<void()>& work);

    /// The lock every call takes; hold it across several calls that must see one state.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_Mutex); }

    const std::filesystem::path& File() const { return m_File; }

private:
    std::filesystem::path m_File;
    sqlite3* m_Db = nullptr;
    std::recursive_mutex m_Mutex;
};

} // namespace gameserver
