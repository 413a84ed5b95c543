/*
 * Resizes tagged meshes by moving their vertices, so that borders need not stretch with the block.
 * GetRemapped looks in the cache, checks that the mesh is readable, finds its tag channel, lets
 * MeshRemapMath compute the new positions and stores a copy of the mesh carrying them. A failing
 * step goes through Degrade, which caches the source in place of a result. The axes detected on
 * the way are what FaceCameraRotation needs to turn the mesh.
 */
#include "ant_view/pixel/BigBlockMeshRemapper.h"

#include "engine/log/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/text/Format.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace BigBlockMeshRemapper {

namespace {

using Key = std::tuple<std::uint64_t, int, int, int, int>;

// A key in meshes without a partner in axes is a degraded one. The log set goes by mesh instance
// alone, so further sizes of a mesh do not log again.
struct Caches {
    std::map<Key, std::shared_ptr<engine::Mesh>> meshes;
    std::map<Key, MeshRemapMath::DetectedAxes> axes;
    std::set<std::uint64_t> statsLogged;
};

Caches& Cache()
{
    static Caches caches;
    return caches;
}

std::vector<float> ToFlat(const std::vector<engine::Vector3>& vertices)
{
    std::vector<float> flat;
    flat.reserve(vertices.size() * 3);
    for (const engine::Vector3& v : vertices) {
        flat.push_back(v.x);
        flat.push_back(v.y);
        flat.push_back(v.z);
    }
    return flat;
}

// Stops at the shorter of count and the complete triples: a count of 4 with 9 floats gives 3
// vertices.
std::vector<engine::Vector3> ToVector3(const std::vector<float>& flat, std::size_t count)
{
    std::vector<engine::Vector3> vertices;
    vertices.reserve(count);
    for (std::size_t i = 0; i < count && i * 3 + 2 < flat.size(); ++i) {
        vertices.emplace_back(flat[i * 3], flat[i * 3 + 1], flat[i * 3 + 2]);
    }
    return vertices;
}

std::shared_ptr<engine::Mesh> Degrade(const Key& key, const std::shared_ptr<engine::Mesh>& source,
                                      const std::string& reason)
{
    engine::Log::Error("[BigBlockMeshRemapper] " + source->Name() + ": " + reason +
                       "——降级用源 mesh(localScale 拉伸,边框会变形)。");
    // Caching the source under the failed key makes later calls return at the lookup, without
    // another attempt or log line.
    Cache().meshes[key] = source;
    return source;
}

void LogStats(const engine::Mesh& source, int channel, const MeshRemapMath::RemapResult& result)
{
    // Reads a missing group as 0, so a short TagGroups cannot be indexed past its end.
    const auto group = [&result](std::size_t i) { return i < result.TagGroups.size() ? result.TagGroups[i] : 0; };
    const MeshRemapMath::DetectedAxes& axes = result.Axes;
    engine::Log::Info(
        engine::Format("[BigBlockMeshRemapper] {0}(标记通道{1}) 9-slice 标记(行=tagY 下中上,列=tagX 左中右): ",
                       source.Name(), channel) +
        engine::Format("{0},{1},{2} | {3},{4},{5} | {6},{7},{8}", group(0), group(1), group(2), group(3), group(4),
                       group(5), group(6), group(7), group(8)) +
        engine::Format(";轴向检测: tagX→{0}(带{1:F2}{2}), ", MeshRemapMath::AxisName(axes.WidthAxis),
                       result.EffectiveBx, axes.FlipWidth ? ",翻转" : "") +
        engine::Format("tagY→{0}(带{1:F2}{2}), 厚度→{3}", MeshRemapMath::AxisName(axes.HeightAxis), result.EffectiveBy,
                       axes.FlipHeight ? ",翻转" : "", MeshRemapMath::AxisName(axes.ThicknessAxis())));
}

} // namespace

// 0.0625 becomes 62.5 and rounds to 62, while 0.1875 becomes 187.5 and rounds to 188. Negative
// overrides share key 0 with no override, and so do those too small to round up to 1.
int KeyOf(float bandOverride)
{
    // In float, as the band overrides are stored, so that a half stays a half.
    return static_cast<int>(std::nearbyint(std::max(bandOverride, 0.0f) * 1000.0f));
}

bool TryReadTagChannel(const engine::Mesh& source, std::size_t vertexCount, std::vector<float>& tags, int& channel)
{
    for (int c = 0; c < engine::Mesh::kUvChannels; ++c) {
        // Every stored channel reads as pairs of its first two components.
        const std::vector<engine::Vector2> uvs = source.GetUVs2(c);
        // Tags are matched to vertices by index, so a channel of another length cannot be used.
        if (uvs.empty() || uvs.size() != vertexCount) {
            continue;
        }
        std::vector<float> flat;
        flat.reserve(uvs.size() * 2);
        for (const engine::Vector2& uv : uvs) {
            flat.push_back(uv.x);
            flat.push_back(uv.y);
        }
        if (MeshRemapMath::IsTagChannel(flat)) {
            tags = std::move(flat);
            channel = c;
            return true;
        }
    }
    tags.clear();
    channel = -1;
    return false;
}

std::shared_ptr<engine::Mesh> GetRemapped(const std::shared_ptr<engine::Mesh>& source, int wCells, int hCells,
                                          MeshRemapMath::DetectedAxes& axes, float bOverrideX, float bOverrideY)
{
    // Cleared before any return, so that a caller's old axes never survive a rejected argument or
    // a degraded mesh.
    axes = MeshRemapMath::DetectedAxes();
    if (source == nullptr || wCells <= 0 || hCells <= 0) {
        return source;
    }
    Caches& cache = Cache();
    // Both overrides are part of the key because they change the resulting vertices, even at the
    // same block size.
    const Key key(source->InstanceId(), wCells, hCells, KeyOf(bOverrideX), KeyOf(bOverrideY));
    if (const auto hit = cache.meshes.find(key); hit != cache.meshes.end()) {
        if (const auto cached = cache.axes.find(key); cached != cache.axes.end()) {
            axes = cached->second;
        }
        // Callers with the same key share this one mesh object, so changing it would change each
        // block that uses it.
        return hit->second;
    }
    if (!source->IsReadable()) {
        return Degrade(key, source,
                       "mesh 不可读——fbx 导入 Read/Write Enabled 未勾(选中 fbx → Inspector → Model → Read/Write 勾选 → "
                       "Apply)");
    }
    std::vector<float> tags;
    int channel = -1;
    if (!TryReadTagChannel(*source, source->VertexCount(), tags, channel)) {
        return Degrade(key, source,
                       "uv 标记缺失(通道 0~7 无「分量精确 ∈{−1,0,+1} 且含负值」的逐顶点 UV)——检查 fbx 的 uv3 "
                       "标记导入(Generate Lightmap UVs 不得勾)");
    }
    const MeshRemapMath::RemapResult result =
        MeshRemapMath::TryRemap(ToFlat(source->Vertices()), tags, wCells, hCells, bOverrideX, bOverrideY);
    if (!result.Ok) {
        return Degrade(key, source, result.FailReason);
    }
    axes = result.Axes;
    // insert reports true only for the first successful remap of this source.
    if (cache.statsLogged.insert(source->InstanceId()).second) {
        LogStats(*source, channel, result);
    }
    // Works on a copy, so the source stays as authored for other sizes. Only the positions are
    // replaced; the copied triangles and uvs refer to vertices by index and still fit.
    auto mesh = std::make_shared<engine::Mesh>(*source);
    mesh->SetName(engine::Format("{0}_{1}x{2}", source->Name(), wCells, hCells));
    mesh->SetVertices(ToVector3(result.Verts, source->VertexCount()));
    // The copied bounds still describe the source's size and would be wrong for the moved
    // vertices.
    mesh->RecalculateBounds();
    cache.meshes[key] = mesh;
    cache.axes[key] = axes;
    return mesh;
}

// Meshes already handed out live on through their shared pointers; a later request builds a new
// one.
void ClearCache()
{
    Cache().meshes.clear();
    Cache().axes.clear();
}

engine::Quaternion FaceCameraRotation(const MeshRemapMath::DetectedAxes& axes)
{
    // Width and height on the same axis, as in the zeroed axes of a failed remap, cannot form a
    // rotation.
    if (axes.WidthAxis == axes.HeightAxis) {
        return engine::Quaternion::Identity();
    }
    engine::Matrix4x4 m;
    for (auto& row : m.m) {
        row = {0, 0, 0, 0};
    }
    // Each row picks the mesh axis that feeds one output axis. Width on x (0), height on z (2) and
    // thickness on y (1) give rows (1,0,0), (0,0,1) and (0,1,0).
    m.m[0][static_cast<std::size_t>(axes.WidthAxis)] = 1;
    m.m[1][static_cast<std::size_t>(axes.HeightAxis)] = 1;
    m.m[2][static_cast<std::size_t>(axes.ThicknessAxis())] = 1;
    m.m[3][3] = 1;
    // A negative determinant means a mirror, which no rotation can express. The example above has
    // -1, so its last row becomes (0,-1,0), the determinant +1, and the thickness points to -z.
    if (m.Determinant() < 0) {
        m.m[2][static_cast<std::size_t>(axes.ThicknessAxis())] = -1;
    }
    return m.Rotation();
}

} // namespace BigBlockMeshRemapper
