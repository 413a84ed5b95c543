#pragma once
// LineRenderer: a line through points (world space, or the object's space), optionally closed into a
// loop, of a width and colour running from start to end, drawn as a band facing the camera.

#include "engine/math/Color.h"
#include "engine/render/CameraView.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

/// Draws a line.
class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;

    int PositionCount() const { return static_cast<int>(m_Fields.positions.size()); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& Positions() const { return m_Fields.positions; }
    void SetPositions(std::vector<Vector3> positions) { m_Fields.positions = std::move(positions); }
    /// Joins the last point back to the first.
    bool Loop() const { return m_Fields.loop; }
    void SetLoop(bool loop) { m_Fields.loop = loop; }
    bool UseWorldSpace() const { return m_Fields.useWorldSpace; }
    void SetUseWorldSpace(bool value) { m_Fields.useWorldSpace = value; }
    float StartWidth() const { return m_Fields.startWidth; }
    void SetStartWidth(float width) { m_Fields.startWidth = width; }
    float EndWidth() const { return m_Fields.endWidth; }
    void SetEndWidth(float width) { m_Fields.endWidth = width; }
    const Color& StartColor() const { return m_Fields.startColor; }
    void SetStartColor(const Color& color) { m_Fields.startColor = color; }
    const Color& EndColor() const { return m_Fields.endColor; }
    void SetEndColor(const Color& color) { m_Fields.endColor = color; }

    Bounds GetBounds() const override;
    /// The band seen along a view's forward, one quad per segment.
    void BuildMesh(const Vector3& viewForward, std::vector<ViewVertex>& vertices, std::vector<int>& indices) const;

    /// Template fields: positions [[x, y, z], ...], loop, useWorldSpace, width (both ends) or startWidth
    /// and endWidth, color (both ends) or startColor and endColor, and the renderer fields.
    static void ReadTemplate(TemplateReader& reader, LineRenderer& renderer);

private:
    Vector3 WorldPoint(int index) const;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::vector<Vector3> positions;
        bool loop = false;
        bool useWorldSpace = true;
        float startWidth = 1.0f;
        float endWidth = 1.0f;
        Color startColor = Color::White();
        Color endColor = Color::White();

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
