/*
 * Shows one parking slot and hands its car on. AddBlockItem claims the slot, ShowProgress reveals
 * the board, repeated AddProgress calls fill the bar, and BlockRemoveOut empties the slot and
 * starts the departure. The fill on show, displayValue, grows separately from Value, which
 * TrashManager raises as soon as a boarding step starts.
 */
#include "car_playtest/SlotItem.h"

#include "car_playtest/pieces/BlockItem.h"
#include "car_playtest/pieces/PieceResources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/tools/EngineExtension.h"
#include "shell/AudioUtil.h"

void SlotItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    countText = PieceResources::ChildComponent<engine::TextGraphic>(root, "Canvas/countText");
    levelText = PieceResources::ChildComponent<engine::TextGraphic>(root, "Canvas/Lock/LevelText");
    grid1 = PieceResources::Child(root, "Grid1");
    grid2 = PieceResources::Child(root, "Grid2");
    canvas = PieceResources::Child(root, "Canvas");
    board = PieceResources::Child(root, "Canvas/Board");
    lockObj = PieceResources::Child(root, "Canvas/Lock");
    if (engine::GameObject* bar = root.Find("Canvas/Board/Rect")) {
        rect = engine::RectTransform::Of(*bar);
    }
    progressImage = PieceResources::ChildComponent<engine::Image>(root, "Canvas/Board/Rect/Image");
}

void SlotItem::RefreshSlot(int myLevel, const std::optional<SlotConfig>& slotConfig)
{
    // The rule call settles isLocked and isShowed, so it has to run before the objects below are
    // switched by them.
    if (slotConfig) {
        CarRules::RefreshSlotState(*this, myLevel, slotConfig->bShow, slotConfig->openLevel);
        if (levelText) {
            levelText->SetText(CarRules::SlotLevelText(slotConfig->openLevel));
        }
    } else {
        CarRules::RefreshSlotState(*this, myLevel, std::nullopt, 0);
    }
    PieceResources::SetActive(lockObj, isLocked);
    GetGameObject().SetActive(isShowed);
    PieceResources::SetActive(grid1, !isLocked);
    PieceResources::SetActive(grid2, isLocked);
}

void SlotItem::SetBarWidth(float width)
{
    if (rect) {
        rect->SetSizeDelta({width, kBarHeight});
    }
}

void SlotItem::ClearSlot()
{
    // Only the reference is dropped; the car object lives on, which BlockRemoveOut relies on.
    Block = nullptr;
    CarRules::ClearSlotState(*this);
    if (countText) {
        countText->SetText("0");
        countText->GetGameObject().SetActive(false);
    }
    PieceResources::SetActive(board, false);
    PieceResources::SetActive(lockObj, false);
    SetBarWidth(0.0f);
}

void SlotItem::AddBlockItem(BlockItem& car)
{
    Block = &car;
    // TrashManager::QuickFullSlot picks passengers by this colour and does nothing for a slot
    // without one.
    heldColor = car.blockColor;
    IsDirty = true;
    if (progressImage) {
        if (const auto sprite = PieceResources::Sprite(CarRules::SlotBarSpritePath(car.blockColor))) {
            progressImage->SetSprite(sprite);
        }
    }
    SetBarWidth(0.0f);
    EngineExtension::SetLayerRecursively(car.GetGameObject(), GetGameObject().Layer());
}

void SlotItem::ShowProgress() { PieceResources::SetActive(board, true); }

engine::Vector3 SlotItem::GetNodePosition() const { return GetTransform().Position(); }

void SlotItem::AddProgress(float value)
{
    // Takes an increase, not a total, so several boarding steps can feed one slot at the same
    // time. Text, bar and ropes all follow the same sum: calls with 0.25 and 0.35 show 0.6.
    displayValue += value;
    if (countText) {
        countText->GetGameObject().SetActive(true);
        countText->SetText(CarRules::SlotPercentText(displayValue));
    }
    SetBarWidth(CarRules::SlotBarWidth(displayValue));
    if (Block) {
        Block->SetRopeStateByValue(displayValue);
    }
}

void SlotItem::BlockRemoveOut(std::function<void(bool)> onComplete)
{
    // Copied first, because ClearSlot empties Block and the departure below still needs the car.
    const engine::Ref<BlockItem> car = Block;
    // The slot is free again at once, while the old car's departure still plays.
    ClearSlot();
    if (!car) {
        // Without a car the callback runs inside this call, so a caller must be ready for it
        // before the method returns.
        if (onComplete) {
            onComplete(true);
        }
        return;
    }
    AudioUtil::PlaySound("CarFull", false);
    car->StopPeopleOnCarEffect();
    car->BlockRemoveOut([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete(true);
        }
    });
}
