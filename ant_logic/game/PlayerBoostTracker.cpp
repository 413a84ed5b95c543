/*
 * Counts down a boost started through SetActive and appends a deactivation command to the caller's
 * queue when it ends. SetActive and Tick both clear _active before they call EmitDeactivated,
 * which only reads the time fields.
 */
#include "ant_logic/game/PlayerBoostTracker.h"

bool PlayerBoostTracker::SetActive(bool active, float availableSeconds, std::vector<ViewCommand>& outQueue)
{
    if (active) {
        if (availableSeconds <= 0 || _active) {
            return false;
        }
        _active = true;
        _remaining = availableSeconds;
        _availableAtActivate = availableSeconds;
        return true;
    }
    if (!_active) {
        return false;
    }
    _active = false;
    EmitDeactivated(outQueue);
    return true;
}

void PlayerBoostTracker::Tick(float dt, bool systemBoostActive, std::vector<ViewCommand>& outQueue)
{
    if (_active) {
        _remaining -= dt;
        if (_remaining <= 0) {
            // Clamped before the report: started with 5 seconds, 0.1 left and dt 0.3 still reports
            // 5 used.
            _remaining = 0;
            _active = false;
            EmitDeactivated(outQueue);
        }
    }
    // A boost that ran out just above is already inactive, so it is not reported twice.
    if (systemBoostActive && _active) {
        _active = false;
        EmitDeactivated(outQueue);
    }
}

void PlayerBoostTracker::EmitDeactivated(std::vector<ViewCommand>& outQueue) const
{
    ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::PlayerBoostDeactivated);
    cmd.UsedSeconds = _availableAtActivate - _remaining;
    outQueue.push_back(cmd);
}
