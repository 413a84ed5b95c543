/*
 * Spins a child transform with an endless tween from the moment the component awakes, and ends
 * that tween and resets both rotations when the helicopter lands.
 */
#include "car_playtest/pieces/ZhishengJi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"

void ZhishengJi::Awake()
{
    if (engine::Transform* rotor = GetTransform().Find("M_ZhiShengJi_2")) {
        RotorWing = engine::Ref<engine::Transform>(rotor);
    }
    StartFly();
}

void ZhishengJi::StartFly()
{
    if (!RotorWing) {
        return;
    }
    engine::Tweens::LocalRotate(*RotorWing, engine::Vector3(0.0f, 360.0f, 0.0f), 1.0f, engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void ZhishengJi::FallGround()
{
    if (RotorWing) {
        // The tween repeats without end, so it is killed before the reset; otherwise its next
        // update would turn the rotor away from level again.
        engine::Tweens::Kill(*RotorWing);
        RotorWing->SetLocalRotation(engine::Quaternion::Identity());
    }
    GetTransform().SetLocalRotation(engine::Quaternion::Identity());
}
