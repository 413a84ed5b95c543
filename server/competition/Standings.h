#pragma once
// Standings of a group: who is ahead of whom. More progress is ahead; at equal progress, who reached it
// first; at the same moment, the lower seat. A row's rank is 1 + the rows ahead of it.

#include <cstdint>
#include <string>
#include <vector>

namespace gameserver {

struct StandingRow {
    std::string id;
    std::int64_t progress = 0;
    std::int64_t reachedMs = 0;
    /// Seat in the group (players first, then rivals), the last tie-break.
    std::int64_t seat = 0;
    /// Set by Rank.
    std::int64_t rank = 0;
};

/// The rows in standing order, each with its rank.
std::vector<StandingRow> RankStandings(std::vector<StandingRow> rows);
/// How many rows reached target.
std::int64_t CountReached(const std::vector<StandingRow>& rows, std::int64_t target);

} // namespace gameserver
