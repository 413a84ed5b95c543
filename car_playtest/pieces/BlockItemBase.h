#pragma once
// BlockItemBase: everything that stands on the car-puzzle board (cars, storages, barriers, walls, grid
// cells, passengers), addressed by its cell. It holds its rule state (CarRules::PieceState: Row, Col,
// CanMoveOut, ClickEnable, ...) and the level-record entry it shows, and answers whether it can be
// tapped or take a skill; its subclasses add the look.

#include "car_playtest/pieces/ElementItemBase.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "car_playtest/rules/PieceRules.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/level/GameLevelConfig.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Material;
class TemplateReader;
} // namespace engine

/// A piece on the car-puzzle board.
class BlockItemBase : public engine::Component, public CarRules::PieceState {
public:
    using Action = std::function<void()>;

    BlockItemBase() = default;
    BlockItemBase(const BlockItemBase& other) = default;

    /// The level-record entry this piece shows (shared with the record; a released car has its own).
    std::shared_ptr<BlockConfig> blockConfig;
    /// The element entries in force on this piece (the record's own entries).
    std::vector<BlockElementInfo*> ElementInfos;
    /// The element objects on the piece, at most one per type.
    CarRules::InsertionOrderedMap<BlockElementType, engine::Ref<ElementItemBase>> ElementMap;

    virtual void InitBlockItem(int row, int col);
    virtual void SetEditMode() {}
    virtual void RefreshItem() {}
    virtual void RefreshElement(BlockElementInfo* /*elementInfo*/) {}
    virtual bool ClickAble() { return ClickEnable; }
    virtual bool SkillAble(int /*skillId*/) { return true; }
    virtual void OnBlockDead() {}
    /// otherBlock has just parked.
    virtual void OnOtherBlockOnSlot(BlockItemBase& otherBlock, const Action& action);
    virtual void OnOtherBlockOnSlotAfter(BlockItemBase& otherBlock, const Action& action);
    virtual void OnOtherBlockRemoveOut(BlockItemBase& otherBlock, const Action& action);
    /// An own copy of "Materials/Y_Lego_" + the colour's name; null when there is none.
    std::shared_ptr<engine::Material> GetMaterial(BlockColor color);
    virtual void ChangeMoveOutState(bool state, bool anim);
    virtual void ClearDisabledElements() {}
    virtual void ClearElement(BlockElementType /*elementType*/, bool /*clearBySelf*/) {}
    /// True when ElementInfos holds an active entry of that type.
    bool CheckElementEnable(BlockElementType elementType) const;
    /// The element of that type as T, or null when absent or of another class.
    template <class T>
    T* GetElementItem(BlockElementType elementType) const
    {
        const auto found = ElementMap.find(elementType);
        return found == ElementMap.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
    }
    virtual void DisplayEffect(BlockElementType /*elementType*/, bool /*active*/) {}

    /// Template field: blockType (the enumeration's value).
    static void ReadTemplate(engine::TemplateReader& reader, BlockItemBase& item);
};
