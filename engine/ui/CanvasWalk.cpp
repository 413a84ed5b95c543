/*
 * Lists the UI's sorting roots in drawing order and walks the subtree of one of them for a
 * CanvasWalker. SortingRoots gathers the root canvases and the nested ones that override sorting,
 * copies the sort keys into entries and sorts those. Walk takes one entry, rebuilds the state its
 * ancestors set, then recurses through WalkObject. CollectNested and WalkObject must agree on what
 * a nested sorting root is: the first lists it and the second stops at it, so a mismatch would
 * draw a subtree twice or not at all.
 */
#include "engine/ui/CanvasWalk.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <tuple>

namespace engine::CanvasOrder {

namespace {

template <class T>
bool HasEnabled(const GameObject& object)
{
    bool found = false;
    // The flag is or-ed so that a later disabled component cannot undo an earlier enabled one.
    object.ForEachComponent<T>([&found](const T& c) { found = found || c.Enabled(); });
    return found;
}

const Canvas* EnabledCanvas(const GameObject& object)
{
    const Canvas* found = nullptr;
    object.ForEachComponent<Canvas>([&found](const Canvas& canvas) {
        // The first enabled canvas wins. An object whose canvases are all disabled counts as
        // having none and stays part of the canvas above.
        if (found == nullptr && canvas.Enabled()) {
            found = &canvas;
        }
    });
    return found;
}

void ApplyFadeGroups(const GameObject& object, CanvasWalkState& state)
{
    object.ForEachComponent<FadeGroup>([&state](const FadeGroup& group) {
        if (group.Enabled()) {
            // If the state above is false and this group blocks, the result is false, unless the
            // group ignores its parents, in which case it is true. Several groups on one object
            // apply in turn.
            state.blocksRaycasts =
                group.IgnoreParentGroups() ? group.BlocksRaycasts() : state.blocksRaycasts && group.BlocksRaycasts();
        }
    });
}

// Nested sorting roots below an object, in hierarchy order.
void CollectNested(const GameObject& object, std::vector<Canvas*>& out)
{
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject* child = object.GetChild(i);
        if (child == nullptr || !child->ActiveInHierarchy()) {
            continue;
        }
        if (const Canvas* canvas = EnabledCanvas(*child); canvas != nullptr && canvas->OverrideSorting()) {
            out.push_back(const_cast<Canvas*>(canvas));
        }
        // The search goes on below a nested root as well, so roots inside it join the same flat
        // list.
        CollectNested(*child, out);
    }
}

float DistanceFrom(const Camera* camera, const Canvas& canvas)
{
    if (camera == nullptr) {
        return 0.0f;
    }
    const Transform& view = camera->GetTransform();
    // This is depth along the view, not straight-line distance: a canvas 10 ahead and 5 to the
    // side gives 10, and one behind the camera gives a negative value.
    return Vector3::Dot(view.Forward(), canvas.GetTransform().Position() - view.Position());
}

// The state is the walk's own: each object restores what it changed before it returns.
void WalkObject(const GameObject& object, CanvasWalkState& state, const Canvas& rootCanvas, CanvasWalker& walker)
{
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const bool raycastable = state.raycastable;
    const bool blocksRaycasts = state.blocksRaycasts;
    if (const Canvas* canvas = EnabledCanvas(object)) {
        // The canvas the walk started from may itself override sorting, so without the first test
        // a nested root would stop at its own object. Both early returns come before the state
        // changes and need no restore.
        if (canvas != &rootCanvas && canvas->OverrideSorting()) {
            return; // drawn in its own turn
        }
        // Replaces the inherited value: a nested canvas needs its own raycaster, whatever the
        // canvas above has.
        state.raycastable = HasEnabled<GraphicRaycaster>(object);
    }
    ApplyFadeGroups(object, state);
    const RectTransform* rect = RectTransform::Of(object);
    const bool masks = rect != nullptr && (HasEnabled<Mask>(object) || HasEnabled<RectMask2D>(object));
    if (masks) {
        // Pushed before the object's own graphics, so they are clipped by it too. Mask and
        // RectMask2D on one object still make a single clip and a single BeginMask.
        state.clips.push_back(rect);
        walker.BeginMask(object, state);
    }
    object.ForEachComponent<Graphic>([&](const Graphic& graphic) { walker.VisitGraphic(graphic, state); });
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (const GameObject* child = object.GetChild(i)) {
            WalkObject(*child, state, rootCanvas, walker);
        }
    }
    if (masks) {
        // Called before the pop so that the walker sees the same clips as in BeginMask.
        walker.EndMask(object, state);
        state.clips.pop_back();
    }
    state.raycastable = raycastable;
    state.blocksRaycasts = blocksRaycasts;
}

} // namespace

std::vector<Camera*> CamerasInOrder()
{
    std::vector<Camera*> cameras = Camera::AllCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

bool DrawsBefore(int layerA, int orderA, float distanceA, int layerB, int orderB, float distanceB)
{
    // The distance is negated to put far before near: 10 and 4 become -10 and -4, so 10 draws
    // first. Full ties give false both ways, as a sort comparison must.
    return std::make_tuple(layerA, orderA, -distanceA) < std::make_tuple(layerB, orderB, -distanceB);
}

std::vector<CanvasSortingRoot> SortingRoots()
{
    const std::vector<Camera*> cameras = CamerasInOrder();
    std::vector<CanvasSortingRoot> roots;
    for (Canvas* canvas : Canvas::AllCanvases()) {
        if (!canvas->IsRootCanvas()) {
            continue;
        }
        std::vector<Canvas*> tree{canvas};
        CollectNested(canvas->GetGameObject(), tree);
        for (Canvas* c : tree) {
            CanvasSortingRoot root;
            root.canvas = c;
            root.root = canvas;
            // Camera and mode come from the tree's root canvas, while layer, order and distance
            // are the nested canvas's own. Without a camera the mode becomes overlay, whatever the
            // canvas asks for.
            root.camera = canvas->EventCamera();
            root.mode = root.camera != nullptr ? canvas->GetRenderMode() : RenderMode::ScreenSpaceOverlay;
            root.sortingLayer = c->EffectiveSortingLayer();
            root.sortingOrder = c->EffectiveSortingOrder();
            root.distance = DistanceFrom(root.camera, *c);
            const auto place = std::find(cameras.begin(), cameras.end(), root.camera);
            // A camera missing from the list gets the list's size, which places it after the
            // listed ones.
            root.cameraOrder = static_cast<int>(place - cameras.begin());
            roots.push_back(root);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const CanvasSortingRoot& a, const CanvasSortingRoot& b) {
        const bool overlayA = a.camera == nullptr;
        const bool overlayB = b.camera == nullptr;
        if (overlayA != overlayB) {
            // One of the two is an overlay here, and a goes first exactly when that one is b.
            return overlayB;
        }
        if (overlayA) {
            return std::make_pair(a.sortingLayer, a.sortingOrder) < std::make_pair(b.sortingLayer, b.sortingOrder);
        }
        if (a.cameraOrder != b.cameraOrder) {
            return a.cameraOrder < b.cameraOrder;
        }
        return DrawsBefore(a.sortingLayer, a.sortingOrder, a.distance, b.sortingLayer, b.sortingOrder, b.distance);
    });
    return roots;
}

void Walk(const CanvasSortingRoot& root, CanvasWalker& walker)
{
    if (root.canvas == nullptr) {
        return;
    }
    CanvasWalkState state;
    // A nested root starts from what its ancestors set: fade groups and masks above it still apply.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = root.canvas->GetGameObject().Parent(); o != nullptr; o = o->Parent()) {
        chain.push_back(o);
    }
    // The chain was gathered from the inside out, so it is replayed backwards: the nearest canvas
    // then decides raycastable, and clips end up outermost first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject& o = **it;
        if (EnabledCanvas(o) != nullptr) {
            state.raycastable = HasEnabled<GraphicRaycaster>(o);
        }
        ApplyFadeGroups(o, state);
        if (const RectTransform* rect = RectTransform::Of(o);
            rect != nullptr && (HasEnabled<Mask>(o) || HasEnabled<RectMask2D>(o))) {
            state.clips.push_back(rect);
        }
    }
    walker.BeginRoot(state);
    WalkObject(root.canvas->GetGameObject(), state, *root.canvas, walker);
}

} // namespace engine::CanvasOrder
