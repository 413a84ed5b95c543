/*
 * Builds the board as a grid of cell objects made from one template, keeps them by cell key and
 * turns a row and column into a world position. Both builders drop the old cells, store the new
 * size, work out startPosition and then create the cells row by row. GetGridPosition depends on
 * that startPosition, so its answers fit the grid built last. The remaining methods look cells up
 * by key or walk the whole map, and skip entries whose reference is empty.
 */
#include "car_playtest/GridMapManager.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"

void GridMapManager::ReadTemplate(engine::TemplateReader& reader, GridMapManager& manager)
{
    reader("mapWidth", manager.mapWidth)("mapHeight", manager.mapHeight)("gridGap", manager.gridGap);
    reader("gridSize", manager.gridSize)("StartPosY", manager.StartPosY);
}

// The first live manager becomes the instance; a later one leaves it alone. If the template is
// missing, gridPrefab stays empty, CreateGrid returns null and both builders end with an empty
// map.
void GridMapManager::Awake()
{
    if (!s_Instance) {
        s_Instance = this;
    }
    gridPrefab = engine::Templates::Exists(kGridTemplate) ? kGridTemplate : "";
    if (gridPrefab.empty()) {
        engine::Log::Error(std::string("GridMapManager: no cell template at ") + kGridTemplate);
    }
}

void GridMapManager::OnDestroy()
{
    // The check keeps a second manager's destruction from clearing the first one's registration.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
}

void GridMapManager::GenerateGridMap(int width, int height, float startPosY)
{
    ClearGrid();
    mapWidth = width;
    mapHeight = height;
    StartPosY = startPosY;
    // Must come after the size and StartPosY are stored, since the calculation reads the fields,
    // and before the loop, whose positions build on it.
    startPosition = CalculateStartPoint();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const engine::Vector3 position = GetGridPosition(row, col);
            GridItem* cell = CreateGrid(position.x, position.y, position.z, row, col);
            if (cell != nullptr && row == height - 1) {
                cell->UpdateGValue(1);
            }
        }
    }
}

void GridMapManager::GenerateEditorGridMap(int width, int height)
{
    // StartPosY is not touched here: the editor grid uses the template's value or that of the last
    // play grid.
    ClearGrid();
    mapWidth = width;
    mapHeight = height;
    startPosition = CalculateStartPoint();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const engine::Vector3 position = GetGridPosition(row, col);
            GridItem* cell = CreateGrid(position.x, position.y, position.z, row, col);
            if (cell == nullptr) {
                continue;
            }
            cell->SetGridEnable(true);
            cell->SetClickEnable(true);
            cell->SetEditMode();
            cell->GetGameObject().SetActive(true);
            if (row == height - 1) {
                cell->UpdateGValue(1);
            }
        }
    }
}

engine::Vector3 GridMapManager::GetGridPosition(int row, int col) const
{
    const engine::Vector3 origin = GetTransform().Position();
    return {static_cast<float>(col) * (gridSize.x + gridGap.x) + origin.x + startPosition.x,
            static_cast<float>(row) * (gridSize.y + gridGap.y) + origin.y + startPosition.y,
            origin.z + startPosition.z};
}

GridItem* GridMapManager::GetGridItem(const std::string& key) const
{
    const auto found = gridsMap.find(key);
    // An unknown key and an entry with an empty reference both give null, so CheckGridState treats
    // them alike.
    return found == gridsMap.end() ? nullptr : found->second.Get();
}

bool GridMapManager::CheckGridState(const std::string& key) const { return GetGridItem(key) != nullptr; }

void GridMapManager::EnterEditorMode(bool editMode)
{
    IsEditorMode = editMode;
    for (auto& [key, cell] : gridsMap) {
        if (!cell) {
            continue;
        }
        if (editMode) {
            cell->GetGameObject().SetActive(true);
            cell->SetClickEvent([](GridItem& item) { item.SetGridEnable(!item.GridEnable); });
        } else {
            cell->GetGameObject().SetActive(cell->GridEnable);
            // An empty handler replaces the toggle, so a click outside editor mode changes
            // nothing.
            cell->SetClickEvent([](GridItem&) {});
        }
    }
}

void GridMapManager::ClearGrid()
{
    for (auto& [key, cell] : gridsMap) {
        if (cell) {
            engine::Destroy(cell->GetGameObject());
        }
    }
    gridsMap.clear();
}

engine::Vector3 GridMapManager::CalculateStartPoint() const
{
    const float width = static_cast<float>(mapWidth);
    const float height = static_cast<float>(mapHeight);
    // Half a cell minus half the whole extent, gaps included. With 5 columns, a cell width of 1
    // and a gap of 0.1, x is 0.5 - 2.5 - 0.2 = -2.2, and the last column lies at 4 * 1.1 - 2.2 =
    // 2.2.
    return {gridSize.x * 0.5f - gridSize.x * width * 0.5f - gridGap.x * (width - 1.0f) * 0.5f,
            gridSize.y * 0.5f + StartPosY - gridSize.y * height * 0.5f - gridGap.y * (height - 1.0f) * 0.5f, 0.0f};
}

GridItem* GridMapManager::CreateGrid(float x, float y, float z, int row, int col)
{
    if (gridPrefab.empty()) {
        return nullptr;
    }
    engine::GameObject* object =
        engine::Instantiate(gridPrefab, engine::Vector3{x, y, z}, engine::Quaternion::Identity(), &GetGameObject());
    GridItem* cell = object != nullptr ? object->GetComponent<GridItem>() : nullptr;
    if (cell == nullptr) {
        return nullptr;
    }
    cell->InitBlockItem(row, col);
    // Reached only with a real GridItem, so a failed creation leaves no entry under its key.
    gridsMap.insert_or_assign(CarRules::CellKey(row, col), engine::Ref<GridItem>(cell));
    return cell;
}

engine::Vector3 GridMapManager::CalGridPosition(const std::string& key) const
{
    // The key is parsed, not looked up: a cell outside the grid gets a position too, and a key
    // that does not parse gives the zero vector.
    const std::optional<CarRules::Cell> cell = CarRules::ParseCellKey(key);
    return cell ? GetGridPosition(cell->row, cell->col) : engine::Vector3{};
}

GridItem* GridMapManager::RemoveGrid(const std::string& key)
{
    // Fetched before the erase drops the entry. The object is not destroyed: it goes to the
    // caller, and ClearGrid no longer reaches it.
    GridItem* cell = GetGridItem(key);
    gridsMap.erase(key);
    return cell;
}

void GridMapManager::SetGridBlink(bool blink)
{
    for (auto& [key, cell] : gridsMap) {
        if (cell) {
            cell->SetGridBlink(blink);
        }
    }
}

void GridMapManager::SetGridCrack(const std::string& key, bool isCrack)
{
    if (GridItem* cell = GetGridItem(key)) {
        cell->SetGridCrack(isCrack);
    }
}
