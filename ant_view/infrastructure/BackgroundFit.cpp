/*
 * Places the sprite on the camera's axis and scales it until it covers the view. Awake finds the
 * renderer, OnEnable does the first fit, and LateUpdate compares the camera's aspect and
 * orthographic size and the sprite's size with the values Fit stored, calling Fit again when one
 * differs. A Fit that lacks a camera or sprite stores nothing, so LateUpdate tries again on later
 * frames.
 */
#include "ant_view/infrastructure/BackgroundFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Equal within a relative 1e-6 of the larger magnitude, never finer than a few float steps.
bool SameFloat(float a, float b)
{
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The floor is about 9.5e-7 and governs magnitudes below about 0.95; for an aspect of 1.78 the
    // tolerance is about 1.8e-6.
    const float tolerance = std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::epsilon());
    return std::fabs(a - b) <= tolerance;
}

engine::Vector2 SpriteSize(const engine::SpriteRenderer* renderer)
{
    if (renderer == nullptr || renderer->GetSprite() == nullptr) {
        return {};
    }
    return renderer->GetSprite()->WorldSize();
}

} // namespace

void BackgroundFit::SetCamera(engine::Camera* camera)
{
    _camera = engine::Ref<engine::Camera>(camera);
    // Dropping the cached camera matters when null is passed: the next resolve then looks up the
    // main camera instead of keeping the previous one.
    _resolvedCamera = {};
}

engine::Camera* BackgroundFit::ResolveCamera()
{
    if (_camera) {
        _resolvedCamera = _camera;
    } else if (!_resolvedCamera) {
        _resolvedCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    }
    return _resolvedCamera.Get();
}

void BackgroundFit::Awake()
{
    _renderer = engine::Ref<engine::SpriteRenderer>(GetGameObject().GetComponent<engine::SpriteRenderer>());
    ResolveCamera();
}

void BackgroundFit::OnEnable() { Fit(); }

void BackgroundFit::Fit()
{
    engine::Camera* camera = ResolveCamera();
    if (camera == nullptr || !_renderer || _renderer->GetSprite() == nullptr) {
        return;
    }
    ++m_FitCount;
    const engine::Transform& eye = camera->GetTransform();
    const engine::Vector3 forward = eye.Forward();
    engine::Transform& transform = GetTransform();
    transform.SetPosition(eye.Position() + forward * _distanceFromCamera);
    // By default the sprite's forward axis points back at the camera; the flip turns it along the
    // view direction.
    transform.SetRotation(engine::Quaternion::LookRotation(_flipFacing ? forward : forward * -1.0f));

    const float aspect = camera->Aspect();
    // A perspective view's height grows with distance: at 100 units and a 60 degree field of view
    // it is 2 * 100 * tan(30), about 115.5.
    const float height = camera->Orthographic() ? 2.0f * camera->OrthographicSize()
                                                : 2.0f * std::fabs(_distanceFromCamera) *
                                                      std::tan(camera->FieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    const float width = height * aspect;
    const engine::Vector2 size = SpriteSize(_renderer.Get());
    if (size.x > 0.0f && size.y > 0.0f) {
        // The larger ratio covers both sides and lets the other overflow: a 5 x 10 view with a 4 x
        // 5 sprite gives max(1.25, 2) = 2, so the sprite becomes 8 x 10.
        const float s = std::max(width / size.x, height / size.y);
        transform.SetLocalScale(engine::Vector3(s, s, 1.0f));
    }
    _lastAspect = aspect;
    // -1 stands for a perspective camera, so a change of projection also counts as a difference in
    // LateUpdate.
    _lastOrthoSize = camera->Orthographic() ? camera->OrthographicSize() : -1.0f;
    _lastSpriteSize = size;
}

void BackgroundFit::LateUpdate()
{
    engine::Camera* camera = ResolveCamera();
    if (camera == nullptr || !_renderer) {
        return;
    }
    const float ortho = camera->Orthographic() ? camera->OrthographicSize() : -1.0f;
    const engine::Vector2 size = SpriteSize(_renderer.Get());
    const float dx = size.x - _lastSpriteSize.x;
    const float dy = size.y - _lastSpriteSize.y;
    // The squared distance spares a root; 1e-10 means the sprite's size moved by 1e-5 units or
    // more.
    if (!SameFloat(camera->Aspect(), _lastAspect) || !SameFloat(ortho, _lastOrthoSize) || dx * dx + dy * dy >= 1e-10f) {
        Fit();
    }
}

void BackgroundFit::ReadTemplate(engine::TemplateReader& reader, BackgroundFit& fit)
{
    reader("distanceFromCamera", fit._distanceFromCamera);
    reader("flipFacing", fit._flipFacing);
}
