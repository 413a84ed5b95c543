/*
 * Lists the level files on disk, lets one be chosen, and turns button presses into editor
 * notifications, several of which carry the chosen record. GenerateLevelFiles fills
 * _levelFileList, and positions in that list are what the grid, the jump and the stepping share;
 * LevelIdAt turns one back into an id. _choosedLevelIndex is set before the grid is redrawn,
 * because BuildItem compares against it and keeps the matching record. Records are read when an
 * entry is built or a step is taken. The create panel works apart from the list and sends a
 * default record under a typed id.
 */
#include "car_editor/BlockStartPanel.h"

#include "car_editor/BlockEditorManager.h"
#include "car_editor/EditorControls.h"
#include "car_playtest/rules/CarVocabulary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/tools/EngineExtension.h"
#include "shell/level/EditorNotifyConst.h"
#include "shell/level/LevelDataManager.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace {

using EditorControls::ControlUnder;

} // namespace

// ----- one entry -----

BlockLevelInfoItem::BlockLevelInfoItem(engine::GameObject& entry) : trans(&entry.GetTransform())
{
    // A child the entry lacks leaves its reference empty, so UpdateItem and the panel test each
    // one before use.
    if (engine::GameObject* name = entry.FindChild("Name")) {
        Name = engine::Ref<engine::TextGraphic>(name->GetComponent<engine::TextGraphic>());
    }
    if (engine::GameObject* id = entry.FindChild("ID")) {
        Id = engine::Ref<engine::TextGraphic>(id->GetComponent<engine::TextGraphic>());
    }
    Select = engine::Ref<engine::GameObject>(entry.FindChild("Selected"));
    button = engine::Ref<engine::Button>(entry.GetComponent<engine::Button>());
}

// realLevelId comes from the file name, levelConfig from the file's content. When 12.json holds a
// record with levelId 7, the name line says 12 and the id line shows a red 7.
void BlockLevelInfoItem::UpdateItem(std::shared_ptr<GameLevelConfig> levelConfig, int realLevelId)
{
    carLevelConfig = std::move(levelConfig);
    if (Name) {
        Name->SetText(engine::Format("Level:  {0}", realLevelId));
    }
    if (!Id) {
        return;
    }
    // A file that does not read as a level shows only its name line.
    const bool mismatch = carLevelConfig && carLevelConfig->levelId != realLevelId;
    // Entries are recycled, so the id line must also be switched off here when the new record
    // matches.
    Id->GetGameObject().SetActive(mismatch);
    if (mismatch) {
        Id->SetText(engine::Format("<color=red>Id：{0}</color>", carLevelConfig->levelId));
    }
}

// ----- the list -----

void BlockStartPanel::Awake()
{
    const engine::Transform& self = GetTransform();
    loopGridView = ControlUnder<engine::LoopGridView>(self, "Scroll View");
    buttonJump = ControlUnder<engine::Button>(self, "Jump/ButtonJump");
    jumpInput = ControlUnder<engine::InputField>(self, "Jump/InputField");
    buttonRefresh = ControlUnder<engine::Button>(self, "ButtonRefresh");
    buttonCreate = ControlUnder<engine::Button>(self, "ButtonCreate");
    buttonLoad = ControlUnder<engine::Button>(self, "ButtonLoad");
    buttonPlay = ControlUnder<engine::Button>(self, "ButtonPlay");
    buttonAuto = ControlUnder<engine::Button>(self, "ButtonAuto");
    buttonFixed = ControlUnder<engine::Button>(self, "ButtonFixed");
    // The handlers hold a reference that tests false once the panel is gone, so a late click does
    // nothing.
    const engine::Ref<BlockStartPanel> panel(this);
    if (buttonRefresh) {
        buttonRefresh->OnClick().Subscribe([panel] {
            if (panel) {
                panel->Refresh();
            }
        });
    }
    if (buttonCreate) {
        buttonCreate->OnClick().Subscribe(
            [] { NotificationController::Instance().SendNotification(EditorNotifyConst::CreateNew); });
    }
    if (buttonLoad) {
        buttonLoad->OnClick().Subscribe([panel] {
            if (panel) {
                NotificationController::Instance().SendNotification(EditorNotifyConst::LoadLevel,
                                                                    {panel->_choosedLevelConfig});
            }
        });
    }
    if (buttonPlay) {
        buttonPlay->OnClick().Subscribe([panel] {
            if (!panel) {
                return;
            }
            // A play-test needs a record: none for an empty list or an entry that does not read.
            if (!panel->_choosedLevelConfig) {
                engine::Log::Warning("BlockStartPanel: no level chosen to play");
                return;
            }
            NotificationController::Instance().SendNotification(EditorNotifyConst::PlayLevel,
                                                                {panel->_choosedLevelConfig});
        });
    }
    if (buttonAuto) {
        buttonAuto->OnClick().Subscribe([panel] {
            if (panel) {
                panel->Auto();
            }
        });
    }
    if (buttonFixed) {
        buttonFixed->OnClick().Subscribe([panel] {
            if (panel) {
                // Repairing comes before the refresh so that the redrawn entries read the
                // corrected ids.
                panel->RepairFiles();
                panel->Refresh();
            }
        });
    }
    if (buttonJump) {
        buttonJump->OnClick().Subscribe([panel] {
            if (panel) {
                panel->Jump();
            }
        });
    }
    // Comes last because it fills the grid looked up above.
    InitChoosePanel();
}

// Rebuilds the list from the folder, so a position remembered from before may now mean another
// level.
void BlockStartPanel::GenerateLevelFiles()
{
    _levelFileList.clear();
    std::string folder = BlockEditorManager::SavePath() + LevelConfigPath;
    std::error_code ec;
    // Making the folder first lets a new setup start with an empty list. With the error code, a
    // failure to create or open the folder does not throw; the iterator then starts at its end.
    std::filesystem::create_directories(folder, ec);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::vector<std::pair<int, std::string>> listed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) {
            continue;
        }
        const std::string fileName = entry.path().filename().string();
        // Without this, 12.json.meta would be cut to "12.json", fail as a number and raise a
        // warning. The length test keeps the subtraction from wrapping on shorter names.
        if (fileName.size() >= 5 && fileName.compare(fileName.size() - 5, 5, ".meta") == 0) {
            continue;
        }
        const std::size_t dot = fileName.rfind('.');
        const std::string name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
        const std::optional<int> id = CarRules::ParseInt(name);
        // Records are opened by integer id, so a file named "+7.json" would lead to 7.json instead
        // of itself. Blanks and plus signs therefore rule a name out even where ParseInt accepts
        // it.
        if (!id || name.find_first_of(" \t+") != std::string::npos) {
            // The insert succeeds only for a new name, which keeps repeated refreshes from logging
            // the same file again.
            if (m_WarnedNames.insert(fileName).second) {
                engine::Log::Warning("BlockStartPanel: " + folder + fileName + " is not named by a level id; left out");
            }
            continue;
        }
        listed.emplace_back(*id, name);
    }
    // Sorting by number puts 9 before 10, where sorting the text would put 10 first.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [id, name] : listed) {
        _levelFileList.push_back(std::move(name));
    }
}

// Answers 0 for a position outside the list, so callers need no range check of their own.
int BlockStartPanel::LevelIdAt(int position) const
{
    if (position < 0 || position >= static_cast<int>(_levelFileList.size())) {
        return 0;
    }
    return CarRules::ParseInt(_levelFileList[static_cast<std::size_t>(position)]).value_or(0);
}

// May run more than once: the first call with a grid sets it up, later ones only update its count
// and redraw it.
void BlockStartPanel::InitChoosePanel()
{
    GenerateLevelFiles();
    const int count = static_cast<int>(_levelFileList.size());
    // -1 means nothing has been chosen yet. The default is the last entry, which has the highest
    // id; an empty list leaves -1. A current level found in the list wins, so with files 3, 5 and
    // 9 a current level 5 gives index 1 rather than 2.
    if (_choosedLevelIndex == -1) {
        _choosedLevelIndex = count - 1;
        if (const auto& current = LevelDataManager::Instance().CurrentLevelConfig()) {
            for (int i = 0; i < count; ++i) {
                if (LevelIdAt(i) == current->levelId) {
                    _choosedLevelIndex = i;
                    break;
                }
            }
        }
    }
    if (!loopGridView) {
        return;
    }
    if (gridViewInited) {
        loopGridView->SetListItemCount(count);
        loopGridView->RefreshAllShownItem();
        loopGridView->MovePanelToItemByIndex(_choosedLevelIndex, 0, 0);
        return;
    }
    const engine::Ref<BlockStartPanel> panel(this);
    // Set before the grid is initialised, since BuildItem works out positions from rows of this
    // width.
    loopGridView->itemsPerRow = kItemsPerRow;
    loopGridView->InitGridView(count, [panel](engine::LoopGridView&, int index, int row, int column) {
        return panel ? panel->BuildItem(index, row, column) : nullptr;
    });
    gridViewInited = true;
    loopGridView->MovePanelToItemByIndex(_choosedLevelIndex, 0, 0);
    loopGridView->RefreshAllShownItem();
}

engine::GameObject* BlockStartPanel::BuildItem(int index, int row, int column)
{
    engine::GameObject* entry = loopGridView->NewListViewItem("Item");
    if (entry == nullptr) {
        return nullptr;
    }
    entry->SetName(std::to_string(index));
    // The grid hands back used objects, so the view is looked up by the entry's transform and made
    // only when that object first appears.
    std::unique_ptr<BlockLevelInfoItem>& slot = m_mapLevelInfoItemDict[&entry->GetTransform()];
    if (!slot) {
        slot = std::make_unique<BlockLevelInfoItem>(*entry);
    }
    BlockLevelInfoItem& item = *slot;
    // Row 2, column 3 is position 2 * 6 + 3 = 15.
    const int position = row * kItemsPerRow + column;
    const int levelId = LevelIdAt(position);
    std::shared_ptr<GameLevelConfig> record = BlockEditorManager::GetLevelConfigFromSavePath(levelId);
    item.UpdateItem(record, levelId);
    if (item.button) {
        // A recycled entry still carries the handler of its former position; without the clear,
        // one click would run Choose for both.
        item.button->OnClick().Clear();
        const engine::Ref<BlockStartPanel> panel(this);
        // The panel's map holds the view by unique_ptr, so its address stays the same as the map
        // grows, and the panel test in the handler covers it too.
        BlockLevelInfoItem* view = &item;
        item.button->OnClick().Subscribe([panel, view, position] {
            if (panel) {
                panel->Choose(*view, position);
            }
        });
    }
    // This is how an index set by InitChoosePanel or Refresh gets its record. A file that does not
    // read stores null, which the play button turns away.
    if (position == _choosedLevelIndex) {
        _choosedLevelConfig = record;
    }
    if (item.Select) {
        item.Select->SetActive(position == _choosedLevelIndex);
    }
    return entry;
}

// Takes the record the clicked entry already holds, so no file is read again.
void BlockStartPanel::Choose(BlockLevelInfoItem& item, int position)
{
    if (position == _choosedLevelIndex) {
        return;
    }
    // The marks of all views are cleared, not just that of the old choice, because a recycled view
    // may by now stand for another position.
    for (auto& [transform, view] : m_mapLevelInfoItemDict) {
        if (view && view->Select) {
            view->Select->SetActive(false);
        }
    }
    _choosedLevelConfig = item.carLevelConfig;
    _choosedLevelIndex = position;
    if (item.Select) {
        item.Select->SetActive(true);
    }
}

// The choice goes to the last entry whatever was chosen before, since the old position may no
// longer mean the same file.
void BlockStartPanel::Refresh()
{
    GenerateLevelFiles();
    const int count = static_cast<int>(_levelFileList.size());
    _choosedLevelIndex = count - 1;
    if (!loopGridView) {
        return;
    }
    loopGridView->SetListItemCount(count);
    loopGridView->RefreshAllShownItem();
    loopGridView->MovePanelToItemByIndex(_choosedLevelIndex, 0, 0);
}

void BlockStartPanel::RepairFiles()
{
    for (const std::string& name : _levelFileList) {
        const int levelId = CarRules::ParseInt(name).value_or(0);
        std::shared_ptr<GameLevelConfig> record = BlockEditorManager::GetLevelConfigFromSavePath(levelId);
        if (!record || record->levelId == levelId) {
            continue;
        }
        record->levelId = levelId;
        const std::string path = BlockEditorManager::LevelFilePath(levelId);
        engine::Log::Info("修复文件：" + path);
        BlockEditorManager::WriteTextFile(path, BlockEditorManager::LevelJsonText(*record));
    }
}

// The typed number is a place in the list counted from 1, not a level id: with files 3, 5 and 9,
// typing 2 goes to level 5. Text that is no number becomes 0 - 1 = -1 and fails the range check.
void BlockStartPanel::Jump()
{
    const int position = CarRules::ParseInt(jumpInput ? jumpInput->Text() : std::string()).value_or(0) - 1;
    if (position < 0 || position >= static_cast<int>(_levelFileList.size())) {
        return;
    }
    _choosedLevelIndex = position;
    if (loopGridView) {
        loopGridView->MovePanelToItemByIndex(position, 0, -30);
    }
}

void BlockStartPanel::Auto()
{
    if (_levelFileList.empty()) {
        return;
    }
    _choosedLevelIndex = 0;
    _choosedLevelConfig = BlockEditorManager::GetLevelConfigFromSavePath(LevelIdAt(0));
    // The second value is the same flag that LoadNext sends as isAuto.
    NotificationController::Instance().SendNotification(EditorNotifyConst::LoadLevel, {_choosedLevelConfig, true});
}

// At the first entry, or with nothing chosen, no notification goes out, unlike LoadNext at the end
// of the list.
void BlockStartPanel::LoadBefore()
{
    if (_choosedLevelIndex <= 0) {
        return;
    }
    --_choosedLevelIndex;
    _choosedLevelConfig = BlockEditorManager::GetLevelConfigFromSavePath(LevelIdAt(_choosedLevelIndex));
    NotificationController::Instance().SendNotification(EditorNotifyConst::LoadLevel, {_choosedLevelConfig});
}

void BlockStartPanel::LoadNext(bool isAuto)
{
    // The size is cast to int before the subtraction, so an empty list gives -1 and not a huge
    // unsigned value.
    if (_choosedLevelIndex < static_cast<int>(_levelFileList.size()) - 1) {
        ++_choosedLevelIndex;
        _choosedLevelConfig = BlockEditorManager::GetLevelConfigFromSavePath(LevelIdAt(_choosedLevelIndex));
        NotificationController::Instance().SendNotification(EditorNotifyConst::LoadLevel,
                                                            {_choosedLevelConfig, isAuto});
        return;
    }
    // At the end of the list the same record is sent once more with the flag false, even when
    // isAuto was true, so the listener sees the automatic stepping stop.
    NotificationController::Instance().SendNotification(EditorNotifyConst::LoadLevel, {_choosedLevelConfig, false});
}

// ----- create panel -----

void BlockCreatePanel::Awake()
{
    const engine::Transform& self = GetTransform();
    inputField = ControlUnder<engine::InputField>(self, "InputField");
    buttonAICreate = ControlUnder<engine::Button>(self, "ButtonAICreate");
    buttonPlay = ControlUnder<engine::Button>(self, "ButtonPlay");
    buttonClose = ControlUnder<engine::Button>(self, "ButtonClose");
    const engine::Ref<BlockCreatePanel> panel(this);
    // One handler serves both buttons: either one hides the panel and drops the typed id.
    for (const engine::Ref<engine::Button>& button : {buttonClose, buttonAICreate}) {
        if (button) {
            button->OnClick().Subscribe([panel] {
                if (panel) {
                    panel->HidePanel();
                }
            });
        }
    }
    if (buttonPlay) {
        buttonPlay->OnClick().Subscribe([panel] {
            if (panel) {
                panel->Confirm();
            }
        });
    }
}

void BlockCreatePanel::ShowPanel() { GetGameObject().SetActive(true); }

void BlockCreatePanel::HidePanel()
{
    GetGameObject().SetActive(false);
    if (inputField) {
        // Empties the field without raising its change event.
        inputField->SetTextWithoutNotify("");
    }
}

void BlockCreatePanel::Confirm()
{
    _gameLevelConfig = BlockEditorManager::Instance().GetLevelConfigTemplate();
    // Text that is no number and a typed 0 both end as 0, which counts as no id: nothing is sent,
    // and the panel stays open with its text for another try.
    _gameLevelConfig->levelId = CarRules::ParseInt(inputField ? inputField->Text() : std::string()).value_or(0);
    if (_gameLevelConfig->levelId == 0) {
        return;
    }
    NotificationController::Instance().SendNotification(EditorNotifyConst::AddNewLevel, {_gameLevelConfig});
    HidePanel();
}
