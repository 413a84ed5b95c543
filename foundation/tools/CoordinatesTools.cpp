/*
 * Converts points between world, screen, viewport and UI space by choosing a camera and leaving
 * the projection to it or to RectTransformUtility. The conversions that ask the camera itself
 * share OrMain for the fallback and give zero when it finds none, so a zero result may be a real
 * point or a failure. ScreenToUI and UIToScreen skip that fallback and pass a null camera on as it
 * is.
 */
#include "foundation/tools/CoordinatesTools.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Kestrel::Tools::CoordinatesTools {

namespace {

const engine::Camera* OrMain(const engine::Camera* camera)
{
    return camera != nullptr ? camera : engine::Camera::Main();
}

} // namespace

engine::Vector2 WorldToScreen(const engine::Vector3& wp, const engine::Camera* camera)
{
    const engine::Camera* cam = OrMain(camera);
    // Narrowing to Vector2 drops z, so the result cannot go back through ScreenToWorld unless the
    // caller supplies a distance again.
    return cam != nullptr ? engine::Vector2(cam->WorldToScreenPoint(wp)) : engine::Vector2::Zero();
}

engine::Vector3 ScreenToWorld(const engine::Vector3& sp, const engine::Camera* camera)
{
    const engine::Camera* cam = OrMain(camera);
    return cam != nullptr ? cam->ScreenToWorldPoint(sp) : engine::Vector3::Zero();
}

engine::Vector2 WorldToViewport(const engine::Vector3& wp, const engine::Camera* camera)
{
    const engine::Camera* cam = OrMain(camera);
    return cam != nullptr ? engine::Vector2(cam->WorldToViewportPoint(wp)) : engine::Vector2::Zero();
}

engine::Vector3 ViewportToWorld(const engine::Vector3& vp, const engine::Camera* camera)
{
    const engine::Camera* cam = OrMain(camera);
    return cam != nullptr ? cam->ViewportToWorldPoint(vp) : engine::Vector3::Zero();
}

engine::Vector2 ScreenToViewport(const engine::Vector2& sp, const engine::Camera* camera)
{
    const engine::Camera* cam = OrMain(camera);
    return cam != nullptr ? engine::Vector2(cam->ScreenToViewportPoint(engine::Vector3(sp))) : engine::Vector2::Zero();
}

engine::Vector2 ViewportToScreen(const engine::Vector2& vp, const engine::Camera* camera)
{
    const engine::Camera* cam = OrMain(camera);
    return cam != nullptr ? engine::Vector2(cam->ViewportToScreenPoint(engine::Vector3(vp))) : engine::Vector2::Zero();
}

engine::Vector2 ScreenToUI(const engine::Vector2& sp, const engine::RectTransform& rect, const engine::Camera* camera)
{
    engine::Vector2 local;
    // The camera is not run through OrMain, because null stands for a screen-overlay canvas here
    // and the main camera would give a different point.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, sp, camera, local)) {
        return engine::Vector2::Zero();
    }
    return local;
}

engine::Vector2 WorldToUI(bool isUIObj, const engine::Vector3& wp, const engine::RectTransform& rect,
                          const engine::Camera* uiCamera, const engine::Camera* worldCamera)
{
    // The point goes to the screen through the camera that shows it, then into rect through
    // uiCamera, so the two steps may use different cameras.
    const engine::Vector2 screen = isUIObj ? WorldToScreen(wp, uiCamera) : WorldToScreen(wp, OrMain(worldCamera));
    return ScreenToUI(screen, rect, uiCamera);
}

engine::Vector2 UIToScreen(const engine::Vector3& worldPoint, const engine::Camera* UICamera)
{
    return engine::RectTransformUtility::WorldToScreenPoint(UICamera, worldPoint);
}

} // namespace Kestrel::Tools::CoordinatesTools
