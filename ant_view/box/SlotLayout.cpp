/*
 * Turns the fixed slot tables into world positions and keeps the backdrops in step with them. Init
 * builds the five-slot bar, Expand widens it to six, and Cleanup destroys the backdrops but leaves
 * the positions. Both builders refill the positions even when no backdrop can be made.
 */
#include "ant_view/box/SlotLayout.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

SlotLayout::SlotLayout(std::string boxSlotTemplate, engine::Transform* slotLayer, engine::Transform* fallbackParent)
    : _boxSlotTemplate(std::move(boxSlotTemplate)), _slotLayer(slotLayer), _fallbackParent(fallbackParent)
{}

// Without a slot layer the offset is zero, so the table values serve as world positions.
engine::Vector3 SlotLayout::SlotOffset() const { return _slotLayer ? _slotLayer->Position() : engine::Vector3(); }

engine::Transform* SlotLayout::BackgroundParent() const
{
    return _slotLayer ? _slotLayer.Get() : _fallbackParent.Get();
}

engine::GameObject* SlotLayout::SpawnBackdrop(const engine::Vector3& localPosition)
{
    engine::Transform* parent = BackgroundParent();
    engine::GameObject* backdrop =
        engine::Instantiate(_boxSlotTemplate, parent != nullptr ? &parent->GetGameObject() : nullptr);
    if (backdrop == nullptr) {
        return nullptr;
    }
    backdrop->GetTransform().SetLocalPosition(localPosition);
    _slotInstances.emplace_back(&backdrop->GetTransform());
    return backdrop;
}

void SlotLayout::Init()
{
    _worldPositions.clear();
    const engine::Vector3 offset = SlotOffset();
    for (const engine::Vector3& slot : FiveSlotLayout) {
        _worldPositions.push_back(slot + offset);
    }
    // Backdrops are made only once; another call just recomputes the positions.
    if (_boxSlotTemplate.empty() || !_slotInstances.empty()) {
        return;
    }
    for (const engine::Vector3& slot : FiveSlotLayout) {
        // Backdrops take the bare table value as a local position, since their parent already
        // supplies the layer's offset.
        SpawnBackdrop(slot);
    }
}

void SlotLayout::Expand()
{
    _worldPositions.clear();
    const engine::Vector3 offset = SlotOffset();
    for (const engine::Vector3& slot : SixSlotLayout) {
        _worldPositions.push_back(slot + offset);
    }
    // Exactly five entries are needed for index i to match slot i of the wider table. With six
    // already there, only the positions are refilled.
    if (_boxSlotTemplate.empty() || _slotInstances.size() != FiveSlotLayout.size()) {
        return;
    }
    for (std::size_t i = 0; i < _slotInstances.size(); ++i) {
        engine::Transform* backdrop = _slotInstances[i].Get();
        if (backdrop == nullptr) {
            continue;
        }
        // Stops a move still running, so that two tweens do not pull at one backdrop.
        engine::Tweens::Kill(*backdrop);
        engine::Tweens::LocalMove(*backdrop, SixSlotLayout[i], SlotExpandRearrangeDuration)
            .SetEase(engine::Ease::InOutQuad);
    }
    // The sixth has no old place to slide from, so it grows from zero at its final spot in the
    // same 0.3 s.
    if (engine::GameObject* sixth = SpawnBackdrop(SixSlotLayout[5])) {
        engine::Transform& transform = sixth->GetTransform();
        transform.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        engine::Tweens::Scale(transform, engine::Vector3(1.0f, 1.0f, 1.0f), SlotExpandRearrangeDuration)
            .SetEase(engine::Ease::OutBack);
    }
}

void SlotLayout::Cleanup()
{
    for (const engine::Ref<engine::Transform>& backdrop : _slotInstances) {
        if (!backdrop) {
            continue;
        }
        engine::Tweens::Kill(*backdrop);
        engine::Destroy(backdrop->GetGameObject());
    }
    _slotInstances.clear();
}
