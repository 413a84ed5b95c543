#pragma once
// KeyElement: a key of a colour on a car. It does nothing by itself: a parked key opens the locks of its
// colour. It stands in front of a car that can leave and behind a blocked one.

#include "car_playtest/pieces/ElementItemBase.h"

namespace engine {
class MeshRenderer;
} // namespace engine

class KeyElement : public ElementItemBase {
public:
    KeyElement() = default;
    KeyElement(const KeyElement& other) : ElementItemBase(other) {}

    engine::Ref<engine::MeshRenderer> _meshRenderer;

    void InitItem(BlockElementInfo* elementInfo, BlockItemBase& block) override;
    void UpdateItemWhenBlockStateChanged() override { FollowCarDepth(); }
    bool Clickable() const override { return CarRules::ElementClickable(*this); }

protected:
    void Awake() override;
};
