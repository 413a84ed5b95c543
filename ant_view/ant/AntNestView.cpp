/*
 * Turns the model's view commands into moving ants. EnterState finds or creates the view for an
 * entity id, stops its current move and starts the one for the new state; Recycle ends that life
 * and hands the object back to the factory. The id map and the list of tween handles are shared by
 * these calls, and both Recycle and Cleanup kill tweens before they release an ant. Init has to
 * come before the first command, since without a factory no ant is made.
 */
#include "ant_view/ant/AntNestView.h"

#include "ant_logic/ant/AntPathSegment.h"
#include "ant_view/ant/AntView.h"
#include "ant_view/debugging/AntPathRegistry.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/infrastructure/IAntViewFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

void AntNestView::Init(const CoordMapper* mapper, IAntViewFactory* factory, const engine::Vector3& holePosition,
                       std::vector<engine::Vector3> slotWorldPositions, AntPathRegistry* registry)
{
    _mapper = mapper;
    _factory = factory;
    _holePos = holePosition;
    _slotWorldPositions = std::move(slotWorldPositions);
    _registry = registry;
}

// Only ants made later read these positions; those already on screen stay where they are.
void AntNestView::SetSlotPositions(std::vector<engine::Vector3> positions)
{
    _slotWorldPositions = std::move(positions);
}

AntView* AntNestView::FindAnt(std::int32_t entityId) const
{
    const auto found = _ants.find(entityId);
    return found != _ants.end() ? found->second.Get() : nullptr;
}

// Picks the first source that applies: the slot in the Spawn state, then the path's first
// waypoint, then the slot in other states, then the target. With five slots, index 4 is valid and
// 5 is not; a ToEntry command whose path has waypoints starts at the first of them even when its
// slot is valid.
engine::Vector3 AntNestView::ResolveSpawnPos(const ViewCommand& command) const
{
    const bool slotValid =
        command.SlotIndex >= 0 && command.SlotIndex < static_cast<std::int32_t>(_slotWorldPositions.size());
    if (command.State == AntState::Spawn && slotValid) {
        return _slotWorldPositions[static_cast<std::size_t>(command.SlotIndex)];
    }
    if (command.Path && command.Path->Waypoints() && !command.Path->Waypoints()->empty()) {
        return CoordMapper::ToVector3(command.Path->Waypoints()->front());
    }
    if (slotValid) {
        return _slotWorldPositions[static_cast<std::size_t>(command.SlotIndex)];
    }
    return CoordMapper::ToVector3(command.Target);
}

// Clears finished handles of every ant in the same sweep, which keeps the list from growing with
// each move.
void AntNestView::DropTweensOf(const engine::Transform& transform)
{
    std::erase_if(_activeTweens, [&transform](const engine::TweenHandle& handle) {
        return !handle.IsActive() || handle.Get()->Target().Key() == &transform;
    });
}

void AntNestView::EnterState(const ViewCommand& command)
{
    AntView* ant = FindAnt(command.EntityId);
    if (ant == nullptr) {
        if (_factory == nullptr) {
            return;
        }
        const engine::Vector3 spawn = ResolveSpawnPos(command);
        engine::GameObject* object = _factory->CreateAnt(spawn, &GetGameObject());
        if (object == nullptr) {
            return;
        }
        ant = &object->GetOrAddComponent<AntView>();
        ant->Init(command.EntityId, command.Color, spawn);
        _ants[command.EntityId] = engine::Ref<AntView>(ant);
        if (_registry != nullptr) {
            _registry->RecordSpawn(command.EntityId, spawn, _holePos);
        }
    }
    engine::Transform& transform = ant->GetTransform();
    // The old move must end before the next one starts, or two sequences would drive the same
    // transform.
    engine::Tweens::Kill(transform);
    DropTweensOf(transform);

    switch (command.State) {
    // Returns before the registry's SetMove, as there is no move to record yet.
    case AntState::Spawn: return;
    case AntState::ToEntry:
    case AntState::ToEntryLine:
    case AntState::ToPixel:
        ant->PlayWalk();
        StartMove(*ant, command);
        break;
    case AntState::PickingUp:
        // The pick-up has no move of its own: the ant stands in its first frame, and the cube
        // appears with the next carrying state.
        ant->SetPayloadVisible(false, command.Color);
        ant->PlayIdle();
        break;
    case AntState::ToExit:
    case AntState::ToCorridor:
    case AntState::ToHole:
        ant->SetPayloadVisible(true, command.Color);
        ant->PlayWalk();
        StartMove(*ant, command);
        if (command.State == AntState::ToHole && _registry != nullptr) {
            _registry->MarkEnterHole(command.EntityId);
        }
        break;
    default: break;
    }
    if (_registry != nullptr) {
        _registry->SetMove(command.EntityId, command.Path ? command.Path->Waypoints() : WaypointList(), command.Target);
    }
}

// Builds one sequence for the whole move. Three waypoints with durations 0.5 and 0.05 give two
// moves end to end, joined by turns of at most 0.08 and 0.05 seconds, so a turn does not outlast
// its segment. With fewer than two waypoints the ant goes straight from where it is to the target
// over StayDuration.
void AntNestView::StartMove(AntView& ant, const ViewCommand& command)
{
    engine::Transform& transform = ant.GetTransform();
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    const WaypointList points = command.Path ? command.Path->Waypoints() : WaypointList();
    if (points && points->size() > 1) {
        const std::vector<float>& durations = command.Path->SegmentDurations();
        for (std::size_t i = 0; i < durations.size() && i + 1 < points->size(); ++i) {
            const engine::Vector3 from = CoordMapper::ToVector3((*points)[i]);
            const engine::Vector3 to = CoordMapper::ToVector3((*points)[i + 1]);
            sequence.Append(engine::Tweens::Move(transform, to, durations[i]).SetEase(engine::Ease::Linear));
            if (engine::Tween* turn =
                    ant.CreateFacingTween(from, to, std::min(durations[i], AntView::FacingTurnDuration))) {
                sequence.Join(*turn);
            }
        }
    } else {
        const engine::Vector3 to = CoordMapper::ToVector3(command.Target);
        const engine::Vector3 from = transform.Position();
        sequence.Append(engine::Tweens::Move(transform, to, command.StayDuration).SetEase(engine::Ease::Linear));
        if (engine::Tween* turn =
                ant.CreateFacingTween(from, to, std::min(command.StayDuration, AntView::FacingTurnDuration))) {
            sequence.Join(*turn);
        }
    }
    // DropTweensOf compares this target with the ant's transform to find the sequence again.
    sequence.SetTarget(engine::Tweens::TargetOf(transform));
    _activeTweens.emplace_back(sequence);
}

void AntNestView::Recycle(const ViewCommand& command)
{
    const auto found = _ants.find(command.EntityId);
    if (found == _ants.end()) {
        return;
    }
    // Copied before the erase, which invalidates the iterator.
    const engine::Ref<AntView> ant = found->second;
    _ants.erase(found);
    if (ant) {
        // A tween still running would go on moving the object after it is back in the pool.
        engine::Tweens::Kill(ant->GetTransform());
        DropTweensOf(ant->GetTransform());
        ant->ResetForPool();
        if (_factory != nullptr) {
            _factory->ReleaseAnt(&ant->GetGameObject());
        }
    }
    if (_registry != nullptr) {
        _registry->Remove(command.EntityId);
    }
}

void AntNestView::UpdateRegistryPositions()
{
    if (_registry == nullptr) {
        return;
    }
    for (const auto& [id, ant] : _ants) {
        if (ant) {
            _registry->UpdatePos(id, ant->GetTransform().Position());
        }
    }
}

void AntNestView::KillAllTweens()
{
    for (const engine::TweenHandle& handle : _activeTweens) {
        if (handle.IsActive()) {
            handle.Kill();
        }
    }
    _activeTweens.clear();
    // Catches tweens on the child objects that the handle list does not hold.
    for (engine::GameObject* child : GetGameObject().Children()) {
        engine::Tweens::Kill(child->GetTransform());
    }
}

void AntNestView::Cleanup()
{
    KillAllTweens();
    if (_factory != nullptr) {
        for (const auto& [id, ant] : _ants) {
            if (!ant) {
                continue;
            }
            ant->ResetForPool();
            _factory->ReleaseAnt(&ant->GetGameObject());
        }
    }
    _ants.clear();
}
