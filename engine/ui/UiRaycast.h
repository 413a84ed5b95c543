#pragma once
// What lies under a screen point, topmost first, as the event system delivers to it:
//  - UI graphics that are raycast targets, on canvases with a GraphicRaycaster, not under a fade group
//    whose blocks raycasts is off, and inside every mask above them; ordered overlay canvases first,
//    then by event camera depth, sorting layer, sorting order and draw order (later siblings on top);
//  - then the colliders that the PhysicsRaycaster / Physics2DRaycaster cameras see, nearest first
//    (a camera drawn later, by depth, comes before the UI of an earlier one).

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine::UiRaycast {

/// UI graphics under the point, topmost first.
std::vector<RaycastResult> Graphics(const Vector2& screenPoint);
/// Scene objects under the point, nearest first.
std::vector<RaycastResult> SceneObjects(const Vector2& screenPoint);
/// Both, in delivery order.
std::vector<RaycastResult> All(const Vector2& screenPoint);

} // namespace engine::UiRaycast
