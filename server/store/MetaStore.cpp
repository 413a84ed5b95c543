/*
 * Keeps named values as text rows in one SQLite table, made by the constructor before any read or
 * write, with the number methods built on Get and Set.
 */
#include "server/store/MetaStore.h"

#include "engine/text/Parse.h"

namespace gameserver {

MetaStore::MetaStore(Database& db) : m_Db(db)
{
    m_Db.ExecScript("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

std::optional<std::string> MetaStore::Get(const std::string& key)
{
    if (const std::optional<DbRow> row = m_Db.QueryOne("SELECT value FROM meta WHERE key = ?", {key})) {
        return row->Text(0);
    }
    return std::nullopt;
}

void MetaStore::Set(const std::string& key, const std::string& value)
{
    m_Db.Exec("INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
              {key, value});
}

std::int64_t MetaStore::GetInt(const std::string& key, std::int64_t fallback)
{
    std::int64_t value = 0;
    const std::optional<std::string> text = Get(key);
    return text && engine::TryParseInt64(*text, value) ? value : fallback;
}

std::int64_t MetaStore::Increment(const std::string& key)
{
    std::int64_t value = 0;
    m_Db.Transaction([&] {
        // Read and write run in one transaction, so the count moves as one step: "7" becomes "8",
        // and an absent or non-numeric value counts as 0 and becomes "1".
        value = GetInt(key, 0) + 1;
        Set(key, std::to_string(value));
    });
    return value;
}

} // namespace gameserver
