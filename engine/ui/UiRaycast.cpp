#include "engine/ui/UiRaycast.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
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

struct WalkState {
    bool raycastable = false;
    const Camera* camera = nullptr;
    bool overlay = true;
    float cameraDepth = 0.0f;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool allowed = true;
    std::vector<const RectTransform*> clips;
};

template <class T>
bool HasEnabled(const GameObject& object)
{
    for (const T* component : object.GetComponents<T>()) {
        if (component->Enabled()) {
            return true;
        }
    }
    return false;
}

void Walk(const GameObject& object, WalkState state, const Vector2& point, int& drawIndex,
          std::vector<RaycastResult>& out)
{
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (const Canvas* canvas : object.GetComponents<Canvas>()) {
        if (canvas->Enabled()) {
            state.raycastable = HasEnabled<GraphicRaycaster>(object);
            state.sortingLayer = canvas->EffectiveSortingLayer();
            state.sortingOrder = canvas->EffectiveSortingOrder();
            break;
        }
    }
    for (const FadeGroup* group : object.GetComponents<FadeGroup>()) {
        if (group->Enabled()) {
            state.allowed =
                group->IgnoreParentGroups() ? group->BlocksRaycasts() : state.allowed && group->BlocksRaycasts();
        }
    }
    const RectTransform* rect = RectTransform::Of(object);
    if (rect != nullptr && (HasEnabled<Mask>(object) || HasEnabled<RectMask2D>(object))) {
        state.clips.push_back(rect);
    }
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        const int depth = drawIndex++;
        if (!state.raycastable || !state.allowed || !graphic->Enabled() || !graphic->RaycastTarget() ||
            rect == nullptr) {
            continue;
        }
        Vector3 world;
        if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, point, state.camera, world) ||
            !graphic->Raycast(point, state.camera)) {
            continue;
        }
        const bool clipped = std::any_of(state.clips.begin(), state.clips.end(), [&](const RectTransform* clip) {
            return !RectTransformUtility::RectangleContainsScreenPoint(*clip, point, state.camera);
        });
        if (clipped) {
            continue;
        }
        RaycastResult result;
        result.gameObject = Ref<GameObject>(const_cast<GameObject*>(&object));
        result.worldPosition = world;
        result.worldNormal = rect->Rotation() * Vector3::Back();
        result.screenPosition = point;
        if (state.camera != nullptr) {
            const Transform& view = state.camera->GetTransform();
            result.distance = Vector3::Dot(view.Forward(), world - view.Position());
            result.eventCamera = Ref<Camera>(const_cast<Camera*>(state.camera));
        }
        result.isUi = true;
        result.onOverlayCanvas = state.overlay;
        result.cameraDepth = state.cameraDepth;
        result.sortingLayer = state.sortingLayer;
        result.sortingOrder = state.sortingOrder;
        result.depth = depth;
        out.push_back(result);
    }
    const std::size_t count = object.ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (const GameObject* child = object.GetChild(i)) {
            Walk(*child, state, point, drawIndex, out);
        }
    }
}

bool Inside(const Rect& r, const Vector2& p)
{
    return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
}

void SortTopmostFirst(std::vector<RaycastResult>& results)
{
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        const auto key = [](const RaycastResult& r) {
            return std::make_tuple(r.onOverlayCanvas, r.cameraDepth, r.isUi, r.sortingLayer, r.sortingOrder, r.depth);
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
    for (const Canvas* canvas : Canvas::AllCanvases()) {
        if (!canvas->IsRootCanvas()) {
            continue;
        }
        WalkState state;
        state.camera = canvas->EventCamera();
        state.overlay = state.camera == nullptr;
        state.cameraDepth = state.camera != nullptr ? state.camera->Depth() : 0.0f;
        if (state.camera != nullptr && canvas->GetRenderMode() == RenderMode::ScreenSpaceCamera &&
            !Inside(state.camera->PixelRect(), screenPoint)) {
            continue;
        }
        Walk(canvas->GetGameObject(), state, screenPoint, drawIndex, results);
    }
    SortTopmostFirst(results);
    return results;
}

std::vector<RaycastResult> SceneObjects(const Vector2& screenPoint)
{
    std::vector<RaycastResult> results;
    for (const PhysicsRaycaster* raycaster : PhysicsRaycaster::All()) {
        Camera* camera = raycaster->EventCamera();
        if (camera == nullptr || !camera->IsActiveAndEnabled() || !Inside(camera->PixelRect(), screenPoint)) {
            continue;
        }
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        const float reach = camera->FarClipPlane() - camera->NearClipPlane();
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
            results.push_back(result);
        };
        if (dynamic_cast<const Physics2DRaycaster*>(raycaster) != nullptr) {
            for (const RaycastHit2D& hit : Physics2D::GetRayIntersectionAll(ray, reach, mask)) {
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
    SortTopmostFirst(results);
    return results;
}

} // namespace engine::UiRaycast
