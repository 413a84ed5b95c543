/*
 * Supplies the default reactions of a board piece: the notifications about another piece run the
 * given action at once, so a caller that chains its next step through that action goes on even
 * when a subclass adds nothing.
 */
#include "car_playtest/pieces/BlockItemBase.h"

#include "car_playtest/pieces/PieceResources.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>

void BlockItemBase::InitBlockItem(int row, int col)
{
    Row = row;
    Col = col;
}

void BlockItemBase::OnOtherBlockOnSlot(BlockItemBase& /*otherBlock*/, const Action& action)
{
    if (action) {
        action();
    }
}

void BlockItemBase::OnOtherBlockOnSlotAfter(BlockItemBase& /*otherBlock*/, const Action& action)
{
    if (action) {
        action();
    }
}

void BlockItemBase::OnOtherBlockRemoveOut(BlockItemBase& /*otherBlock*/, const Action& action)
{
    if (action) {
        action();
    }
}

std::shared_ptr<engine::Material> BlockItemBase::GetMaterial(BlockColor color)
{
    return PieceResources::OwnMaterial(CarRules::LegoMaterialPath(color));
}

void BlockItemBase::ChangeMoveOutState(bool state, bool /*anim*/) { CanMoveOut = state; }

bool BlockItemBase::CheckElementEnable(BlockElementType elementType) const
{
    // Null entries are skipped, and an inactive entry does not stop the search, so a later active
    // one of the same type still counts; an empty list gives false.
    return std::any_of(ElementInfos.begin(), ElementInfos.end(), [elementType](const BlockElementInfo* info) {
        return info != nullptr && info->ElementType == elementType && info->Active;
    });
}

void BlockItemBase::ReadTemplate(engine::TemplateReader& reader, BlockItemBase& item)
{
    reader("blockType", item.blockType);
}
