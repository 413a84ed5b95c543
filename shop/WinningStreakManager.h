#pragma once
// The winning streak. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The winning streak's manager.
class WinningStreakManager : public Kestrel::Tools::Singleton<WinningStreakManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// The event's configuration is open.
    bool IsOpen() const { return false; }
    /// Open and the tier active at level entry has rewards.
    bool IsActive() const { return false; }
    /// Remembers the streak level and experience and sets the stored experience to 0.
    void SetEnterGameExp() {}
    void GameWin() {}

private:
    friend class Kestrel::Tools::Singleton<WinningStreakManager>;
    WinningStreakManager() = default;
};
