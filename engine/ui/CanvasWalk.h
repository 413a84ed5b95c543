#pragma once
// The UI's draw order, shared by the renderer and by hit testing so that what is drawn on top takes
// the tap. The UI is cut into sorting roots: root canvases and nested canvases that override sorting.
// Overlay roots draw after every camera, by sorting layer, then order; the roots of a camera draw in
// that camera's pass by sorting layer, sorting order, distance (far first), then enable order.
// Within a root, graphics draw in hierarchy order (parents first, later siblings on top); nested
// sorting roots are left to their own turn.

#include "engine/ui/Canvas.h"

#include <vector>

namespace engine {

class Camera;
class GameObject;
class Graphic;
class RectTransform;

/// One sorting root of the UI.
struct CanvasSortingRoot {
    Canvas* canvas = nullptr;
    /// The root canvas of its tree (itself for a root).
    Canvas* root = nullptr;
    /// The camera it is seen through (the event camera); null for an overlay root.
    Camera* camera = nullptr;
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    int sortingLayer = 0;
    int sortingOrder = 0;
    /// Along the camera's forward, from the camera to the canvas.
    float distance = 0.0f;
    /// Place of its camera in the frame's camera order (cameras by depth, then enable order).
    int cameraOrder = 0;
};

/// What the walk knows at an object.
struct CanvasWalkState {
    /// The canvas has an enabled GraphicRaycaster.
    bool raycastable = false;
    /// No fade group at or above blocks raycasts.
    bool blocksRaycasts = true;
    /// The rectangles of the masks at and above the object, outermost first.
    std::vector<const RectTransform*> clips;
};

/// Receives a sorting root's subtree in draw order.
class CanvasWalker {
public:
    virtual ~CanvasWalker() = default;
    /// Before the root's own object: what its ancestors set (masks above a nested root among them).
    virtual void BeginRoot(const CanvasWalkState& /*inherited*/) {}
    /// An object with an enabled Mask or RectMask2D, before its graphics and children.
    virtual void BeginMask(const GameObject& /*object*/, const CanvasWalkState& /*state*/) {}
    /// The same object after its subtree.
    virtual void EndMask(const GameObject& /*object*/, const CanvasWalkState& /*state*/) {}
    /// Every graphic on an active object (enabled or not; the walker decides).
    virtual void VisitGraphic(const Graphic& graphic, const CanvasWalkState& state) = 0;
};

namespace CanvasOrder {

/// Enabled cameras on active objects in drawing order: by depth, then enable order.
std::vector<Camera*> CamerasInOrder();
/// Every sorting root, in drawing order (camera roots by camera order, overlay roots last).
std::vector<CanvasSortingRoot> SortingRoots();
/// Walks a sorting root's subtree.
void Walk(const CanvasSortingRoot& root, CanvasWalker& walker);
/// The transparent sort key the roots of one camera share with the scene's sprites and particles:
/// true when a draws before b.
bool DrawsBefore(int layerA, int orderA, float distanceA, int layerB, int orderB, float distanceB);

} // namespace CanvasOrder

} // namespace engine
