#include "ant_logic/game/BeatScheduler.h"

#include <limits>

BeatScheduler::BeatScheduler(float interval) : _interval(interval), _nextBeatTime(std::numeric_limits<float>::max()) {}

std::int32_t BeatScheduler::Update(float clock, bool hasActiveBox)
{
    if (!hasActiveBox) {
        if (_active) {
            _active = false;
            _nextBeatTime = std::numeric_limits<float>::max();
        }
        return 0;
    }
    if (!_active) {
        _active = true;
        _nextBeatTime = clock + _interval;
        return 1;
    }
    if (clock < _nextBeatTime) {
        return 0;
    }
    std::int32_t count = 0;
    do {
        const float next = _nextBeatTime + _interval;
        ++count;
        // A beat time that no longer advances (no interval, or a clock too large for it) would never
        // catch up with the clock: one beat per frame then.
        if (!(next > _nextBeatTime)) {
            _nextBeatTime = clock + _interval;
            break;
        }
        _nextBeatTime = next;
    } while (_nextBeatTime <= clock);
    return count;
}
