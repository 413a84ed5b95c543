/*
 * Colours both halves of the lock, then waits for other cars to park. Each parked car is searched
 * for a key element, and CarRules::LockOnOtherParked decides whether it opens this lock. If so, a
 * copy of that car's key model flies over, or a plain delay of the same length runs when there is
 * no model. Both ways end with LockOpened and then the removal of the Lock element from the car.
 */
#include "car_playtest/pieces/LockElement.h"

#include "car_playtest/pieces/BlockItemBase.h"
#include "car_playtest/pieces/KeyElement.h"
#include "car_playtest/pieces/PieceResources.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

void LockElement::Awake()
{
    engine::GameObject& root = GetGameObject();
    _meshRenderer1 = PieceResources::ChildComponent<engine::MeshRenderer>(root, "lock/lock_0");
    _meshRenderer2 = PieceResources::ChildComponent<engine::MeshRenderer>(root, "lock/lock_1");
    _particle = PieceResources::ChildComponent<engine::ParticleSystem>(root, "Ef_CBJ_Hit");
}

void LockElement::InitItem(BlockElementInfo* elementInfo, BlockItemBase& block)
{
    ElementItemBase::InitItem(elementInfo, block);
    CarRules::LockInit(*this, block);
    PieceResources::AssignMaterial(_meshRenderer1, GetMaterial(color));
    PieceResources::AssignMaterial(_meshRenderer2, GetMaterial(color));
    FollowCarDepth();
}

void LockElement::UpdateItemWhenBlockOnSlot(BlockItemBase& removedBlock)
{
    BlockItemBase* car = blockItem();
    const KeyElement* key = removedBlock.GetElementItem<KeyElement>(BlockElementType::Key);
    // The null test on car has to come first, because the rule call dereferences it. The rule also
    // receives the key lookup's result as it is, for every car that parks.
    if (car == nullptr || !CarRules::LockOnOtherParked(*this, *car, key)) {
        return;
    }
    if (engine::GameObject* keyModel = removedBlock.GetGameObject().Find("Key/M_Key")) {
        FlyKeyIn(*keyModel);
    } else {
        // Without a key model to fly, the lock still opens after the same time.
        engine::Ref<LockElement> self(this);
        // Matches the flight's length: 4 * 0.3 + 0.2 = 1.4 s. Changing the steps in FlyKeyIn means
        // changing this sum too.
        engine::Tweens::DelayedCall(4 * kKeyStep + 0.2f, [self] {
            if (self) {
                CarRules::LockOpened(*self);
                if (BlockItemBase* owner = self->blockItem()) {
                    owner->ClearElement(BlockElementType::Lock, false);
                }
            }
        }).SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    }
}

void LockElement::FlyKeyIn(engine::GameObject& keyModel)
{
    engine::GameObject* copy = engine::Instantiate(keyModel, &GetGameObject());
    if (copy == nullptr) {
        return;
    }
    engine::Transform& flying = copy->GetTransform();
    // The copy is a child of the lock, so it takes over the original's world position and rotation
    // to start exactly where the visible key was.
    flying.SetPosition(keyModel.GetTransform().Position());
    flying.SetRotation(keyModel.GetTransform().Rotation());
    copy->SetActive(true);
    keyModel.SetActive(false);

    const float d = kKeyStep;
    // Read once at the start, so the key flies to where the lock stood at that moment.
    const engine::Vector3 lockPosition = GetTransform().Position();
    const engine::Ref<engine::GameObject> copyRef(copy);
    const engine::Ref<LockElement> self(this);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    // The steps add up to 0.3 (lift and turn) + 0.6 (flight) + 0.3 (turn in the lock) + 0.2
    // (particle burst) = 1.4 s.
    sequence.Append(engine::Tweens::Move(flying, flying.Position() + engine::Vector3{0, 0, -2}, d))
        .Join(engine::Tweens::Rotate(flying, {0, 0, -90}, d))
        .AppendCallback([copyRef, lockPosition, d] {
            if (!copyRef) {
                return;
            }
            engine::Transform& transform = copyRef->GetTransform();
            // These two moves run outside the sequence: the first takes 0.3 s to a point in front
            // of the lock, and the second waits that long before it closes in to z -2. The
            // interval of 2 * d after this callback holds the sequence until both are done.
            engine::Tweens::Move(transform, lockPosition + engine::Vector3{0, -0.1f, -6}, d);
            engine::Tweens::Move(transform, lockPosition + engine::Vector3{0, -0.1f, -2}, d).SetDelay(d);
        })
        .AppendInterval(2 * d)
        .Append(engine::Tweens::Rotate(flying, {0, 0, -90}, d, engine::RotateMode::WorldAxisAdd))
        .AppendCallback([self] {
            if (self) {
                PieceResources::Restart(self->_particle);
            }
        })
        .AppendInterval(0.2f)
        .OnComplete([self, copyRef] {
            // Copy and lock are tested separately, so the copy is still destroyed when the lock
            // has already gone.
            if (copyRef) {
                engine::Destroy(*copyRef);
            }
            if (self) {
                CarRules::LockOpened(*self);
                if (BlockItemBase* owner = self->blockItem()) {
                    owner->ClearElement(BlockElementType::Lock, false);
                }
            }
        });
    sequence.SetTarget(engine::Tweens::TargetOf(*copy));
}
