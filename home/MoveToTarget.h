#pragma once
// MoveToTarget: moves its object to a target transform in a fixed time, after a delay. The velocity is
// recomputed every frame from where the target is now, so a target that moves during the flight is
// still met when the time runs out. A move time of 0 or less puts the object on its target and
// completes at once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <functional>

namespace engine {
class Transform;
}

/// Moves the object to a target in a fixed time.
class MoveToTarget : public engine::Component {
public:
    MoveToTarget() = default;
    // A copy takes no running move.
    MoveToTarget(const MoveToTarget& other) : Component(other) {}

    /// Waits delayed seconds, then moves to target in moveTime seconds and runs complete (if given).
    void SetMoveToTarget(float delayed, float moveTime, engine::Transform* target, std::function<void()> complete);
    bool IsMoving() const { return _beginMove; }

protected:
    void Update() override;

private:
    void Complete();

    bool _beginMove = false;
    float _delayed = 0.0f;
    std::function<void()> _complete;
    float _moveTime = 0.0f;
    engine::Ref<engine::Transform> _target;
    engine::Vector3 dir;
};
