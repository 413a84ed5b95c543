#pragma once
// BlockDragItem: a car, storage or barrier on the editor's board. It shows the car puzzle's own piece
// as its child, carries the editing operations that change the wrapped record and refresh the piece,
// and reports clicks and drops (on another car item, else on a grid cell) to the edit panel.

#include "car_editor/EditorDragItem.h"
#include "engine/core/Ref.h"
#include "shell/level/GameLevelConfig.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BlockItemBase;

class BlockDragItem : public EditorDragItem {
public:
    static constexpr const char* kTemplatePath = "BlockEdit/BlockDragItem";

    BlockDragItem() = default;
    BlockDragItem(const BlockDragItem& other) : EditorDragItem(other) {}

    engine::Ref<BlockItemBase> blockItem;
    std::function<void(BlockDragItem&)> ClickEvent;
    std::function<void(BlockDragItem&, int row, int col)> DropEvent;
    /// The working elements, active and inactive; only the active ones are saved. A deque: the piece
    /// keeps pointers to the entries it shows.
    std::deque<BlockElementInfo> Elements;
    /// The wrapped record, shared with the piece.
    std::shared_ptr<BlockConfig> blockConfig;
    int Row = 0;
    int Col = 0;

    /// Keeps the record and builds the piece of its type under the item.
    void InitBlockItem(std::shared_ptr<BlockConfig> config);
    void SetGroupId(int groupId, bool refresh);
    void ChangeChildColor(BlockColor color);
    void SetOriginState(int state, bool refresh);
    void SetNeedStep(int step, bool refresh);
    void SetDirection(TargetDirection direction);
    /// "9-4-4": the attachments' colours, in order.
    void SetStorageList(const std::string& list, bool refresh);
    void RefreshElement(BlockElementType type, int count, int linkId, BlockColor color, bool active);
    void SetIsNumber(bool) {}
    void SetIsQuestion(bool) {}
    /// At its cell's world position, depth -0.1.
    void SnapToGrid();

protected:
    void OnClicked() override;
    bool OnDropped() override;

private:
    void RefreshPiece();
    void ShowGroupLabel();
};
