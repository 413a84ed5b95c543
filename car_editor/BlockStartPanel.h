#pragma once
// BlockStartPanel: the editor's level list. It lists the level files of the save folder (named by
// level id) in a recycling grid of six entries a row, keeps one entry chosen, and from there opens,
// creates, play-tests and repairs levels and steps to the previous or next one. BlockLevelInfoItem is
// the view of one entry; BlockCreatePanel asks for a new level's id; BlockGridPanel carries settings
// and no behaviour.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/level/GameLevelConfig.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
class Label;
class TextGraphic;
class LoopGridView;
class Transform;
} // namespace engine

class BlockLevelInfoItem {
public:
    explicit BlockLevelInfoItem(engine::GameObject& entry);

    engine::Ref<engine::TextGraphic> Name;
    engine::Ref<engine::TextGraphic> Id;
    engine::Ref<engine::GameObject> Select;
    engine::Ref<engine::Button> button;
    std::shared_ptr<GameLevelConfig> carLevelConfig;
    engine::Ref<engine::Transform> trans;

    /// "Level:  {id}", and the record's own id in red when it differs from the file's.
    void UpdateItem(std::shared_ptr<GameLevelConfig> levelConfig, int realLevelId);
};

class BlockStartPanel : public engine::Component {
public:
    BlockStartPanel() = default;
    BlockStartPanel(const BlockStartPanel& other) : engine::Component(other) {}

    static constexpr int kItemsPerRow = 6;

    engine::Ref<engine::LoopGridView> loopGridView;
    engine::Ref<engine::Button> buttonJump;
    engine::Ref<engine::InputField> jumpInput;
    engine::Ref<engine::Button> buttonRefresh, buttonCreate, buttonLoad, buttonPlay, buttonAuto, buttonFixed;
    bool gridViewInited = false;
    std::shared_ptr<GameLevelConfig> _choosedLevelConfig;
    int _choosedLevelIndex = -1;
    std::vector<std::string> _levelFileList;
    std::string LevelConfigPath = "/Configs/Level/";
    std::map<const engine::Transform*, std::unique_ptr<BlockLevelInfoItem>> m_mapLevelInfoItemDict;

    void InitChoosePanel();
    void LoadBefore();
    void LoadNext(bool isAuto);
    /// Lists the level files: ids as text, sorted by their integer value.
    void GenerateLevelFiles();

protected:
    void Awake() override;

private:
    engine::GameObject* BuildItem(int index, int row, int column);
    void Choose(BlockLevelInfoItem& item, int position);
    void Refresh();
    void RepairFiles();
    void Jump();
    void Auto();
    int LevelIdAt(int position) const;

    /// Files left out of the list, each warned about once.
    std::set<std::string> m_WarnedNames;
};

class BlockCreatePanel : public engine::Component {
public:
    BlockCreatePanel() = default;
    BlockCreatePanel(const BlockCreatePanel& other) : engine::Component(other) {}

    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> buttonAICreate, buttonPlay, buttonClose;
    std::shared_ptr<GameLevelConfig> _gameLevelConfig;

    void ShowPanel();
    /// Hides the panel and empties its input.
    void HidePanel();

protected:
    void Awake() override;

private:
    void Confirm();
};

/// Settings of a panel of the view's template; nothing reads them.
class BlockGridPanel : public engine::Component {
public:
    bool bDeleteMode = false;
    bool bBrushMode = false;
    bool bMultiMode = true;
    bool bMultiDraging = false;
    BlockColor _choosedColor = BlockColor::Blue;
    engine::Ref<engine::Button> addBtn, deleteBtn, exitDeleteBtn;
    engine::Ref<engine::Label> modeText;
};
