#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class SpriteRenderer;
class TemplateReader;
} // namespace engine

// What a template sets on a BackgroundFit (see ReadTemplate).
struct BackgroundFitFields {
    float _distanceFromCamera = 100.0f;
    bool _flipFacing = false;

    bool operator==(const BackgroundFitFields&) const = default;
};

// The camera it fits to and what the last fit saw; a copy starts without them.
struct BackgroundFitRuntime {
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::Camera> _resolvedCamera;
    float _lastAspect = -1.0f;
    float _lastOrthoSize = -1.0f;
    engine::Vector2 _lastSpriteSize;
    int m_FitCount = 0;
};

// Keeps a background sprite filling the camera's view: placed in front of the camera at a distance,
// facing it, scaled uniformly to cover the visible rectangle; refitted after a frame in which the
// aspect, the orthographic size or the sprite changed.
class BackgroundFit : public engine::Component,
                      private BackgroundFitFields,
                      private engine::RuntimeOnly<BackgroundFitRuntime> {
public:
    using Fields = BackgroundFitFields;
    BackgroundFit() = default;
    BackgroundFit(const BackgroundFit& other) = default;

    // The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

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
};
