#pragma once
// The hundred-player race. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The hundred-player race's manager.
class HundredRaceManager : public Kestrel::Tools::Singleton<HundredRaceManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// The event's entry is shown (with the flag, also its package ready).
    /// A final award is waiting to be fetched.
    bool CheekFetchFinalAward() const { return false; }
    bool IsShowIcon(bool /*isCheckHotUpdate*/) const { return false; }
    /// Marks that a turn was entered.
    void EnterTurn() {}
    /// Joined in the open race.
    bool IsStageFinish() const { return false; }
    void GameWin() {}
    void GameLost() {}

private:
    friend class Kestrel::Tools::Singleton<HundredRaceManager>;
    HundredRaceManager() = default;
};
