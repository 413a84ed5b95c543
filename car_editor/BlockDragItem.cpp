/*
 * Wraps one block record of the board editor in a draggable item. InitBlockItem builds the
 * matching piece as a child and gives it the same shared record; after that the editing methods
 * write the record and have the piece redraw, at once or, where they take a refresh flag, when the
 * caller wants it. Elements differ: they are edited in this item's own list, and the record's list
 * is left alone. InitBlockItem has to run first, as several setters use blockConfig unchecked.
 * Clicks and drops only raise events; the handler decides where the item goes.
 */
#include "car_editor/BlockDragItem.h"

#include "car_playtest/GridMapManager.h"
#include "car_playtest/pieces/BlockItemBase.h"
#include "car_playtest/pieces/GridItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/Templates.h"
#include "engine/ui/SceneTextLabel.h"

#include <optional>
#include <string_view>

namespace {

/// A colour by its decimal number or its name.
std::optional<BlockColor> ParseColor(std::string_view text)
{
    // A number is tried before a name and cast as it stands; names must match exactly, from value
    // 0 up to Black.
    if (const std::optional<int> number = CarRules::ParseInt(text)) {
        return static_cast<BlockColor>(*number);
    }
    for (int value = 0; value <= static_cast<int>(BlockColor::Black); ++value) {
        if (BlockColorName(static_cast<BlockColor>(value)) == text) {
            return static_cast<BlockColor>(value);
        }
    }
    return std::nullopt;
}

} // namespace

void BlockDragItem::InitBlockItem(std::shared_ptr<BlockConfig> config)
{
    blockConfig = std::move(config);
    Row = blockConfig->Row;
    Col = blockConfig->Col;
    // A working copy: later element edits do not reach the record by themselves.
    Elements.assign(blockConfig->Elements.begin(), blockConfig->Elements.end());
    if (engine::GameObject* text = GetGameObject().FindChild("text")) {
        _textMesh = engine::Ref<engine::SceneTextLabel>(text->GetComponent<engine::SceneTextLabel>());
    }
    const std::string path = CarRules::BlockTemplatePath(blockConfig->BlockType);
    engine::GameObject* piece = engine::Instantiate(path, &GetGameObject());
    BlockItemBase* item = piece != nullptr ? piece->GetComponent<BlockItemBase>() : nullptr;
    if (item == nullptr) {
        engine::Log::Error("BlockDragItem: no piece template " + path);
    } else {
        blockItem = engine::Ref<BlockItemBase>(item);
        // The piece gets its record and colour before it is initialised and refreshed, so both
        // steps can read them.
        item->blockConfig = blockConfig;
        item->blockColor = blockConfig->Color;
        item->InitBlockItem(Row, Col);
        item->SetEditMode();
        item->RefreshItem();
    }
    // Runs even without a piece, so that the label still shows the record's group.
    SetGroupId(blockConfig->GroupId, false);
    if (piece != nullptr) {
        BuildCollider(*piece);
    }
}

void BlockDragItem::RefreshPiece()
{
    if (blockItem) {
        blockItem->RefreshItem();
    }
}

void BlockDragItem::ShowGroupLabel()
{
    if (!_textMesh) {
        return;
    }
    const int groupId = blockConfig ? blockConfig->GroupId : 0;
    _textMesh->SetText(std::to_string(groupId));
    // Group 0 means no group, so its label is hidden.
    _textMesh->GetGameObject().SetActive(groupId != 0);
}

void BlockDragItem::SetGroupId(int groupId, bool refresh)
{
    if (blockConfig) {
        blockConfig->GroupId = groupId;
    }
    if (blockItem) {
        blockItem->GroupId = groupId;
    }
    if (refresh) {
        RefreshPiece();
    }
    ShowGroupLabel();
}

void BlockDragItem::ChangeChildColor(BlockColor color)
{
    blockConfig->Color = color;
    if (blockItem) {
        blockItem->blockConfig = blockConfig;
        blockItem->blockColor = color;
    }
    RefreshPiece();
}

void BlockDragItem::SetOriginState(int state, bool refresh)
{
    blockConfig->OriginState = state;
    if (refresh) {
        RefreshPiece();
    }
}

void BlockDragItem::SetNeedStep(int step, bool refresh)
{
    blockConfig->NeedStep = step;
    if (refresh) {
        RefreshPiece();
    }
}

void BlockDragItem::SetDirection(TargetDirection direction)
{
    blockConfig->Direction = direction;
    if (blockItem) {
        blockItem->blockConfig = blockConfig;
    }
    RefreshPiece();
}

void BlockDragItem::SetStorageList(const std::string& list, bool refresh)
{
    // The new list replaces the old one. "9-4-4" is cut at 0, 2 and 4 into 9, 4 and 4, giving
    // three attachments; the last part has no dash after it and ends the loop.
    blockConfig->Attachments.clear();
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = list.find('-', start);
        const std::string_view part =
            std::string_view(list).substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The panel passes only lists of numbers; anything else is left out.
        if (const std::optional<BlockColor> color = ParseColor(part)) {
            TrashConfig attachment;
            attachment.Color = *color;
            blockConfig->Attachments.push_back(attachment);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (blockItem) {
        blockItem->blockConfig = blockConfig;
    }
    if (refresh) {
        RefreshPiece();
    }
}

void BlockDragItem::RefreshElement(BlockElementType type, int count, int linkId, BlockColor color, bool active)
{
    BlockElementInfo* entry = nullptr;
    for (BlockElementInfo& element : Elements) {
        if (element.ElementType == type) {
            entry = &element;
            break;
        }
    }
    // Switching on reuses the first entry of the type or adds one; switching off only clears
    // Active, so count, colour and link stay for the next time. Switching off a type that has no
    // entry does nothing.
    if (active) {
        if (entry == nullptr) {
            BlockElementInfo made;
            made.ElementType = type;
            entry = &Elements.emplace_back(made);
        }
        entry->Count = count;
        entry->Color = color;
        entry->LinkId = linkId;
        entry->Active = true;
    } else if (entry != nullptr) {
        entry->Active = false;
    }
    if (blockItem && entry != nullptr) {
        blockItem->RefreshElement(entry);
    }
}

void BlockDragItem::SnapToGrid()
{
    if (GridMapManager* grid = GridMapManager::Instance()) {
        GetTransform().SetPosition(grid->GetGridPosition(Row, Col));
    }
    // The depth comes after SetPosition, which writes the whole position and would overwrite it.
    // Without a grid only the depth changes.
    SetLocalDepth(-0.1f);
}

void BlockDragItem::OnClicked()
{
    if (ClickEvent) {
        ClickEvent(*this);
    }
}

bool BlockDragItem::OnDropped()
{
    // Another car is looked for before the cell, since a car covers the cell it stands on. Row and
    // Col are not changed here: the drop handler gets the target and moves the item. The result is
    // true once a target is found, even with no handler set.
    if (engine::Collider2D* hit = PointTest("Water")) {
        if (auto* other = hit->GetGameObject().GetComponent<BlockDragItem>()) {
            if (DropEvent) {
                DropEvent(*this, other->Row, other->Col);
            }
            return true;
        }
    }
    if (engine::Collider2D* hit = PointTest("Default")) {
        if (auto* cell = hit->GetGameObject().GetComponent<GridItem>()) {
            if (DropEvent) {
                DropEvent(*this, cell->Row, cell->Col);
            }
            return true;
        }
    }
    return false;
}
