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

    const Color& EffectColor() const { return m_Fields.effectColor; }
    void SetEffectColor(const Color& color) { m_Fields.effectColor = color; }
    const Vector2& EffectDistance() const { return m_Fields.effectDistance; }
    void SetEffectDistance(const Vector2& distance) { m_Fields.effectDistance = distance; }
    /// Whether the outline's alpha follows its graphic's.
    bool UseGraphicAlpha() const { return m_Fields.useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { m_Fields.useGraphicAlpha = value; }

    /// Template fields: effectColor, effectDistance, useGraphicAlpha.
    static void ReadTemplate(TemplateReader& reader, Outline& outline);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
        Vector2 effectDistance{1.0f, -1.0f};
        bool useGraphicAlpha = true;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
