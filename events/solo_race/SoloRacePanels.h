#pragma once
// The one-to-one race's panels the win panel opens. This header holds what the win panel calls; until
// the race exists, the score step ends at once and the race panel never shows.

#include <cstdint>
#include <functional>

/// The score step shown after a won level.
class SoloRaceAnimationPanel {
public:
    /// Shows the step; done runs when it ends.
    static void ShowView(std::int32_t /*score*/, const std::function<void()>& done)
    {
        if (done) {
            done();
        }
    }
};

/// The race's own panel.
class SoloRacePanel {
public:
    static void ShowView() {}
    static bool IsDisplay() { return false; }
};
