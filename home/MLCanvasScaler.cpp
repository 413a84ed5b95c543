/*
 * Chooses the match value anew whenever the canvas is scaled, before the base scaler uses it.
 */
#include "home/MLCanvasScaler.h"

#include "engine/render/Screen.h"

float MLCanvasScaler::MatchFor(float screenWidth, float screenHeight, const engine::Vector2& reference)
{
    if (reference.x <= 0.0f || reference.y <= 0.0f) {
        return 0.0f;
    }
    // For a 1080 by 1920 reference, a 1080 by 2400 screen gives 1 < 1.25, hence 0.
    return screenWidth / reference.x < screenHeight / reference.y ? 0.0f : 1.0f;
}

void MLCanvasScaler::HandleScaleWithScreenSize()
{
    SetMatchWidthOrHeight(MatchFor(static_cast<float>(engine::Screen::Width()),
                                   static_cast<float>(engine::Screen::Height()), ReferenceResolution()));
    engine::CanvasScaler::HandleScaleWithScreenSize();
}
