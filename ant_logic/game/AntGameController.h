#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/PlayerBoostTracker.h"
#include "ant_logic/game/Side.h"
#include "ant_logic/game/Vec3.h"
#include "ant_logic/game/ViewCommand.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/pixel/RingScanner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class AntBox;
class AntEntity;
class AntGameConfig;
class AntRoutePlanner;
class BeatScheduler;
class BigBlockOrchestrator;
class BigBlockState;
class BoxQueue;
class CaveOrchestrator;
class CaveTracker;
class ConnectBoxTracker;
class CoverBlockGrid;
class CursedBoxTracker;
class FrozenBoxTracker;
class GameGeometry;
class KeyTracker;
class PipeOverlayState;
class PixelGrid;
class RingSorter;
class SlotManager;
class SpawnCoordinator;
class SwapBoxTracker;
class SwitchBoxTracker;
namespace AntLogic {
class Random;
}

// One change of the box columns, as the six queue observers receive it.
struct QueueMutationNotice {
    std::vector<ViewCommand>& OutQueue;
    // How many boxes left the columns in the operation.
    std::int32_t PickedCount;
    // Whether the change counts as a player move that advances switch and swap boxes.
    bool TriggerEventMechanics;

    QueueMutationNotice(std::vector<ViewCommand>& outQueue, std::int32_t pickedCount, bool triggerEventMechanics)
        : OutQueue(outQueue), PickedCount(pickedCount), TriggerEventMechanics(triggerEventMechanics)
    {}
};

// The rules engine of one live ant level. It owns the run-time state the level record does not hold
// (ants, clock, outcome, speed boost, mechanic trackers) and reports every visible change as a
// ViewCommand appended to the caller's list; it never draws and never reads input. The grid, queue,
// slot bar and config are the caller's and must outlive the engine, as must the queue's arena, which
// owns every box and ant. Player operations refuse by returning -1 or false and change nothing.
class AntGameController {
public:
    // Builds the trackers of the mechanics the level has, binds connect and swap pairs and fires the
    // placeholders that stand at a head on load; the commands wait for ConsumeBindCommands. Without a
    // random generator the engine makes its own with the default seed.
    AntGameController(PixelGrid& grid, BoxQueue& queue, SlotManager& slots, AntGameConfig& config,
                      const RecordList<IceBlockConfig>& iceBlocks, const RecordList<KeyClusterConfig>& keys,
                      const RecordList<WoodenBlockConfig>& woodenBlocks, AntLogic::Random* random,
                      const RecordList<PipeConfig>& pipes, const RecordList<BigBlockConfig>& bigBlocks,
                      const RecordList<CaveConfig>& caves, const RecordList<ClampConfig>& clamps);
    ~AntGameController();
    AntGameController(const AntGameController&) = delete;
    AntGameController& operator=(const AntGameController&) = delete;

    // Set-up.
    // The commands of construction, once; later calls give an empty list.
    std::vector<ViewCommand> ConsumeBindCommands();
    // Hands the scene geometry to the route planner; again after the slot layout changes.
    void SetGeometry(const GameGeometry& geometry);
    // The cells whose colour is not yet shown; revealed in this order once reachable.
    void SetHiddenPixels(const std::vector<GridPos>& cells);

    // One frame: clock, ants, reveals and keys, spawn beat, outcome, speed.
    void OnUpdate(float dt, std::vector<ViewCommand>& outQueue);

    // Player operations.
    // The slot the head box of the column went to, or -1.
    std::int32_t AssignBoxFromColumn(std::int32_t col, std::vector<ViewCommand>& outQueue);
    bool ApplyPropAddSlot(std::int32_t skillId, std::vector<ViewCommand>& outQueue);
    // Takes any box out of any column into a slot; the slot index or -1.
    std::int32_t ApplyPropPick(AntBox* box, std::int32_t skillId, std::vector<ViewCommand>& outQueue);
    // Removes a colour from the picture, the slots and the columns; whether anything was removed.
    bool ApplyPropVacuum(std::int32_t color, std::int32_t skillId, std::vector<ViewCommand>& outQueue);
    // After a deadlock: recalls the ants, removes the oldest slot boxes with their share of the
    // picture, and lets the level run again.
    void GameRevive(std::vector<ViewCommand>& outQueue);
    bool SetPlayerBoostActive(bool active, float availableSeconds, std::vector<ViewCommand>& outQueue);
    // Ends a running player boost (reporting its seconds) without touching the speed; whether one ran.
    bool SettlePlayerBoostOnLevelEnd(std::vector<ViewCommand>& outQueue);

    // Queries, without side effects.
    bool IsLevelWon() const { return _levelWon; }
    bool IsLevelDeadlocked() const { return _levelDeadlocked; }
    bool IsLevelOver() const { return _levelOver; }
    bool IsDeadlockState() const;
    float CurrentMoveSpeedMultiplier() const;
    bool IsPlayerBoostActive() const { return _boost.IsActive(); }
    float PlayerBoostRemaining() const { return _boost.Remaining(); }
    // Occupied slots plus boxes in the columns are at most LateGameBoostThreshold.
    bool IsSystemBoostActive() const;
    bool IsSlotsFull() const;
    bool HasQueueBox() const;
    bool CanClickBox(std::int32_t col) const;
    bool IsClickablePairMember(const AntBox* box) const;
    bool IsPipeCovered(const AntBox* box) const;
    bool IsBigBlockCell(std::int32_t r, std::int32_t c) const;
    std::int32_t BigBlockHpAt(std::int32_t r, std::int32_t c) const;
    bool IsCoveredAt(std::int32_t r, std::int32_t c) const;
    std::int32_t IceHpAt(std::int32_t blockId) const;
    std::int32_t WoodenHpAt(std::int32_t blockId) const;
    bool HasSolidPixel() const;
    // The ants on the board, in spawn order, and the logic clock.
    const std::vector<AntEntity*>& Ants() const { return _ants; }
    float LogicClock() const { return _logicClock; }

private:
    // Frame step.
    void RevealReachableHiddenPixels(std::vector<ViewCommand>& outQueue, const RingScanner::Matrix* matrix);
    void PickupReachableKeys(std::vector<ViewCommand>& outQueue, const RingScanner::Matrix* matrix);
    void AdvancePumps(std::vector<ViewCommand>& outQueue);
    void EvaluateOutcome(std::vector<ViewCommand>& outQueue);
    // Any of the rule deadlocks, or the net below them.
    bool IsDeadlockedState() const;
    // A full slot bar of stuck boxes, an unplayable connect queue, or every solid cell under unbroken ice.
    bool IsRuleDeadlock() const;
    // The net under every other way a level can stop: cells left, no ant out, no slot box that can still
    // send one, and no tap that could change that.
    bool IsNetDeadlock() const;
    void EvaluateSpeedBoost(float dt, std::vector<ViewCommand>& outQueue);
    void ApplyMoveSpeedMultiplier(float multiplier, std::vector<ViewCommand>& outQueue);
    // Fires the placeholders at the heads; returns how many items it took from the columns. A column
    // the run emptied collapses after the run's own commands.
    std::int32_t RunPlaceholderTriggers(std::vector<ViewCommand>& outQueue, std::int32_t colorFilter, bool onLoad);
    void NotifyQueueMutated(std::vector<ViewCommand>& outQueue, std::int32_t pickedCount, bool triggerEventMechanics);
    void DestroyBoxAtSlot(std::int32_t slotIndex, std::vector<ViewCommand>& outQueue);
    bool IsBoardClear() const;
    void Win(std::vector<ViewCommand>& outQueue);

    // Ant walk.
    void AdvanceAnts(std::vector<ViewCommand>& outQueue);
    void SwitchToNextState(AntEntity& ant, std::vector<ViewCommand>& outQueue);
    void CompletePickup(AntEntity& ant, std::vector<ViewCommand>& outQueue);
    void SettleDoneAnt(AntEntity& ant, std::vector<ViewCommand>& outQueue);
    void SpawnAndDispatch(std::int32_t slotIndex, AntBox* box, const Vec3& start, GridPos targetPixel, Side targetSide,
                          std::vector<ViewCommand>& outQueue);
    void TryDestroyBoxIfEmpty(std::int32_t slotIndex, std::vector<ViewCommand>& outQueue);
    void RemoveAnt(std::size_t index);

    // Shared steps of the player operations.
    void MarkBoxInstalled(AntBox* box);
    // How a box left its column: what the shared leave step reports and sets off.
    struct BoxLeave {
        AntBox* Partner = nullptr; // the connected box that left with it
        std::int32_t PickedCount = 1;
        bool TriggerEventMechanics = true;
        std::int32_t SkillId = -1; // the prop reported as used; -1 for none
        bool NotifyMutation = true;
    };
    void FinishBoxLeave(AntBox* box, std::int32_t col, const BoxLeave& leave, std::vector<ViewCommand>& outQueue);
    void EmitColumnCollapsedIfEmpty(std::int32_t col, std::vector<ViewCommand>& outQueue);

    PixelGrid& _grid;
    BoxQueue& _queue;
    SlotManager& _slots;
    AntGameConfig& _config;
    std::vector<GridPos> _hiddenPixels;
    std::unordered_set<GridPos> m_HiddenSet;
    std::unique_ptr<RingScanner> _ringScanner;
    std::unique_ptr<CoverBlockGrid> _coverBlocks;
    std::unique_ptr<KeyTracker> _keys;
    AntLogic::Random* _random = nullptr;
    std::unique_ptr<AntLogic::Random> m_OwnRandom;
    std::unique_ptr<RingSorter> _ringSorter;
    std::unique_ptr<SpawnCoordinator> _coordinator;
    std::unique_ptr<BeatScheduler> _beatScheduler;
    std::unique_ptr<AntRoutePlanner> _planner;
    std::unique_ptr<ConnectBoxTracker> _connectTracker;
    std::unique_ptr<FrozenBoxTracker> _frozenTracker;
    std::unique_ptr<SwitchBoxTracker> _switchTracker;
    std::unique_ptr<SwapBoxTracker> _swapTracker;
    std::unique_ptr<CursedBoxTracker> _curseTracker;
    std::vector<std::function<void(const QueueMutationNotice&)>> _queueMutationObservers;
    std::unique_ptr<PipeOverlayState> _pipeOverlay;
    std::unique_ptr<BigBlockState> _bigBlocks;
    std::unique_ptr<BigBlockOrchestrator> _bigBlockOrch;
    std::unique_ptr<CaveTracker> _caves;
    std::unique_ptr<CaveOrchestrator> _caveOrch;
    PlayerBoostTracker _boost;
    std::vector<AntEntity*> _ants;
    float _logicClock = 0;
    std::int32_t _nextEntityId = 1;
    std::int32_t _nextClickOrder = 0;
    bool _levelWon = false;
    bool _levelDeadlocked = false;
    bool _levelOver = false;
    std::vector<ViewCommand> _pendingBindCommands;
};
