#pragma once
// A text effect that lifts each character along a curve over the element's width: the curve's input
// runs from 0 at the left edge to the width at the right edge.

#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/BaseMeshEffect.h"

namespace engine {
class RectTransform;
class TemplateReader;
} // namespace engine

/// What a template sets on a FontCurve (a base, so that its settings stay public members).
struct FontCurveFields {
    /// The lift along the width; its last key follows the element's width.
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    float curveMultiplier = 1.0f;
    // No ==: the curve has none (the clone check compares its keys).
};

/// Lifts a label's vertices by a curve.
class FontCurve final : public engine::BaseMeshEffect, public FontCurveFields {
public:
    using Fields = FontCurveFields;
    FontCurve() = default;
    FontCurve(const FontCurve& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    void ModifyMesh(engine::VertexHelper& helper) override;

    /// Template fields: curve ([[time, value, in, out], ...]), curveMultiplier.
    static void ReadTemplate(engine::TemplateReader& reader, FontCurve& effect);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    /// Moves the curve's last key to the element's width (value and slopes kept).
    void FitCurveToWidth();

    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        engine::Ref<engine::RectTransform> elementRect;
        /// The width the last key was moved to, so that a change of size moves it again.
        float fittedWidth = -1.0f;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
};
