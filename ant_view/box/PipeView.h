#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

class AntBoxView;

namespace engine {
class SceneTextLabel;
class Transform;
} // namespace engine

// A pipe in a column: it hides boxes (small and inactive, in its own slot) behind the box in front of
// it, its guard, and counts them on its label. It lets them out one by one into the guard's place and
// shrinks away once empty.
class PipeView : public engine::Component {
public:
    static constexpr float HiddenScale = 0.1f;
    static constexpr float SpitDuration = 0.25f;
    static constexpr float PipeZ = 0.5f;
    static constexpr float BreakDuration = 0.25f;
    static constexpr float PulseScale = 1.08f;
    static constexpr float PulseTime = 0.08f;

    void Setup(std::int32_t col, std::int32_t startSlot, const engine::Vector3& slot0World, float spacing,
               const std::vector<AntBoxView*>& covered, AntBoxView* guard);
    bool IsCoveredView(const AntBoxView* view) const;
    std::int32_t CoveredCount() const { return static_cast<std::int32_t>(_covered.size()); }
    bool IsGuard(const AntBoxView* view) const;
    void Spit(AntBoxView* released);
    void Absorb(AntBoxView* view);
    void Break();
    void RerouteX(float slot0X, float duration);
    void UpdateNumber();
    engine::Vector3 SlotWorldPos(std::int32_t slot, float z) const;
    engine::Vector3 SpitTargetWorldPos(std::int32_t guardVacatedSlot, float z) const;

    bool IsBreaking() const { return _breaking; }
    engine::SceneTextLabel* BoxNumber() const { return _boxNumber.Get(); }
    engine::Transform* Body() const { return _body.Get(); }

    std::int32_t Col = 0;
    std::int32_t SlotIndex = 0;

protected:
    void OnDestroy() override;

private:
    std::vector<engine::Ref<AntBoxView>> _covered;
    engine::Ref<AntBoxView> _guard;
    engine::Vector3 _slot0;
    float _spacing = 0.0f;
    engine::Ref<engine::Transform> _body;
    engine::Ref<engine::SceneTextLabel> _boxNumber;
    bool _breaking = false;
};
