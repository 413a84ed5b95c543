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

    int PositionCount() const { return static_cast<int>(m_Positions.size()); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    const std::vector<Vector3>& Positions() const { return m_Positions; }
    void SetPositions(std::vector<Vector3> positions) { m_Positions = std::move(positions); }
    /// Joins the last point back to the first.
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool UseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool value) { m_UseWorldSpace = value; }
    float StartWidth() const { return m_StartWidth; }
    void SetStartWidth(float width) { m_StartWidth = width; }
    float EndWidth() const { return m_EndWidth; }
    void SetEndWidth(float width) { m_EndWidth = width; }
    const Color& StartColor() const { return m_StartColor; }
    void SetStartColor(const Color& color) { m_StartColor = color; }
    const Color& EndColor() const { return m_EndColor; }
    void SetEndColor(const Color& color) { m_EndColor = color; }

    Bounds GetBounds() const override;
    /// The band seen along a view's forward, one quad per segment.
    void BuildMesh(const Vector3& viewForward, std::vector<ViewVertex>& vertices, std::vector<int>& indices) const;

    /// Template fields: positions [[x, y, z], ...], loop, useWorldSpace, width (both ends) or startWidth
    /// and endWidth, color (both ends) or startColor and endColor, and the renderer fields.
    static void ReadTemplate(TemplateReader& reader, LineRenderer& renderer);

private:
    Vector3 WorldPoint(int index) const;

    std::vector<Vector3> m_Positions;
    bool m_Loop = false;
    bool m_UseWorldSpace = true;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color::White();
};

} // namespace engine
