#pragma once
// ZhishengJi: a decorative helicopter whose rotor turns once a second until it lands.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

/// The helicopter prop.
class ZhishengJi : public engine::Component {
public:
    ZhishengJi() = default;
    ZhishengJi(const ZhishengJi& other) : engine::Component(other) {}

    /// The child "M_ZhiShengJi_2".
    engine::Ref<engine::Transform> RotorWing;

    /// The rotor turns 360 degrees about its local up axis every second, for ever.
    void StartFly();
    /// Stops the rotor and levels the rotor and the helicopter.
    void FallGround();

protected:
    void Awake() override;
};
