#pragma once
// LockElement: a lock of a colour on a car that cannot be tapped until a car carrying a key of that
// colour parks. Then the car can be tapped at once, while a copy of the parked car's key flies into the
// lock (1.4 s) before the lock clears.

#include "car_playtest/pieces/ElementItemBase.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
} // namespace engine

class LockElement : public ElementItemBase {
public:
    LockElement() = default;
    LockElement(const LockElement& other) : ElementItemBase(other) {}

    engine::Ref<engine::MeshRenderer> _meshRenderer1;
    engine::Ref<engine::MeshRenderer> _meshRenderer2;
    engine::Ref<engine::ParticleSystem> _particle;

    /// Length of one part of the key's flight.
    static constexpr float kKeyStep = 0.3f;

    void InitItem(BlockElementInfo* elementInfo, BlockItemBase& block) override;
    void UpdateItemWhenBlockOnSlot(BlockItemBase& removedBlock) override;
    void UpdateItemWhenBlockStateChanged() override { FollowCarDepth(); }
    bool Clickable() const override { return CarRules::ElementClickable(*this); }

protected:
    void Awake() override;

private:
    void FlyKeyIn(engine::GameObject& keyModel);
};
