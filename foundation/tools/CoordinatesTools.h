#pragma once
// Conversions between world, screen, viewport and UI coordinates through cameras. An absent camera
// means the scene's main camera, except where said; without any camera the results are zero.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

namespace Kestrel::Tools::CoordinatesTools {

/// x and y of the screen point (pixels) where the camera shows the world point.
engine::Vector2 WorldToScreen(const engine::Vector3& wp, const engine::Camera* camera = nullptr);
/// The world point of a screen point whose z is the distance from the camera.
engine::Vector3 ScreenToWorld(const engine::Vector3& sp, const engine::Camera* camera = nullptr);
/// x and y of the viewport point (0 to 1 across the view) of a world point.
engine::Vector2 WorldToViewport(const engine::Vector3& wp, const engine::Camera* camera = nullptr);
/// The world point of a viewport point whose z is the distance from the camera.
engine::Vector3 ViewportToWorld(const engine::Vector3& vp, const engine::Camera* camera = nullptr);
/// x and y of the viewport point of a screen point (z taken as 0).
engine::Vector2 ScreenToViewport(const engine::Vector2& sp, const engine::Camera* camera = nullptr);
/// x and y of the screen point of a viewport point (z taken as 0).
engine::Vector2 ViewportToScreen(const engine::Vector2& vp, const engine::Camera* camera = nullptr);
/// The point in rect's local space under the screen point as the camera sees it (an absent camera
/// means a screen-overlay canvas); outside points give their local coordinates too; (0, 0) when the
/// point cannot reach the rectangle's plane.
engine::Vector2 ScreenToUI(const engine::Vector2& sp, const engine::RectTransform& rect, const engine::Camera* camera);
/// The local point in rect under a world point: seen by uiCamera when it belongs to a UI element,
/// else by worldCamera (absent: the main camera).
engine::Vector2 WorldToUI(bool isUIObj, const engine::Vector3& wp, const engine::RectTransform& rect,
                          const engine::Camera* uiCamera, const engine::Camera* worldCamera = nullptr);
/// The screen point of a UI element's world position as the UI camera sees it.
engine::Vector2 UIToScreen(const engine::Vector3& worldPoint, const engine::Camera* UICamera);

} // namespace Kestrel::Tools::CoordinatesTools
