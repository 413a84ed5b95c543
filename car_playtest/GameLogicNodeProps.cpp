// The node's three props (fill a parked car, park any car, re-sort the queue fronts) and the choice of
// the car they act on.
#include "car_playtest/GameLogicNode.h"

#include "car_playtest/pieces/BlockItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"

#include <algorithm>

// The return value only tells whether the id is known. Quick fill and quick park merely start the
// choice of a car here, while the resort begins at once; stock is taken later, in UsePropDone.
bool GameLogicNode::OnPropActivate(int skillId)
{
    switch (skillId) {
    case CarRules::kSkillQuickFill: SkillQuickFull(); return true;
    case CarRules::kSkillQuickPark: SkillQuickPark(); return true;
    case CarRules::kSkillResort: SkillResortTrash(); return true;
    default: return false;
    }
}

// Arms the choice and shows the cars through the second camera. Nothing is filled until
// QuickFullBlock receives the chosen car.
void GameLogicNode::SkillQuickFull()
{
    if (_gameUIPanel) {
        _gameUIPanel->ShowQuickFull();
    }
    if (carCamera) {
        carCamera->GetGameObject().SetActive(true);
        carCamera->SetCullingMask(engine::LayerMask::GetMask({"Car"}));
    }
    IsQuickFull = true;
}

// Works like SkillQuickFull but has carCamera draw the "Water" layer, so the two choices show
// different sets of objects.
void GameLogicNode::SkillQuickPark()
{
    if (_gameUIPanel) {
        _gameUIPanel->ShowQuickPark();
    }
    if (carCamera) {
        carCamera->GetGameObject().SetActive(true);
        carCamera->SetCullingMask(engine::LayerMask::GetMask({"Water"}));
    }
    IsQuickPark = true;
}

bool GameLogicNode::SkillResortTrash()
{
    if (trashManager) {
        StartRoutine(QuickSortTrash());
    }
    return false;
}

// Clears both flags whichever prop was armed, so it can also be called when no choice is open.
void GameLogicNode::HideSkillChoose()
{
    IsQuickFull = false;
    IsQuickPark = false;
    if (carCamera) {
        carCamera->GetGameObject().SetActive(false);
    }
}

void GameLogicNode::CancelSkill()
{
    if (_gameUIPanel) {
        _gameUIPanel->HideSkillTip();
    }
}

void GameLogicNode::HideGuide()
{
    if (_gameUIPanel) {
        _gameUIPanel->HideGuide();
    }
}

void GameLogicNode::FitCamera()
{
    if (mainCamera) {
        // The orthographic size is half the view height, so half the width is size times aspect,
        // which is 8 here. The view is 16 units wide on every screen; an aspect of 0.5 gives a
        // size of 16.
        mainCamera->SetOrthographicSize(8.0f / mainCamera->Aspect());
    }
}

// Takes the first gap longer than 0.01, so repeated points are skipped: x values 0, 0 and 2.2 give
// 2.2. A null list, fewer than two points or points that all coincide give 1.
float GameLogicNode::EstimateDefaultStep(const std::vector<engine::Vector3>* points)
{
    if (points == nullptr) {
        return 1.0f;
    }
    for (std::size_t i = 1; i < points->size(); ++i) {
        const float distance = engine::Vector3::Distance((*points)[i - 1], (*points)[i]);
        if (distance > 0.01f) {
            return distance;
        }
    }
    return 1.0f;
}

void GameLogicNode::UsePropDone(int skillId)
{
    // The stock is reduced before the panel is told to refresh this prop. Without a panel the
    // choice is closed directly.
    UserData::bAddItem(skillId, -1, false);
    GameRuntimeManager::Instance().PropUseDone(skillId, 1, false);
    if (_gameUIPanel) {
        _gameUIPanel->SetSkill(skillId);
        _gameUIPanel->HideSkillTip();
    } else {
        HideSkillChoose();
    }
}

void GameLogicNode::QuickFullBlock(BlockItemBase& car)
{
    for (const engine::Ref<SlotItem>& slot : alreadySlotItems) {
        if (slot && slot->Block && static_cast<BlockItemBase*>(slot->Block.Get()) == &car) {
            if (trashManager) {
                trashManager->QuickFullSlot(slot, alreadySlotItems);
            }
            break;
        }
    }
    UsePropDone(CarRules::kSkillQuickFill);
}

void GameLogicNode::QuickParkBlock(BlockItemBase& car)
{
    AddBlockToSlot(&car);
    UsePropDone(CarRules::kSkillQuickPark);
}

engine::Routine GameLogicNode::QuickSortTrash()
{
    const std::uint64_t generation = m_BoardGeneration;
    std::vector<SlotItem*> parked;
    for (const engine::Ref<SlotItem>& slot : alreadySlotItems) {
        // Cars still in flight are left out, as their slot stays marked empty until they land.
        if (slot && !slot->IsEmpty && slot->Block) {
            parked.push_back(slot.Get());
        }
    }
    std::stable_sort(parked.begin(), parked.end(),
                     [](const SlotItem* a, const SlotItem* b) { return a->Index < b->Index; });
    if (parked.empty()) {
        // Leaves before UsePropDone, so the prop is not used up when no car is parked.
        co_return;
    }
    // Lists up to three missing passengers by colour, lowest slot Index first. A red car at 1 and
    // a blue one at 2 give red, red, blue; a red car at 0 takes all three places.
    std::vector<BlockColor> needed;
    for (const SlotItem* slot : parked) {
        const int missing = 3 - CarRules::RoundHalfEven(slot->Value);
        for (int i = 0; i < missing && needed.size() < 3; ++i) {
            needed.push_back(slot->Block->blockColor);
        }
        if (needed.size() >= 3) {
            break;
        }
    }
    if (!needed.empty() && trashManager) {
        trashManager->QuickSortTrashSwap(needed);
    }
    co_await engine::WaitForSeconds(kResortWait);
    // The board may have been reset during the wait. The old routine then neither moves the new
    // board's queues nor takes a prop.
    if (generation != m_BoardGeneration) {
        co_return;
    }
    if (trashManager) {
        trashManager->CheckTrashMove(alreadySlotItems);
    }
    UsePropDone(CarRules::kSkillResort);
}
