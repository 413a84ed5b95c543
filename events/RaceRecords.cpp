/*
 * Lets callers walk standings without a list, through one shared empty vector.
 */
#include "events/RaceRecords.h"

namespace corvane::Modules {

const std::vector<RankListItem>& RespRaceData::Rows() const
{
    static const std::vector<RankListItem> none;
    return rankList ? *rankList : none;
}

} // namespace corvane::Modules
