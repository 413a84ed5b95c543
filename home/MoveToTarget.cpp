/*
 * Moves its object to a target over a given time, after an optional delay. SetMoveToTarget arms
 * the move, Update advances it each frame, and Complete ends it and runs the callback.
 */
#include "home/MoveToTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void MoveToTarget::SetMoveToTarget(float delayed, float moveTime, engine::Transform* target,
                                   std::function<void()> complete)
{
    _delayed = delayed;
    _moveTime = moveTime;
    _target = target;
    _complete = std::move(complete);
    dir = engine::Vector3(0.0f, 0.0f, 0.0f);
    _beginMove = true;
    // Without time to move there is no frame to move in: the object arrives now.
    if (_moveTime <= 0.0f) {
        if (_target) {
            GetTransform().SetPosition(_target->Position());
        }
        Complete();
    }
}

void MoveToTarget::Complete()
{
    _beginMove = false;
    // The callback is taken out before it is called, so it runs once and may itself start a new
    // move with its own callback.
    if (std::function<void()> complete = std::exchange(_complete, nullptr)) {
        complete();
    }
}

void MoveToTarget::Update()
{
    if (!_beginMove) {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    if (_delayed > 0.0f) {
        _delayed -= dt;
        if (_delayed > 0.0f) {
            return;
        }
    }
    if (!_target) {
        Complete();
        return;
    }
    engine::Transform& self = GetTransform();
    // Dividing the remaining way by the remaining time keeps the speed even and follows a moving
    // target: 10 units in 1 second with 0.25-second frames moves 2.5, then 7.5 / 0.75 again gives
    // 10 a second.
    dir = (_target->Position() - self.Position()) / _moveTime;
    self.SetPosition(self.Position() + dir * dt);
    _moveTime -= dt;
    if (_moveTime <= 0.0f) {
        Complete();
    }
}
