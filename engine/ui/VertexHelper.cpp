/*
 * Stores a mesh as a vertex list plus a list of indices, three to a triangle. The Add methods
 * append to both, offsetting new indices by the vertex count beforehand. GetUIVertexStream expands
 * the mesh into plain triangles, and after Clear, AddUIVertexTriangleStream can load an edited
 * stream back; a quad then returns with six vertices instead of four.
 */
#include "engine/ui/VertexHelper.h"

namespace engine {

void VertexHelper::Clear()
{
    m_Vertices.clear();
    m_Indices.clear();
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector4& uv0)
{
    UIVertex vertex;
    vertex.position = position;
    vertex.color = color;
    vertex.uv0 = uv0;
    m_Vertices.push_back(vertex);
}

void VertexHelper::AddTriangle(int a, int b, int c) { m_Indices.insert(m_Indices.end(), {a, b, c}); }

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad)
{
    // Taken before the vertices go in: with 8 present, the triangles are (8, 9, 10) and (10, 11,
    // 8).
    const int start = CurrentVertCount();
    for (const UIVertex& vertex : quad) {
        m_Vertices.push_back(vertex);
    }
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream)
{
    const int start = CurrentVertCount();
    for (const UIVertex& vertex : stream) {
        m_Vertices.push_back(vertex);
    }
    // Leftover vertices form no triangle: a stream of 7 stores all seven but yields two triangles.
    for (int i = 0; i + 2 < static_cast<int>(stream.size()); i += 3) {
        AddTriangle(start + i, start + i + 1, start + i + 2);
    }
}

std::vector<UIVertex> VertexHelper::GetUIVertexStream() const
{
    std::vector<UIVertex> stream;
    stream.reserve(m_Indices.size());
    for (const int index : m_Indices) {
        // AddTriangle accepts any numbers, so the range is checked here; an index without a vertex
        // adds nothing to the stream.
        if (index >= 0 && index < CurrentVertCount()) {
            stream.push_back(m_Vertices[static_cast<std::size_t>(index)]);
        }
    }
    return stream;
}

UIVertex VertexHelper::PopulateUIVertex(int index) const
{
    return index >= 0 && index < CurrentVertCount() ? m_Vertices[static_cast<std::size_t>(index)] : UIVertex{};
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index)
{
    if (index >= 0 && index < CurrentVertCount()) {
        m_Vertices[static_cast<std::size_t>(index)] = vertex;
    }
}

} // namespace engine
