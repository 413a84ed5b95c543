#pragma once
// TrashDragItem: a queued passenger on the editor's board, shown with the editor's passenger figure.
// It reports clicks and drops on another passenger to the edit panel.

#include "car_editor/EditorDragItem.h"
#include "engine/core/Ref.h"
#include "shell/level/GameLevelConfig.h"

#include <functional>
#include <memory>

class EditTrashItem;

class TrashDragItem : public EditorDragItem {
public:
    static constexpr const char* kTemplatePath = "BlockEdit/TrashDragItem";

    TrashDragItem() = default;
    TrashDragItem(const TrashDragItem& other) : EditorDragItem(other) {}

    engine::Ref<EditTrashItem> trashItem;
    std::function<void(TrashDragItem&)> ClickEvent;
    std::function<void(TrashDragItem&, int row, int col)> DropEvent;
    /// The wrapped passenger, shared with the panel's columns.
    std::shared_ptr<TrashConfig> trashConfig;
    /// Place in the column (0 at the front) and the column.
    int Row = 0;
    int Col = 0;

    void InitTrashItem(std::shared_ptr<TrashConfig> config, int row, int col);
    /// Flips the passenger's hidden flag.
    void SetIsQuestion();
    /// Gives the figure the record again and redraws it.
    void RefreshFigure();
    /// At its slot, local to the passenger layer, depth -0.1.
    void SnapToGrid();

protected:
    void OnClicked() override;
    bool OnDropped() override;
};
