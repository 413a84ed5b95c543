/*
 * Keeps a shared list of enabled cameras and converts points between world, viewport and screen
 * space. World points pass through camera space, where HalfExtentAt gives the size of the view at
 * a distance, and the viewport step then meets PixelRect to reach pixels. Each conversion has an
 * inverse built from the same helpers, so a change to one direction needs the matching change in
 * the other. Throughout, z carries the distance in front of the camera.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Enabled cameras in the order they were enabled; entries of freed cameras drop out on the next walk.
std::vector<Ref<Camera>>& EnabledCameras()
{
    // Built on the first call, so the list exists whenever the first camera needs it.
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// Callers run this before they dereference entries, because the entry of a freed camera tests as
// null.
void Prune(std::vector<Ref<Camera>>& cameras)
{
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [](const Ref<Camera>& c) { return !c; }),
                  cameras.end());
}

} // namespace

// Walks the list in enable order, so the earliest enabled match wins. A camera that is disabled
// and enabled again moves to the end and can lose its place to another one marked main.
Camera* Camera::Main()
{
    auto& cameras = EnabledCameras();
    Prune(cameras);
    for (const Ref<Camera>& camera : cameras) {
        if (camera->m_Fields.isMain && camera->IsActiveAndEnabled()) {
            return camera.Get();
        }
    }
    return nullptr;
}

// The pointers are plain ones and keep no camera alive, so use the result before cameras can be
// freed.
std::vector<Camera*> Camera::AllCameras()
{
    auto& cameras = EnabledCameras();
    Prune(cameras);
    std::vector<Camera*> result;
    for (const Ref<Camera>& camera : cameras) {
        if (camera->IsActiveAndEnabled()) {
            result.push_back(camera.Get());
        }
    }
    return result;
}

void Camera::OnEnable()
{
    auto& cameras = EnabledCameras();
    Prune(cameras);
    // A camera already listed keeps its place and is not added twice, which would make AllCameras
    // return it twice.
    if (std::none_of(cameras.begin(), cameras.end(), [this](const Ref<Camera>& c) { return c.Get() == this; })) {
        cameras.emplace_back(this);
    }
}

void Camera::OnDisable()
{
    auto& cameras = EnabledCameras();
    cameras.erase(
        std::remove_if(cameras.begin(), cameras.end(), [this](const Ref<Camera>& c) { return !c || c.Get() == this; }),
        cameras.end());
}

void Camera::Render() { FrameRenderer::RenderCamera(*this); }

// Clamps the edges rather than the size, so a rectangle that sticks out is cut and not shifted.
// With x = -0.25 and width 0.5 on a target 800 pixels wide, the edges become 0 and 0.25, giving
// pixels 0 to 200.
Rect Camera::PixelRect() const
{
    const float w = static_cast<float>(m_TargetTexture != nullptr ? m_TargetTexture->Width() : Screen::Width());
    const float h = static_cast<float>(m_TargetTexture != nullptr ? m_TargetTexture->Height() : Screen::Height());
    const float xMin = Mathf::Clamp01(m_Fields.viewportRect.XMin()) * w;
    const float yMin = Mathf::Clamp01(m_Fields.viewportRect.YMin()) * h;
    const float xMax = Mathf::Clamp01(m_Fields.viewportRect.XMax()) * w;
    const float yMax = Mathf::Clamp01(m_Fields.viewportRect.YMax()) * h;
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

float Camera::Aspect() const
{
    if (m_Fields.aspect) {
        return *m_Fields.aspect;
    }
    const Rect pixels = PixelRect();
    // An empty rectangle has no ratio; 1 avoids a division by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Undoes the position first and the rotation second, the reverse of FromCameraSpace. The object's
// scale is left out in both, so scaling a camera does not change its view.
Vector3 Camera::ToCameraSpace(const Vector3& world) const
{
    const Transform& t = GetTransform();
    return Quaternion::Inverse(t.Rotation()) * (world - t.Position());
}

Vector3 Camera::FromCameraSpace(const Vector3& local) const
{
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

// For perspective the size grows with z: a field of view of 60 degrees at z = 10 gives tan(30°) *
// 10, about 5.77, as half the height. A negative z gives negative extents.
Vector2 Camera::HalfExtentAt(float z) const
{
    if (m_Fields.orthographic) {
        return {m_Fields.orthographicSize * Aspect(), m_Fields.orthographicSize};
    }
    const float halfHeight = std::tan(m_Fields.fieldOfView * 0.5f * Mathf::Deg2Rad) * z;
    return {halfHeight * Aspect(), halfHeight};
}

// Maps -half..half to 0..1. In an orthographic view with size 5 and aspect 1.6, half is (8, 5), so
// camera-space point (4, 2.5) lands at (0.75, 0.75). Points behind the camera still get x and y;
// the negative z is what tells them apart.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Vector3 local = ToCameraSpace(world);
    Vector2 half = HalfExtentAt(local.z);
    // A point in the camera's own plane has no perspective projection; keep the numbers finite.
    if (std::fabs(half.x) < 1e-12f) {
        half.x = 1e-12f;
    }
    if (std::fabs(half.y) < 1e-12f) {
        half.y = 1e-12f;
    }
    return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

// Inverse of WorldToViewportPoint. In perspective, z = 0 has no extent, so every x and y then
// gives the camera's own position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    const Vector2 half = HalfExtentAt(viewport.z);
    const Vector3 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z};
    return FromCameraSpace(local);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const
{
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const
{
    const Rect pixels = PixelRect();
    // A rectangle without width or height divides by 1 instead of 0, which keeps the result
    // finite.
    const float w = pixels.width != 0.0f ? pixels.width : 1.0f;
    const float h = pixels.height != 0.0f ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const
{
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, m_Fields.nearClipPlane});
    if (m_Fields.orthographic) {
        return Ray(origin, GetTransform().Forward());
    }
    // Perspective rays fan out from the camera's position, so the direction runs from there
    // through the point on the near plane.
    return Ray(origin, origin - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    // The z of 0 is only a filler: the ray takes x and y and sets its own distance from the near
    // plane.
    const Vector3 viewport = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({viewport.x, viewport.y});
}

void Camera::ReadTemplate(TemplateReader& reader, Camera& camera)
{
    reader("orthographic", camera.m_Fields.orthographic)("orthographicSize", camera.m_Fields.orthographicSize)(
        "fieldOfView", camera.m_Fields.fieldOfView);
    reader("nearClipPlane",
           camera.m_Fields.nearClipPlane)("farClipPlane", camera.m_Fields.farClipPlane)("depth", camera.m_Fields.depth);
    reader("cullingMask", camera.m_Fields.cullingMask)("rect", camera.m_Fields.viewportRect)("main",
                                                                                             camera.m_Fields.isMain);
    reader("backgroundColor", camera.m_Fields.backgroundColor);
    ReadEnumField<CameraClearFlags>(reader, "clearFlags", camera.m_Fields.clearFlags,
                                    {{"SolidColor", CameraClearFlags::SolidColor},
                                     {"Depth", CameraClearFlags::Depth},
                                     {"Nothing", CameraClearFlags::Nothing}});
    // The field is optional, so it is set only when the template names it. Otherwise an unset
    // aspect stays unset and Aspect() keeps following the pixel rectangle.
    if (reader.Has("aspect")) {
        float aspect = 1.0f;
        reader("aspect", aspect);
        camera.m_Fields.aspect = aspect;
    }
}

} // namespace engine
