#pragma once
// PopIconUtil: the stagger of icon pop-ins scheduled so far on a screen.

/// Seconds of staggered icon entrances (0.2 s per icon); a screen resets it before laying out icons.
struct PopIconUtil {
    static inline float Delay = 0.0f;
};
