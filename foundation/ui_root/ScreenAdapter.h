#pragma once
// Factors between the device's pixels and the 720 x 1280 design units, and the unsafe bands at the top
// and bottom of the screen. Every value is computed afresh from the engine's screen on each read.

/// Design-size factors and safe-area bands.
class ScreenAdapter {
public:
    static constexpr float DesignWidth = 720.0f;
    static constexpr float DesignHeight = 1280.0f;

    /// 720 / width: design units per pixel across.
    static float WidthFactor();
    /// 1280 / height: design units per pixel down.
    static float HeightFactor();
    /// width / 720.
    static float WidthRatio();
    /// height / 1280.
    static float HeightRatio();
    /// 720 / 1280.
    static float DesignRatio();
    /// width / height.
    static float AspectRatio();
    /// The band above the safe area, in design units.
    static float SafeAreaOffsetY();
    /// The band below the safe area, in design units.
    static float SafeAreaBottom();
    /// The screen's height-to-width ratio relative to the design's 1280 / 720.
    static float RealHeightWidthScaleFactor();
};
