#pragma once
// The winning streak: a timed event that counts consecutive level wins and places the player on a
// ladder of tiers by that count. Entering a level while the event is open stores the count as 0; only
// the win of that level stores it back, plus one, so a loss, a quit or a killed game breaks the streak.
// The record is saved whole under "WinningStreakConfig"; the tier in force for the current level and
// the count at its entry live in memory. A scene-object service kept across scene loads.

#include "events/ActivityBase.h"

#include "foundation/tools/MonoSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One tier of the ladder.
struct WinningStreakLevelData {
    /// Position in the list, from 0 (rewritten after every load and merge).
    std::int32_t index = 0;
    /// The count from which the tier is reached.
    std::int32_t exp = 0;
    /// The tier's bonuses ("id,count" joined by ";"); empty for none.
    std::string awards;
};

template <class Archive>
void JsonFields(Archive& a, WinningStreakLevelData& r)
{
    a("index", r.index)("exp", r.exp)("awards", r.awards);
}

/// The event's record.
class WinningStreakConfig : public corvane::Modules::ActivityBase {
public:
    /// The current count of consecutive wins.
    std::int32_t exp = 0;
    /// The tiers, kept sorted by index; absent in a text without them.
    std::optional<std::vector<WinningStreakLevelData>> levels;
};

template <class Archive>
void JsonFields(Archive& a, WinningStreakConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("exp", r.exp)("levels", r.levels);
}

class WinningStreakManager : public Kestrel::Tools::MonoSingleton<WinningStreakManager> {
public:
    static constexpr const char* SaveKey = "WinningStreakConfig";
    static constexpr const char* BadSaveKey = "WinningStreakConfig_bad";

    void OnInit() override { Load(); }
    /// Reads the record, orders its tiers and fixes the tier in force from the count.
    void Load();
    void Save() const;
    /// A remote configuration: read and merged (DateCheck). A text that does not read changes nothing.
    void RefreshConfig(const std::string& json);
    /// Merges a server record: the same edition moves its tiers and window and keeps the count; any
    /// other edition replaces the record and forgets the tier in force; then saves.
    void DateCheck(const WinningStreakConfig& serverConfig);
    /// Sorts the tiers by index and numbers them by position.
    void CheckLevelData();

    /// The highest tier the count has reached (the last in list order whose exp is at most the count).
    const WinningStreakLevelData* Level() const;
    const WinningStreakConfig& Config() const { return localConfig; }
    WinningStreakConfig& Config() { return localConfig; }
    /// The tier in force for the current level.
    const std::optional<WinningStreakLevelData>& ActiveLevel() const { return m_ActiveLevel; }
    std::int32_t EnterGameExp() const { return enterGameExp; }

    /// Open, and a tier is reached.
    bool IsShowIcon() const;
    /// Open, and the tier in force has bonuses: the current level has something at stake.
    bool IsActive() const;
    /// The record is open for the player now.
    bool IsOpen() const { return localConfig.IsOpen(0); }
    /// Level entry: fixes the tier in force, remembers the count and stores 0.
    void SetEnterGameExp();
    /// Level win: stores the entry count plus one.
    void GameWin();

private:
    WinningStreakConfig localConfig;
    std::int32_t enterGameExp = 0;
    std::optional<WinningStreakLevelData> m_ActiveLevel;
};
