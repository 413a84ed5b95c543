/*
 * Keeps the win count across levels by taking it out of the saved record at level entry and
 * putting it back, one higher, on a win. Loading and merging both pass through the same sort and
 * renumbering, on which the tier lookup relies. SetEnterGameExp must come before GameWin, because
 * the win is computed from the count remembered in memory and not from the saved one.
 */
#include "shop/WinningStreakManager.h"

#include "events/SavedRecord.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "services/EncryptSet.h"

#include <algorithm>

namespace {

constexpr const char* kTag = "WinningStreak";

// Level() points into localConfig.levels, which a merge can reassign, so the tier in force is held
// as a copy.
std::optional<WinningStreakLevelData> CopyOf(const WinningStreakLevelData* tier)
{
    return tier != nullptr ? std::optional(*tier) : std::nullopt;
}

} // namespace

void WinningStreakManager::Load()
{
    localConfig = LoadSavedRecord<WinningStreakConfig>(kTag, SaveKey, BadSaveKey);
    CheckLevelData();
    m_ActiveLevel = CopyOf(Level());
}

void WinningStreakManager::Save() const { EncryptSet::SetString(SaveKey, engine::ToJsonText(localConfig)); }

void WinningStreakManager::RefreshConfig(const std::string& json)
{
    WinningStreakConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning(std::string("[") + kTag + "] the configuration does not read, nothing changes: " + error);
        return;
    }
    DateCheck(server);
}

void WinningStreakManager::DateCheck(const WinningStreakConfig& serverConfig)
{
    // The remembered entry count goes too: otherwise a win in a level begun under the old edition
    // would carry its count into the new one. After the reset that win stores 1.
    const auto replace = [&] {
        localConfig = serverConfig;
        m_ActiveLevel.reset();
        enterGameExp = 0;
    };
    if (localConfig.PeriodsIsNotNull()) {
        if (localConfig.periods == serverConfig.periods) {
            localConfig.levels = serverConfig.levels;
            localConfig.startTime = serverConfig.startTime;
            localConfig.endTime = serverConfig.endTime;
            localConfig.openLevel = serverConfig.openLevel;
        } else {
            replace();
        }
    } else if (serverConfig.IsOpen(0)) {
        replace();
    }
    CheckLevelData();
    Save();
}

void WinningStreakManager::CheckLevelData()
{
    if (!localConfig.levels) {
        localConfig.levels.emplace();
    }
    std::vector<WinningStreakLevelData>& levels = *localConfig.levels;
    // Tiers with equal indexes keep their order from the text, so indexes 2, 5, 5 become 0, 1, 2
    // predictably.
    std::stable_sort(
        levels.begin(), levels.end(),
        [](const WinningStreakLevelData& a, const WinningStreakLevelData& b) { return a.index < b.index; });
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i].index = static_cast<std::int32_t>(i);
    }
}

const WinningStreakLevelData* WinningStreakManager::Level() const
{
    // No early exit: with thresholds 0, 3, 6 and a count of 4, tiers 0 and 1 match and the later
    // one stays. Null means no tier matches.
    const WinningStreakLevelData* reached = nullptr;
    if (localConfig.levels) {
        for (const WinningStreakLevelData& tier : *localConfig.levels) {
            if (tier.exp <= localConfig.exp) {
                reached = &tier;
            }
        }
    }
    return reached;
}

bool WinningStreakManager::IsShowIcon() const { return localConfig.IsOpen(0) && Level() != nullptr; }

bool WinningStreakManager::IsActive() const
{
    return localConfig.IsOpen(0) && m_ActiveLevel && !m_ActiveLevel->awards.empty();
}

void WinningStreakManager::SetEnterGameExp()
{
    // The tier must be copied before the count is zeroed, or it would be looked up for 0. Entering
    // with 4 remembers 4 and saves 0; a win then saves 5.
    m_ActiveLevel = CopyOf(Level());
    enterGameExp = localConfig.exp;
    localConfig.exp = 0;
    Save();
}

void WinningStreakManager::GameWin()
{
    localConfig.exp = enterGameExp + 1;
    Save();
    m_ActiveLevel = CopyOf(Level());
}
