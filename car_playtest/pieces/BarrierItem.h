#pragma once
// BarrierItem: one wall cell round the play grid (and the editor's look of a barrier). Its shape shows
// the edge, corner and background children that fit its wall neighbours, and its inner corners.

#include "car_playtest/pieces/BlockItemBase.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class SceneTextLabel;
} // namespace engine

/// A wall piece.
class BarrierItem : public BlockItemBase {
public:
    BarrierItem() = default;
    BarrierItem(const BarrierItem& other) : BlockItemBase(other) {}

    engine::Ref<engine::GameObject> entity;
    engine::Ref<engine::SceneTextLabel> text;
    /// Every direct child of entity by name.
    std::map<std::string, engine::Ref<engine::GameObject>> elementMap;

    /// The children each shape shows.
    static const std::map<BarrierShape, std::vector<std::string>>& shapeMap();

    bool ClickAble() override { return false; }
    void SetEditMode() override;
    /// Shows the children listed for the shape (the others keep their template state) and labels it.
    void SetBarrierShape(BarrierShape shape);
    /// Shows "tl2", "tr2", "br2", "bl2" for the flags set (top-left, top-right, bottom-right,
    /// bottom-left); never hides one.
    void UpdateCorner(const std::array<bool, 4>& param);

protected:
    void Awake() override;

private:
    void Show(const std::string& child);
};
