/*
 * Holds the slot tables and the two lists built from them, world positions and backdrop
 * references. The positions are a snapshot: if the slot layer moves, they change only when Init or
 * Expand runs again.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The slot bar: five (or, after the add-slot prop, six) slot positions relative to the slot layer and
// one backdrop object per slot.
class SlotLayout {
public:
    static constexpr std::array<engine::Vector3, 5> FiveSlotLayout{
        engine::Vector3(-5.0f, 0.0f, 0.0f), engine::Vector3(-2.5f, 0.0f, 0.0f), engine::Vector3(0.0f, 0.0f, 0.0f),
        engine::Vector3(2.5f, 0.0f, 0.0f), engine::Vector3(5.0f, 0.0f, 0.0f)};
    // Both tables keep 2.5 between neighbours and centre on x 0. Going from five to six therefore
    // shifts each old slot left by 1.25, for example -2.5 to -3.75, and adds one at 6.25.
    static constexpr std::array<engine::Vector3, 6> SixSlotLayout{
        engine::Vector3(-6.25f, 0.0f, 0.0f), engine::Vector3(-3.75f, 0.0f, 0.0f), engine::Vector3(-1.25f, 0.0f, 0.0f),
        engine::Vector3(1.25f, 0.0f, 0.0f),  engine::Vector3(3.75f, 0.0f, 0.0f),  engine::Vector3(6.25f, 0.0f, 0.0f)};
    static constexpr float SlotExpandRearrangeDuration = 0.3f;

    SlotLayout(std::string boxSlotTemplate, engine::Transform* slotLayer, engine::Transform* fallbackParent);

    void Init();
    void Expand();
    void Cleanup();

    // Empty until Init or Expand has run.
    const std::vector<engine::Vector3>& WorldPositions() const { return _worldPositions; }
    engine::Vector3 SlotOffset() const;
    engine::Transform* BackgroundParent() const;
    // Counts list entries, including those whose object has since been destroyed.
    std::size_t BackdropCount() const { return _slotInstances.size(); }

private:
    engine::GameObject* SpawnBackdrop(const engine::Vector3& localPosition);

    std::string _boxSlotTemplate;
    engine::Ref<engine::Transform> _slotLayer;
    engine::Ref<engine::Transform> _fallbackParent;
    std::vector<engine::Vector3> _worldPositions;
    std::vector<engine::Ref<engine::Transform>> _slotInstances;
};
