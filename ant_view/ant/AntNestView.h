#pragma once

#include "ant_logic/game/ViewCommand.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <map>
#include <vector>

class AntPathRegistry;
class AntView;
class CoordMapper;
class IAntViewFactory;

// The ants on screen: one AntView per walking ant of the model, made at its first state, moved along
// each state's timed path, turned to face its travel and given back to the pool when it is recycled.
class AntNestView : public engine::Component {
public:
    AntNestView() = default;
    AntNestView(const AntNestView& other) : engine::Component(other) {}

    void Init(const CoordMapper* mapper, IAntViewFactory* factory, const engine::Vector3& holePosition,
              std::vector<engine::Vector3> slotWorldPositions, AntPathRegistry* registry);
    void SetSlotPositions(std::vector<engine::Vector3> positions);
    void EnterState(const ViewCommand& command);
    void Recycle(const ViewCommand& command);
    void UpdateRegistryPositions();
    void KillAllTweens();
    void Cleanup();

    // The live view of an ant id, or null.
    AntView* FindAnt(std::int32_t entityId) const;
    std::size_t AntCount() const { return _ants.size(); }
    const std::vector<engine::Vector3>& SlotWorldPositions() const { return _slotWorldPositions; }

private:
    engine::Vector3 ResolveSpawnPos(const ViewCommand& command) const;
    void StartMove(AntView& ant, const ViewCommand& command);
    void DropTweensOf(const engine::Transform& transform);

    const CoordMapper* _mapper = nullptr;
    IAntViewFactory* _factory = nullptr;
    engine::Vector3 _holePos;
    std::vector<engine::Vector3> _slotWorldPositions;
    AntPathRegistry* _registry = nullptr;
    std::map<std::int32_t, engine::Ref<AntView>> _ants;
    std::vector<engine::TweenHandle> _activeTweens;
};
