#pragma once
// MLCanvasScaler: a canvas scaler that, when scaling with the screen size, picks per screen whether to
// match the width or the height: the dimension that would overflow decides, so the whole reference
// area always fits on the screen.

#include "engine/ui/CanvasScaler.h"

/// The home screens' canvas scaler.
class MLCanvasScaler : public engine::CanvasScaler {
public:
    MLCanvasScaler() = default;
    MLCanvasScaler(const MLCanvasScaler& other) = default;

    /// 0 (match width) when the screen is relatively narrower than the reference, else 1 (height).
    static float MatchFor(float screenWidth, float screenHeight, const engine::Vector2& reference);

protected:
    void HandleScaleWithScreenSize() override;
};
