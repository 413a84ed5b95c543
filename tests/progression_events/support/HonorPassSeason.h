#pragma once
// Honour pass seasons for tests anywhere: a season open now for every level, or one whose window has
// passed, with its premium track owned or not.

#include "progression_events/honour_pass/HonorPassManager.h"

#include "services/DateTools.h"

namespace honour_pass_test {

/// Two levels (0 and 1, needing 2 points); open from an hour ago for a week, or closed since an hour.
inline HonorPassConfig Season(bool open = true, bool bought = false, std::int64_t periods = 1)
{
    const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
    HonorPassConfig season;
    season.periods = periods;
    season.startTime = now - (open ? 3600 : 8 * 86400);
    season.endTime = open ? now + 7 * 86400 : now - 3600;
    season.openLevel = "0-10000";
    season.isBuy = bought;
    season.sku = "honor_pass";
    season.passLevelConfig = std::vector<HonorPassLevelConfigItem>{
        {0, 0, {{"10011,1", 0, std::nullopt, false}, {"0,0", 0, std::nullopt, false}}},
        {2, 1, {{"10012,1", 0, std::nullopt, false}, {"99991,1000", 0, std::nullopt, false}}}};
    return season;
}

/// Stores a season as the live record (saved).
inline void Store(const HonorPassConfig& season) { HonorPassManager::Instance().SetConfig(season); }

} // namespace honour_pass_test
