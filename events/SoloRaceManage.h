#pragma once
// The one-to-one race. This header holds only what the level run calls; until the event itself is built it is
// never open and nobody has joined, so every call below changes nothing.

#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The one-to-one race's manager.
class SoloRaceManage : public Kestrel::Tools::Singleton<SoloRaceManage> {
public:
    /// Start-up; nothing to load until the event is built.
    void OnInit() override {}
    /// The event's remote configuration; ignored until the event is built.
    void RefreshConfig(const std::string& /*json*/) {}
    /// The race's entry shows now (with the flag, its package ready too); never until it is built.
    bool IsShowIcon(bool /*isCheckHotUpdate*/) const { return false; }
    bool IsJoin() const { return false; }
    /// The score step of a won level.
    std::int32_t Score(std::int32_t /*level*/) const { return 0; }
    /// Joined and before the race ends.
    bool IsJoinAndNotEnd() const { return false; }
    /// Records the entered level and how often it was entered in a row, and saves.
    void MarkEnter(std::int32_t /*level*/) {}

private:
    friend class Kestrel::Tools::Singleton<SoloRaceManage>;
    SoloRaceManage() = default;
};
