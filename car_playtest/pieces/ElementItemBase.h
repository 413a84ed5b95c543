#pragma once
// ElementItemBase: an element a car carries (ice, a question box, a key, a lock), made from its
// template below the car. It holds its rule state (CarRules::ElementState: ElementEnabled, the ice
// layers, the entry's colour) and reacts when another car parks; the car forwards the board's events.

#include "car_playtest/rules/PieceRules.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/level/GameLevelConfig.h"

#include <functional>
#include <memory>

namespace engine {
class Material;
class Transform;
} // namespace engine

class BlockItemBase;

/// An element on a car.
class ElementItemBase : public engine::Component, public CarRules::ElementState {
public:
    using Action = std::function<void()>;

    ElementItemBase() = default;
    ElementItemBase(const ElementItemBase& other) = default;

    /// The record entry it shows.
    BlockElementInfo* ElementInfo() const { return m_ElementInfo; }
    /// The car that carries it.
    BlockItemBase* blockItem() const;

    /// Keeps the entry and the car (the entry's type and colour become the element's).
    virtual void InitItem(BlockElementInfo* elementInfo, BlockItemBase& block);
    virtual void RefreshItem() {}
    virtual void ActiveItem() { ElementEnabled = true; }
    virtual void KillItem() { ElementEnabled = false; }
    /// removedBlock has just parked.
    virtual void UpdateItemWhenBlockOnSlot(BlockItemBase& /*removedBlock*/) {}
    virtual void UpdateItemWhenBlockOnSlotAfter(BlockItemBase& /*removedBlock*/) {}
    virtual void UpdateItemWhenBlockRemoveOut(BlockItemBase& /*removedBlock*/) {}
    /// The car's CanMoveOut changed.
    virtual void UpdateItemWhenBlockStateChanged() {}
    virtual void EffectAnim(const Action& action);
    virtual void EffectTarget(engine::Transform* target, const Action& action);
    /// An own copy of "Materials/Y_Shear_{0}" with the colour's value; logs "Material not found at
    /// path: " with the path and answers null when there is none.
    std::shared_ptr<engine::Material> GetMaterial(BlockColor color);
    virtual bool Clickable() const { return true; }

protected:
    /// Local z of a key or lock: in front of a car that can leave, behind a blocked one.
    void FollowCarDepth();

private:
    BlockElementInfo* m_ElementInfo = nullptr;
    engine::Ref<BlockItemBase> m_BlockItem;
};
