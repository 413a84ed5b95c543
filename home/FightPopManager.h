#pragma once
// FightPopManager: the queue of post-level pop-ups of the competitive events. The win panel queues
// the events whose stage finished and opens the gate; while the gate is open the manager waits 0.1 s
// and opens the first queued panel (closing the gate), or closes the gate when nothing is queued.
// Each event panel opens the gate again when it is destroyed.

#include "foundation/tools/MonoSingleton.h"

#include <cstdint>
#include <deque>

/// Post-level pop-up kinds.
enum class PopUIType : std::int32_t { AirshipRace = 0, SailingRace = 1, ClimbingTower = 2, HundredRace = 3 };

/// The post-level pop-up queue (scene-object singleton kept across scene loads).
class FightPopManager : public Kestrel::Tools::MonoSingleton<FightPopManager> {
public:
    /// Appends a request.
    void AddPop(PopUIType type) { _pops.push_back(type); }
    /// Gate: while true the manager counts time and opens the next request.
    bool IsCheckDialog = false;
    float timer = 0.0f;
    const float launchInterval = 0.1f;

    const std::deque<PopUIType>& Queue() const { return _pops; }
    /// Empties the queue and closes the gate (tests: one process runs many levels).
    void Reset();

protected:
    void Update() override;

private:
    void Open(PopUIType type);

    std::deque<PopUIType> _pops;
};
