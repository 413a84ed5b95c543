/*
 * Builds the ranked list of one group from two sources: the players' stored rows and rivals
 * computed on the spot. Rivals are never written to the database; they are worked out again for
 * each call from the group's seed and creation time, so only real players need rows. The looks
 * saved by SavePlayerLooks are read back here by group and player. Ranking works on plain rows,
 * and the display fields wait in a map by id until the order is known.
 */
#include "server/competition/GroupStandings.h"

#include "server/core/ServerRequest.h"

#include <algorithm>
#include <map>
#include <optional>

namespace gameserver {

namespace {

// A group without a row and a group whose end is 0 both give 0, which EndedAt takes as no end.
std::int64_t EditionEndMs(Database& db, const StandingsSource& source, std::int64_t groupId)
{
    const std::optional<DbRow> edition =
        db.QueryOne("SELECT end_ms FROM " + source.groupsTable + " WHERE group_id = ?", {groupId});
    return edition ? edition->Int(0) : 0;
}

// The end itself already counts as ended: with endMs 1000, an edition runs at 999 and has ended at
// 1000.
bool EndedAt(std::int64_t endMs, std::int64_t nowMs) { return endMs > 0 && nowMs >= endMs; }

} // namespace

bool EditionEnded(Database& db, const StandingsSource& source, std::int64_t groupId, std::int64_t nowMs)
{
    return EndedAt(EditionEndMs(db, source, groupId), nowMs);
}

void SavePlayerLooks(Database& db, const StandingsSource& source, std::int64_t groupId, const std::string& player,
                     const engine::Json& body)
{
    // A missing head becomes empty here, so the single empty check in the statements below covers
    // both cases.
    const std::string head = OptionalText(body, "headId").value_or("");
    // The smaller table lacks the frame and pass columns, so naming them in a shared statement
    // would fail.
    if (!source.keepsFrameAndVip) {
        db.Exec("INSERT INTO " + source.playersTable + " (group_id, player, nick, head) VALUES (?, ?, ?, ?)" +
                    " ON CONFLICT(group_id, player) DO UPDATE SET nick = excluded.nick, head = excluded.head",
                {groupId, player, OptionalText(body, "nickName").value_or(""), head.empty() ? std::string("1") : head});
        return;
    }
    const std::string frame = OptionalText(body, "photoFrameId").value_or("");
    // The upsert replaces the whole look. A report that leaves out the nickname blanks the stored
    // one, and does not keep the earlier value.
    db.Exec("INSERT INTO " + source.playersTable +
                " (group_id, player, nick, head, photo_frame, pass_vip) VALUES (?, ?, ?, ?, ?, ?)"
                " ON CONFLICT(group_id, player) DO UPDATE SET nick = excluded.nick, head = excluded.head,"
                " photo_frame = excluded.photo_frame, pass_vip = excluded.pass_vip",
            {groupId, player, OptionalText(body, "nickName").value_or(""), head.empty() ? std::string("1") : head,
             frame.empty() ? std::string("1") : frame, BoundedInteger(body, "passVip", 0, 0, 1000)});
}

GroupStandings StandingsOfGroup(Database& db, GroupStore& groups, const StandingsSource& source, std::int64_t groupId,
                                std::int64_t nowMs)
{
    const std::vector<GroupMember> members = groups.Members(groupId);
    std::optional<GroupSeat> seat;
    // Seed, size and creation time belong to the group, so any member's seat gives them; the first
    // is taken. A group without members gets no seat, hence no rivals and an empty list.
    if (!members.empty()) {
        seat = groups.Seat(groupId, members.front().player);
    }
    const std::int64_t endMs = EditionEndMs(db, source, groupId);
    GroupStandings standings;
    standings.ended = EndedAt(endMs, nowMs);

    // The column order here fixes the indexes 0 to 3 read in the loop below.
    const std::string looksQuery = std::string("SELECT nick, head") +
                                   (source.keepsFrameAndVip ? ", photo_frame, pass_vip" : "") + " FROM " +
                                   source.playersTable + " WHERE group_id = ? AND player = ?";
    std::vector<StandingRow> rows;
    std::map<std::string, engine::Json> shown;
    std::string userIds;
    for (const GroupMember& member : members) {
        // The last 0 is a placeholder rank that RankStandings overwrites.
        rows.push_back({member.player, member.progress, member.reachedMs, member.seat, 0});
        // These defaults stand when the player has no row, or when the table keeps no frame and
        // pass.
        engine::Json row{
            {"userId", member.player}, {"nickName", ""}, {"headId", "1"}, {"photoFrameId", "1"}, {"passVip", 0}};
        if (const std::optional<DbRow> looks = db.QueryOne(looksQuery, {groupId, member.player})) {
            row["nickName"] = looks->Text(0);
            row["headId"] = looks->Text(1);
            if (source.keepsFrameAndVip) {
                row["photoFrameId"] = looks->Text(2);
                row["passVip"] = looks->Int(3);
            }
        }
        shown[member.player] = row;
        // Lists real players only, in seat order and separated by commas; the rivals added later
        // are left out.
        userIds += (userIds.empty() ? "" : ",") + member.player;
    }
    if (seat) {
        const RivalSimulator rivals(seat->seed, source.pace);
        // After the end, time stands still for rivals, so every later request computes the same
        // progress for them.
        const std::int64_t until = standings.ended ? endMs : nowMs;
        const auto players = static_cast<std::int64_t>(members.size());
        // Rivals fill the seats players have not taken: size 5 with 2 players gives 3. A later
        // sign-up therefore removes the rival with the highest index.
        const int count = static_cast<int>(std::max<std::int64_t>(0, seat->size - players));
        for (const RivalState& rival : rivals.All(count, seat->createdMs, std::max(until, seat->createdMs))) {
            // Rival seats continue after the players' seats. With 2 players, rival 0 gets seat 2,
            // so a player wins a full tie against a rival.
            rows.push_back({rival.id, rival.progress, rival.reachedMs, players + rival.index, 0});
            shown[rival.id] = engine::Json{{"userId", rival.id},
                                           {"nickName", rival.nickName},
                                           {"headId", std::to_string(rival.headId)},
                                           {"photoFrameId", "1"},
                                           {"passVip", 0}};
        }
    }
    standings.rows = RankStandings(std::move(rows));

    engine::Json list = engine::Json::array();
    for (std::size_t i = 0; i < standings.rows.size(); ++i) {
        // Sorting has changed the order, so the display fields are found by id, not by position.
        engine::Json row = shown[standings.rows[i].id];
        // The index counts from 0 and the rank from 1, so the leader has index 0 and rank 1.
        row["index"] = static_cast<std::int64_t>(i);
        row["badgeId"] = 0;
        row["rank"] = standings.rows[i].rank;
        row["progress"] = standings.rows[i].progress;
        list.push_back(row);
    }
    standings.data = engine::Json::object();
    standings.data["groupId"] = groupId;
    standings.data["rankList"] = list;
    standings.data["stage"] = 1;
    standings.data["complete"] = standings.ended;
    standings.data["userIds"] = userIds;
    return standings;
}

} // namespace gameserver
