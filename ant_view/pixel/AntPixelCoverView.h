#pragma once

#include "ant_logic/game/GridPos.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneTextLabel;
class SpriteRenderer;
} // namespace engine

// A cover laid over a rectangle of picture cells: a sprite spanning the rectangle and a number showing the
// model's remaining hit points, which only ever counts down.
class AntPixelCoverView : public engine::Component {
public:
    void Init(std::int32_t blockId, std::int32_t hp, std::vector<GridPos> coveredCells, const engine::Vector3& centre,
              std::int32_t cols, std::int32_t rows, float cellScale);
    void SyncHp(std::int32_t hp);
    void HideNumber();

    std::int32_t BlockId() const { return _blockId; }
    const std::vector<GridPos>& CoveredCells() const { return _coveredCells; }
    std::int32_t DisplayedHp() const { return _displayedHp; }
    engine::SceneTextLabel* Number() const { return _number; }
    engine::SpriteRenderer* Sprite() const { return _sprite; }

protected:
    virtual bool IsWooden() const = 0;

private:
    engine::SpriteRenderer* _sprite = nullptr;
    engine::SceneTextLabel* _number = nullptr;
    std::int32_t _blockId = 0;
    std::int32_t _displayedHp = 0;
    std::vector<GridPos> _coveredCells;
};

// Ice: the number's box spans the cover.
class AntPixelIceView : public AntPixelCoverView {
protected:
    bool IsWooden() const override { return false; }
};

// Wood: the number keeps its template box and scales with the block's shorter side.
class AntPixelWoodenView : public AntPixelCoverView {
protected:
    bool IsWooden() const override { return true; }
};
