#pragma once
// The standings every group competition answers: the group's players, shown as they last reported
// themselves, and its simulated rivals in the other seats, ranked, as
// {"groupId", "rankList", "stage", "complete", "userIds"}. From the edition's end on the rivals stop.

#include "server/competition/GroupStore.h"
#include "server/competition/RivalSimulator.h"
#include "server/competition/Standings.h"
#include "server/store/Database.h"

#include "engine/json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gameserver {

/// Where a competition keeps its groups and players, and how its rivals move. The table names go into
/// the SQL as they are: they are the modules' own constants, never a request's text.
struct StandingsSource {
    /// The table with each group's end (group_id, end_ms); 0 there: no end.
    std::string groupsTable;
    /// The table of how players show (group_id, player, nick, head, and photo_frame, pass_vip when
    /// keepsFrameAndVip); a player without a row shows no name, head "1".
    std::string playersTable;
    /// False when the players' table keeps only nick and head: every frame shows "1", pass vip 0.
    bool keepsFrameAndVip = true;
    /// The rivals' pace; its cap is where they stop.
    RivalPace pace;
};

struct GroupStandings {
    /// Ranked, players and rivals.
    std::vector<StandingRow> rows;
    /// The edition's end was reached.
    bool ended = false;
    /// The answer's data, "stage" 1 and "complete" when ended; a competition with stages sets both.
    engine::Json data;
};

/// Whether the group's edition has ended at nowMs; a group without an end never does.
bool EditionEnded(Database& db, const StandingsSource& source, std::int64_t groupId, std::int64_t nowMs);
/// Keeps how the player shows from a report's "nickName", "headId" (and "photoFrameId", "passVip");
/// an empty head or frame is "1". A field of the wrong type is refused (BadRequest).
void SavePlayerLooks(Database& db, const StandingsSource& source, std::int64_t groupId, const std::string& player,
                     const engine::Json& body);

/// The group's standings at nowMs. The caller holds the database's lock.
GroupStandings StandingsOfGroup(Database& db, GroupStore& groups, const StandingsSource& source, std::int64_t groupId,
                                std::int64_t nowMs);

} // namespace gameserver
