// The ants' walk: creation for each spawn request, the state machine that chains their legs, the
// pickup at the target cell and the settling at the hole.
#include "ant_logic/game/AntGameController.h"

#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntRoutePlanner.h"
#include "ant_logic/pixel/BigBlockOrchestrator.h"
#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveOrchestrator.h"
#include "ant_logic/pixel/CoverBlockGrid.h"
#include "ant_logic/pixel/PixelGrid.h"

// Each call takes an ant through at most one state change: an ant whose leg has run out starts the
// next one at the current clock, and the leg after that waits for a later call. An ant that
// reaches Done is settled and dropped from the list in the same pass.
void AntGameController::AdvanceAnts(std::vector<ViewCommand>& outQueue)
{
    // Last to first, so that removing an ant leaves the ones still to visit in place.
    for (std::size_t i = _ants.size(); i-- > 0;) {
        AntEntity& ant = *_ants[i];
        // An ant due exactly now moves on: with SegmentEndTime 2.0 it is skipped at clock 1.9 and
        // switched at 2.0.
        if (_logicClock < ant.SegmentStartTime || _logicClock < ant.SegmentEndTime) {
            continue;
        }
        SwitchToNextState(ant, outQueue);
        if (ant.CurrentState != AntState::Done) {
            continue;
        }
        SettleDoneAnt(ant, outQueue);
        RemoveAnt(i);
        // Asked only once the ant has been settled and taken off the list, so the check sees the
        // board without it. A level that is already over is not won again.
        if (IsBoardClear() && !_levelOver) {
            Win(outQueue);
        }
    }
}

// The planner reads where the ant stands from its finished leg, so each plan is made before the
// Begin call that starts the new one. A Left, Right or Top exit passes through ToCorridor; a
// Bottom exit goes from ToExit straight to ToHole.
void AntGameController::SwitchToNextState(AntEntity& ant, std::vector<ViewCommand>& outQueue)
{
    switch (ant.CurrentState) {
    case AntState::ToEntry: {
        const RoutePlan plan = _planner->PlanToEntryLine(ant);
        outQueue.push_back(ant.BeginMoveSegment(AntState::ToEntryLine, plan.Target, plan.Path, _logicClock, _config));
        break;
    }
    case AntState::ToEntryLine: {
        const RoutePlan plan = _planner->PlanToPixel(ant);
        outQueue.push_back(ant.BeginMoveSegment(AntState::ToPixel, plan.Target, plan.Path, _logicClock, _config));
        break;
    }
    case AntState::ToPixel: {
        const RoutePlan plan = _planner->PlanPickingUp(ant);
        outQueue.push_back(ant.BeginStaticSegment(AntState::PickingUp, plan.Target, plan.Duration, _logicClock));
        break;
    }
    case AntState::PickingUp: {
        CompletePickup(ant, outQueue);
        // Replaces the nearest side that SpawnAndDispatch put here. The ant goes back the way it
        // came, so the ToExit case and PlanToCorridor must work from the side it entered by. An
        // ant in from Left with Top as its nearest side would otherwise be led round the Top
        // corners from the left edge.
        ant.ExitSide = ant.TargetSide;
        const RoutePlan plan = _planner->PlanRetraceExit(ant);
        outQueue.push_back(ant.BeginMoveSegment(AntState::ToExit, plan.Target, plan.Path, _logicClock, _config));
        break;
    }
    case AntState::ToExit:
        // Bottom has no corridor leg, and PlanToCorridor throws for it, so this test has to come
        // first.
        if (ant.ExitSide != Side::Bottom) {
            const RoutePlan plan = _planner->PlanToCorridor(ant);
            outQueue.push_back(
                ant.BeginMoveSegment(AntState::ToCorridor, plan.Target, plan.Path, _logicClock, _config));
        } else {
            const RoutePlan plan = _planner->PlanToHole(ant);
            outQueue.push_back(ant.BeginStaticSegment(AntState::ToHole, plan.Target, plan.Duration, _logicClock));
        }
        break;
    case AntState::ToCorridor: {
        const RoutePlan plan = _planner->PlanToHole(ant);
        outQueue.push_back(ant.BeginStaticSegment(AntState::ToHole, plan.Target, plan.Duration, _logicClock));
        break;
    }
    // Starts no leg and sends no command; AdvanceAnts sees Done right after this call and settles
    // the ant.
    case AntState::ToHole: ant.CurrentState = AntState::Done; break;
    // Spawn is not left from here: SpawnAndDispatch begins the ToEntry leg itself before it adds
    // the ant to the list.
    case AntState::Spawn:
    case AntState::Done: break;
    }
}

// Runs as the pickup ends, before the way out is planned. A big-block cell takes damage through
// its orchestrator, while a plain pixel sends its own two view commands and changes the grid
// directly.
void AntGameController::CompletePickup(AntEntity& ant, std::vector<ViewCommand>& outQueue)
{
    const std::int32_t r = ant.TargetPixel.Y;
    const std::int32_t c = ant.TargetPixel.X;
    if (_bigBlocks && _bigBlocks->IsBigBlockCell(r, c)) {
        // Kept on the ant because SettleDoneAnt hands it to SettleDone much later, when the ant
        // has reached the hole.
        ant.KilledBigBlock = _bigBlockOrch->Damage(r, c, outQueue);
    } else {
        ViewCommand picked = ViewCommand::Of(ViewCommand::Type::PixelPickedUp);
        picked.PixelCell = ant.TargetPixel;
        outQueue.push_back(picked);
        ViewCommand hide = ViewCommand::Of(ViewCommand::Type::PixelHide);
        hide.PixelCell = ant.TargetPixel;
        outQueue.push_back(hide);
        // First of two steps for a plain cell: exposed when the pixel is lifted, then marked
        // carried in SettleDoneAnt once the ant is done.
        _grid.MarkExposed(r, c);
        if (_caveOrch) {
            _caveOrch->OnPickupCompleted(ant, outQueue);
        }
    }
    // Every pickup anywhere wears all the ice down at once.
    if (_coverBlocks) {
        for (const std::int32_t blockId : _coverBlocks->DamageAllIce()) {
            ViewCommand broke = ViewCommand::Of(ViewCommand::Type::IceBlockBreak);
            broke.BlockId = blockId;
            outQueue.push_back(broke);
        }
    }
}

// Finishes what the pickup left open, then gives the source box a chance to go, and last tells the
// view to recycle the ant.
void AntGameController::SettleDoneAnt(AntEntity& ant, std::vector<ViewCommand>& outQueue)
{
    const std::int32_t r = ant.TargetPixel.Y;
    const std::int32_t c = ant.TargetPixel.X;
    if (_bigBlocks && _bigBlocks->IsBigBlockCell(r, c)) {
        _bigBlockOrch->SettleDone(r, c, ant.KilledBigBlock, outQueue);
        if (_caveOrch) {
            _caveOrch->OnAntDone(ant, outQueue);
        }
    } else if (!ant.CellTakenOver) {
        // Skipped when CellTakenOver is set, so that this ant's late arrival does not overwrite
        // the state of a cell that is no longer its own.
        _grid.MarkCarried(r, c);
    }
    const SlotRuntime& slot = _slots[ant.SlotIndex];
    // The slot may have been emptied or given to another box while the ant walked, so it is
    // touched only if it still holds the box this ant came from.
    if (slot.IsOccupied && slot.Box == ant.SourceBox) {
        TryDestroyBoxIfEmpty(ant.SlotIndex, outQueue);
    }
    ViewCommand recycle = ViewCommand::Of(ViewCommand::Type::AntRecycle);
    recycle.EntityId = ant.EntityId;
    outQueue.push_back(recycle);
}

void AntGameController::RemoveAnt(std::size_t index)
{
    AntEntity* ant = _ants[index];
    // Nothing reads a removed ant again; its paths need not stay alive with the arena.
    ant->SegmentWaypoints.reset();
    ant->InboundPath.reset();
    // Drops only the pointer; the entity itself stays in the arena, which is why AdvanceAnts can
    // hold a reference to it across the settling.
    _ants.erase(_ants.begin() + static_cast<std::ptrdiff_t>(index));
}

void AntGameController::SpawnAndDispatch(std::int32_t slotIndex, AntBox* box, const Vec3& start, GridPos targetPixel,
                                         Side targetSide, std::vector<ViewCommand>& outQueue)
{
    // Every field that PlanToEntry reads, such as SlotIndex and TargetPixel, must be filled in
    // before the plan is asked for below.
    AntEntity& ant = *_queue.Arena().NewAnt();
    ant.EntityId = _nextEntityId++;
    ant.SourceBox = box;
    ant.Color = box->Color;
    ant.CurrentState = AntState::Spawn;
    ant.SlotIndex = slotIndex;
    ant.TargetPixel = targetPixel;
    ant.TargetSide = targetSide;
    ant.ExitSide = PixelGrid::NearestSide(targetPixel.Y, targetPixel.X, _grid.Rows(), _grid.Cols());
    ant.SegmentStart = start;
    ant.SegmentTarget = start;
    ant.SegmentStartTime = _logicClock;
    ant.SegmentEndTime = _logicClock;

    ViewCommand spawn = ViewCommand::Of(ViewCommand::Type::AntEnterState);
    spawn.EntityId = ant.EntityId;
    spawn.Color = ant.Color;
    spawn.State = AntState::Spawn;
    spawn.SlotIndex = slotIndex;
    outQueue.push_back(spawn);

    const RoutePlan plan = _planner->PlanToEntry(ant);
    outQueue.push_back(ant.BeginMoveSegment(AntState::ToEntry, plan.Target, plan.Path, _logicClock, _config));
    _ants.push_back(&ant);
    // Comes before the count command, whose figure is read from the box after this call: AntCount
    // 10 with SpawnedCount 4 sends 6.
    box->OnAntSpawned();

    ViewCommand count = ViewCommand::Of(ViewCommand::Type::BoxUpdateAntCount);
    count.SlotIndex = slotIndex;
    count.AntCount = box->AntCount - box->SpawnedCount;
    outQueue.push_back(count);
}

// Empty means that every ant has been spawned, not that every ant is home: AntCount 10 with
// SpawnedCount 10 passes while some may still be walking.
void AntGameController::TryDestroyBoxIfEmpty(std::int32_t slotIndex, std::vector<ViewCommand>& outQueue)
{
    const SlotRuntime& slot = _slots[slotIndex];
    if (!slot.IsOccupied || slot.Box == nullptr || slot.Box->AntCount != slot.Box->SpawnedCount) {
        return;
    }
    const AntBox* partner = slot.Box->Partner();
    // Partnered boxes wait for each other: a spent box stays in its slot until its partner has
    // spawned all its ants too.
    if (partner != nullptr && partner->AntCount != partner->SpawnedCount) {
        return;
    }
    DestroyBoxAtSlot(slotIndex, outQueue);
}
