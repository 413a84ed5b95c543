/*
 * Keeps a line's points and turns them into a camera-facing band of separate quads. Points pass
 * through one conversion to world space, which both the bounds and the mesh use. Width and colour
 * are interpolated by point index, not by distance along the line.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/json/JsonMath.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count)
{
    // A negative count empties the list.
    m_Fields.positions.resize(static_cast<std::size_t>(std::max(0, count)));
}

Vector3 LineRenderer::GetPosition(int index) const
{
    return index >= 0 && index < PositionCount() ? m_Fields.positions[static_cast<std::size_t>(index)]
                                                 : Vector3::Zero();
}

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    if (index >= 0 && index < PositionCount()) {
        m_Fields.positions[static_cast<std::size_t>(index)] = position;
    }
}

// Does no range check, unlike GetPosition: callers must pass an index below PositionCount().
Vector3 LineRenderer::WorldPoint(int index) const
{
    const Vector3& p = m_Fields.positions[static_cast<std::size_t>(index)];
    return m_Fields.useWorldSpace ? p : GetTransform().TransformPoint(p);
}

Bounds LineRenderer::GetBounds() const
{
    if (m_Fields.positions.empty()) {
        return Bounds(GetTransform().Position(), Vector3::Zero());
    }
    // Starts at the first point rather than at the origin, which would otherwise be included in
    // the box.
    Bounds bounds(WorldPoint(0), Vector3::Zero());
    for (int i = 1; i < PositionCount(); ++i) {
        bounds.Encapsulate(WorldPoint(i));
    }
    return bounds;
}

void LineRenderer::BuildMesh(const Vector3& viewForward, std::vector<ViewVertex>& vertices,
                             std::vector<int>& indices) const
{
    const int count = PositionCount();
    if (count < 2) {
        return;
    }
    // Four points give three segments when open and four when looped, the last one running from
    // point 3 back to point 0.
    const int segments = m_Fields.loop ? count : count - 1;
    for (int s = 0; s < segments; ++s) {
        const int a = s;
        const int b = (s + 1) % count;
        const float ta = static_cast<float>(a) / static_cast<float>(count - 1);
        // The closing segment ends at point 0, whose own fraction is 0; using 1 keeps the end
        // width and colour along it instead of running back to the start's. The divisor is at
        // least 1, as count is at least 2.
        const float tb = m_Fields.loop && b == 0 ? 1.0f : static_cast<float>(b) / static_cast<float>(count - 1);
        const Vector3 pa = WorldPoint(a);
        const Vector3 pb = WorldPoint(b);
        Vector3 side = Vector3::Cross(pb - pa, viewForward);
        // The cross product vanishes when the two points coincide or the segment runs along the
        // view, leaving no sideways direction to normalize, so the segment gets no quad.
        if (side.SqrMagnitude() < 1e-12f) {
            continue;
        }
        side = side.Normalized();
        // Half the width goes to each side of the line: from width 1 to 3, the middle (ta 0.5) is
        // 2 wide, so wa is 1.
        const float wa = (m_Fields.startWidth + (m_Fields.endWidth - m_Fields.startWidth) * ta) * 0.5f;
        const float wb = (m_Fields.startWidth + (m_Fields.endWidth - m_Fields.startWidth) * tb) * 0.5f;
        const Color ca = Color::Lerp(m_Fields.startColor, m_Fields.endColor, ta);
        const Color cb = Color::Lerp(m_Fields.startColor, m_Fields.endColor, tb);
        // Indices count from what the caller's vector already holds, so several lines can be
        // appended to one mesh.
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({pa - side * wa, ca, {ta, 0}, {}});
        vertices.push_back({pa + side * wa, ca, {ta, 1}, {}});
        vertices.push_back({pb + side * wb, cb, {tb, 1}, {}});
        vertices.push_back({pb - side * wb, cb, {tb, 0}, {}});
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
}

void LineRenderer::ReadTemplate(TemplateReader& reader, LineRenderer& renderer)
{
    Renderer::ReadTemplate(reader, renderer);
    reader("positions", renderer.m_Fields.positions)("loop", renderer.m_Fields.loop)("useWorldSpace",
                                                                                     renderer.m_Fields.useWorldSpace);
    // The shorthand sets both ends before the separate fields are read, so an endWidth given
    // beside width wins for its end. Colour below follows the same order.
    if (reader.Has("width")) {
        reader("width", renderer.m_Fields.startWidth);
        renderer.m_Fields.endWidth = renderer.m_Fields.startWidth;
    }
    reader("startWidth", renderer.m_Fields.startWidth)("endWidth", renderer.m_Fields.endWidth);
    if (reader.Has("color")) {
        reader("color", renderer.m_Fields.startColor);
        renderer.m_Fields.endColor = renderer.m_Fields.startColor;
    }
    reader("startColor", renderer.m_Fields.startColor)("endColor", renderer.m_Fields.endColor);
}

} // namespace engine
