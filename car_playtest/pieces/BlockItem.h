#pragma once
// BlockItem: a car. A car that can leave shows its pillar and rope, a blocked one its base only; a car
// with an active question box hides its model. It makes its elements from its record entry, forwards
// each parking of another car to them, drops them when it parks itself, shows its load on five rope
// rolls while it boards, and plays its named clips, each of which raises an event of its own name at
// its end.

#include "car_playtest/pieces/BlockItemBase.h"
#include "engine/arch/Event.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class ClipAnimation;
class MeshRenderer;
class ParticleSystem;
} // namespace engine

/// A car on the board or in a slot.
class BlockItem : public BlockItemBase {
public:
    BlockItem() = default;
    /// A copy binds its parts again when it wakes.
    BlockItem(const BlockItem& other);

    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::MeshRenderer> baseMeshRenderer;
    engine::Ref<engine::GameObject> carModel;
    engine::Ref<engine::GameObject> entity;
    engine::Ref<engine::GameObject> ropeEntity;
    engine::Ref<engine::GameObject> baseModel;
    engine::Ref<engine::GameObject> questionBox;
    engine::Ref<engine::GameObject> smoke;
    engine::Ref<engine::ParticleSystem> scEffect;
    engine::Ref<engine::ParticleSystem> removeEffect;
    std::vector<engine::Ref<engine::MeshRenderer>> ropeRenders;
    engine::Ref<engine::ClipAnimation> entityAnimationEvent;
    /// Clip name to the action its end runs (once).
    std::map<std::string, Action> finishActionMap;

    void SetEditMode() override;
    void RefreshItem() override;
    void RefreshElement(BlockElementInfo* elementInfo) override;
    /// Replaces the elements by the entries of list; an absent list keeps them.
    void RefreshElements(std::vector<BlockElementInfo>* list);
    bool ClickAble() override;
    bool SkillAble(int skillId) override;
    void OnBlockDead() override;
    void OnOtherBlockOnSlot(BlockItemBase& otherBlock, const Action& action) override;
    void OnOtherBlockOnSlotAfter(BlockItemBase& otherBlock, const Action& action) override;
    void ChangeMoveOutState(bool state, bool anim) override;
    void ClearDisabledElements() override;
    void ClearElement(BlockElementType elementType, bool clearBySelf) override;
    void DisplayEffect(BlockElementType elementType, bool active) override;

    /// Plays a clip of the car model at speed; onFinish runs when the clip's end event comes (replacing
    /// an earlier action of that clip).
    void PlayAnim(const std::string& animName, float speed, Action onFinish = {});
    /// The car model's clip raised eventName.
    void OnEntityAnimationEvent(const std::string& eventName);
    /// Plays "TolvaRemove"; at its end onFinish runs, the remove effect restarts and the car is destroyed
    /// after a 0.25 s scale tween.
    void BlockRemoveOut(Action onFinish);
    /// The load of a parked car on its rope rolls.
    void SetRopeStateByValue(float value);
    void ShowSmokeTail(bool show);
    void PlayPeopleOnCarEffect() {}
    void StopPeopleOnCarEffect() {}

protected:
    void Awake() override;

private:
    /// Every element that still acts, taken before any of them reacts.
    std::vector<engine::Ref<ElementItemBase>> EnabledElements() const;
    void UpdateElementsStateChanged();

    engine::ScopedSubscription m_AnimationEvents;
};
