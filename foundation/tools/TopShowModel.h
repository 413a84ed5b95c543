#pragma once
// TopShowModel: the camera that draws models above the UI (render layer "TopShowModel"); at most one
// live instance, reachable statically.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

/// The top-layer model camera switch.
class TopShowModel : public engine::Component {
public:
    TopShowModel() = default;
    TopShowModel(const TopShowModel& other) : engine::Component(other) {}

    /// The live instance's camera, or null.
    static engine::Camera* Camera();
    /// Depth 3 and active, when an instance is live.
    static void Show();
    /// Depth -1 and inactive, when an instance is live.
    static void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TopShowModel> mInstance;
    engine::Ref<engine::Camera> mCamera;
};
