#pragma once
// The mesh a UI graphic would draw: vertices (position in the element's local space, colour, texture
// coordinates) and triangles. Graphics build it on request and mesh effects rewrite it, so tests can
// read what an image or a label would show without drawing.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <array>
#include <vector>

namespace engine {

/// One vertex of a UI mesh.
struct UIVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0;
    Vector4 uv1;
};

/// Builds and edits a UI mesh.
class VertexHelper {
public:
    void Clear();
    int CurrentVertCount() const { return static_cast<int>(m_Vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(m_Indices.size()); }

    void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0);
    void AddVert(const UIVertex& vertex) { m_Vertices.push_back(vertex); }
    /// A triangle of vertex indices (clockwise seen from the front).
    void AddTriangle(int a, int b, int c);
    /// Four vertices and the triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    /// Appends a triangle list: every three vertices one triangle.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    /// The triangles as a list of vertices, three per triangle (six per quad).
    std::vector<UIVertex> GetUIVertexStream() const;
    /// Reads and writes a vertex by index (a bad index reads a default vertex and writes nothing).
    UIVertex PopulateUIVertex(int index) const;
    void SetUIVertex(const UIVertex& vertex, int index);

    const std::vector<UIVertex>& Vertices() const { return m_Vertices; }
    const std::vector<int>& Indices() const { return m_Indices; }

private:
    std::vector<UIVertex> m_Vertices;
    std::vector<int> m_Indices;
};

} // namespace engine
