/*
 * Shows a storage and carries out its releases, while the CarRules functions make the decisions.
 * RefreshItem asks StorageRefresh which way the storage faces, then turns the body and lights one
 * count label. OnOtherBlockOnSlot asks StorageOnOtherParked whether a parking frees a stored car,
 * then updates the count and has the puzzle node create the car. Both pass on the inherited
 * StorageState; the stored cars themselves are read from the attachments of blockConfig.
 */
#include "car_playtest/pieces/StorageItem.h"

#include "car_playtest/ICarPuzzleNode.h"
#include "car_playtest/pieces/PieceResources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/SceneTextLabel.h"

#include <cmath>

void StorageItem::Awake()
{
    engine::GameObject& root = GetGameObject();
    entity = PieceResources::Child(root, "entity");
    bodyDirection = PieceResources::Child(root, "entity/BodyDirection");
    countTextUp = PieceResources::ChildComponent<engine::SceneTextLabel>(root, "countUp");
    countTextDown = PieceResources::ChildComponent<engine::SceneTextLabel>(root, "countDown");
    countTextLeft = PieceResources::ChildComponent<engine::SceneTextLabel>(root, "countLeft");
    countTextRight = PieceResources::ChildComponent<engine::SceneTextLabel>(root, "countRight");
    // A label the prefab lacks is an empty reference and is skipped, here and wherever the labels
    // are walked.
    for (const engine::Ref<engine::SceneTextLabel>& text : Texts()) {
        if (text) {
            SetupText(*text);
        }
    }
}

void StorageItem::SetupText(engine::SceneTextLabel& text)
{
    // Called for its effect, not its result: the label gets its own material first, so the look
    // set below does not spread to others.
    text.FontMaterial();
    text.SetFaceColor({0.326f, 0.279f, 0.387f, 1.0f});
    text.SetOutlineWidth(0.0f);
    text.SetFaceDilate(0.5f);
    text.SetOutlineEnabled(false);
}

std::array<engine::Ref<engine::SceneTextLabel>, 4> StorageItem::Texts() const
{
    return {countTextUp, countTextDown, countTextLeft, countTextRight};
}

int StorageItem::StoredCount() const
{
    // This is the full number of stored cars, not what is left: a release removes no attachment.
    return blockConfig != nullptr ? static_cast<int>(blockConfig->Attachments.size()) : 0;
}

void StorageItem::ShowCount(int shown)
{
    // Writes to all four labels, hidden ones included, so whichever is shown has the right number.
    for (const engine::Ref<engine::SceneTextLabel>& text : Texts()) {
        if (text) {
            text->SetText(std::to_string(shown));
        }
    }
}

void StorageItem::RefreshItem()
{
    ShowCount(StoredCount());
    // All labels go dark first, so a refresh with another direction does not leave the former
    // side's count visible. An invalid direction then shows none.
    for (const engine::Ref<engine::SceneTextLabel>& text : Texts()) {
        if (text) {
            text->GetGameObject().SetActive(false);
        }
    }
    PieceResources::SetActive(bodyDirection, false);
    const int direction = blockConfig != nullptr ? static_cast<int>(blockConfig->Direction) : 0;
    const CarRules::StorageFacing facing = CarRules::StorageRefresh(*this, *this, direction);
    if (!facing.validDirection) {
        // The editor offers only the five sides; a record with another value faces nowhere.
        engine::Log::Error("Storage " + GetGameObject().Name() + " at " + CarRules::CellKey(Row, Col) +
                           " has a Direction outside 0..4 (" + std::to_string(direction) + "); it faces nowhere");
        return;
    }
    const engine::Ref<engine::SceneTextLabel>* shown = nullptr;
    switch (facing.side) {
    // Returns before the turn, so the body keeps its rotation and no count appears.
    case CarRules::StorageSide::None: return;
    case CarRules::StorageSide::Up: shown = &countTextUp; break;
    case CarRules::StorageSide::Down: shown = &countTextDown; break;
    case CarRules::StorageSide::Left: shown = &countTextLeft; break;
    case CarRules::StorageSide::Right: shown = &countTextRight; break;
    }
    if (entity) {
        // The rules give radians: pi / 2 becomes 90 degrees.
        const float degrees = facing.rotationZ * 57.29578f;
        entity->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
    }
    if (shown != nullptr && *shown) {
        (*shown)->GetGameObject().SetActive(true);
    }
}

void StorageItem::OnOtherBlockOnSlot(BlockItemBase& otherBlock, const Action& /*action*/)
{
    ICarPuzzleNode* node = ICarPuzzleNode::Instance();
    const CarRules::StorageRelease release =
        CarRules::StorageOnOtherParked(*this, *this, StoredCount(), otherBlock, [node](const std::string& key) {
            // Without a node each cell counts as free.
            return node != nullptr && node->IsCellOccupied(key);
        });
    // The labels are left alone, as no car came out.
    if (release.kind == CarRules::StorageRelease::Kind::SkipOccupied) {
        engine::Log::Warning("Storage at " + CarRules::CellKey(Row, Col) + " skips a release: its target cell " +
                             CarRules::CellKey(release.cell) + " already holds a piece");
        return;
    }
    if (release.kind != CarRules::StorageRelease::Kind::Release) {
        return;
    }
    // Takes the number from the rule, because StoredCount would still give the full one.
    ShowCount(release.remaining);
    auto config = std::make_shared<BlockConfig>();
    // This unchecked access relies on the rule returning an index below the StoredCount it was
    // given, which is 0 when there is no config.
    config->Color = blockConfig->Attachments[static_cast<std::size_t>(release.storedIndex)].Color;
    config->Row = release.cell.row;
    config->Col = release.cell.col;
    if (node == nullptr) {
        return;
    }
    if (BlockItemBase* made = node->CreateBlock(config, true)) {
        // The exit test needs the car itself, so it can run only once the car has been created. A
        // failed creation is skipped.
        made->ChangeMoveOutState(node->CheckBlockCanMoveOut(*made), false);
    }
}
