/*
 * Registers installations in a SQLite table and looks them up by device id or user id. Enter first
 * tries FindByUid and inserts only when that finds nothing, so repeat visits change no row. Both
 * lookups select the same three columns in the order FromRow reads them.
 */
#include "server/store/PlayerStore.h"

namespace gameserver {

namespace {

Player FromRow(const DbRow& row) { return Player{row.Text(0), row.Text(1), row.Int(2)}; }

} // namespace

PlayerStore::PlayerStore(Database& db) : m_Db(db)
{
    m_Db.ExecScript("CREATE TABLE IF NOT EXISTS players ("
                    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                    " uid TEXT NOT NULL UNIQUE,"
                    " user_id TEXT NOT NULL UNIQUE,"
                    " group_id INTEGER NOT NULL,"
                    " created_ms INTEGER NOT NULL)");
}

Player PlayerStore::Enter(const std::string& uid, std::int64_t nowMilliseconds)
{
    std::optional<Player> player;
    m_Db.Transaction([&] {
        player = FindByUid(uid);
        // This leaves only the lambda; the transaction then ends with nothing written, and player
        // already holds the found row.
        if (player) {
            return;
        }
        // The next sequence number names the user; AUTOINCREMENT never hands one out twice.
        const std::int64_t seq =
            m_Db.QueryOne("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'players'), 0) + 1")->Int(0);
        // Number 1 gives user id "100001" and group 1 + 0 % 2 = 1, number 2 gives "100002" and
        // group 2, number 3 gives "100003" and group 1 again.
        player = Player{uid, std::to_string(kFirstUserId + seq - 1), 1 + (seq - 1) % kGroups};
        m_Db.Exec("INSERT INTO players (seq, uid, user_id, group_id, created_ms) VALUES (?, ?, ?, ?, ?)",
                  {seq, player->uid, player->userId, player->groupId, nowMilliseconds});
    });
    return *player;
}

std::optional<Player> PlayerStore::FindByUid(const std::string& uid)
{
    if (const std::optional<DbRow> row =
            m_Db.QueryOne("SELECT uid, user_id, group_id FROM players WHERE uid = ?", {uid})) {
        return FromRow(*row);
    }
    return std::nullopt;
}

std::optional<Player> PlayerStore::FindByUserId(const std::string& userId)
{
    if (const std::optional<DbRow> row =
            m_Db.QueryOne("SELECT uid, user_id, group_id FROM players WHERE user_id = ?", {userId})) {
        return FromRow(*row);
    }
    return std::nullopt;
}

} // namespace gameserver
