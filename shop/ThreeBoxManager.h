#pragma once
// The three boxes. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The three-box offer's manager.
class ThreeBoxManager : public Kestrel::Tools::Singleton<ThreeBoxManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// Adds 1 to the score while the event is open.
    void GameWin() {}

private:
    friend class Kestrel::Tools::Singleton<ThreeBoxManager>;
    ThreeBoxManager() = default;
};
