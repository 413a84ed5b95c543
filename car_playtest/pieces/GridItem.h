#pragma once
// GridItem: a floor cell of the board. It shows whether the cell is usable (its colour, or dark grey),
// can blink, and runs its click action when the pointer is released over its collider.

#include "car_playtest/pieces/BlockItemBase.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Color.h"
#include "engine/physics/ColliderPointerEvents.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <string>

namespace engine {
class Collider2D;
class MeshRenderer;
class SceneTextLabel;
} // namespace engine

class GridItem;

/// What a template sets on a GridItem (see ReadTemplate).
struct GridItemFields {
    std::string m_TextPath;

    bool operator==(const GridItemFields&) const = default;
};

/// What a GridItem binds and tracks while it runs; a copy starts without it.
struct GridItemRuntime {
    /// The cell's text (set in the template: "txt", a path below the cell).
    engine::Ref<engine::SceneTextLabel> txt;
    engine::Ref<engine::GameObject> gridBoard;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Collider2D> _collider2D;
    bool _clickAble = false;
    std::function<void(GridItem&)> _clickEvent;
    engine::TweenHandle tween;
    engine::Color originColor = engine::Color::White();
};

/// A grid cell.
class GridItem : public BlockItemBase,
                 public engine::IPointerReleaseOverColliderHandler,
                 private GridItemFields,
                 public engine::RuntimeOnly<GridItemRuntime> {
public:
    using ClickEvent = std::function<void(GridItem&)>;

    GridItem() = default;
    using Fields = GridItemFields;
    GridItem(const GridItem& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// The cell is usable.
    bool GridEnable = true;
    /// Cars standing on the cell (the scene node counts them).
    int CarCount = 0;
    int GValue = 0;

    void InitBlockItem(int row, int col) override;
    void SetEditMode() override;
    bool ClickAble() override { return _clickAble; }
    void UpdateGValue(int gValue);
    void SetGridCrack(bool isCrack);
    void SetGridEnable(bool enable);
    void SetClickEnable(bool enable);
    void SetClickEvent(ClickEvent clickEvent);
    void SetGridBlink(bool blink);
    void OnPointerReleaseOverCollider(engine::Collider2D& collider) override;

    /// Template fields: the piece's, and txt (path of the text below the cell).
    static void ReadTemplate(engine::TemplateReader& reader, GridItem& item);

protected:
    void Awake() override;
};
