/*
 * Works out where on the screen an object can be tapped, what a press there would hit, and how to
 * name objects by path. Aim ties the first two together: it takes the target's screen point, casts
 * a press at it and checks whether the hit belongs to the target. UI objects go through their
 * canvas and its event camera, scene objects through the main camera. Canvases are updated before
 * points are computed or UI is hit, so that positions match the current layout. FindActive and
 * TapPathOf are counterparts, and their rules for NAME#N steps must stay in line.
 */
#include "engine/input/TapTargets.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/text/Parse.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiRaycast.h"

#include <algorithm>
#include <array>

namespace engine::TapTargets {

namespace {

const Canvas* CanvasOf(const GameObject& object)
{
    // Null marks the object as a scene object for the callers; a RectTransform outside any Canvas
    // counts as one too.
    return RectTransform::Of(object) != nullptr ? object.GetComponentInParent<Canvas>() : nullptr;
}

// The world bounds a scene object shows itself by: its collider's, else its renderer's.
std::optional<Bounds> SceneBoundsOf(const GameObject& object)
{
    // The collider comes first because it is what the press ray meets; a renderer's bounds may
    // have another centre.
    if (const Collider* collider = object.GetComponent<Collider>()) {
        return collider->GetBounds();
    }
    if (const Collider2D* collider2D = object.GetComponent<Collider2D>()) {
        return collider2D->GetBounds();
    }
    if (const Renderer* renderer = object.GetComponent<Renderer>()) {
        return renderer->GetBounds();
    }
    return std::nullopt;
}

// What the main camera's ray through the point meets first among the enabled colliders.
GameObject* MainCameraHit(const Vector2& screenPoint)
{
    const Camera* camera = Camera::Main();
    // A point outside the camera's pixel rectangle hits nothing, even if a ray could be built for
    // it.
    if (camera == nullptr || !camera->PixelRect().Contains(screenPoint)) {
        return nullptr;
    }
    // The nearer of a 3D collider and a 2D one: the pointer events of scene objects see both.
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    RaycastHit hit;
    const bool hit3d = Physics::Raycast(ray, hit) && hit.collider != nullptr;
    const RaycastHit2D hit2d = Physics2D::GetRayIntersection(ray);
    // Both distances are measured along the same ray; on a tie the 3D collider wins. hit.distance
    // is read only when hit3d holds.
    if (hit2d && (!hit3d || hit2d.distance < hit.distance)) {
        return &hit2d.collider->GetGameObject();
    }
    return hit3d ? &hit.collider->GetGameObject() : nullptr;
}

template <std::size_t N>
Rect Enclosing(const std::array<Vector2, N>& points)
{
    // Starting from the first point rather than zero keeps the origin out of the rectangle; N must
    // be at least 1.
    Vector2 low = points[0];
    Vector2 high = points[0];
    for (const Vector2& point : points) {
        low = Vector2(std::min(low.x, point.x), std::min(low.y, point.y));
        high = Vector2(std::max(high.x, point.x), std::max(high.y, point.y));
    }
    return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

// "Name#3" -> "Name", 3; "Name" -> "Name", 0 (no index). False for a malformed index.
bool SplitStep(std::string_view step, std::string_view& name, int& index)
{
    // The last '#' splits the step, so "A#1#2" means the second object named "A#1".
    const std::size_t hash = step.rfind('#');
    name = step.substr(0, hash);
    index = 0;
    if (hash == std::string_view::npos) {
        return true;
    }
    // Refusing "Name#0" keeps index 0 free to mean that no number was given.
    return TryParseInt(step.substr(hash + 1), index) && index >= 1 && !name.empty();
}

// The index-th (from 1) active object of the name in the list, or null.
GameObject* NthActive(const std::vector<GameObject*>& objects, std::string_view name, int index)
{
    for (GameObject* object : objects) {
        // The countdown runs only for active objects of the name, thanks to short-circuiting. With
        // index 2 and namesakes active, inactive, active, the third is returned.
        if (object->Name() == name && object->ActiveInHierarchy() && --index == 0) {
            return object;
        }
    }
    return nullptr;
}

// The rest of a path below node (steps "a/b#2/c"), or null.
GameObject* FindBelow(GameObject* node, std::string_view rest)
{
    while (node != nullptr && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Empty steps are skipped, so "a//b" and "a/b/" read as "a/b".
        if (step.empty()) {
            continue;
        }
        std::string_view name;
        int index = 0;
        if (!SplitStep(step, name, index)) {
            return nullptr;
        }
        // Only numbered steps demand an active child here; FindActive checks the final object. A
        // null node ends the loop.
        node = index == 0 ? node->FindChild(name) : NthActive(node->Children(), name, index);
    }
    return node;
}

// The object's step among its siblings: its plain name when that finds it (the first sibling of the
// name; among roots, the first active one), else NAME#N, its rank among the active ones of the name.
std::string StepOf(const GameObject& object, const std::vector<GameObject*>& siblings, bool inactiveCount)
{
    // For an active third namesake after an inactive and an active one, rank goes 0, 1, 2 and the
    // step is NAME#2, which NthActive resolves to the same object.
    int rank = 0;
    bool plain = true;
    for (const GameObject* sibling : siblings) {
        if (sibling->Name() != object.Name()) {
            continue;
        }
        if (sibling == &object) {
            ++rank;
            break;
        }
        if (sibling->ActiveInHierarchy()) {
            ++rank;
        }
        // An inactive earlier namesake spoils the plain name among children, where lookup by name
        // may stop at it, but not among roots, where FindActive skips inactive ones.
        if (sibling->ActiveInHierarchy() || inactiveCount) {
            plain = false;
        }
    }
    return plain ? object.Name() : object.Name() + "#" + std::to_string(rank);
}

} // namespace

std::optional<Vector2> ScreenPointOf(const GameObject& object)
{
    // Layouts and canvas fits are brought up to date as they would be before the frame is drawn.
    Canvas::ForceUpdateCanvases();
    if (const Canvas* canvas = CanvasOf(object)) {
        const RectTransform* rect = RectTransform::Of(object);
        // The rectangle's centre is used, not the transform's position, which is the pivot and may
        // lie off centre.
        const Vector3 centre = rect->TransformPoint(Vector3(rect->GetRect().Center()));
        return RectTransformUtility::WorldToScreenPoint(canvas->EventCamera(), centre);
    }
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const std::optional<Bounds> bounds = SceneBoundsOf(object);
    // With neither collider nor renderer the object's position still gives a point, whereas
    // ScreenRectOf returns nothing.
    const Vector3 centre = bounds ? bounds->center : object.GetTransform().Position();
    return Vector2(camera->WorldToScreenPoint(centre));
}

std::optional<Rect> ScreenRectOf(const GameObject& object)
{
    Canvas::ForceUpdateCanvases();
    if (const Canvas* canvas = CanvasOf(object)) {
        // All four corners are projected, since a rotated or tilted rectangle can have any of them
        // as its extreme.
        const std::array<Vector3, 4> corners = RectTransform::Of(object)->GetWorldCorners();
        std::array<Vector2, 4> points;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            points[i] = RectTransformUtility::WorldToScreenPoint(canvas->EventCamera(), corners[i]);
        }
        return Enclosing(points);
    }
    const Camera* camera = Camera::Main();
    const std::optional<Bounds> bounds = SceneBoundsOf(object);
    if (camera == nullptr || !bounds) {
        return std::nullopt;
    }
    const Vector3 low = bounds->Min();
    const Vector3 high = bounds->Max();
    std::array<Vector2, 8> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The three low bits of i pick low or high per axis: i = 5 (binary 101) gives high x, low
        // y, high z.
        const Vector3 corner((i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y,
                             (i & 4) != 0 ? high.z : low.z);
        points[i] = Vector2(camera->WorldToScreenPoint(corner));
    }
    return Enclosing(points);
}

GameObject* ObjectAt(const Vector2& screenPoint)
{
    Canvas::ForceUpdateCanvases();
    const auto results = UiRaycast::All(screenPoint);
    // The main camera is asked only when the UI raycast finds nothing, so UI results win whatever
    // their distance.
    return results.empty() ? MainCameraHit(screenPoint) : results.front().gameObject.Get();
}

GameObject* SceneObjectAt(const Vector2& screenPoint, const SceneTapRule& rule)
{
    Canvas::ForceUpdateCanvases();
    for (const RaycastResult& result : UiRaycast::Graphics(screenPoint)) {
        GameObject* element = result.gameObject.Get();
        // An empty rule converts to false, so the first live graphic then blocks the press.
        if (element != nullptr && !(rule && rule(*element))) {
            return element;
        }
    }
    return MainCameraHit(screenPoint);
}

TapAim Aim(const GameObject& target, const SceneTapRule& rule)
{
    TapAim aim;
    aim.point = ScreenPointOf(target);
    if (!aim.point) {
        return aim;
    }
    // The target's kind picks the route: the rule for letting presses through applies only to
    // scene objects.
    aim.hit = CanvasOf(target) != nullptr ? ObjectAt(*aim.point) : SceneObjectAt(*aim.point, rule);
    // A hit on a child counts, so a press on a button's label lands on the button; a hit on the
    // target's parent does not.
    aim.landed = aim.hit != nullptr && aim.hit->IsChildOf(target) && target.ActiveInHierarchy();
    return aim;
}

std::optional<std::string> MissWarning(std::string_view name, const TapAim& aim)
{
    if (aim.landed) {
        return std::nullopt;
    }
    // The hit is given by its full path, which tells apart objects of the same name.
    return "Tap on \"" + std::string(name) + "\" landed on " +
           (aim.hit != nullptr ? "\"" + TapPathOf(*aim.hit) + "\"" : std::string("nothing"));
}

GameObject* FindActive(std::string_view path)
{
    Application* app = Application::Instance();
    if (app == nullptr) {
        return nullptr;
    }
    // One leading slash is optional: "/Canvas/Frame" equals "Canvas/Frame". A second one leaves
    // the first step empty and gives null.
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::string_view name;
    int index = 0;
    if (first.empty() || !SplitStep(first, name, index)) {
        return nullptr;
    }
    const std::vector<GameObject*> roots = app->RootObjects();
    // A numbered root is a single choice: if the rest of the path fails below it, no other root is
    // tried.
    if (index > 0) {
        GameObject* found = FindBelow(NthActive(roots, name, index), rest);
        return found != nullptr && found->ActiveInHierarchy() ? found : nullptr;
    }
    // A plain root name tries every active root of that name, as GameObject::FindActive does.
    for (GameObject* root : roots) {
        if (root->Name() != name || !root->ActiveInHierarchy()) {
            continue;
        }
        GameObject* found = FindBelow(root, rest);
        // The found object may be inactive although its root is active, so it is checked again
        // before the search stops.
        if (found != nullptr && found->ActiveInHierarchy()) {
            return found;
        }
    }
    return nullptr;
}

std::string TapPathOf(const GameObject& object)
{
    const GameObject* parent = object.Parent();
    if (parent == nullptr) {
        const Application* app = Application::Instance();
        // The flag is false because roots are matched among active ones only. Without an
        // application there is no root list to rank against, so the bare name is used.
        return app != nullptr ? StepOf(object, app->RootObjects(), false) : object.Name();
    }
    // Recursion builds the path from the root down, for example "Canvas/Frame/Item#2", ranking
    // each step among its own siblings.
    return TapPathOf(*parent) + "/" + StepOf(object, parent->Children(), true);
}

} // namespace engine::TapTargets
