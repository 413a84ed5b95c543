/*
 * Wires the level's trackers together and runs the frame step: the clock moves, ants walk,
 * reachable hidden cells and keys are taken, boxes send out ants, and then the outcome and the
 * speed are judged. Each step appends to the caller's command list, so the order of calls is the
 * order the view reads. A box that leaves its column by a tap or a prop is announced through
 * NotifyQueueMutated, whose observers run in the order the constructor registers them. Mechanics
 * the level lacks are null pointers, which the queries test before use.
 */
#include "ant_logic/game/AntGameController.h"

#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/ConnectBoxTracker.h"
#include "ant_logic/box/CursedBoxTracker.h"
#include "ant_logic/box/FrozenBoxTracker.h"
#include "ant_logic/box/PipeOverlayState.h"
#include "ant_logic/box/QueueHeadGate.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/box/SwapBoxTracker.h"
#include "ant_logic/box/SwitchBoxTracker.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntRoutePlanner.h"
#include "ant_logic/game/BeatScheduler.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/game/SpawnCoordinator.h"
#include "ant_logic/level/QueuePlaceholderMeta.h"
#include "ant_logic/pixel/BigBlockOrchestrator.h"
#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveOrchestrator.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/CoverBlockGrid.h"
#include "ant_logic/pixel/KeyTracker.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingSorter.h"

#include <algorithm>
#include <utility>

namespace {

// Treats an absent list and an empty one alike, so a level with an empty record builds no tracker
// for that mechanic and its pointer stays null.
template <class T>
bool HasEntry(const RecordList<T>& list)
{
    return list.has_value() && !list->empty();
}

// RunPlaceholderTriggers calls this before and after its run and returns the difference: 12 items
// before and 10 after give 2.
std::int32_t ColumnItemTotal(const BoxQueue& queue)
{
    std::int32_t total = 0;
    for (std::int32_t c = 0; c < queue.ColumnCount(); ++c) {
        total += queue.ColumnLength(c);
    }
    return total;
}

} // namespace

AntGameController::AntGameController(PixelGrid& grid, BoxQueue& queue, SlotManager& slots, AntGameConfig& config,
                                     const RecordList<IceBlockConfig>& iceBlocks,
                                     const RecordList<KeyClusterConfig>& keys,
                                     const RecordList<WoodenBlockConfig>& woodenBlocks, AntLogic::Random* random,
                                     const RecordList<PipeConfig>& pipes, const RecordList<BigBlockConfig>& bigBlocks,
                                     const RecordList<CaveConfig>& caves, const RecordList<ClampConfig>& clamps)
    : _grid(grid), _queue(queue), _slots(slots), _config(config)
{
    // Ice and wood share one grid object, so either list alone is enough to build it.
    if (HasEntry(iceBlocks) || HasEntry(woodenBlocks)) {
        _coverBlocks = std::make_unique<CoverBlockGrid>(iceBlocks, woodenBlocks, grid.Rows(), grid.Cols());
    }
    if (HasEntry(keys)) {
        _keys = std::make_unique<KeyTracker>(keys);
    }
    if (HasEntry(bigBlocks)) {
        _bigBlocks = std::make_unique<BigBlockState>(bigBlocks, grid.Rows(), grid.Cols());
        _bigBlockOrch = std::make_unique<BigBlockOrchestrator>(*_bigBlocks, grid);
    }
    if (HasEntry(caves)) {
        _caves = std::make_unique<CaveTracker>(caves, grid.Rows(), grid.Cols());
    }
    // _random points either at the caller's generator, which must then outlive the engine, or at
    // the one held by m_OwnRandom.
    if (random == nullptr) {
        m_OwnRandom = std::make_unique<AntLogic::Random>();
        random = m_OwnRandom.get();
    }
    _random = random;

    // The scanner gets raw pointers to the cover blocks, big blocks and caves, so these must be
    // built before it; a null pointer means the level has none.
    _ringScanner = std::make_unique<RingScanner>(grid, _coverBlocks.get(), _bigBlocks.get(), _caves.get());
    _ringSorter = std::make_unique<RingSorter>(grid.Cols());
    _beatScheduler = std::make_unique<BeatScheduler>(config.SpawnInterval);
    _coordinator = std::make_unique<SpawnCoordinator>(*_ringScanner, *_ringSorter, grid, config, *_beatScheduler,
                                                      _bigBlocks.get());
    _planner = std::make_unique<AntRoutePlanner>(grid, config);
    _planner->InjectCaves(_caves.get());
    // The cave orchestrator takes the planner by reference and so can only be built after it.
    if (_caves) {
        _caveOrch = std::make_unique<CaveOrchestrator>(*_caves, grid, _bigBlocks.get(), *_planner);
    }

    _connectTracker = std::make_unique<ConnectBoxTracker>(queue, slots, config);
    // No caller list exists during construction, so commands are collected in _pendingBindCommands
    // until ConsumeBindCommands hands them over.
    _connectTracker->Bind(_pendingBindCommands);
    _frozenTracker = std::make_unique<FrozenBoxTracker>(queue);
    _switchTracker = std::make_unique<SwitchBoxTracker>(queue);
    _swapTracker = std::make_unique<SwapBoxTracker>(queue);
    _curseTracker = std::make_unique<CursedBoxTracker>(queue);
    _swapTracker->Bind(_pendingBindCommands);

    // Registration order is run order. Placeholders fire before the switch, frozen and swap steps,
    // and the curses come last so that they are worked out from columns the other steps have
    // finished changing. The lambdas capture this, which holds because the class cannot be copied.
    _queueMutationObservers.emplace_back([this](const QueueMutationNotice&) { _connectTracker->OnBoxLeftQueue(); });
    _queueMutationObservers.emplace_back(
        [this](const QueueMutationNotice& n) { RunPlaceholderTriggers(n.OutQueue, -1, false); });
    // Toggle runs ahead of the frozen tick, so it tests each box's FrozenRemaining as it stood
    // before this operation was counted.
    _queueMutationObservers.emplace_back([this](const QueueMutationNotice& n) {
        if (n.TriggerEventMechanics) {
            _switchTracker->Toggle(n.OutQueue);
        }
    });
    _queueMutationObservers.emplace_back(
        [this](const QueueMutationNotice& n) { _frozenTracker->Tick(n.PickedCount, n.OutQueue); });
    // Unlike the switch step, this one is called on every notice and gets the flag as an argument.
    _queueMutationObservers.emplace_back(
        [this](const QueueMutationNotice& n) { _swapTracker->SwapPairs(n.OutQueue, n.TriggerEventMechanics); });
    _queueMutationObservers.emplace_back(
        [this](const QueueMutationNotice& n) { _curseTracker->Recompute(n.OutQueue); });

    if (HasEntry(pipes)) {
        _pipeOverlay = std::make_unique<PipeOverlayState>(queue, pipes);
    }
    // The slot is blocked before the load triggers run, because they receive the slot bar in their
    // context.
    if (HasEntry(clamps)) {
        _slots.BlockInitialSlot();
    }
    // No notice is sent on load, so the curses are computed by a direct call once the placeholders
    // have fired. The -1 sets no colour filter.
    RunPlaceholderTriggers(_pendingBindCommands, -1, true);
    _curseTracker->Recompute(_pendingBindCommands);
}

AntGameController::~AntGameController() = default;

std::vector<ViewCommand> AntGameController::ConsumeBindCommands() { return std::exchange(_pendingBindCommands, {}); }

void AntGameController::SetGeometry(const GameGeometry& geometry) { _planner->SetGeometry(geometry); }

// The vector keeps the reveal order and the set answers membership; both must hold the same cells.
// Duplicates are dropped at the first repeat: A, B, A is stored as A, B.
void AntGameController::SetHiddenPixels(const std::vector<GridPos>& cells)
{
    _hiddenPixels.clear();
    m_HiddenSet.clear();
    for (const GridPos& cell : cells) {
        if (m_HiddenSet.insert(cell).second) {
            _hiddenPixels.push_back(cell);
        }
    }
}

void AntGameController::OnUpdate(float dt, std::vector<ViewCommand>& outQueue)
{
    // After the level ends, frames still run until the last ant is gone; from then on the clock
    // and the boost stand still too.
    if (_levelOver && _ants.empty()) {
        return;
    }
    // The clock moves first, so ants, pumps and fly times in this frame are all compared with the
    // same time.
    _logicClock += dt;
    AdvanceAnts(outQueue);

    // The costliest scan runs at most once per frame, and only while something can still be revealed
    // or collected.
    std::vector<std::int32_t> keyIds;
    std::vector<std::vector<PixelRef>> keyCells;
    if (_keys && _keys->HasKeys()) {
        _keys->GetUncollectedKeys(keyIds, keyCells);
    }
    std::optional<RingScanner::Matrix> matrix;
    // When there is nothing to look for, the matrix stays empty and both steps below get null, but
    // each then returns before using it. Otherwise they share one snapshot.
    if (!_hiddenPixels.empty() || !keyIds.empty()) {
        matrix = _ringScanner->ComputeReachableMatrix();
    }
    RevealReachableHiddenPixels(outQueue, matrix ? &*matrix : nullptr);
    PickupReachableKeys(outQueue, matrix ? &*matrix : nullptr);

    if (!_levelOver) {
        AdvancePumps(outQueue);
        // The flag is read again so that a level which ended while the pumps ran is not judged for
        // a deadlock as well.
        if (!_levelOver) {
            EvaluateOutcome(outQueue);
        }
    }
    EvaluateSpeedBoost(dt, outQueue);
}

void AntGameController::RevealReachableHiddenPixels(std::vector<ViewCommand>& outQueue,
                                                    const RingScanner::Matrix* matrix)
{
    if (_hiddenPixels.empty()) {
        return;
    }
    // The scan gets a copy because the loop erases from _hiddenPixels while it walks the result.
    const std::vector<GridPos> cells = _hiddenPixels;
    for (const GridPos& cell : _ringScanner->GetReachableHidden(cells, matrix)) {
        // Erasing from the set first makes a cell that turns up twice send only one reveal.
        if (m_HiddenSet.erase(cell) == 0) {
            continue;
        }
        std::erase(_hiddenPixels, cell);
        ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::PixelRevealColor);
        cmd.PixelCell = cell;
        // GridPos holds the column in X and the row in Y, while GetCell takes the row first.
        cmd.Color = _grid.GetCell(cell.Y, cell.X).Color;
        outQueue.push_back(cmd);
    }
}

void AntGameController::PickupReachableKeys(std::vector<ViewCommand>& outQueue, const RingScanner::Matrix* matrix)
{
    if (!_keys || !_keys->HasKeys()) {
        return;
    }
    std::vector<std::int32_t> ids;
    std::vector<std::vector<PixelRef>> cells;
    _keys->GetUncollectedKeys(ids, cells);
    if (ids.empty()) {
        return;
    }
    for (const std::int32_t keyId : _ringScanner->GetReachableKeyIds(ids, cells, matrix)) {
        const std::int32_t color = _keys->CollectKey(keyId);
        // A negative colour means no key was collected, so no pickup is reported and no
        // placeholder fires for it.
        if (color < 0) {
            continue;
        }
        ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::KeyClusterPickup);
        cmd.Color = color;
        cmd.KeyId = keyId;
        outQueue.push_back(cmd);
        // Only the collected colour is passed as the filter. NotifyQueueMutated is not called, so
        // a key pickup does not count as a move for switch, frozen or swap boxes; the connect
        // tracker and the curses are refreshed by hand instead.
        const std::int32_t taken = RunPlaceholderTriggers(outQueue, color, false);
        _connectTracker->OnBoxLeftQueue();
        // A lock that opened changed the heads, so the curses must follow as after any queue change.
        if (taken > 0) {
            _curseTracker->Recompute(outQueue);
        }
    }
}

// The coordinator decides which box acts and when; the two callbacks carry it out, one by sending
// an ant from the slot's outer start point, the other by removing the box.
void AntGameController::AdvancePumps(std::vector<ViewCommand>& outQueue)
{
    _coordinator->Tick(
        _logicClock, _slots, outQueue,
        [this](const SpawnCoordinator::SpawnRequest& request, std::vector<ViewCommand>& out) {
            SpawnAndDispatch(request.SlotIndex, request.Box, _planner->OuterSlotStartFor(request.SlotIndex),
                             request.TargetPixel, request.TargetSide, out);
        },
        [this](std::int32_t slotIndex, std::vector<ViewCommand>& out) { DestroyBoxAtSlot(slotIndex, out); });
}

// All uses of slot.Box must come before ReleaseSlot. The view gets the unbinding of a connect pair
// first, then BoxDestroy, then SlotRelease. On an empty slot the box steps are skipped, but the
// last two commands are still sent.
void AntGameController::DestroyBoxAtSlot(std::int32_t slotIndex, std::vector<ViewCommand>& outQueue)
{
    SlotRuntime& slot = _slots[slotIndex];
    if (slot.IsOccupied && slot.Box != nullptr) {
        if (slot.Box->IsConnectBox()) {
            ViewCommand unbound = ViewCommand::Of(ViewCommand::Type::ConnectPairUnbound);
            unbound.Box = slot.Box;
            outQueue.push_back(unbound);
        }
        slot.Box->OnBeforeDestroy();
    }
    ViewCommand destroy = ViewCommand::Of(ViewCommand::Type::BoxDestroy);
    destroy.SlotIndex = slotIndex;
    outQueue.push_back(destroy);
    _slots.ReleaseSlot(slotIndex);
    ViewCommand release = ViewCommand::Of(ViewCommand::Type::SlotRelease);
    release.SlotIndex = slotIndex;
    outQueue.push_back(release);
}

// A bare picture is not enough: a connect box that the tracker still counts as occupied holds the
// win back.
bool AntGameController::IsBoardClear() const { return _grid.IsAllCleared() && !_connectTracker->HasOccupied(); }

void AntGameController::Win(std::vector<ViewCommand>& outQueue)
{
    _levelWon = true;
    _levelOver = true;
    outQueue.push_back(ViewCommand::Of(ViewCommand::Type::LevelWon));
}

void AntGameController::EvaluateOutcome(std::vector<ViewCommand>& outQueue)
{
    // Ants on the board can still change cells and boxes, so no verdict is given until the last
    // one is gone.
    if (!_ants.empty()) {
        return;
    }
    // A rule deadlock ends the level at once; only a net deadlock first gives the caves a chance
    // to release cells.
    if (!IsRuleDeadlock()) {
        if (!IsNetDeadlock()) {
            return;
        }
        // No push can come any more, so a cave whose head colour is gone lets it out now rather than
        // never; the board is judged again in the next frame.
        if (_caveOrch && _caveOrch->ReleaseExtinctHeads(outQueue)) {
            return;
        }
    }
    _levelDeadlocked = true;
    _levelOver = true;
    outQueue.push_back(ViewCommand::Of(ViewCommand::Type::LevelDeadlock));
}

// Free of side effects, unlike EvaluateOutcome, which may let a cave out. GameRevive uses it as
// its entry test.
bool AntGameController::IsDeadlockedState() const { return IsRuleDeadlock() || IsNetDeadlock(); }

bool AntGameController::IsRuleDeadlock() const
{
    if (_slots.IsDeadlock() || _connectTracker->IsQueueUnplayable()) {
        return true;
    }
    // Once AllIceBroken holds, this term is false whatever else still covers cells.
    return _coverBlocks && !_coverBlocks->AllIceBroken() && !_coverBlocks->HasUncoveredSolid(&_grid);
}

// Works by looking for a counterexample: first a slot box that can still send an ant or is about
// to leave, then a column head that can be tapped. Only when both searches fail is the level
// stuck.
bool AntGameController::IsNetDeadlock() const
{
    if (IsBoardClear() || !_ants.empty()) {
        return false;
    }
    const auto hasAntsLeft = [](const AntBox* box) { return box->AntCount - box->SpawnedCount > 0; };
    // Judged from the board as it is now: a box's IsStuck flag is only refreshed in a spawn beat.
    std::unordered_set<std::int32_t> emptyRings;
    for (std::int32_t i = 0; i < std::min(_slots.CurrentSlotCount(), SlotManager::MaxSlotCount); ++i) {
        const SlotRuntime& slot = _slots[i];
        if (slot.IsBlocked || !slot.IsOccupied || slot.Box == nullptr) {
            continue;
        }
        const AntBox* box = slot.Box;
        if (!hasAntsLeft(box)) {
            // An emptied box stays only while its partner still has ants; otherwise it leaves soon.
            const AntBox* partner = box->Partner();
            if (partner != nullptr && hasAntsLeft(partner)) {
                continue;
            }
            return false;
        }
        // A box still flying to its slot has not had its turn yet, so nothing can be concluded
        // from it.
        if (_logicClock < box->FlyReadyTime) {
            return false;
        }
        if (!emptyRings.contains(box->Color)) {
            if (!_ringScanner->ScanRing(box->Color).empty()) {
                return false;
            }
            emptyRings.insert(box->Color);
        }
    }
    // With no free slot a tap cannot place a box, so the column heads need not be tried.
    if (_slots.IsFull()) {
        return true;
    }
    for (std::int32_t c = 0; c < _queue.ColumnCount(); ++c) {
        if (CanClickBox(c)) {
            return false;
        }
    }
    return true;
}

// The two boosts do not stack: the system boost, the player's, or both together give 2.0, and
// neither gives 1.0.
void AntGameController::EvaluateSpeedBoost(float dt, std::vector<ViewCommand>& outQueue)
{
    const bool system = IsSystemBoostActive();
    _boost.Tick(dt, system, outQueue);
    ApplyMoveSpeedMultiplier(system || _boost.IsActive() ? AntGameConfig::LateGameBoostMultiplier : 1.0f, outQueue);
}

// The new multiplier is stored before the ants are retimed, because RecomputeRemainingSegment
// receives the config. With the defaults, going from 1.0 to 2.0 raises the effective speed from 5
// to 10. An unchanged value returns early, so the call each frame costs no retiming.
void AntGameController::ApplyMoveSpeedMultiplier(float multiplier, std::vector<ViewCommand>& outQueue)
{
    if (_config.MoveSpeedMultiplier == multiplier) {
        return;
    }
    _config.MoveSpeedMultiplier = multiplier;
    for (AntEntity* ant : _ants) {
        if (ant->IsInMoveSegment()) {
            ant->RecomputeRemainingSegment(_logicClock, _config, outQueue);
        }
    }
}

std::int32_t AntGameController::RunPlaceholderTriggers(std::vector<ViewCommand>& outQueue, std::int32_t colorFilter,
                                                       bool onLoad)
{
    // Remembers which columns held something, so that a column already empty before the run is not
    // collapsed by it.
    std::vector<bool> hadItems(static_cast<std::size_t>(_queue.ColumnCount()));
    for (std::int32_t c = 0; c < _queue.ColumnCount(); ++c) {
        hadItems[static_cast<std::size_t>(c)] = _queue.HasBoxInColumn(c);
    }
    const std::int32_t before = ColumnItemTotal(_queue);

    QueueTriggerContext context{_queue, _keys.get(), _coverBlocks.get(), _slots, *_random, outQueue, colorFilter};
    for (const IQueuePlaceholderKind* kind : QueuePlaceholderMeta::All()) {
        // On load only the kinds that ask for it fire; during play every kind gets its turn, in
        // the order of All().
        if (onLoad && !kind->TriggerOnLoad()) {
            continue;
        }
        kind->TriggerExtra(context);
    }

    // A column whose last items were placeholders has just emptied: it collapses like one whose last
    // box left.
    for (std::int32_t c = 0; c < _queue.ColumnCount(); ++c) {
        if (hadItems[static_cast<std::size_t>(c)] && !_queue.HasBoxInColumn(c)) {
            EmitColumnCollapsedIfEmpty(c, outQueue);
        }
    }
    // This is a net figure: an item added during the run would offset one removed.
    return before - ColumnItemTotal(_queue);
}

void AntGameController::NotifyQueueMutated(std::vector<ViewCommand>& outQueue, std::int32_t pickedCount,
                                           bool triggerEventMechanics)
{
    // The notice holds a reference to the caller's list, so an observer must not keep it past the
    // call. Each observer sees the columns as the ones before it left them.
    const QueueMutationNotice notice(outQueue, pickedCount, triggerEventMechanics);
    for (const auto& observer : _queueMutationObservers) {
        observer(notice);
    }
}

// Covers the slot bar only; IsDeadlockedState also counts the connect queue, the ice and the net
// deadlock.
bool AntGameController::IsDeadlockState() const { return _slots.IsDeadlock(); }

float AntGameController::CurrentMoveSpeedMultiplier() const { return _config.MoveSpeedMultiplier; }

bool AntGameController::IsSystemBoostActive() const
{
    // Two occupied slots and three queued boxes make 5 and turn the boost on; one more box makes 6
    // and does not.
    return _slots.OccupiedCount() + _queue.TotalBoxCount() <= AntGameConfig::LateGameBoostThreshold;
}

bool AntGameController::IsSlotsFull() const { return _slots.IsFull(); }

bool AntGameController::HasQueueBox() const { return _queue.HasAnyBox(); }

// The range test comes before Peek. Whether a slot is free is not tested here, so IsNetDeadlock
// checks that first.
bool AntGameController::CanClickBox(std::int32_t col) const
{
    if (col < 0 || col >= _queue.ColumnCount()) {
        return false;
    }
    const AntBox* head = _queue.Peek(col);
    if (head == nullptr) {
        return false;
    }
    return QueueHeadGate::ClickReason(col, head, _connectTracker.get(), _pipeOverlay.get()) == HeadBlock::None;
}

bool AntGameController::IsClickablePairMember(const AntBox* box) const
{
    return _connectTracker->IsClickablePairMember(box);
}

bool AntGameController::IsPipeCovered(const AntBox* box) const
{
    return _pipeOverlay && _pipeOverlay->IsPipeCovered(box);
}

bool AntGameController::IsBigBlockCell(std::int32_t r, std::int32_t c) const
{
    return _bigBlocks && _bigBlocks->IsBigBlockCell(r, c);
}

// Here and in the ice and wood queries below, -1 is the answer when the level has no such blocks.
std::int32_t AntGameController::BigBlockHpAt(std::int32_t r, std::int32_t c) const
{
    return _bigBlocks ? _bigBlocks->HpAt(r, c) : -1;
}

bool AntGameController::IsCoveredAt(std::int32_t r, std::int32_t c) const
{
    return _coverBlocks && _coverBlocks->IsCovered(r, c);
}

std::int32_t AntGameController::IceHpAt(std::int32_t blockId) const
{
    return _coverBlocks ? _coverBlocks->IceHpAt(blockId) : -1;
}

std::int32_t AntGameController::WoodenHpAt(std::int32_t blockId) const
{
    return _coverBlocks ? _coverBlocks->WoodenHpAt(blockId) : -1;
}

bool AntGameController::HasSolidPixel() const { return _grid.HasSolid(); }
