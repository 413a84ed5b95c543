#pragma once

// A monotonic stopwatch in milliseconds: the tuner measures its wall-clock budget against one, and tests
// hand in one they drive themselves.
class IStopwatch {
public:
    virtual ~IStopwatch() = default;
    // Starts measuring from zero.
    virtual void Restart() = 0;
    // Milliseconds since the last Restart.
    virtual double ElapsedMilliseconds() = 0;
};
