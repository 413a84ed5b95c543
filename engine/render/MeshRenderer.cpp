/*
 * Turns the mesh's local box into a world box by growing it around all eight transformed corners,
 * since under rotation two opposite corners need not span it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::GetBounds() const
{
    const Transform& t = GetTransform();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || filter->GetSharedMesh() == nullptr) {
        return Bounds(t.Position(), Vector3::Zero());
    }
    const Bounds local = filter->GetSharedMesh()->GetBounds();
    const Vector3 min = local.Min();
    const Vector3 max = local.Max();
    Bounds world(t.TransformPoint(min), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick max or min per axis: i = 5 (binary 101) gives max.x, min.y, max.z.
        world.Encapsulate(
            t.TransformPoint({(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z}));
    }
    return world;
}

} // namespace engine
