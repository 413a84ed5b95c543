#pragma once

#include <cstdint>

// The common spawn beat on the engine's logic clock: beats are anchored to the first one, fire at once
// when a box becomes ready, and stop while no box may spawn.
class BeatScheduler {
public:
    explicit BeatScheduler(float interval);

    // The number of beats due now: 1 in the frame a box first becomes ready, then one per interval
    // passed (several after a long frame); 0 while no box may spawn, which also switches the beat off.
    std::int32_t Update(float clock, bool hasActiveBox);

    float NextBeatTime() const { return _nextBeatTime; }
    bool IsActive() const { return _active; }

private:
    float _interval;
    bool _active = false;
    float _nextBeatTime;
};
