#pragma once
// The team collection. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The team collection's manager.
class TeamCollectManager : public Kestrel::Tools::Singleton<TeamCollectManager> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    bool IsShowIcon(bool /*isCheckHotUpdate*/) const { return false; }
    bool IsJoin() const { return false; }
    /// Items gathered in the current level.
    std::int32_t tempCollectCount() const { return 0; }

private:
    friend class Kestrel::Tools::Singleton<TeamCollectManager>;
    TeamCollectManager() = default;
};
