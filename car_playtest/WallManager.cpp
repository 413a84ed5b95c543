/*
 * Builds the walls in two passes that share generatedWalls: GenerateWalls first places and records
 * the pieces, then asks that same map which neighbours are walls to give each piece its shape and
 * corners. A shape worked out during the first pass would miss the walls not placed yet. The
 * pieces are children of this object, and each rebuild starts by destroying the old ones.
 */
#include "car_playtest/WallManager.h"

#include "car_playtest/GridMapManager.h"
#include "car_playtest/rules/WallLayout.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"

void WallManager::Awake()
{
    // The first manager to wake stays the instance; a later one leaves it in place.
    if (!s_Instance) {
        s_Instance = this;
    }
    wallPrefab = engine::Templates::Exists(kWallTemplate) ? kWallTemplate : "";
}

void WallManager::OnDestroy()
{
    // A manager that never became the instance must not clear the one that did.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
}

void WallManager::GenerateWalls(int mapWidth, int mapHeight, int /*trashColCount*/, float /*offsetY*/,
                                const BlocksMap& blocksMap)
{
    ClearWalls();
    const GridMapManager* grid = GridMapManager::Instance();
    // The rules choose the cells and ask about them by key; without a grid manager the first test
    // answers false for every key.
    const std::vector<CarRules::Cell> cells = CarRules::WallCells(
        mapWidth, mapHeight,
        [grid](const std::string& key) { return grid != nullptr && grid->GetGridItem(key) != nullptr; },
        [&blocksMap](const std::string& key) {
            const auto found = blocksMap.find(key);
            return found != blocksMap.end() && found->second && found->second->blockType == BlockType::Barrier;
        });
    for (const CarRules::Cell& cell : cells) {
        CreateWall(wallPrefab, cell.row, cell.col);
    }
    for (auto& [key, wall] : generatedWalls) {
        if (wall) {
            wall->SetBarrierShape(GetBarrierShape(wall->Row, wall->Col));
            wall->UpdateCorner(GetCornerShape(wall->Row, wall->Col));
        }
    }
}

BarrierItem* WallManager::CreateWall(const std::string& prefab, int row, int col)
{
    if (prefab.empty()) {
        engine::Log::Error("墙体预制件为空，无法创建墙体");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(prefab, &GetGameObject());
    BarrierItem* wall = object != nullptr ? object->GetComponent<BarrierItem>() : nullptr;
    if (wall == nullptr) {
        return nullptr;
    }
    // Without a grid manager the wall keeps the position it was made with, but it is still
    // recorded below and so counts as a neighbour.
    if (const GridMapManager* grid = GridMapManager::Instance()) {
        wall->GetTransform().SetPosition(grid->GetGridPosition(row, col));
    }
    wall->Row = row;
    wall->Col = col;
    generatedWalls.insert_or_assign(CarRules::CellKey(row, col), engine::Ref<BarrierItem>(wall));
    return wall;
}

void WallManager::ClearWalls()
{
    for (auto& [key, wall] : generatedWalls) {
        if (wall) {
            engine::Destroy(wall->GetGameObject());
        }
    }
    // WallAt looks only at the keys, so entries left here would count as neighbours in the next
    // build.
    generatedWalls.clear();
}

// The key alone decides; the stored reference is not looked at.
bool WallManager::WallAt(int row, int col) const { return generatedWalls.contains(CarRules::CellKey(row, col)); }

BarrierShape WallManager::GetBarrierShape(int row, int col) const
{
    return CarRules::WallShape([this](int r, int c) { return WallAt(r, c); }, row, col);
}

std::array<bool, 4> WallManager::GetCornerShape(int row, int col) const
{
    return CarRules::WallCorners([this](int r, int c) { return WallAt(r, c); }, row, col);
}
