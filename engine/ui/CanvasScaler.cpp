/*
 * Turns the screen's size or dots per inch into a scale factor and a pixels-per-unit value, and
 * puts both on the Canvas of the same object. The setters store a field and call Refit, which asks
 * the canvas to fit; the canvas in turn calls Handle, so the scale is worked out there and not in
 * the setters. Handle chooses by render mode first, then by scale mode, and the handlers here
 * finish in ApplyToCanvas.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode mode)
{
    m_Fields.scaleMode = mode;
    Refit();
}

void CanvasScaler::SetScaleFactor(float factor)
{
    // Keeps the stored factor above zero: 0 or -2 becomes 0.01. NaN does too, because std::max
    // returns its first argument when the comparison is false.
    m_Fields.scaleFactor = std::max(0.01f, factor);
    Refit();
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution)
{
    m_Fields.referenceResolution = resolution;
    Refit();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode)
{
    m_Fields.matchMode = mode;
    Refit();
}

void CanvasScaler::SetMatchWidthOrHeight(float match)
{
    m_Fields.matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    Refit();
}

void CanvasScaler::SetReferencePixelsPerUnit(float value)
{
    m_Fields.referencePixelsPerUnit = value;
    Refit();
}

void CanvasScaler::Refit()
{
    // Without a canvas, or while inactive, the new value is just stored and counts from the next
    // Handle.
    if (Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && IsActiveAndEnabled()) {
        canvas->Fit();
    }
}

void CanvasScaler::Handle()
{
    const Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsRootCanvas()) {
        return;
    }
    if (canvas->GetRenderMode() == RenderMode::WorldSpace) {
        // A world-space canvas does not depend on the screen, so the scale mode is passed over.
        ApplyToCanvas(1.0f, m_Fields.referencePixelsPerUnit);
        return;
    }
    switch (m_Fields.scaleMode) {
    case ScaleMode::ConstantPixelSize: HandleConstantPixelSize(); break;
    case ScaleMode::ScaleWithScreenSize: HandleScaleWithScreenSize(); break;
    case ScaleMode::ConstantPhysicalSize: HandleConstantPhysicalSize(); break;
    }
}

void CanvasScaler::HandleConstantPixelSize() { ApplyToCanvas(m_Fields.scaleFactor, m_Fields.referencePixelsPerUnit); }

void CanvasScaler::HandleScaleWithScreenSize()
{
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // A reference side of zero or less is replaced by the screen's own side, which makes that
    // ratio 1 instead of dividing by zero.
    const float refWidth = m_Fields.referenceResolution.x > 0.0f ? m_Fields.referenceResolution.x : width;
    const float refHeight = m_Fields.referenceResolution.y > 0.0f ? m_Fields.referenceResolution.y : height;
    float scale = 1.0f;
    switch (m_Fields.matchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // Blend in log space so that a match of 0.5 treats doubling width and height alike.
        const float logWidth = std::log2(width / refWidth);
        const float logHeight = std::log2(height / refHeight);
        // For a 1440 x 1280 screen and a 720 x 1280 reference the logs are 1 and 0: a match of 0
        // gives scale 2, 1 gives 1, and 0.5 gives about 1.41.
        scale = std::exp2(logWidth + (logHeight - logWidth) * m_Fields.matchWidthOrHeight);
        break;
    }
    // With those same ratios of 2 and 1, Expand takes 1, so the whole reference area fits on the
    // screen; Shrink takes 2, so the reference height runs past it.
    case ScreenMatchMode::Expand: scale = std::min(width / refWidth, height / refHeight); break;
    case ScreenMatchMode::Shrink: scale = std::max(width / refWidth, height / refHeight); break;
    }
    ApplyToCanvas(scale, m_Fields.referencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize()
{
    // Sizes are in points (1/72 inch).
    constexpr float kPointsPerInch = 72.0f;
    constexpr float kSpriteDpi = 96.0f;
    const float dpi = Screen::Dpi() > 0.0f ? Screen::Dpi() : m_FallbackScreenDpi;
    // At 96 dpi the scale is 1.333 and 100 pixels per unit become 75, so their product is 100
    // again.
    ApplyToCanvas(dpi / kPointsPerInch, m_Fields.referencePixelsPerUnit * kPointsPerInch / kSpriteDpi);
}

void CanvasScaler::ApplyToCanvas(float scaleFactor, float referencePixelsPerUnit)
{
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->SetScaleFactor(scaleFactor);
        canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
    }
}

void CanvasScaler::ReadTemplate(TemplateReader& reader, CanvasScaler& scaler)
{
    ReadEnumField<ScaleMode>(reader, "uiScaleMode", scaler.m_Fields.scaleMode,
                             {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                              {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                              {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}});
    ReadEnumField<ScreenMatchMode>(reader, "screenMatchMode", scaler.m_Fields.matchMode,
                                   {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                    {"Expand", ScreenMatchMode::Expand},
                                    {"Shrink", ScreenMatchMode::Shrink}});
    reader("scaleFactor", scaler.m_Fields.scaleFactor)("referenceResolution", scaler.m_Fields.referenceResolution);
    reader("matchWidthOrHeight", scaler.m_Fields.matchWidthOrHeight)("referencePixelsPerUnit",
                                                                     scaler.m_Fields.referencePixelsPerUnit);
}

} // namespace engine
