#pragma once
// The airship race. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The airship race's manager.
class AirshipRaceManager : public Kestrel::Tools::Singleton<AirshipRaceManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// The open test without the forbidden time, for the level.
    bool IsOpenNotForbiddenTime(std::int32_t /*level*/) const { return false; }
    /// The player data has a group id and a group level.
    /// The race's configuration shows its entry now; never until the race is built.
    bool IsShowIcon() const { return false; }
    bool IsJoin() const { return false; }
    /// Remembers the current progress.
    void SetEnterGameScore() {}
    void SetProgressZero() {}
    void Save() {}
    /// Restores the remembered progress, adds 1 and reports.
    void GameWin() {}
    /// Grouped, reward untaken and complete.
    bool IsStageFinish() const { return false; }

private:
    friend class Kestrel::Tools::Singleton<AirshipRaceManager>;
    AirshipRaceManager() = default;
};
