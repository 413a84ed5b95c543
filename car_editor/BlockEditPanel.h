#pragma once
// BlockEditPanel: the editor's working screen. It shows one level record as a board of drag items on
// the car puzzle's grid with the passenger columns beside it, and places, moves, swaps, recolours,
// configures and deletes pieces from its palettes, menus, the mouse, the keyboard and the wheel. It
// resizes the grid, has a map mode, saves plainly or enciphered, starts a play-test and steps to the
// previous or next level. Its second half (BlockEditPanelColumns.cpp) builds, balances and rebuilds
// the passenger columns and generates whole levels.

#include "car_editor/generator/LevelGeneratorConfig.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/level/GameLevelConfig.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
class Label;
class Toggle;
class Transform;
} // namespace engine

class BlockDragItem;
class CameraController;
class GridMapManager;
class TrashDragItem;

class BlockEditPanel : public engine::Component {
public:
    enum class DifficultyLevel { VeryEasy = 1, Easy = 2, Medium = 3, Hard = 4, VeryHard = 5, Expert = 6 };
    /// The panel's passenger columns: column first, then place (0 at the front); records shared with the items.
    using TrashColumns = std::vector<std::vector<std::shared_ptr<TrashConfig>>>;

    BlockEditPanel() = default;
    BlockEditPanel(const BlockEditPanel& other) : engine::Component(other) {}

    static constexpr float kZoomStep = 2.0f;

    engine::Ref<engine::Label> levelIdText;
    engine::Ref<engine::Button> saveBtn, encrptSaveBtn, playBtn, closeBtn, scaleAddBtn, scaleSubBtn, resetCameraBtn,
        beforeBtn, nextBtn, tipsPanel1Btn, tipsPanel2Btn;
    engine::Ref<engine::GameObject> blockMenu;
    engine::Ref<engine::GameObject> childColorPanel;
    engine::Ref<engine::Toggle> numberToggle, questionToggle;
    engine::Ref<engine::InputField> needStepInput, originStateInput, groupInput;
    engine::Ref<engine::GameObject> storageMenu;
    engine::Ref<engine::InputField> listInput;
    engine::Ref<engine::Button> createGridBtn, enterMapBtn, exitMapBtn;
    engine::Ref<engine::InputField> widthInput, heightInput, timeInput;
    engine::Ref<engine::Button> autoTaskBtn, autoGenerateBtn;
    engine::Ref<engine::Toggle> swapAllToggle;
    engine::Ref<GridMapManager> gridMapManager;
    engine::Ref<class TrashManager> trashManager;
    LevelGeneratorConfig _generatorConfig;
    engine::Ref<engine::Transform> aiMenu;
    std::vector<engine::Ref<engine::InputField>> paramInputs; // paramInput1 .. paramInput8
    engine::Ref<engine::Button> aiCreateBtn, closeMenuBtn, openMenuBtn;
    CarRules::InsertionOrderedMap<std::string, engine::Ref<BlockDragItem>> _blockItemMap;
    engine::Ref<BlockDragItem> _selectedBlockItem;
    CarRules::InsertionOrderedMap<std::string, engine::Ref<TrashDragItem>> _trashItemMap;
    engine::Ref<TrashDragItem> _selectedTrashItem;
    std::shared_ptr<GameLevelConfig> _levelConfig = std::make_shared<GameLevelConfig>();
    /// The open record's car entries as the items share them: edits to a piece show here at once, while
    /// the record's list itself is rebuilt from the board only by a save.
    std::vector<std::shared_ptr<BlockConfig>> _recordEntries;
    BlockType _choosedBlockType = BlockType::None;
    BlockColor _choosedColor = BlockColor::Red;
    engine::Ref<engine::Transform> _gameNode, _blockLayer, _trashLayer;
    engine::Ref<CameraController> cameraController;
    engine::Ref<engine::Label> infoText;
    bool _isColorSelected = false;
    std::map<BlockElementType, engine::Ref<engine::GameObject>> selectEleObjects;
    std::map<BlockElementType, engine::Ref<engine::InputField>> elementInputs;
    std::vector<engine::Ref<engine::GameObject>> colorSeletObjs;
    TrashColumns blindQueues;
    bool _bEditMap = false;
    bool _bSwapAll = false;

    void ShowPanel(std::shared_ptr<GameLevelConfig> levelConfig);
    void HidePanel();
    void ReloadLevel();
    void Close();
    /// Rebuilds the record from the board and writes it; false (nothing sent) when the write fails.
    bool SaveInfo(bool encrypt);
    void Play();

    void BlockSelectEvent(BlockDragItem& item);
    void BlockDropEvent(BlockDragItem& item, int row, int col);
    void TrashSelectEvent(TrashDragItem& item);
    void TrashDropEvent(TrashDragItem& item, int row, int col);
    BlockDragItem* CreateBlockItem(std::shared_ptr<BlockConfig> config);
    TrashDragItem* CreateTrashItem(std::shared_ptr<TrashConfig> config, int row, int col);
    void DeleteSelectedBlock();
    void ZoomIn();
    void ZoomOut();
    void CreateGrid();
    /// Removes the tracked cars outside width x height, logging each.
    void RemoveOutOfBoundsBlocks(int width, int height);
    void EnterMap();
    void ExitMap();

    // Passenger columns and generation.
    void GenerateTaskBlocks();
    TrashColumns IncrementalUpdateTrashBlocks(const std::vector<std::shared_ptr<TrashConfig>>& newTaskConfigs,
                                              int groupCount, const TrashColumns& oldQueues);
    static std::vector<std::pair<BlockColor, int>>
    CountColorBlocks(const std::vector<std::shared_ptr<TrashConfig>>& list);
    static int FindLeastCountColumn(const TrashColumns& columns);
    static void BalanceQueues(TrashColumns& columns);
    void SetDifficultyLevel(int level);
    void ShuffleTrashBlocks(int difficulty);
    void ApplyShuffledQueues(const std::vector<std::vector<TrashConfig>>& columns);
    static int ParseAiParam(const engine::InputField* input, int defaultValue);
    void GenerateLevelFromAiMenu(int colorCount, int storageCount, int barrierCount, int iceCount, int questionCount,
                                 int keyCount, int difficultyLevel, int trashColumnCount);
    void OnAutoGenerateLevel();
    void ApplyGeneratedLevel(const GameLevelConfig& config);
    void ClearAllBlocks();

    /// Grid size the board was last built with.
    int GridWidth() const { return m_GridWidth; }
    int GridHeight() const { return m_GridHeight; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Bind();
    void BindControls();
    void WireOperations();
    void BindBlockMenu();
    void BindScene();
    void BindPalettes();
    void BindAiMenu();
    void OpenRecord();
    void ClickColor(BlockColor color, engine::GameObject* marker);
    void ClickElement(BlockElementType type);
    void ElementInputEnded(BlockElementType type, const std::string& text);
    void ClickBlockType(BlockType type, engine::GameObject* marker);
    void ReplaceColor(BlockColor newColor);
    void HideMenus();
    void SetMapMode(bool on);
    void PlaceByClick();
    bool HandleKeys();
    void DestroyAllTrashItems();
    void MakeTrashItems();
    void SetStorageDirection(TargetDirection direction);
    static std::string Key(int row, int col);
    static int ParseNumber(const engine::InputField* input, int defaultValue);

    int m_GridWidth = 8;
    int m_GridHeight = 8;
};
