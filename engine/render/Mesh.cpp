/*
 * Stores mesh data, builds the cube and quad, and derives bounds and normals from vertices and
 * triangles. All sub-meshes index one common vertex list, and at least one sub-mesh exists at any
 * time. Changing vertices refreshes the bounds at once, whereas normals change only through
 * SetNormals, RecalculateNormals, Clear or assignment. Uv channels are kept as four components
 * plus the dimension they were set with.
 */
#include "engine/render/Mesh.h"

#include "engine/log/Log.h"

#include <atomic>

namespace engine {

namespace {

std::uint64_t NextMeshId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

bool ValidChannel(int channel)
{
    // The range check must come before any access to m_Uvs, whose size is fixed at kUvChannels.
    if (channel < 0 || channel >= Mesh::kUvChannels) {
        Log::Warning("Mesh: uv channel " + std::to_string(channel) + " does not exist (0 to 7)");
        return false;
    }
    return true;
}

const std::vector<int>& NoTriangles()
{
    // A static list gives GetTriangles something that outlives the call to refer to.
    static const std::vector<int> none;
    return none;
}

} // namespace

// Starts with one empty sub-mesh, so index 0 is valid from the beginning.
Mesh::Mesh() : m_InstanceId(NextMeshId()) { m_SubMeshes.emplace_back(); }

// A new data member must be added here and in operator=, since both list the members by hand.
// Declaring these also suppresses the implicit moves, so std::move on a Mesh copies it.
Mesh::Mesh(const Mesh& other)
    : m_InstanceId(NextMeshId()),
      m_Name(other.m_Name),
      m_IsReadable(other.m_IsReadable),
      m_Vertices(other.m_Vertices),
      m_Normals(other.m_Normals),
      m_Colors(other.m_Colors),
      m_SubMeshes(other.m_SubMeshes),
      m_Uvs(other.m_Uvs),
      m_Bounds(other.m_Bounds)
{}

Mesh& Mesh::operator=(const Mesh& other)
{
    // Assigning copies the data; the mesh keeps its own identity.
    if (this != &other) {
        m_Name = other.m_Name;
        m_IsReadable = other.m_IsReadable;
        m_Vertices = other.m_Vertices;
        m_Normals = other.m_Normals;
        m_Colors = other.m_Colors;
        m_SubMeshes = other.m_SubMeshes;
        m_Uvs = other.m_Uvs;
        m_Bounds = other.m_Bounds;
    }
    return *this;
}

Mesh Mesh::CreateCube(float size)
{
    const float h = size * 0.5f;
    // Each face: its normal and two axes spanning it, wound clockwise seen from outside.
    struct Face {
        Vector3 normal, u, v;
    };
    // In every row v cross u equals the normal, which is what the corner order below needs to wind
    // the triangles outward.
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    Mesh mesh;
    mesh.SetName("Cube");
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    for (const Face& face : faces) {
        // Faces don't share vertices, so each corner keeps its face's flat normal and own uv. The
        // second face starts at base 4 and adds triangles 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(vertices.size());
        const Vector3 centre = face.normal * h;
        const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const Vector2& c : corners) {
            // Corner values 0 and 1 become minus and plus half the edge. With size 2, the first
            // face has its centre at (0, 0, -1) and its first corner at (-1, -1, -1).
            vertices.push_back(centre + face.u * ((c.x - 0.5f) * size) + face.v * ((c.y - 0.5f) * size));
            normals.push_back(face.normal);
            uvs.push_back(c);
        }
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(0, uvs);
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::CreateQuad(float size)
{
    const float h = size * 0.5f;
    Mesh mesh;
    mesh.SetName("Quad");
    mesh.SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    mesh.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // The element type is spelled out to select among the three SetUVs overloads.
    mesh.SetUVs(0, std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    mesh.RecalculateBounds();
    return mesh;
}

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    m_Vertices = std::move(vertices);
    // This replaces any box given earlier through SetBounds.
    RecalculateBounds();
}

// The span must not point into this mesh's own vertices, because vector::assign does not allow a
// source inside itself.
void Mesh::WriteVertices(std::span<const Vector3> vertices)
{
    m_Vertices.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
}

// Indices are joined without an offset, as they all refer to the same vertex list.
std::vector<int> Mesh::Triangles() const
{
    std::vector<int> all;
    for (const auto& subMesh : m_SubMeshes) {
        all.insert(all.end(), subMesh.begin(), subMesh.end());
    }
    return all;
}

void Mesh::SetTriangles(std::vector<int> triangles) { m_SubMeshes.assign(1, std::move(triangles)); }

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh)
{
    if (subMesh < 0) {
        return;
    }
    if (subMesh >= SubMeshCount()) {
        // Sub-meshes in between are created empty: with one present, setting index 3 makes four,
        // and 1 and 2 hold no triangles.
        m_SubMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    }
    m_SubMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const
{
    // The reference stays usable only until the sub-meshes are next changed; an index out of range
    // gives the empty list.
    return subMesh >= 0 && subMesh < SubMeshCount() ? m_SubMeshes[static_cast<std::size_t>(subMesh)] : NoTriangles();
}

// Shrinking drops the triangles of the removed sub-meshes, and counts below 1 become 1.
void Mesh::SetSubMeshCount(int count) { m_SubMeshes.resize(static_cast<std::size_t>(count < 1 ? 1 : count)); }

int Mesh::UvDimension(int channel) const
{
    // Unlike the uv getters and setters, this answers 0 for a bad channel without logging.
    return channel >= 0 && channel < kUvChannels ? m_Uvs[static_cast<std::size_t>(channel)].dimension : 0;
}

std::vector<Vector2> Mesh::GetUVs2(int channel) const
{
    std::vector<Vector2> out;
    if (ValidChannel(channel)) {
        for (const Vector4& v : m_Uvs[static_cast<std::size_t>(channel)].values) {
            out.emplace_back(v.x, v.y);
        }
    }
    return out;
}

std::vector<Vector3> Mesh::GetUVs3(int channel) const
{
    std::vector<Vector3> out;
    if (ValidChannel(channel)) {
        for (const Vector4& v : m_Uvs[static_cast<std::size_t>(channel)].values) {
            out.emplace_back(v.x, v.y, v.z);
        }
    }
    return out;
}

std::vector<Vector4> Mesh::GetUVs4(int channel) const
{
    return ValidChannel(channel) ? m_Uvs[static_cast<std::size_t>(channel)].values : std::vector<Vector4>{};
}

void Mesh::SetUVs(int channel, const std::vector<Vector2>& uvs)
{
    if (!ValidChannel(channel)) {
        return;
    }
    UvChannel& c = m_Uvs[static_cast<std::size_t>(channel)];
    // An empty list resets the dimension, so the channel counts as unset again.
    c.dimension = uvs.empty() ? 0 : 2;
    c.values.clear();
    for (const Vector2& v : uvs) {
        c.values.emplace_back(v.x, v.y, 0.0f, 0.0f);
    }
}

void Mesh::SetUVs(int channel, const std::vector<Vector3>& uvs)
{
    if (!ValidChannel(channel)) {
        return;
    }
    UvChannel& c = m_Uvs[static_cast<std::size_t>(channel)];
    c.dimension = uvs.empty() ? 0 : 3;
    c.values.clear();
    for (const Vector3& v : uvs) {
        c.values.emplace_back(v.x, v.y, v.z, 0.0f);
    }
}

void Mesh::SetUVs(int channel, const std::vector<Vector4>& uvs)
{
    if (!ValidChannel(channel)) {
        return;
    }
    UvChannel& c = m_Uvs[static_cast<std::size_t>(channel)];
    c.dimension = uvs.empty() ? 0 : 4;
    c.values = uvs;
}

void Mesh::RecalculateBounds()
{
    if (m_Vertices.empty()) {
        m_Bounds = Bounds();
        return;
    }
    // The box starts at the first vertex rather than the origin: x values 5 and 7 give 5 to 7, not
    // 0 to 7.
    Bounds bounds(m_Vertices.front(), Vector3::Zero());
    for (const Vector3& v : m_Vertices) {
        bounds.Encapsulate(v);
    }
    m_Bounds = bounds;
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> normals(m_Vertices.size());
    const std::vector<int> triangles = Triangles();
    const auto count = static_cast<int>(m_Vertices.size());
    // The bound i + 2 leaves out an incomplete triple at the end.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i];
        const int b = triangles[i + 1];
        const int c = triangles[i + 2];
        // SetTriangles stores indices unchecked, so triangles that point outside the vertex list
        // are skipped here.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;
        }
        // Clockwise winding seen from the front, with +z away from the viewer.
        const Vector3 n =
            Vector3::Cross(m_Vertices[static_cast<std::size_t>(b)] - m_Vertices[static_cast<std::size_t>(a)],
                           m_Vertices[static_cast<std::size_t>(c)] - m_Vertices[static_cast<std::size_t>(a)]);
        // The cross product's length is twice the triangle's area, so it is added unnormalised to
        // let larger triangles weigh more. Right-angled legs of 2 and 2 add length 4, legs of 1
        // and 1 add length 1.
        normals[static_cast<std::size_t>(a)] += n;
        normals[static_cast<std::size_t>(b)] += n;
        normals[static_cast<std::size_t>(c)] += n;
    }
    for (Vector3& n : normals) {
        n = n.Normalized();
    }
    m_Normals = std::move(normals);
}

void Mesh::Clear()
{
    m_Vertices.clear();
    m_Normals.clear();
    m_Colors.clear();
    // Keeps the one empty sub-mesh the rest of the class counts on. The id and the readable flag
    // are also left alone.
    m_SubMeshes.assign(1, {});
    for (UvChannel& c : m_Uvs) {
        c = UvChannel{};
    }
    m_Bounds = Bounds();
}

} // namespace engine
