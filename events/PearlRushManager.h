#pragma once
// The pearl rush. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The pearl rush's manager.
class PearlRushManager : public Kestrel::Tools::Singleton<PearlRushManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// The open test without the forbidden time, for the level.
    bool IsOpenNotForbiddenTime(std::int32_t /*level*/) const { return false; }
    /// Open for the level (with the forbidden time).
    bool IsOpen(std::int32_t /*level*/) const { return false; }
    /// The player has a group and a level.
    /// The pearl rush's entry shows now; never until the event is built.
    bool IsShowIcon() const { return false; }
    bool IsJoin() const { return false; }
    /// Remembers the current multiple as the entry multiple.
    void SetEnterGameMultiple() {}
    /// Sets the multiple while open; saves when asked.
    void SetMultiple(std::int32_t /*target*/, bool /*save*/) {}
    void Save() {}
    /// Adds the entry multiple as experience.
    void GameWin() {}

private:
    friend class Kestrel::Tools::Singleton<PearlRushManager>;
    PearlRushManager() = default;
};
