#pragma once
// Meshes as data: vertices, triangles in sub-meshes, normals, colours, eight uv channels of 2 to 4
// components, and bounds. Code reads and writes them at run time (big blocks, caves) and copies them.

#include "engine/json/Json.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A triangle mesh.
class Mesh {
public:
    static constexpr int kUvChannels = 8;

    Mesh();
    /// A copy with a new identity.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    /// A cube of the given edge around the origin (24 vertices, 12 triangles, uv 0).
    static Mesh CreateCube(float size = 1.0f);
    /// A quad of the given edge in the x-y plane facing -z (towards the camera).
    static Mesh CreateQuad(float size = 1.0f);
    /// The mesh resource at path (a JSON object: "name", "readable", "vertices" [[x, y, z], ...],
    /// "triangles" [i, ...], "normals" and "uv0" to "uv7", lists of 2 to 4 numbers per vertex), shared by
    /// every caller; null with a warning when it is missing or malformed.
    static std::shared_ptr<Mesh> Load(std::string_view path);
    /// The mesh a description holds, or null with the reason in error.
    static std::shared_ptr<Mesh> FromJson(const Json& description, std::string& error);
    /// Forgets the loaded meshes (later loads read the files again).
    static void ClearCache();

    std::uint64_t InstanceId() const { return m_InstanceId; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    bool IsReadable() const { return m_IsReadable; }
    void SetReadable(bool readable) { m_IsReadable = readable; }

    const std::vector<Vector3>& Vertices() const { return m_Vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    /// Rewrites the vertices in place, without allocating while their count stays, and recalculates the
    /// bounds (a mesh rebuilt every frame).
    void WriteVertices(std::span<const Vector3> vertices);
    std::size_t VertexCount() const { return m_Vertices.size(); }
    const std::vector<Vector3>& Normals() const { return m_Normals; }
    void SetNormals(std::vector<Vector3> normals) { m_Normals = std::move(normals); }
    const std::vector<Color>& Colors() const { return m_Colors; }
    void SetColors(std::vector<Color> colors) { m_Colors = std::move(colors); }

    /// Every sub-mesh's triangle indices, one after another.
    std::vector<int> Triangles() const;
    /// Replaces the mesh's triangles by one sub-mesh.
    void SetTriangles(std::vector<int> triangles);
    /// Sets one sub-mesh's triangles (adding sub-meshes up to it).
    void SetTriangles(std::vector<int> triangles, int subMesh);
    const std::vector<int>& GetTriangles(int subMesh) const;
    int SubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    void SetSubMeshCount(int count);

    /// Components stored in a uv channel (0 when empty).
    int UvDimension(int channel) const;
    /// The channel as 2-, 3- or 4-component lists (missing components read 0).
    std::vector<Vector2> GetUVs2(int channel) const;
    std::vector<Vector3> GetUVs3(int channel) const;
    std::vector<Vector4> GetUVs4(int channel) const;
    void SetUVs(int channel, const std::vector<Vector2>& uvs);
    void SetUVs(int channel, const std::vector<Vector3>& uvs);
    void SetUVs(int channel, const std::vector<Vector4>& uvs);

    /// The box around the vertices, as last computed.
    const Bounds& GetBounds() const { return m_Bounds; }
    void SetBounds(const Bounds& bounds) { m_Bounds = bounds; }
    void RecalculateBounds();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Empties the mesh (the name stays).
    void Clear();

private:
    struct UvChannel {
        int dimension = 0;
        std::vector<Vector4> values;
    };

    std::uint64_t m_InstanceId;
    std::string m_Name;
    bool m_IsReadable = true;
    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Color> m_Colors;
    std::vector<std::vector<int>> m_SubMeshes;
    std::array<UvChannel, kUvChannels> m_Uvs;
    Bounds m_Bounds;
};

} // namespace engine
