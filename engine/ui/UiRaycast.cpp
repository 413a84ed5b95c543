/*
 * Finds what lies under a screen point and orders it topmost first. Graphics walks each canvas
 * sorting root with a HitWalker, which tests the graphics and numbers them in draw order;
 * SceneObjects casts a ray from the camera of each physics raycaster. Both fill the same result
 * type and sort it with SortTopmostFirst, so All can join the two lists and sort once more. A null
 * camera stands for an overlay canvas throughout.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <tuple>

namespace engine::UiRaycast {

namespace {

// Collects the raycast targets under a point in one sorting root, in draw order.
class HitWalker : public CanvasWalker {
public:
    // The root, the counter and the output list are held by reference and must outlive the walker.
    // Graphics passes one counter to all its walkers, so draw numbers keep rising from one root to
    // the next.
    HitWalker(const CanvasSortingRoot& root, const Vector2& point, int& drawIndex, std::vector<RaycastResult>& out)
        : m_Root(root), m_Point(point), m_DrawIndex(drawIndex), m_Out(out)
    {}

    void VisitGraphic(const Graphic& graphic, const CanvasWalkState& state) override
    {
        // Counted before any test, so a graphic that is rejected still uses up a number and the
        // numbers follow the walk, not the hits.
        const int depth = m_DrawIndex++;
        const RectTransform* rect = graphic.GetRectTransform();
        const Camera* camera = m_Root.camera;
        if (!state.raycastable || !state.blocksRaycasts || !graphic.Enabled() || !graphic.RaycastTarget() ||
            rect == nullptr) {
            return;
        }
        Vector3 world;
        // Two separate tests: the first finds where the point meets the rectangle and fills in the
        // world position, the second lets the graphic itself refuse the hit.
        if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, m_Point, camera, world) ||
            !graphic.Raycast(m_Point, camera)) {
            return;
        }
        // Every enclosing clip rectangle must contain the point; missing a single one rejects the
        // graphic. With no clips nothing is rejected.
        const bool clipped = std::any_of(state.clips.begin(), state.clips.end(), [&](const RectTransform* clip) {
            return !RectTransformUtility::RectangleContainsScreenPoint(*clip, m_Point, camera);
        });
        if (clipped) {
            return;
        }
        RaycastResult result;
        result.gameObject = Ref<GameObject>(const_cast<GameObject*>(&graphic.GetGameObject()));
        result.worldPosition = world;
        result.worldNormal = rect->Rotation() * Vector3::Back();
        result.screenPosition = m_Point;
        if (camera != nullptr) {
            const Transform& view = camera->GetTransform();
            // Depth along the view direction, not the straight-line distance: a camera at z = -10
            // looking along +z sees a hit at z = 5 at 15, however far to the side it lies.
            result.distance = Vector3::Dot(view.Forward(), world - view.Position());
            result.eventCamera = Ref<Camera>(const_cast<Camera*>(camera));
            result.cameraDepth = camera->Depth();
            result.cameraOrder = m_Root.cameraOrder;
        }
        result.isUi = true;
        result.onOverlayCanvas = camera == nullptr;
        result.sortingLayer = m_Root.sortingLayer;
        result.sortingOrder = m_Root.sortingOrder;
        result.depth = depth;
        m_Out.push_back(result);
    }

private:
    const CanvasSortingRoot& m_Root;
    Vector2 m_Point;
    int& m_DrawIndex;
    std::vector<RaycastResult>& m_Out;
};

bool Inside(const Rect& r, const Vector2& p)
{
    // All four edges count as inside, so a point on the border shared by two adjoining camera
    // rectangles belongs to both.
    return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
}

void SortTopmostFirst(std::vector<RaycastResult>& results)
{
    // Compares the key fields from left to right, the larger value first; true counts above false,
    // which puts overlay canvases on top. A field matters only when all those before it are equal,
    // so a collider seen by a camera of depth 1 precedes a graphic of a camera of depth 0. Equal
    // keys fall back to the smaller distance: of two colliders at 4 and 9, the one at 4 comes
    // first. Full ties keep the order in which they were added.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        const auto key = [](const RaycastResult& r) {
            return std::make_tuple(r.onOverlayCanvas, r.cameraDepth, r.cameraOrder, r.isUi, r.sortingLayer,
                                   r.sortingOrder, r.depth);
        };
        if (key(a) != key(b)) {
            return key(a) > key(b);
        }
        return a.distance < b.distance;
    });
}

} // namespace

std::vector<RaycastResult> Graphics(const Vector2& screenPoint)
{
    std::vector<RaycastResult> results;
    int drawIndex = 0;
    for (const CanvasSortingRoot& root : CanvasOrder::SortingRoots()) {
        // For a screen-space camera canvas, a point outside the camera's pixels rules out the
        // whole root without a walk. Roots in other modes go on to the test of each graphic.
        if (root.camera != nullptr && root.mode == RenderMode::ScreenSpaceCamera &&
            !Inside(root.camera->PixelRect(), screenPoint)) {
            continue;
        }
        HitWalker walker(root, screenPoint, drawIndex, results);
        CanvasOrder::Walk(root, walker);
    }
    SortTopmostFirst(results);
    return results;
}

std::vector<RaycastResult> SceneObjects(const Vector2& screenPoint)
{
    std::vector<RaycastResult> results;
    const std::vector<Camera*> order = CanvasOrder::CamerasInOrder();
    for (const PhysicsRaycaster* raycaster : PhysicsRaycaster::All()) {
        Camera* camera = raycaster->EventCamera();
        if (camera == nullptr || !camera->IsActiveAndEnabled() || !Inside(camera->PixelRect(), screenPoint)) {
            continue;
        }
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        // The ray is as long as the gap between the clip planes: near 0.5 and far 100 give 99.5.
        const float reach = camera->FarClipPlane() - camera->NearClipPlane();
        // A layer has to be allowed by both the camera and the raycaster: masks 0110 and 0011
        // leave 0010.
        const int mask = camera->CullingMask() & raycaster->EventMask();
        auto add = [&](GameObject& object, const Vector3& point, const Vector3& normal, float distance) {
            RaycastResult result;
            result.gameObject = Ref<GameObject>(&object);
            result.worldPosition = point;
            result.worldNormal = normal;
            result.screenPosition = screenPoint;
            result.distance = distance;
            result.eventCamera = Ref<Camera>(camera);
            result.cameraDepth = camera->Depth();
            // The camera's position in drawing order separates cameras of equal depth. A camera
            // that is not in the list gets the list's size, which ranks it after the listed ones
            // in drawing order and so on top.
            result.cameraOrder = static_cast<int>(std::find(order.begin(), order.end(), camera) - order.begin());
            results.push_back(result);
        };
        if (dynamic_cast<const Physics2DRaycaster*>(raycaster) != nullptr) {
            for (const RaycastHit2D& hit : Physics2D::GetRayIntersectionAll(ray, reach, mask)) {
                // The world point of a 2D hit is computed from its distance along the ray.
                add(hit.collider->GetGameObject(), ray.GetPoint(hit.distance), Vector3(hit.normal), hit.distance);
            }
        } else {
            for (const RaycastHit& hit : Physics::RaycastAll(ray, reach, mask)) {
                add(hit.collider->GetGameObject(), hit.point, hit.normal, hit.distance);
            }
        }
    }
    SortTopmostFirst(results);
    return results;
}

std::vector<RaycastResult> All(const Vector2& screenPoint)
{
    std::vector<RaycastResult> results = Graphics(screenPoint);
    std::vector<RaycastResult> scene = SceneObjects(screenPoint);
    results.insert(results.end(), scene.begin(), scene.end());
    // Joining the lists is not enough: a camera of greater depth puts its colliders ahead of
    // another camera's graphics, so the two lists may have to interleave.
    SortTopmostFirst(results);
    return results;
}

} // namespace engine::UiRaycast
