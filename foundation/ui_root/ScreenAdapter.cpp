/*
 * Divides the engine's screen size and safe area by the design size, casting pixel counts to float
 * first so that the ratios keep their fraction.
 */
#include "foundation/ui_root/ScreenAdapter.h"

#include "engine/render/Screen.h"

namespace {

float Width() { return static_cast<float>(engine::Screen::Width()); }

float Height() { return static_cast<float>(engine::Screen::Height()); }

} // namespace

float ScreenAdapter::WidthFactor() { return DesignWidth / Width(); }

float ScreenAdapter::HeightFactor() { return DesignHeight / Height(); }

float ScreenAdapter::WidthRatio() { return Width() / DesignWidth; }

float ScreenAdapter::HeightRatio() { return Height() / DesignHeight; }

float ScreenAdapter::DesignRatio() { return 0.5625f; }

float ScreenAdapter::AspectRatio() { return Width() / Height(); }

float ScreenAdapter::SafeAreaOffsetY()
{
    const engine::Rect safe = engine::Screen::SafeArea();
    // Both bands use the width factor, although they are vertical: 120 pixels on a 1080-wide
    // screen become 120 * 720 / 1080 = 80 units.
    return (Height() - (safe.height + safe.y)) * DesignWidth / Width();
}

float ScreenAdapter::SafeAreaBottom() { return engine::Screen::SafeArea().y * DesignWidth / Width(); }

float ScreenAdapter::RealHeightWidthScaleFactor() { return Height() / Width() / 1.7777778f; }
