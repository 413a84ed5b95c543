/*
 * Orders a group's rows by progress, reach time and seat and numbers them, and counts how many
 * reached a given progress.
 */
#include "server/competition/Standings.h"

#include <algorithm>

namespace gameserver {

std::vector<StandingRow> RankStandings(std::vector<StandingRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const StandingRow& a, const StandingRow& b) {
        if (a.progress != b.progress) {
            return a.progress > b.progress;
        }
        if (a.reachedMs != b.reachedMs) {
            return a.reachedMs < b.reachedMs;
        }
        return a.seat < b.seat;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Ranks are positions, so even rows equal in all three values get different ranks.
        rows[i].rank = static_cast<std::int64_t>(i) + 1;
    }
    return rows;
}

// Needs no sorted rows, and a row exactly at the target counts.
std::int64_t CountReached(const std::vector<StandingRow>& rows, std::int64_t target)
{
    return std::count_if(rows.begin(), rows.end(), [target](const StandingRow& row) { return row.progress >= target; });
}

} // namespace gameserver
