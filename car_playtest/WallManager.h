#pragma once
// WallManager: the wall pieces round the play grid and on every barrier cell, each with the shape and
// inner corners its wall neighbours give it.

#include "car_playtest/BlocksMap.h"
#include "car_playtest/pieces/BarrierItem.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "engine/core/Component.h"

#include <array>
#include <string>

class WallManager : public engine::Component {
public:
    WallManager() = default;
    WallManager(const WallManager& other) : engine::Component(other) {}

    static constexpr const char* kWallTemplate = "Prefabs/Blocks/BarrierItem";

    /// The wall template's path (loaded when the manager is created; empty when there is none).
    std::string wallPrefab;
    CarRules::InsertionOrderedMap<std::string, engine::Ref<BarrierItem>> generatedWalls;

    static WallManager* Instance() { return s_Instance.Get(); }
    const CarRules::InsertionOrderedMap<std::string, engine::Ref<BarrierItem>>& GeneratedWalls() const
    {
        return generatedWalls;
    }

    /// Walls in the ten rows below the grid and four columns on each side up to the top row, and on
    /// every barrier of blocksMap; trashColCount and offsetY do not change them.
    void GenerateWalls(int mapWidth, int mapHeight, int trashColCount, float offsetY, const BlocksMap& blocksMap);
    /// A wall from the template at a cell; null (with an error) without a template.
    BarrierItem* CreateWall(const std::string& prefab, int row, int col);
    void ClearWalls();
    BarrierShape GetBarrierShape(int row, int col) const;
    std::array<bool, 4> GetCornerShape(int row, int col) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool WallAt(int row, int col) const;

    static inline engine::Ref<WallManager> s_Instance;
};
