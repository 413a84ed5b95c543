#pragma once
// The sailing race. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>

/// The sailing race's manager.
class SailingRaceManager : public Kestrel::Tools::Singleton<SailingRaceManager> {
public:
    /// Open and joined: progress + 1 and a report.
    void GameWin() {}
    bool IsShowIcon(bool /*isCheckHotUpdate*/) const { return false; }
    bool IsJoin() const { return false; }
    bool IsStageFinish() const { return false; }

private:
    friend class Kestrel::Tools::Singleton<SailingRaceManager>;
    SailingRaceManager() = default;
};
