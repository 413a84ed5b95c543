/*
 * Declares the overlay that owns at most one rope at a time, together with the template path,
 * names and timings it works with. The rope and its anchor are held as references that can turn
 * null, so they are tested before use. Rope, IsBreaking and RopeMaterial expose the current state
 * without changing it.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Transform;
} // namespace engine

// The chain over the slot a clamp blocks: standing from the level build until a clamp cuts it, when its
// material's "_LerpMax_Z" sweeps it away. One per level.
class ClampRopeOverlay {
public:
    // Added to the slot's z at the spawn only; later moves keep the rope's own z.
    static constexpr float ChainRopeZOffset = -0.25f;
    static constexpr const char* ShearAnchorName = "ShearPos";
    static constexpr float ChainBreakDuration = 0.3f;
    static constexpr float ChainMoveDuration = 0.3f;
    static constexpr const char* LerpZMaxProperty = "_LerpMax_Z";
    static constexpr const char* RopeTemplatePath = "SpecialElements/SlotRope";

    ClampRopeOverlay(engine::Transform* slotLayer, engine::Transform* fallbackParent,
                     std::function<engine::Vector3()> chainSlotWorldPos);
    ~ClampRopeOverlay();

    void SpawnForClamp();
    engine::Vector3 CutAnchorPosition() const;
    void Break();
    void OnSlotLayoutExpanded(const std::vector<engine::Vector3>& positions);
    void DestroyRope();

    engine::Transform* Rope() const { return _chainRope.Get(); }
    bool IsBreaking() const { return _chainRopeBreaking; }
    const std::shared_ptr<engine::Material>& RopeMaterial() const { return _ropeMatInstance; }

private:
    engine::Ref<engine::Transform> _slotLayer;
    engine::Ref<engine::Transform> _fallbackParent;
    std::function<engine::Vector3()> _chainSlotWorldPos;
    // Empty when the template was not found at construction; it is not looked up again.
    std::string _chainRopeTemplate;
    engine::Ref<engine::Transform> _chainRope;
    engine::Ref<engine::Transform> _shearAnchor;
    bool _chainRopeBreaking = false;
    // Set from Break until the sweep completes or DestroyRope runs; null while the rope merely
    // stands.
    std::shared_ptr<engine::Material> _ropeMatInstance;
};
