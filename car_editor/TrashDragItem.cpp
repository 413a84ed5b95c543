/*
 * Connects a passenger record shared with the edit panel to a draggable figure. InitTrashItem must
 * come first: it stores the record and slot, creates the figure and builds the collider the base
 * class drags. Edits go to the shared record and reach the figure through RefreshFigure, while
 * clicks and drops are only passed on to the callbacks.
 */
#include "car_editor/TrashDragItem.h"

#include "car_playtest/TrashManager.h"
#include "car_playtest/pieces/EditTrashItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/Templates.h"
#include "engine/ui/SceneTextLabel.h"

namespace {

constexpr const char* kFigureTemplate = "Prefabs/Blocks/EditTrashItem";

} // namespace

void TrashDragItem::InitTrashItem(std::shared_ptr<TrashConfig> config, int row, int col)
{
    trashConfig = std::move(config);
    Row = row;
    Col = col;
    if (engine::GameObject* text = GetGameObject().FindChild("text")) {
        _textMesh = engine::Ref<engine::SceneTextLabel>(text->GetComponent<engine::SceneTextLabel>());
    }
    engine::GameObject* figure = engine::Instantiate(kFigureTemplate, &GetGameObject());
    EditTrashItem* item = figure != nullptr ? figure->GetComponent<EditTrashItem>() : nullptr;
    if (item == nullptr) {
        engine::Log::Error(std::string("TrashDragItem: no passenger template ") + kFigureTemplate);
    } else {
        trashItem = engine::Ref<EditTrashItem>(item);
        // The figure receives the record's contents, not the shared pointer, so later edits show
        // only after RefreshFigure.
        item->trashConfig = *trashConfig;
        item->blockColor = trashConfig->Color;
        item->InitBlockItem(Row, Col);
        item->RefreshItem();
    }
    if (figure != nullptr) {
        BuildCollider(*figure);
    }
}

void TrashDragItem::RefreshFigure()
{
    if (trashItem && trashConfig) {
        trashItem->trashConfig = *trashConfig;
        trashItem->blockColor = trashConfig->Color;
        trashItem->RefreshItem();
    }
}

// Needs a record from InitTrashItem; the flip is visible to every holder of the shared pointer.
void TrashDragItem::SetIsQuestion()
{
    trashConfig->IsHidden = !trashConfig->IsHidden;
    RefreshFigure();
}

void TrashDragItem::SnapToGrid()
{
    if (TrashManager* manager = TrashManager::Instance()) {
        GetTransform().SetLocalPosition(manager->GetGridPosition(Row, Col));
    }
    SetLocalDepth(-0.1f);
}

void TrashDragItem::OnClicked()
{
    if (ClickEvent) {
        ClickEvent(*this);
    }
}

bool TrashDragItem::OnDropped()
{
    // A "Car" layer hit without a TrashDragItem counts as a miss, and the base class then returns
    // the item to its start. The callback gets the target's slot; this item still holds its own.
    if (engine::Collider2D* hit = PointTest("Car")) {
        if (auto* other = hit->GetGameObject().GetComponent<TrashDragItem>()) {
            if (DropEvent) {
                DropEvent(*this, other->Row, other->Col);
            }
            return true;
        }
    }
    return false;
}
