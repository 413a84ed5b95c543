#pragma once
// GridMapManager: the grid cells on which the car puzzle's pieces stand, kept by cell key, and the
// world position of any cell. The scene node builds the play grid with it, the cars' path test asks it
// which cells exist, and the editor builds its editing grid with it and toggles cells.

#include "car_playtest/pieces/GridItem.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string>

namespace engine {
class TemplateReader;
} // namespace engine

/// What a template sets on a GridMapManager (a base, so that its settings stay public members).
struct GridMapManagerFields {
    int mapWidth = 5;
    int mapHeight = 5;
    engine::Vector2 gridGap;
    engine::Vector2 gridSize;
    float StartPosY = 0.0f;

    bool operator==(const GridMapManagerFields&) const = default;
};

/// What a GridMapManager binds and tracks while it runs; a copy starts without it.
struct GridMapManagerRuntime {
    bool IsEditorMode = false;
    CarRules::InsertionOrderedMap<std::string, engine::Ref<GridItem>> gridsMap;
    /// Centre of cell (0, 0) relative to the manager.
    engine::Vector3 startPosition;
    /// The cell template's path (loaded when the manager is created).
    std::string gridPrefab;
};

class GridMapManager : public engine::Component,
                       public GridMapManagerFields,
                       public engine::RuntimeOnly<GridMapManagerRuntime> {
public:
    GridMapManager() = default;
    using Fields = GridMapManagerFields;
    GridMapManager(const GridMapManager& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// The cell template.
    static constexpr const char* kGridTemplate = "Prefabs/Blocks/GridItem";

    /// The live manager, or null.
    static GridMapManager* Instance() { return s_Instance.Get(); }

    /// The play grid: width x height cells centred vertically on startPosY; the top row shows G 1.
    void GenerateGridMap(int width, int height, float startPosY);
    /// The editor's grid: the same, every cell enabled, clickable and in its edit look.
    void GenerateEditorGridMap(int width, int height);
    /// World position of a cell centre, inside the grid or not.
    engine::Vector3 GetGridPosition(int row, int col) const;
    GridItem* GetGridItem(const std::string& key) const;
    /// True when the key names an existing cell.
    bool CheckGridState(const std::string& key) const;
    /// On: every cell shows and its click toggles its enabled state. Off: only enabled cells show.
    void EnterEditorMode(bool editMode);
    void ClearGrid();
    engine::Vector3 CalculateStartPoint() const;
    GridItem* CreateGrid(float x, float y, float z, int row, int col);
    engine::Vector3 CalGridPosition(const std::string& key) const;
    GridItem* RemoveGrid(const std::string& key);
    void SetGridBlink(bool blink);
    void SetGridCrack(const std::string& key, bool isCrack);

    /// Template fields: mapWidth, mapHeight, gridGap, gridSize, StartPosY.
    static void ReadTemplate(engine::TemplateReader& reader, GridMapManager& manager);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<GridMapManager> s_Instance;
};
