#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <vector>

// The player's bought speed boost: runs down in frame time, and every way it ends (by the player, by
// running out, by the automatic boost taking over, at the level's end) reports the seconds used once.
class PlayerBoostTracker {
public:
    bool IsActive() const { return _active; }
    float Remaining() const { return _remaining; }

    // On: refused for no seconds or a boost already running. Off: refused when none runs; reports.
    bool SetActive(bool active, float availableSeconds, std::vector<ViewCommand>& outQueue);
    // Runs the boost down; it stops at 0, or at once while the automatic boost is on.
    void Tick(float dt, bool systemBoostActive, std::vector<ViewCommand>& outQueue);
    // PlayerBoostDeactivated with the seconds used since it was switched on.
    void EmitDeactivated(std::vector<ViewCommand>& outQueue) const;

private:
    bool _active = false;
    float _remaining = 0;
    float _availableAtActivate = 0;
};
