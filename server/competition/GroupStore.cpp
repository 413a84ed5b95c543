/*
 * Keeps competition groups and their members in two tables and hands out seats. Join is the entry
 * point: it returns a seat already taken, fills the newest group of the key, or opens a new group
 * with the next ordinal. The group row freezes level, size, player limit and seed at creation, so
 * later sign-ups with another shape do not alter it. Report and Members then work on the group id
 * alone, while Find and Seat read the same columns through different conditions.
 */
#include "server/competition/GroupStore.h"

#include "server/competition/SeededRandom.h"

#include <algorithm>

namespace gameserver {

namespace {

// The seed of a group: the same server seed and key give the same seed on every run.
std::uint64_t GroupSeed(std::uint64_t serverSeed, const GroupKey& key, std::int64_t ordinal)
{
    // Each result feeds the next mix, so the order of event, edition, stage and ordinal is part of
    // the seed. Changing it would give new groups other rivals, while existing groups keep the
    // seed stored in their row.
    std::uint64_t seed = SeededRandom::Mix(serverSeed, SeededRandom::HashText(key.event));
    seed = SeededRandom::Mix(seed, SeededRandom::HashText(key.edition));
    seed = SeededRandom::Mix(seed, static_cast<std::uint64_t>(key.stage));
    return SeededRandom::Mix(seed, static_cast<std::uint64_t>(ordinal));
}

// Reads by position, so both the key query and the query in Seat must select id, level, seat,
// size, seed and creation time in this order.
GroupSeat SeatFrom(const DbRow& row)
{
    GroupSeat seat;
    seat.groupId = row.Int(0);
    seat.level = row.Text(1);
    seat.seat = row.Int(2);
    seat.size = row.Int(3);
    // SQLite keeps 64-bit signed integers; the seed's bits are kept as they are.
    seat.seed = static_cast<std::uint64_t>(row.Int(4));
    seat.createdMs = row.Int(5);
    return seat;
}

// The inner join yields a row only for a player who is a member. Join looks here before adding
// anyone, which keeps a player to one group per key.
constexpr const char* kSeatQuery =
    "SELECT g.id, g.level, m.seat, g.size, g.seed, g.created_ms FROM comp_members m JOIN comp_groups g ON g.id ="
    " m.group_id WHERE g.event = ? AND g.edition = ? AND g.stage = ? AND m.player = ?";

} // namespace

GroupStore::GroupStore(Database& db) : m_Db(db)
{
    // An existing table is left as it is, so a column added to this text would not appear in a
    // database made earlier. The unique constraint keeps two groups of a key from sharing an
    // ordinal, and the member key keeps a player from sitting twice in one group.
    m_Db.ExecScript("CREATE TABLE IF NOT EXISTS comp_groups ("
                    " id INTEGER PRIMARY KEY AUTOINCREMENT, event TEXT NOT NULL, edition TEXT NOT NULL,"
                    " stage INTEGER NOT NULL, ordinal INTEGER NOT NULL, level TEXT NOT NULL, size INTEGER NOT NULL,"
                    " players_max INTEGER NOT NULL, seed INTEGER NOT NULL, created_ms INTEGER NOT NULL,"
                    " UNIQUE (event, edition, stage, ordinal));"
                    "CREATE TABLE IF NOT EXISTS comp_members ("
                    " group_id INTEGER NOT NULL REFERENCES comp_groups(id), player TEXT NOT NULL,"
                    " seat INTEGER NOT NULL, progress INTEGER NOT NULL, reached_ms INTEGER NOT NULL,"
                    " PRIMARY KEY (group_id, player));");
}

std::optional<GroupSeat> GroupStore::Find(const GroupKey& key, const std::string& player)
{
    if (const std::optional<DbRow> row = m_Db.QueryOne(kSeatQuery, {key.event, key.edition, key.stage, player})) {
        return SeatFrom(*row);
    }
    return std::nullopt;
}

std::optional<GroupSeat> GroupStore::Seat(std::int64_t groupId, const std::string& player)
{
    if (const std::optional<DbRow> row = m_Db.QueryOne("SELECT g.id, g.level, m.seat, g.size, g.seed, g.created_ms "
                                                       "FROM comp_members m JOIN comp_groups g ON g.id ="
                                                       " m.group_id WHERE g.id = ? AND m.player = ?",
                                                       {groupId, player})) {
        return SeatFrom(*row);
    }
    return std::nullopt;
}

GroupSeat GroupStore::Join(const GroupKey& key, const std::string& player, const GroupShape& shape, std::int64_t nowMs,
                           std::uint64_t serverSeed)
{
    GroupSeat seat;
    // The lookup, the count and the inserts belong in one transaction, because the seat number and
    // the ordinal are derived from rows read just before they are written.
    m_Db.Transaction([&] {
        // A repeated sign-up ends here: the stored seat is returned with isNew false, and the
        // shape passed in is ignored.
        if (std::optional<GroupSeat> taken = Find(key, player)) {
            seat = *taken;
            return;
        }
        // The newest group of the key, when it has room for another player.
        std::optional<DbRow> open = m_Db.QueryOne(
            "SELECT g.id, (SELECT COUNT(*) FROM comp_members m WHERE m.group_id = g.id), g.players_max"
            " FROM comp_groups g WHERE g.event = ? AND g.edition = ? AND g.stage = ? ORDER BY g.ordinal DESC LIMIT 1",
            {key.event, key.edition, key.stage});
        std::int64_t groupId = 0;
        std::int64_t seatNumber = 0;
        // The member count is also the next free seat number, as seats count from 0: a group with
        // 2 members gives seat 2. This holds only while members are never removed.
        if (open && open->Int(1) < open->Int(2)) {
            groupId = open->Int(0);
            seatNumber = open->Int(1);
        } else {
            // The first group of a key gets ordinal 1 through COALESCE. An aggregate without GROUP
            // BY gives exactly one row, which is why the result is dereferenced unchecked.
            const std::int64_t ordinal =
                m_Db.QueryOne("SELECT COALESCE(MAX(ordinal), 0) + 1 FROM comp_groups WHERE event = ? AND edition = ?"
                              " AND stage = ?",
                              {key.event, key.edition, key.stage})
                    ->Int(0);
            // Size is raised to at least 1 first because clamp needs an upper bound no lower than
            // its lower one. A size of 0 with 3 players per group becomes 1 and 1.
            const std::int64_t size = std::max<std::int64_t>(1, shape.size);
            const std::int64_t playersMax = std::clamp<std::int64_t>(shape.playersPerGroup, 1, size);
            m_Db.Exec("INSERT INTO comp_groups (event, edition, stage, ordinal, level, size, players_max, seed,"
                      " created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {key.event, key.edition, key.stage, ordinal, shape.level, size, playersMax,
                       static_cast<std::int64_t>(GroupSeed(serverSeed, key, ordinal)), nowMs});
            // Has to be read before the member insert, which would replace the last row id.
            groupId = m_Db.LastInsertRowId();
        }
        m_Db.Exec("INSERT INTO comp_members (group_id, player, seat, progress, reached_ms) VALUES (?, ?, ?, 0, ?)",
                  {groupId, player, seatNumber, nowMs});
        // Reading the seat back gives the group's stored level and seed, which may differ from the
        // shape of a player joining an open group.
        seat = *Find(key, player);
        seat.isNew = true;
    });
    return seat;
}

// StandingsOfGroup relies on this list covering seats 0 to n-1 when it numbers the rivals from n.
std::vector<GroupMember> GroupStore::Members(std::int64_t groupId)
{
    std::vector<GroupMember> members;
    for (const DbRow& row : m_Db.Query("SELECT player, seat, progress, reached_ms FROM comp_members WHERE group_id = ?"
                                       " ORDER BY seat",
                                       {groupId})) {
        members.push_back({row.Text(0), row.Int(1), row.Int(2), row.Int(3)});
    }
    return members;
}

bool GroupStore::Report(std::int64_t groupId, const std::string& player, std::int64_t progress, std::int64_t nowMs)
{
    bool found = false;
    m_Db.Transaction([&] {
        const std::optional<DbRow> row =
            m_Db.QueryOne("SELECT progress FROM comp_members WHERE group_id = ? AND player = ?", {groupId, player});
        if (!row) {
            return;
        }
        found = true;
        // Repeating the same value keeps the earlier reach time, and with it the player's place in
        // a tie. Any other value is stored, a lower one too.
        if (row->Int(0) != progress) {
            m_Db.Exec("UPDATE comp_members SET progress = ?, reached_ms = ? WHERE group_id = ? AND player = ?",
                      {progress, nowMs, groupId, player});
        }
    });
    return found;
}

} // namespace gameserver
