// The operations the player sets off between two frames: taps, props, revive and speed boost.
#include "ant_logic/game/AntGameController.h"

#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/ConnectBoxTracker.h"
#include "ant_logic/box/PipeOverlayState.h"
#include "ant_logic/box/QueueHeadGate.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/SpawnCoordinator.h"
#include "ant_logic/pixel/BigBlockOrchestrator.h"
#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveOrchestrator.h"
#include "ant_logic/pixel/PixelGrid.h"

// Until FlyReadyTime the box counts as still in flight: with the default fly time of 0.2, a box
// placed at clock 10.0 is ready at 10.2. ClickOrder grows by one per installed box, so the two
// boxes of a pair get consecutive numbers.
void AntGameController::MarkBoxInstalled(AntBox* box)
{
    box->FlyReadyTime = _logicClock + _config.BoxFlyToSlotTime;
    box->ClickOrder = _nextClickOrder++;
}

// Call this only when the boxes are already out of their columns, since the collapse test looks at
// what remains. The view gets collapses first, then pipe changes, then whatever the observers set
// off, and PropUsed last.
void AntGameController::FinishBoxLeave(AntBox* box, std::int32_t col, const BoxLeave& leave,
                                       std::vector<ViewCommand>& outQueue)
{
    AntBox* partner = leave.Partner;
    EmitColumnCollapsedIfEmpty(col, outQueue);
    // A partner from the same column needs no second test, as that column has just been checked.
    if (partner != nullptr && partner->Col != col) {
        EmitColumnCollapsedIfEmpty(partner->Col, outQueue);
    }
    if (_pipeOverlay) {
        _pipeOverlay->OnBoxLeft(box, outQueue);
        if (partner != nullptr) {
            _pipeOverlay->OnBoxLeft(partner, outQueue);
        }
    }
    // The vacuum turns this off for each box and sends one notice for the whole batch.
    if (leave.NotifyMutation) {
        NotifyQueueMutated(outQueue, leave.PickedCount, leave.TriggerEventMechanics);
    }
    if (leave.SkillId >= 0) {
        ViewCommand used = ViewCommand::Of(ViewCommand::Type::PropUsed);
        used.SkillId = leave.SkillId;
        outQueue.push_back(used);
    }
}

void AntGameController::EmitColumnCollapsedIfEmpty(std::int32_t col, std::vector<ViewCommand>& outQueue)
{
    // The dead mark makes repeated calls harmless: a column that was already reported sends no
    // second ColumnCollapsed.
    if (_queue.HasBoxInColumn(col) || _queue.IsColumnDead(col)) {
        return;
    }
    _queue.MarkColumnDead(col);
    ViewCommand collapsed = ViewCommand::Of(ViewCommand::Type::ColumnCollapsed);
    collapsed.Col = col;
    outQueue.push_back(collapsed);
}

std::int32_t AntGameController::AssignBoxFromColumn(std::int32_t col, std::vector<ViewCommand>& outQueue)
{
    // These refusals come before any change to the queue or the slots, so a -1 here leaves the
    // level as it was.
    if (_slots.IsFull() || col < 0 || col >= _queue.ColumnCount() || !_queue.HasBoxInColumn(col)) {
        return -1;
    }
    AntBox* head = _queue.Peek(col);
    if (head == nullptr || QueueHeadGate::BodyReason(head) != HeadBlock::None) {
        return -1;
    }

    if (head->IsConnectBox()) {
        // The tracker handles both halves of a pair itself, so this branch neither pops from the
        // queue nor assigns a slot.
        const ConnectResolve resolve = _connectTracker->ResolveEntry(col, _logicClock, outQueue);
        if (!resolve.Accepted) {
            return -1;
        }
        if (!resolve.SlotRemap.empty()) {
            // Placing a pair may move boxes that already sit in slots, and ants on the board hold
            // the old index. Each ant is looked up once by that index, so with 1 to 2 and 2 to 3
            // in the map, an ant from slot 1 ends at 2 and not at 3.
            for (AntEntity* ant : _ants) {
                const auto moved = resolve.SlotRemap.find(ant->SlotIndex);
                if (moved != resolve.SlotRemap.end()) {
                    ant->SlotIndex = moved->second;
                }
            }
        }
        MarkBoxInstalled(resolve.Box);
        MarkBoxInstalled(resolve.Partner);
        // Both boxes left the columns, so the frozen tracker must be told of two.
        FinishBoxLeave(resolve.Box, col, {.Partner = resolve.Partner, .PickedCount = 2}, outQueue);
        return resolve.SlotIdx;
    }

    AntBox* box = _queue.TryPop(col);
    const std::int32_t slot = _slots.AssignSlot(box, _logicClock);
    if (slot < 0) {
        // Unreachable after the fullness test; the box goes back where it stood.
        _queue.EnqueueAtHead(col, box);
        return -1;
    }
    MarkBoxInstalled(box);
    ViewCommand fly = ViewCommand::Of(ViewCommand::Type::BoxFlyToSlot);
    fly.SlotIndex = slot;
    fly.Box = box;
    outQueue.push_back(fly);
    FinishBoxLeave(box, col, {}, outQueue);
    return slot;
}

bool AntGameController::ApplyPropAddSlot(std::int32_t skillId, std::vector<ViewCommand>& outQueue)
{
    // The slot count can rise to MaxSlotCount and no further; at the limit the prop is refused and
    // no PropUsed is sent.
    if (_levelOver || _slots.CurrentSlotCount() > SlotManager::MaxSlotCount - 1) {
        return false;
    }
    _slots.SetCurrentSlotCount(_slots.CurrentSlotCount() + 1);
    ViewCommand used = ViewCommand::Of(ViewCommand::Type::PropUsed);
    used.SkillId = skillId;
    outQueue.push_back(used);
    outQueue.push_back(ViewCommand::Of(ViewCommand::Type::SlotExpanded));
    return true;
}

std::int32_t AntGameController::ApplyPropPick(AntBox* box, std::int32_t skillId, std::vector<ViewCommand>& outQueue)
{
    if (box == nullptr || _levelOver || _slots.IsFull()) {
        return -1;
    }
    if (box->IsConnectBox() && box->Partner() == nullptr) {
        return -1;
    }
    if (_pipeOverlay && _pipeOverlay->IsPipeCovered(box)) {
        return -1;
    }
    if (box->FrozenRemaining > 0) {
        return -1;
    }

    // A box in no column (one already in a slot) is refused without a trace.
    const std::int32_t col = _queue.ColumnOf(box);
    if (col < 0) {
        return -1;
    }
    // The slot is taken before the box leaves its column, the reverse of a tap, so a failed
    // assignment needs no undoing.
    const std::int32_t slot = _slots.AssignSlot(box, _logicClock);
    if (slot < 0) {
        return -1;
    }
    std::int32_t removedFrom = -1;
    _queue.TryRemoveBox(box, removedFrom);
    // Only this half of a pair moves, so the bond is broken and PickedCount keeps its default of
    // 1.
    if (box->IsConnectBox()) {
        _connectTracker->BreakBind(box, outQueue);
    }
    MarkBoxInstalled(box);
    ViewCommand fly = ViewCommand::Of(ViewCommand::Type::BoxFlyToSlot);
    fly.SlotIndex = slot;
    fly.Box = box;
    outQueue.push_back(fly);
    // A pick still ticks the frozen boxes but does not flip the switch boxes, because the event
    // flag is off.
    FinishBoxLeave(box, col, {.TriggerEventMechanics = false, .SkillId = skillId}, outQueue);
    return slot;
}

// Removes the colour from the big blocks, the loose cells, the cave stock, the slots and the
// columns in turn, noting for each whether something went. Only when all five come up empty does
// it return false, with no PropUsed sent.
bool AntGameController::ApplyPropVacuum(std::int32_t color, std::int32_t skillId, std::vector<ViewCommand>& outQueue)
{
    if (_levelOver) {
        return false;
    }
    bool killedBlocks = false;
    if (_bigBlocks) {
        for (const std::int32_t blockId : _bigBlocks->DestroyAllOfColor(color)) {
            _bigBlockOrch->ClearDeadBlock(blockId, outQueue);
            killedBlocks = true;
        }
    }
    const std::vector<PixelGrid::CellPos> cleared = _grid.ClearSolidOfColor(color);
    for (const PixelGrid::CellPos& cell : cleared) {
        ViewCommand hide = ViewCommand::Of(ViewCommand::Type::PixelHide);
        hide.PixelCell = GridPos(cell.C, cell.R);
        outQueue.push_back(hide);
    }
    // The caves' stock of the colour goes too: nothing would be left to carry it once it came out.
    const bool stockCleared = _caveOrch && _caveOrch->OnColorVacuumed(color, outQueue);
    std::int32_t slotBoxes = 0;
    for (std::int32_t i = 0; i < std::min(_slots.CurrentSlotCount(), SlotManager::MaxSlotCount); ++i) {
        const SlotRuntime& slot = _slots[i];
        if (slot.IsOccupied && slot.Box != nullptr && slot.Box->Color == color) {
            DestroyBoxAtSlot(i, outQueue);
            ++slotBoxes;
        }
    }
    std::int32_t taken = 0;
    for (AntBox* box : _queue.GetBoxesOfColor(color)) {
        std::int32_t col = -1;
        // A box the queue no longer holds is skipped and not counted.
        if (!_queue.TryRemoveBox(box, col)) {
            continue;
        }
        ++taken;
        if (box->IsConnectBox()) {
            _connectTracker->BreakBind(box, outQueue);
        }
        if (_pipeOverlay) {
            _pipeOverlay->OnCoveredBoxDestroyed(box, outQueue);
        }
        ViewCommand destroyed = ViewCommand::Of(ViewCommand::Type::QueueBoxDestroy);
        destroyed.Box = box;
        outQueue.push_back(destroyed);
        // Collapses and pipe changes are reported box by box, while the mutation notice and
        // PropUsed wait until the loop is done.
        FinishBoxLeave(box, col, {.NotifyMutation = false}, outQueue);
    }
    // Killing the colour's last big blocks is a removal too: the view only plays a vacuum that
    // succeeded, and the blocks are gone from the model.
    if (taken == 0 && cleared.empty() && slotBoxes == 0 && !killedBlocks && !stockCleared) {
        return false;
    }
    // Three boxes taken give one notice with a count of 3 and a single flip of the switch boxes.
    // It is sent even if no box left a column, so the vacuum still counts as a move.
    NotifyQueueMutated(outQueue, taken, true);
    ViewCommand used = ViewCommand::Of(ViewCommand::Type::PropUsed);
    used.SkillId = skillId;
    outQueue.push_back(used);
    // The vacuum can take the last cells with no ant involved, so the win is tested here.
    if (IsBoardClear()) {
        Win(outQueue);
    }
    return true;
}

void AntGameController::GameRevive(std::vector<ViewCommand>& outQueue)
{
    if (!IsDeadlockedState()) {
        return;
    }
    // Runs from the back because RemoveAnt changes the list; with three ants the indices are 2, 1,
    // 0. The test before the decrement lets the unsigned index stop at 0.
    for (std::size_t i = _ants.size(); i-- > 0;) {
        AntEntity& ant = *_ants[i];
        const std::int32_t r = ant.TargetPixel.Y;
        const std::int32_t c = ant.TargetPixel.X;
        // The recalled ant's target must not stay reserved. A big block cell is settled by its
        // orchestrator, and a cell still Pending is marked as carried. A cell flagged
        // CellTakenOver is left alone.
        if (_bigBlocks && _bigBlocks->IsBigBlockCell(r, c)) {
            _bigBlockOrch->SettleRecycled(r, c, ant.KilledBigBlock, outQueue);
        } else if (!ant.CellTakenOver && _grid.GetCell(r, c).State == CellState::Pending) {
            _grid.MarkCarried(r, c);
        }
        ViewCommand recycle = ViewCommand::Of(ViewCommand::Type::AntRecycle);
        recycle.EntityId = ant.EntityId;
        outQueue.push_back(recycle);
        RemoveAnt(i);
    }

    const std::vector<std::int32_t> eliminated = _slots.GetOldestOccupiedSlots(_config.ReviveBoxCount);
    for (const std::int32_t slotIndex : eliminated) {
        const AntBox* box = _slots[slotIndex].Box;
        // The ants not yet sent must be matched by removed picture, or their cells would have no
        // carrier. With 20 ants and 12 spawned, 8 remain: if big blocks absorb 3, 5 are left; if
        // the board has 4 solid cells, those are hidden and the last 1 comes from the cave stock.
        std::int32_t remaining = box->AntCount - box->SpawnedCount;
        if (_bigBlocks && remaining >= 1) {
            std::vector<std::int32_t> killed;
            remaining -= _bigBlocks->ConsumeDamageOfColor(box->Color, remaining, killed);
            for (const std::int32_t blockId : killed) {
                _bigBlockOrch->ClearDeadBlock(blockId, outQueue);
            }
        }
        if (remaining > 0) {
            PixelGrid::CellFilter exclude;
            if (_bigBlocks) {
                // Big block cells are paid for by the damage above, so they must not be counted
                // again as loose cells.
                exclude = [this](std::int32_t row, std::int32_t col) { return _bigBlocks->IsBigBlockCell(row, col); };
            }
            // The board gives what it still has; the rest of the box's share is in a cave's stock, which
            // would otherwise send out cells that nothing can carry.
            const auto onBoard = static_cast<std::int32_t>(_grid.SolidCellsOfColor(box->Color, exclude).size());
            const std::int32_t fromBoard = std::min(remaining, onBoard);
            if (fromBoard > 0) {
                for (const PixelGrid::CellPos& cell : _grid.ScanRevive(box->Color, fromBoard, exclude)) {
                    ViewCommand hide = ViewCommand::Of(ViewCommand::Type::PixelHide);
                    hide.PixelCell = GridPos(cell.C, cell.R);
                    outQueue.push_back(hide);
                }
            }
            remaining -= fromBoard;
            if (remaining > 0 && _caveOrch) {
                _caveOrch->TakeForRevive(box->Color, remaining, outQueue);
            }
        }
        // Comes last for each box, because the steps above still read its colour and ant counts.
        DestroyBoxAtSlot(slotIndex, outQueue);
    }
    // Removing boxes and cells may have used up the colour at a cave's head, so the caves are
    // checked once after the loop.
    if (_caveOrch) {
        _caveOrch->ReleaseExtinctHeads(outQueue);
    }
    _coordinator->OnRevive(eliminated, _slots);
    _connectTracker->OnBoxLeftQueue();
    // The flags are cleared before the board is tested, because Win sets two of them again if the
    // revive took the last cells.
    _levelWon = false;
    _levelDeadlocked = false;
    _levelOver = false;
    if (IsBoardClear()) {
        Win(outQueue);
    }
}

bool AntGameController::SetPlayerBoostActive(bool active, float availableSeconds, std::vector<ViewCommand>& outQueue)
{
    // While the system boost runs the speed is already doubled, so starting a player boost is
    // refused; stopping one is still allowed.
    if (_levelOver || (active && IsSystemBoostActive())) {
        return false;
    }
    if (!_boost.SetActive(active, availableSeconds, outQueue)) {
        return false;
    }
    if (active) {
        ApplyMoveSpeedMultiplier(AntGameConfig::LateGameBoostMultiplier, outQueue);
    } else if (!IsSystemBoostActive()) {
        ApplyMoveSpeedMultiplier(1.0f, outQueue);
    }
    return true;
}

bool AntGameController::SettlePlayerBoostOnLevelEnd(std::vector<ViewCommand>& outQueue)
{
    if (!_boost.IsActive()) {
        return false;
    }
    // Goes straight to the boost tracker, because SetPlayerBoostActive refuses once the level is
    // over.
    return _boost.SetActive(false, 0, outQueue);
}
