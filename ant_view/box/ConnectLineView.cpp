/*
 * Draws a band between two boxes as two quads that meet at the midpoint. Init must run first: it
 * stores the boxes, resets the two segment children and gives each its own mesh. From then on
 * LateUpdate reads both box positions, rewrites the four corners of each quad and switches a
 * material when its key has changed. Triangles, normals and texture coordinates stay fixed, so the
 * corner order in UpdateSegmentMesh must match them.
 */
#include "ant_view/box/ConnectLineView.h"

#include "ant_view/box/AntBoxView.h"
#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/infrastructure/AntColors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Shared by every band: the quad's two triangles, its normals and texture coordinates.
const std::vector<int>& Triangles()
{
    // Corners 0 and 1 are the two sides at the box, 2 and 3 the same sides at the middle. Both
    // triangles wind the same way, so they face the same side.
    static const std::vector<int> triangles{0, 1, 2, 1, 3, 2};
    return triangles;
}
const std::vector<engine::Vector3>& Normals()
{
    static const std::vector<engine::Vector3> normals(4, engine::Vector3(0.0f, 0.0f, 1.0f));
    return normals;
}
const std::vector<engine::Vector2>& Uv()
{
    // The first coordinate runs across the band, the second along it from the box (0) to the
    // middle (1).
    static const std::vector<engine::Vector2> uv{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    return uv;
}

// Finds a segment by name and resets its local placement, so that it coincides with the band
// object. Gives null when the child is missing, and LateUpdate then turns the band off.
engine::Ref<engine::Transform> PlacedSegment(engine::GameObject& band, const char* name)
{
    engine::GameObject* child = band.FindChild(name);
    if (child == nullptr) {
        return nullptr;
    }
    engine::Transform& transform = child->GetTransform();
    transform.SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    transform.SetLocalRotation(engine::Quaternion::Identity());
    transform.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    return engine::Ref<engine::Transform>(&transform);
}

} // namespace

void ConnectLineView::ReadTemplate(engine::TemplateReader& reader, ConnectLineView& view)
{
    reader("width", view._width);
    reader("zOffset", view._zOffset);
}

void ConnectLineView::Init(AntBoxView* boxA, AntBoxView* boxB)
{
    _boxA = engine::Ref<AntBoxView>(boxA);
    _boxB = engine::Ref<AntBoxView>(boxB);
    _segmentA = PlacedSegment(GetGameObject(), "SegmentA");
    _segmentB = PlacedSegment(GetGameObject(), "SegmentB");
    _meshA = CreateSegmentMesh(_segmentA.Get());
    _meshB = CreateSegmentMesh(_segmentB.Get());
    if (_boxA) {
        ApplySegmentMaterial(_segmentA.Get(), *_boxA, _lastColorA);
    }
    if (_boxB) {
        ApplySegmentMaterial(_segmentB.Get(), *_boxB, _lastColorB);
    }
}

std::shared_ptr<engine::Mesh> ConnectLineView::CreateSegmentMesh(engine::Transform* segment)
{
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("ConnectSegment");
    // Four coincident corners stand in until the first LateUpdate, because the triangle indices 0
    // to 3 need vertices to refer to.
    mesh->SetVertices(std::vector<engine::Vector3>(4, engine::Vector3(0.0f, 0.0f, 0.0f)));
    mesh->SetTriangles(Triangles());
    mesh->SetNormals(Normals());
    mesh->SetUVs(0, Uv());
    mesh->RecalculateBounds();
    if (segment != nullptr) {
        if (auto* filter = segment->GetGameObject().GetComponent<engine::MeshFilter>()) {
            filter->SetSharedMesh(mesh);
        }
    }
    return mesh;
}

bool ConnectLineView::IsEndpoint(const AntBoxView* box) const
{
    // The null test matters: a reference whose box is gone also yields null and would otherwise
    // match a null argument.
    return box != nullptr && (_boxA.Get() == box || _boxB.Get() == box);
}

void ConnectLineView::LateUpdate()
{
    // Losing either box or a segment deactivates the whole band, and nothing in this class
    // activates it again.
    if (!_boxA || !_boxB || !_segmentA || !_segmentB || !_meshA || !_meshB) {
        GetGameObject().SetActive(false);
        return;
    }
    const engine::Vector3 a = _boxA->GetTransform().Position();
    const engine::Vector3 b = _boxB->GetTransform().Position();
    // Boxes at x = 0 and x = 4 meet at x = 2, so each quad is 2 long and the colours change
    // halfway.
    const engine::Vector3 mid = (a + b) * 0.5f;
    UpdateSegmentMesh(*_meshA, *_segmentA, _vertsA, a, mid);
    UpdateSegmentMesh(*_meshB, *_segmentB, _vertsB, b, mid);
    ApplySegmentMaterial(_segmentA.Get(), *_boxA, _lastColorA);
    ApplySegmentMaterial(_segmentB.Get(), *_boxB, _lastColorB);
}

void ConnectLineView::UpdateSegmentMesh(engine::Mesh& mesh, engine::Transform& segment, Quad& verts,
                                        const engine::Vector3& from, const engine::Vector3& to) const
{
    const engine::Vector3 d = to - from;
    const float length = d.Magnitude();
    // Boxes this close give no usable direction, and dividing by the length would blow up. The
    // segment is only hidden, and returns in the first frame in which the boxes are far enough
    // apart.
    if (length < 0.0001f) {
        segment.GetGameObject().SetActive(false);
        return;
    }
    segment.GetGameObject().SetActive(true);
    // The cross product gives the direction across the band, at right angles to its run and to the
    // forward axis. For a band along x it points along y, and with the default width of 0.4 the
    // corners lie 0.2 to either side.
    engine::Vector3 side = engine::Vector3::Cross(d * (1.0f / length), engine::Vector3::Forward());
    const float sideLength = side.Magnitude();
    side = sideLength > 0.00001f ? side * (1.0f / sideLength) : engine::Vector3(0.0f, 0.0f, 0.0f);
    // A band running straight along the forward axis has a zero cross product; y is then taken as
    // the side, so the quad keeps its width.
    if (side.SqrMagnitude() < 0.0001f) {
        side.x = 0.0f;
        side.y = 1.0f;
    }
    const float half = _width * 0.5f;
    const float sx = side.x * half;
    const float sy = side.y * half;
    // Corners are worked out in world space and converted, because the mesh is stored in the
    // segment's own space. The z offset is added to each end's own z, so the quad still slopes
    // when the boxes differ in depth.
    verts[0] = segment.InverseTransformPoint(engine::Vector3(from.x + sx, from.y + sy, from.z + _zOffset));
    verts[1] = segment.InverseTransformPoint(engine::Vector3(from.x - sx, from.y - sy, from.z + _zOffset));
    verts[2] = segment.InverseTransformPoint(engine::Vector3(to.x + sx, to.y + sy, to.z + _zOffset));
    verts[3] = segment.InverseTransformPoint(engine::Vector3(to.x - sx, to.y - sy, to.z + _zOffset));
    mesh.WriteVertices(verts);
}

void ConnectLineView::ApplySegmentMaterial(engine::Transform* segment, const AntBoxView& box, std::int32_t& lastColor)
{
    const bool obscured = box.IsQuestionMarkObscured();
    // The key stands for the look wanted now. A box of colour 3 that becomes obscured goes from 3
    // to QuestionKey and back to 3 when revealed, with one load at each change.
    const std::int32_t key = obscured ? QuestionKey : box.ColorId();
    if (key == lastColor) {
        return;
    }
    // Remembered before the load, so a missing material is logged once per change of key rather
    // than every frame; the renderer then keeps the material it had.
    lastColor = key;
    const std::string path = obscured ? std::string(QuestionMatPath) : AntColors::ConnectLineMaterialPath(key);
    std::shared_ptr<engine::Material> material = AntAssets::LoadMaterial(path);
    if (material == nullptr) {
        engine::Log::Error("[Ant] 连接器材质加载失败:Resources/" + path);
        return;
    }
    auto* renderer = segment != nullptr ? segment->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer != nullptr) {
        renderer->SetSharedMaterial(std::move(material));
    }
}
