// The node's parking: a tapped car (and its group) flies to a free slot, the cars it unblocked are
// told, swap pairs trade places; then win and fail are judged from the slots and the queues.
#include "car_playtest/GameLogicNode.h"

#include "car_playtest/GameUtil.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/pieces/BarrierEmptyItem.h"
#include "car_playtest/pieces/BlockItem.h"
#include "car_playtest/pieces/GridItem.h"
#include "car_playtest/pieces/StorageItem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "shell/level/GameRuntimeManager.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_set>

namespace {

const char* PieceClassName(const BlockItemBase& piece)
{
    if (dynamic_cast<const StorageItem*>(&piece) != nullptr) {
        return "StorageItem";
    }
    if (dynamic_cast<const BarrierEmptyItem*>(&piece) != nullptr) {
        return "BarrierEmptyItem";
    }
    if (dynamic_cast<const BlockItem*>(&piece) != nullptr) {
        return "BlockItem";
    }
    return "BlockItemBase";
}

} // namespace

// Gives only the car itself for id 0 and for negative ids, which mark swap pairs. The result holds
// its own Refs rather than iterators into blocksMap, so AddBlockToSlot can erase cells while it
// walks the list.
std::vector<engine::Ref<BlockItemBase>> GameLogicNode::GetGroupBlocks(BlockItemBase& car) const
{
    std::vector<engine::Ref<BlockItemBase>> movers = {engine::Ref<BlockItemBase>(&car)};
    if (car.GroupId > 0) {
        for (const auto& [key, piece] : blocksMap) {
            if (piece && piece.Get() != &car && piece->GroupId == car.GroupId) {
                movers.push_back(piece);
            }
        }
    }
    return movers;
}

// Copies the pieces so that the notification loops do not iterate blocksMap itself. A hook that
// adds or removes pieces then cannot invalidate the loop, and each Ref is tested again just before
// its call.
std::vector<engine::Ref<BlockItemBase>> GameLogicNode::PieceSnapshot() const
{
    std::vector<engine::Ref<BlockItemBase>> snapshot;
    for (const auto& [key, piece] : blocksMap) {
        snapshot.push_back(piece);
    }
    return snapshot;
}

// AddBlockToSlot calls this once the car is out of blocksMap, so the car does not get its own
// notice. At this point the neighbours' move-out flags have not been updated yet.
void GameLogicNode::OnBlockMoveOnSlot(BlockItemBase& block)
{
    for (const engine::Ref<BlockItemBase>& piece : PieceSnapshot()) {
        if (piece) {
            piece->OnOtherBlockOnSlot(block, {});
        }
    }
}

// The second notice, sent after CheckAroundBlocksIncremental, so pieces that react here already
// see which cars the departure has opened.
void GameLogicNode::OnBlockMoveOnSlotAfter(BlockItemBase& block)
{
    for (const engine::Ref<BlockItemBase>& piece : PieceSnapshot()) {
        if (piece) {
            piece->OnOtherBlockOnSlotAfter(block, {});
        }
    }
}

void GameLogicNode::OnBlockMoveRemoveOut(BlockItemBase& block)
{
    for (const engine::Ref<BlockItemBase>& piece : PieceSnapshot()) {
        if (piece) {
            piece->OnOtherBlockRemoveOut(block, {});
        }
    }
}

// Does the board's bookkeeping for each mover at once and leaves only the landing to the flight's
// completion. A further tap during the flight therefore already finds the cell empty and the slot
// claimed.
void GameLogicNode::AddBlockToSlot(BlockItemBase* car)
{
    if (car == nullptr) {
        return;
    }
    // Read before the loop, because the hooks and OnBlockDead run before the id is needed again
    // for the link clean-up.
    const int groupId = car->GroupId;
    int moved = 0;
    for (const engine::Ref<BlockItemBase>& mover : GetGroupBlocks(*car)) {
        if (!mover) {
            continue;
        }
        // Asked again for each mover, since the one before it has just claimed a slot. Running out
        // of slots ends the loop.
        SlotItem* slot = GetEmptySlot();
        if (slot == nullptr) {
            break;
        }
        ++moved;
        const std::string key = CarRules::CellKey(mover->Row, mover->Col);
        if (gridMapManager) {
            if (GridItem* cell = gridMapManager->GetGridItem(key)) {
                cell->CarCount -= 1;
            }
        }
        // Turns the flag on even for a car whose path is blocked, because the quick park brings
        // such cars here too.
        mover->ChangeMoveOutState(true, false);
        auto* moverCar = dynamic_cast<BlockItem*>(mover.Get());
        if (moverCar == nullptr) {
            engine::Log::Warning("Skip moving block " + mover->GetGameObject().Name() +
                                 " because it is not a BlockItem (actual type: " + PieceClassName(*mover) + ").");
            continue;
        }
        slot->AddBlockItem(*moverCar);
        // The cell must be cleared before CheckAroundBlocksIncremental runs. Occupancy is read
        // from blocksMap, so a leftover entry would still count this car as an obstacle.
        blocksMap.erase(key);
        OnBlockMoveOnSlot(*moverCar);
        CheckAroundBlocksIncremental(*moverCar);
        OnBlockMoveOnSlotAfter(*moverCar);
        moverCar->OnBlockDead();
        FlyToSlot(*moverCar, engine::Ref<SlotItem>(slot));
    }
    // With no free slot nothing has left the board, so the links stay and the swap pairs do not
    // trade places.
    if (moved == 0) {
        return;
    }
    if (groupId != 0) {
        const auto link = linksMap.find(groupId);
        if (link != linksMap.end()) {
            if (link->second) {
                engine::Destroy(*link->second);
            }
            linksMap.erase(groupId);
        }
        // Dropping the group before SwapGroupBlock matters for swap pairs: if one car of pair -2
        // has just parked, the other must stay where it is instead of trading places with a car in
        // a slot.
        groupBlockMap.erase(groupId);
    }
    SwapGroupBlock();
}

// Builds the arc from three points. With the car at (0, 0, 0) and the slot at (4, 10, 0), b is (4,
// 10, -1.57), the midpoint is (2, 5, -0.785) and c is (2, 5, -6.785), so the arc bulges towards
// negative z.
void GameLogicNode::FlyToSlot(BlockItem& car, const engine::Ref<SlotItem>& slot)
{
    const engine::Vector3 a = car.GetTransform().Position();
    const engine::Vector3 b = slot->GetTransform().Position() + engine::Vector3(0.0f, 0.0f, -1.57f);
    const engine::Vector3 c = (a + b) * 0.5f + engine::Vector3(0.0f, 0.0f, -6.0f);
    GameUtil::DrawEllipseTrajectory(a, b, c, 50, 10.0f);
    const engine::Ref<GameLogicNode> self(this);
    const engine::Ref<BlockItem> flying(&car);
    const std::uint64_t generation = m_BoardGeneration;
    GameUtil::MoveAlongEllipseABC(car.GetTransform(), a, b, c, kFlightTime, [self, flying, slot, generation] {
        // The Refs cover objects destroyed during the flight. The generation covers a board reset
        // that leaves the node and the slot alive, where a late landing would otherwise mark a
        // slot of the new board as taken.
        if (!self || self->m_BoardGeneration != generation || !flying || !slot) {
            return;
        }
        // Replaces the end of the arc with the slot's exact parking position and undoes the
        // turning that the flight applied.
        flying->GetTransform().SetPosition(slot->GetNodePosition());
        flying->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        // Until this line the slot has a Block but still counts as empty, which is how CheckFail
        // and QuickSortTrash recognise a car in flight. It is set before the queues are asked to
        // move.
        slot->IsEmpty = false;
        slot->ShowProgress();
        if (self->trashManager) {
            self->trashManager->CheckTrashMove(self->alreadySlotItems);
        }
    });
}

// Floods outwards from the vacated cell through empty cells and tests the pieces it meets at the
// edge. If the car leaves (3, 2), (2, 2) is empty and a piece stands at (1, 2), the flood passes
// (2, 2) and tests that piece. Pieces that do not touch this empty region are not looked at.
void GameLogicNode::CheckAroundBlocksIncremental(BlockItemBase& removed)
{
    if (!gridMapManager) {
        return;
    }
    const int mapHeight = gridMapManager->mapHeight;
    const int mapWidth = gridMapManager->mapWidth;
    constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, -1}, {0, 1}}};
    std::unordered_set<std::string> visited = {CarRules::CellKey(removed.Row, removed.Col)};
    std::deque<CarRules::Cell> open = {{removed.Row, removed.Col}};
    while (!open.empty()) {
        const CarRules::Cell current = open.front();
        open.pop_front();
        for (const auto& [dr, dc] : kSteps) {
            const int row = current.row + dr;
            const int col = current.col + dc;
            if (row < 0 || row >= mapHeight || col < 0 || col >= mapWidth) {
                continue;
            }
            const std::string key = CarRules::CellKey(row, col);
            // Marks the cell and checks it in one step, so a piece bordering several empty cells
            // is tested once and the loop is sure to end.
            if (!visited.insert(key).second) {
                continue;
            }
            const auto found = blocksMap.find(key);
            if (found != blocksMap.end()) {
                // A copy of the Ref, so it stays valid if the calls below change blocksMap.
                const engine::Ref<BlockItemBase> piece = found->second;
                if (piece && !piece->CanMoveOut && CheckBlockCanMoveOut(*piece)) {
                    piece->ChangeMoveOutState(true, true);
                }
                // An occupied cell stops the flood even when its piece has just become free to
                // move, because the piece still stands there.
                continue;
            }
            open.push_back({row, col});
        }
    }
}

// Runs once per successful parking, however many cars the group had. Only negative ids are swap
// pairs; positive ids are link groups and are skipped.
void GameLogicNode::SwapGroupBlock()
{
    for (auto& [groupId, members] : groupBlockMap) {
        if (groupId >= 0 || members.size() < 2 || !members[0] || !members[1]) {
            continue;
        }
        BlockItemBase& first = *members[0];
        BlockItemBase& second = *members[1];
        // A second parking within kSwapTime would catch the pair halfway. Killing the tweens and
        // snapping both to their grid positions makes the new swap start from whole cells.
        engine::Tweens::Kill(first.GetTransform());
        engine::Tweens::Kill(second.GetTransform());
        engine::Vector3 firstPosition = first.GetTransform().Position();
        engine::Vector3 secondPosition = second.GetTransform().Position();
        if (gridMapManager) {
            firstPosition = gridMapManager->GetGridPosition(first.Row, first.Col);
            secondPosition = gridMapManager->GetGridPosition(second.Row, second.Col);
        }
        first.GetTransform().SetPosition(firstPosition);
        second.GetTransform().SetPosition(secondPosition);
        // Being able to leave depends on the cell, so the flags are exchanged along with the
        // places. Both cells stay occupied, which leaves the paths of other pieces as they were.
        const bool firstCanMoveOut = first.CanMoveOut;
        const bool secondCanMoveOut = second.CanMoveOut;
        // The keys have to be built before Row and Col are swapped. With first at (0, 1) and
        // second at (2, 3), firstKey still means (0, 1) and receives the second piece.
        const std::string firstKey = CarRules::CellKey(first.Row, first.Col);
        const std::string secondKey = CarRules::CellKey(second.Row, second.Col);
        std::swap(first.Row, second.Row);
        std::swap(first.Col, second.Col);
        blocksMap.insert_or_assign(firstKey, members[1]);
        blocksMap.insert_or_assign(secondKey, members[0]);
        engine::Tweens::Move(first.GetTransform(), secondPosition, kSwapTime);
        engine::Tweens::Move(second.GetTransform(), firstPosition, kSwapTime);
        first.ChangeMoveOutState(secondCanMoveOut, false);
        second.ChangeMoveOutState(firstCanMoveOut, false);
    }
}

// ----- win and fail -----

void GameLogicNode::CheckWin()
{
    if (trashManager && trashManager->CheckTrashEmpty()) {
        GameRuntimeManager::Instance().ShowLevelSuccess();
        return;
    }
    // A car has left and every slot is quiet: that freed slot may be all that could still move.
    CheckFail();
}

bool GameLogicNode::HasPieceToSend() const
{
    return std::any_of(blocksMap.begin(), blocksMap.end(), [](const auto& entry) {
        BlockItemBase* piece = entry.second.Get();
        return piece != nullptr && !piece->IsOnSlot && piece->CanMoveOut && piece->ClickAble();
    });
}

// Any sign that the board can still change returns early; the revive dialog is reached only when
// none is found.
void GameLogicNode::CheckFail()
{
    if (!GameRuntimeManager::Instance().IsGameRun()) {
        return;
    }
    bool freeSlot = false;
    for (const engine::Ref<SlotItem>& slot : alreadySlotItems) {
        if (!slot) {
            continue;
        }
        if (!slot->Block) {
            // The loop goes on after a free slot, because a later slot with a car in flight or a
            // full car still rules out a fail.
            freeSlot = true;
            continue;
        }
        if (slot->IsEmpty) {
            return; // its car is still on the way
        }
        // Three is a full car. Half-even rounding makes 2.5 count as 2, so that car is not full
        // yet, while 2.6 counts as 3.
        if (CarRules::RoundHalfEven(slot->Value) >= 3) {
            return;
        }
    }
    if (freeSlot) {
        // A free slot ends the level only when nothing moves and no tap would send a car into it.
        if ((trashManager && !trashManager->CheckAllSlotQuiet(alreadySlotItems)) || HasPieceToSend()) {
            return;
        }
        if (!trashManager || !trashManager->HasPendingPassengers(alreadySlotItems)) {
            engine::Log::Warning("Game Fail!! 车位未满，但没有可以开出的车辆，也没有乘客可以上车");
            GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
        }
        return;
    }
    if (!trashManager || !trashManager->HasPendingPassengers(alreadySlotItems)) {
        engine::Log::Warning("Game Fail!! 所有车位已满且无乘客在路上或排队");
        GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    }
}

// Uses the same QuickFullSlot call as the quick fill prop, on a randomly drawn usable slot, but
// takes no prop from the player's stock.
void GameLogicNode::GameRevive()
{
    if (alreadySlotItems.empty() || !trashManager) {
        // No usable slot to fill: the draw would have nothing to index.
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(alreadySlotItems.size()));
    trashManager->QuickFullSlot(alreadySlotItems[static_cast<std::size_t>(index)], alreadySlotItems);
}
