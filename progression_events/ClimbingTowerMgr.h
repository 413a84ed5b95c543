#pragma once
// The climbing tower. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The climbing tower's manager.
class ClimbingTowerMgr : public Kestrel::Tools::Singleton<ClimbingTowerMgr> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// Open for the passed level and not complete.
    bool IsShowIcon(bool /*isCheckHotUpdate*/) const { return false; }
    bool IsJoin() const { return false; }
    /// A reached floor's reward is unclaimed.
    bool IsStageFinish() const { return false; }
    /// The current floor is above the last rewarded floor.
    bool IsLoseProgress() const { return false; }
    /// Remembers the current floor.
    void SetEnterGameMultiple() {}
    /// Sets the floor back to the last rewarded one and saves.
    void SetMultiple() {}
    void GameWin() {}
    void GameLost() {}

private:
    friend class Kestrel::Tools::Singleton<ClimbingTowerMgr>;
    ClimbingTowerMgr() = default;
};
