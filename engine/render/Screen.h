#pragma once
// The device screen: size in pixels and the safe area free of cut-outs, both settable so that tests
// and the headless program can stand for any phone. Nothing reads a real display.

#include "engine/math/Rect.h"

#include <cstdint>

namespace engine {

/// Screen size, safe area and window mode.
class Screen {
public:
    /// Width in pixels.
    static int Width();
    /// Height in pixels.
    static int Height();
    /// The rectangle in pixels (origin bottom left) free of notches and system bars.
    static Rect SafeArea();
    /// Dots per inch (0 when unknown).
    static float Dpi();
    static bool FullScreen();

    /// Sets the size; the safe area becomes the whole screen.
    static void SetSize(int width, int height);
    /// Sets the safe area (clipped to the screen).
    static void SetSafeArea(const Rect& area);
    /// Sets the size and the window mode, as a desktop window change does.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetDpi(float dpi);

    /// Grows on every change, so canvases can tell when to fit again.
    static std::uint64_t Revision();
    /// Back to 720 x 1280, full safe area, full screen.
    static void Reset();
};

} // namespace engine
