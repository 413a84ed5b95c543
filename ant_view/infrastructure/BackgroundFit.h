#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class SpriteRenderer;
class TemplateReader;
} // namespace engine

// Keeps a background sprite filling the camera's view: placed in front of the camera at a distance,
// facing it, scaled uniformly to cover the visible rectangle; refitted after a frame in which the
// aspect, the orthographic size or the sprite changed.
class BackgroundFit : public engine::Component {
public:
    BackgroundFit() = default;
    BackgroundFit(const BackgroundFit& other)
        : engine::Component(other), _distanceFromCamera(other._distanceFromCamera), _flipFacing(other._flipFacing)
    {}

    void SetCamera(engine::Camera* camera);
    // Fits now (nothing without camera or sprite).
    void Fit();
    // Times Fit ran (for tests).
    int FitCount() const { return m_FitCount; }

    static void ReadTemplate(engine::TemplateReader& reader, BackgroundFit& fit);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Camera* ResolveCamera();

    engine::Ref<engine::Camera> _camera;
    float _distanceFromCamera = 100.0f;
    bool _flipFacing = false;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::Camera> _resolvedCamera;
    float _lastAspect = -1.0f;
    float _lastOrthoSize = -1.0f;
    engine::Vector2 _lastSpriteSize;
    int m_FitCount = 0;
};
