/*
 * Answers the life cap and the extra time of a level from the current tuning values.
 */
#include "services/GameConfig.h"

#include "progression_events/honour_pass/HonorPassManager.h"

std::int32_t GameConfig::EnergyMax() { return HonorPassManager::Instance().IsVip() ? HonorPassLife : DefaultLife; }

std::int32_t GameConfig::GetLevelTimeAdd(std::int32_t levelId)
{
    for (const GroupConfig& range : SectionTimeAdd) {
        if (range.start <= levelId && levelId <= range.end) {
            return range.value;
        }
    }
    return 0;
}

// Assigns into the existing record, so the public references bound to its fields stay valid.
void GameConfig::ResetStatics() { s_Values = GameConfigValues{}; }
