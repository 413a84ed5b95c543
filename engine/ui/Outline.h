#pragma once
// Outline: an outline around the object's graphic (colour, distance, on or off as a component). As a
// mesh effect it puts four copies of the mesh, shifted diagonally by the distance and tinted, under it.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseMeshEffect.h"

namespace engine {

class TemplateReader;

/// A graphic's outline.
class Outline : public BaseMeshEffect {
public:
    Outline() = default;
    Outline(const Outline& other) = default;

    void ModifyMesh(VertexHelper& vertices) override;

    const Color& EffectColor() const { return m_EffectColor; }
    void SetEffectColor(const Color& color) { m_EffectColor = color; }
    const Vector2& EffectDistance() const { return m_EffectDistance; }
    void SetEffectDistance(const Vector2& distance) { m_EffectDistance = distance; }
    /// Whether the outline's alpha follows its graphic's.
    bool UseGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { m_UseGraphicAlpha = value; }

    /// Template fields: effectColor, effectDistance, useGraphicAlpha.
    static void ReadTemplate(TemplateReader& reader, Outline& outline);

private:
    Color m_EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 m_EffectDistance{1.0f, -1.0f};
    bool m_UseGraphicAlpha = true;
};

} // namespace engine
