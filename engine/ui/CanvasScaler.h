#pragma once
// CanvasScaler: sets its root canvas's scale factor from the screen. The UI is designed for
// 720 x 1280; "scale with screen size" blends the width and height ratios in log space by the
// match value (0 = follow the width, 1 = follow the height). Derived scalers may change the match
// before the standard computation.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class TemplateReader;

/// Scales a root canvas for the screen.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler& other) = default;

    ScaleMode UiScaleMode() const { return m_Fields.scaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    /// Scale of the constant-pixel-size mode.
    float ScaleFactor() const { return m_Fields.scaleFactor; }
    void SetScaleFactor(float factor);
    const Vector2& ReferenceResolution() const { return m_Fields.referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution);
    ScreenMatchMode GetScreenMatchMode() const { return m_Fields.matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float MatchWidthOrHeight() const { return m_Fields.matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    float ReferencePixelsPerUnit() const { return m_Fields.referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value);
    /// Dots per inch to assume when the screen reports none (physical mode).
    float FallbackScreenDpi() const { return m_FallbackScreenDpi; }
    void SetFallbackScreenDpi(float dpi) { m_FallbackScreenDpi = dpi; }

    /// Computes and sets the canvas's scale factor (the canvas calls this before it fits).
    void Handle();

    /// Template fields: uiScaleMode (ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize),
    /// scaleFactor, referenceResolution, screenMatchMode (MatchWidthOrHeight, Expand, Shrink),
    /// matchWidthOrHeight, referencePixelsPerUnit.
    static void ReadTemplate(TemplateReader& reader, CanvasScaler& scaler);

protected:
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();
    /// Applies a scale factor and pixels-per-unit to the canvas.
    void ApplyToCanvas(float scaleFactor, float referencePixelsPerUnit);

private:
    void Refit();

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
        float scaleFactor = 1.0f;
        Vector2 referenceResolution{720.0f, 1280.0f};
        ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
        float matchWidthOrHeight = 0.0f;
        float referencePixelsPerUnit = 100.0f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    float m_FallbackScreenDpi = 96.0f;
};

} // namespace engine
