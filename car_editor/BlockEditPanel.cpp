/*
 * Runs the level editor's edit panel: it turns a level record into draggable cars and passengers,
 * applies the palettes, menus, keys and drops to them, and writes the result back. OpenRecord
 * copies the record's entries, so edits stay in the items and in blindQueues until SaveInfo
 * rebuilds the record from them. Two maps keyed by cell find the item at a position; a move must
 * keep the key, the item's Row and Col and, for passengers, the queue slot in step. New items are
 * sent through the click handler, so creating one also selects it.
 */
#include "car_editor/BlockEditPanel.h"

#include "car_editor/BlockDragItem.h"
#include "car_editor/BlockEditorManager.h"
#include "car_editor/CameraController.h"
#include "car_editor/EditorControls.h"
#include "car_editor/TrashDragItem.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/TrashManager.h"
#include "car_playtest/pieces/BlockItemBase.h"
#include "car_playtest/pieces/GridItem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/tools/EngineExtension.h"
#include "shell/level/EditorNotifyConst.h"

#include <cmath>
#include <optional>
#include <regex>

namespace {

using EditorControls::ControlUnder;
using EditorControls::FindUnder;
using EditorControls::OnClick;
using EditorControls::OnEndEdit;
using EditorControls::SetActive;
using EditorControls::SetText;

} // namespace

// The separator keeps cells apart: (1, 12) gives "1_12" and (11, 2) gives "11_2", which would both
// be "112" without it.
std::string BlockEditPanel::Key(int row, int col) { return engine::Format("{0}_{1}", row, col); }

// The default stands in both for a missing input field and for text that is not a number.
int BlockEditPanel::ParseNumber(const engine::InputField* input, int defaultValue)
{
    if (input == nullptr) {
        return defaultValue;
    }
    return CarRules::ParseInt(input->Text()).value_or(defaultValue);
}

// ----- binding -----

void BlockEditPanel::Awake()
{
    Bind();
    // The start panel is in front until a record opens; the board hides with the panel.
    HidePanel();
}

// ----- palettes -----

void BlockEditPanel::ClickColor(BlockColor color, engine::GameObject* marker)
{
    // The marker's state is the switch: clicking the colour already marked turns colour painting
    // off. Without a marker the click always turns it on.
    _isColorSelected = marker == nullptr || !marker->ActiveSelf();
    if (_isColorSelected) {
        _choosedColor = color;
        if (_selectedBlockItem) {
            // In swap-all mode the click recolours everything that has the selected car's colour,
            // not just that car.
            if (_bSwapAll) {
                ReplaceColor(color);
            } else {
                _selectedBlockItem->ChangeChildColor(color);
            }
        }
    }
    // At most one marker stays on, and none after a colour is switched off.
    for (const engine::Ref<engine::GameObject>& each : colorSeletObjs) {
        if (each) {
            each->SetActive(_isColorSelected && each.Get() == marker);
        }
    }
}

void BlockEditPanel::ClickElement(BlockElementType type)
{
    const engine::Ref<engine::GameObject> marker = selectEleObjects[type];
    const bool on = !marker || !marker->ActiveSelf();
    if (_selectedBlockItem) {
        int count = 0;
        int linkId = 0;
        BlockColor color = BlockColor::Red;
        // The first entry of the type is read whether active or not, so an element switched off
        // with count 3 comes back with count 3. Without an entry it starts at count 0, link 0 and
        // red.
        for (const BlockElementInfo& element : _selectedBlockItem->Elements) {
            if (element.ElementType == type) {
                count = element.Count;
                linkId = element.LinkId;
                color = element.Color;
                break;
            }
        }
        _selectedBlockItem->RefreshElement(type, count, linkId, color, on);
    }
    SetActive(marker, on);
}

void BlockEditPanel::ElementInputEnded(BlockElementType type, const std::string& text)
{
    if (!_selectedBlockItem) {
        return;
    }
    const int number = CarRules::ParseInt(text).value_or(0);
    // For a key or a lock the number typed is a colour, for other elements a count;
    // BlockSelectEvent fills the input by the same split. Text that is not a number counts as 0,
    // and the element is switched on in either case.
    if (type == BlockElementType::Key || type == BlockElementType::Lock) {
        _selectedBlockItem->RefreshElement(type, 0, 0, static_cast<BlockColor>(number), true);
    } else {
        _selectedBlockItem->RefreshElement(type, number, 0, BlockColor::Red, true);
    }
}

void BlockEditPanel::ClickBlockType(BlockType type, engine::GameObject* marker)
{
    // All markers go off first, so a second click on the chosen type only has to reset the choice
    // to None, which stops PlaceByClick from placing anything.
    if (engine::GameObject* types = FindUnder(GetTransform(), "BlocksScroll/Viewport/Content")) {
        for (engine::GameObject* entry : types->Children()) {
            if (engine::GameObject* each = entry->FindChild("Selected")) {
                each->SetActive(false);
            }
        }
    }
    if (_choosedBlockType == type) {
        _choosedBlockType = BlockType::None;
        return;
    }
    if (marker != nullptr) {
        marker->SetActive(true);
    }
    _choosedBlockType = type;
}

void BlockEditPanel::ReplaceColor(BlockColor newColor)
{
    if (!_selectedBlockItem) {
        engine::Log::Warning("未选中任何车辆，无法批量替换颜色。");
        return;
    }
    // A copy, not a reference: the loop below recolours the selected car's own record too, and the
    // comparison must go on using the colour from before.
    const BlockColor oldColor = _selectedBlockItem->blockConfig->Color;
    if (newColor == oldColor) {
        engine::Log::Info("目标颜色与当前颜色相同，忽略替换请求。");
        return;
    }
    int cars = 0;
    int attachments = 0;
    int passengers = 0;
    for (auto& [key, item] : _blockItemMap) {
        if (!item) {
            continue;
        }
        if (item->blockConfig->Color == oldColor) {
            item->ChangeChildColor(newColor);
            ++cars;
        }
        bool changed = false;
        for (TrashConfig& attachment : item->blockConfig->Attachments) {
            if (attachment.Color == oldColor) {
                attachment.Color = newColor;
                ++attachments;
                changed = true;
            }
        }
        // ChangeChildColor redraws only for the car's own colour; a changed attachment needs a
        // redraw of its own.
        if (changed && item->blockItem) {
            item->blockItem->RefreshItem();
        }
    }
    for (std::size_t col = 0; col < blindQueues.size(); ++col) {
        for (std::size_t row = 0; row < blindQueues[col].size(); ++row) {
            // The passenger's item holds this same record, so setting the colour here is enough
            // for both, and only the figure has to be redrawn. Row is the place in the queue and
            // col the queue, as in the item's key.
            const std::shared_ptr<TrashConfig>& passenger = blindQueues[col][row];
            if (passenger && passenger->Color == oldColor) {
                passenger->Color = newColor;
                ++passengers;
                const auto found = _trashItemMap.find(Key(static_cast<int>(row), static_cast<int>(col)));
                if (found != _trashItemMap.end() && found->second) {
                    found->second->RefreshFigure();
                }
            }
        }
    }
    engine::Log::Info(engine::Format("批量颜色替换完成：车辆 {0} 个，车库附件 {1} 个，垃圾块 {2} 个，颜色 {3} → {4}",
                                     cars, attachments, passengers, BlockColorName(oldColor),
                                     BlockColorName(newColor)));
}

// ----- opening -----

void BlockEditPanel::ShowPanel(std::shared_ptr<GameLevelConfig> levelConfig)
{
    GetGameObject().SetActive(true);
    if (_gameNode) {
        _gameNode->GetGameObject().SetActive(true);
    }
    // The record passed in is kept, not copied, so a later SaveInfo rewrites the caller's object.
    // Without one the panel opens an empty level.
    _levelConfig = levelConfig ? std::move(levelConfig) : std::make_shared<GameLevelConfig>();
    OpenRecord();
}

void BlockEditPanel::HidePanel()
{
    GetGameObject().SetActive(false);
    if (_gameNode) {
        _gameNode->GetGameObject().SetActive(false);
    }
}

void BlockEditPanel::ReloadLevel()
{
    if (!_levelConfig) {
        return;
    }
    // Goes back to the saved file and drops unsaved edits. If no record can be read, the panel
    // stays as it is.
    if (std::shared_ptr<GameLevelConfig> record =
            BlockEditorManager::GetLevelConfigFromSavePath(_levelConfig->levelId)) {
        _levelConfig = std::move(record);
        OpenRecord();
    }
}

void BlockEditPanel::Close()
{
    NotificationController::Instance().SendNotification(EditorNotifyConst::ExitEditPanel);
    NotificationController::Instance().SendNotification(EditorNotifyConst::RefreshLevel);
}

void BlockEditPanel::OpenRecord()
{
    _selectedBlockItem = {};
    _selectedTrashItem = {};
    HideMenus();
    // Must be off before items are made: each new item goes through BlockSelectEvent, which would
    // paint the chosen colour over the one from the record.
    _isColorSelected = false;
    ClearAllBlocks();
    blindQueues.clear();
    const GameLevelConfig& record = *_levelConfig;
    if (_gameNode) {
        const float scale = record.Scale();
        _gameNode->SetLocalScale(engine::Vector3(scale, scale, scale));
    }
    m_GridWidth = record.width;
    m_GridHeight = record.height;
    // The grid comes before the cars, because each car asks the grid manager for its cell's
    // position as it is created.
    if (gridMapManager) {
        gridMapManager->GenerateEditorGridMap(record.width, record.height);
    }
    _recordEntries.clear();
    for (const BlockConfig& config : record.blockConfigs) {
        // Each car gets a copy of its entry, so edits leave the level record untouched until
        // SaveInfo.
        _recordEntries.push_back(std::make_shared<BlockConfig>(config));
        CreateBlockItem(_recordEntries.back());
    }
    DestroyAllTrashItems();
    for (const std::vector<TrashConfig>& column : record.blindQueues) {
        auto& own = blindQueues.emplace_back();
        for (const TrashConfig& passenger : column) {
            own.push_back(std::make_shared<TrashConfig>(passenger));
        }
    }
    // Needs the filled blindQueues: the number of queues goes to the trash manager, and each item
    // shares the record in its slot.
    MakeTrashItems();
    if (levelIdText) {
        levelIdText->SetText(engine::Format("关卡 {0}", record.levelId));
    }
    SetText(widthInput, std::to_string(record.width));
    SetText(heightInput, std::to_string(record.height));
    // The field shows the number of passenger queues.
    SetText(timeInput, std::to_string(blindQueues.size()));
    SetActive(infoText, false);
    if (cameraController) {
        cameraController->ResetCamera();
    }
}

void BlockEditPanel::HideMenus()
{
    SetActive(blockMenu, false);
    SetActive(storageMenu, false);
}

// ----- items -----

BlockDragItem* BlockEditPanel::CreateBlockItem(std::shared_ptr<BlockConfig> config)
{
    engine::GameObject* made =
        engine::Instantiate(BlockDragItem::kTemplatePath, _blockLayer ? &_blockLayer->GetGameObject() : nullptr);
    BlockDragItem* item = made != nullptr ? made->GetComponent<BlockDragItem>() : nullptr;
    if (item == nullptr) {
        engine::Log::Error(std::string("BlockEditPanel: no car item template ") + BlockDragItem::kTemplatePath);
        return nullptr;
    }
    item->InitBlockItem(std::move(config));
    engine::Vector3 local = made->GetTransform().LocalPosition();
    local.z = -0.1f;
    made->GetTransform().SetLocalPosition(local);
    // The handlers hold a checked reference instead of a bare this, so an event that comes when
    // the panel is gone does nothing.
    const engine::Ref<BlockEditPanel> panel(this);
    item->ClickEvent = [panel](BlockDragItem& clicked) {
        if (panel) {
            panel->BlockSelectEvent(clicked);
        }
    };
    item->DropEvent = [panel](BlockDragItem& dropped, int row, int col) {
        if (panel) {
            panel->BlockDropEvent(dropped, row, col);
        }
    };
    item->SnapToGrid();
    // Selects the new car as a click would: the previous selection loses its outline, the car's
    // menu opens, and an active palette colour is applied.
    item->ClickEvent(*item);
    // A second piece on a tracked cell stays on the board untracked; the next save drops it.
    _blockItemMap.try_emplace(Key(item->Row, item->Col), engine::Ref<BlockDragItem>(item));
    return item;
}

TrashDragItem* BlockEditPanel::CreateTrashItem(std::shared_ptr<TrashConfig> config, int row, int col)
{
    engine::GameObject* made =
        engine::Instantiate(TrashDragItem::kTemplatePath, _trashLayer ? &_trashLayer->GetGameObject() : nullptr);
    TrashDragItem* item = made != nullptr ? made->GetComponent<TrashDragItem>() : nullptr;
    if (item == nullptr) {
        engine::Log::Error(std::string("BlockEditPanel: no passenger item template ") + TrashDragItem::kTemplatePath);
        return nullptr;
    }
    item->InitTrashItem(std::move(config), row, col);
    const engine::Ref<BlockEditPanel> panel(this);
    item->ClickEvent = [panel](TrashDragItem& clicked) {
        if (panel) {
            panel->TrashSelectEvent(clicked);
        }
    };
    // Creating a passenger also selects it and thereby deselects a car, so after a level with
    // passengers is opened the last one made is selected.
    item->DropEvent = [panel](TrashDragItem& dropped, int toRow, int toCol) {
        if (panel) {
            panel->TrashDropEvent(dropped, toRow, toCol);
        }
    };
    item->SnapToGrid();
    _trashItemMap.try_emplace(Key(row, col), engine::Ref<TrashDragItem>(item));
    item->ClickEvent(*item);
    return item;
}

void BlockEditPanel::DestroyAllTrashItems()
{
    if (_trashLayer) {
        // Walks the layer rather than the map, so items the map does not track go too; children of
        // other kinds stay.
        for (engine::GameObject* child : _trashLayer->GetGameObject().Children()) {
            if (child->GetComponent<TrashDragItem>() != nullptr) {
                engine::Destroy(*child);
            }
        }
    }
    _trashItemMap.clear();
    _selectedTrashItem = {};
}

void BlockEditPanel::MakeTrashItems()
{
    // The trash manager is set up for the number of queues before items are placed, since they
    // snap into position as they are made.
    if (trashManager) {
        trashManager->InitEditorManager(static_cast<int>(blindQueues.size()));
    }
    for (std::size_t col = 0; col < blindQueues.size(); ++col) {
        for (std::size_t row = 0; row < blindQueues[col].size(); ++row) {
            CreateTrashItem(blindQueues[col][row], static_cast<int>(row), static_cast<int>(col));
        }
    }
}

void BlockEditPanel::ClearAllBlocks()
{
    if (_blockLayer) {
        // As with the passengers, the layer is searched and not the map, which leaves out a second
        // car on one cell.
        for (engine::GameObject* child : _blockLayer->GetGameObject().Children()) {
            if (child->GetComponent<BlockDragItem>() != nullptr) {
                engine::Destroy(*child);
            }
        }
    }
    _blockItemMap.clear();
    _selectedBlockItem = {};
}

// ----- selection and moves -----

void BlockEditPanel::BlockSelectEvent(BlockDragItem& item)
{
    // Menus and outlines are cleared before the comparison below, so a click on the selected car
    // just leaves it deselected with its menu closed.
    HideMenus();
    if (_selectedBlockItem) {
        _selectedBlockItem->RemoveOutline();
    }
    if (_selectedTrashItem) {
        _selectedTrashItem->RemoveOutline();
        _selectedTrashItem = {};
    }
    if (_selectedBlockItem.Get() == &item) {
        _selectedBlockItem = {};
        return;
    }
    _selectedBlockItem = engine::Ref<BlockDragItem>(&item);
    item.AddOutline();
    // With a palette colour on, each car clicked takes that colour, so several can be painted in a
    // row.
    if (_isColorSelected) {
        item.ChangeChildColor(_choosedColor);
    }
    const BlockConfig& config = *item.blockConfig;
    if (config.BlockType == BlockType::Storage) {
        SetActive(storageMenu, true);
        std::string list;
        for (const TrashConfig& attachment : config.Attachments) {
            // Colours are written as numbers joined by dashes, for example "9-4-4", the form
            // SetStorageList reads back.
            list += (list.empty() ? "" : "-") + std::to_string(static_cast<int>(attachment.Color));
        }
        SetText(listInput, list);
    } else if (config.BlockType == BlockType::Block) {
        SetActive(blockMenu, true);
        SetText(groupInput, std::to_string(config.GroupId));
        for (auto& [type, marker] : selectEleObjects) {
            const BlockElementInfo* active = nullptr;
            // Only an active entry lights the marker and fills the input; one switched off still
            // sits in Elements but shows as an unlit marker and empty text.
            for (const BlockElementInfo& element : item.Elements) {
                if (element.ElementType == type && element.Active) {
                    active = &element;
                    break;
                }
            }
            SetActive(marker, active != nullptr);
            const auto input = elementInputs.find(type);
            if (input == elementInputs.end()) {
                continue;
            }
            std::string text;
            if (active != nullptr) {
                text = (type == BlockElementType::Key || type == BlockElementType::Lock)
                           ? std::to_string(static_cast<int>(active->Color))
                           : std::to_string(active->Count);
            }
            SetText(input->second, text);
        }
    }
}

void BlockEditPanel::TrashSelectEvent(TrashDragItem& item)
{
    HideMenus();
    if (_selectedTrashItem) {
        _selectedTrashItem->RemoveOutline();
    }
    if (_selectedBlockItem) {
        _selectedBlockItem->RemoveOutline();
        _selectedBlockItem = {};
    }
    // A second click on the same passenger deselects it, as with cars.
    if (_selectedTrashItem.Get() == &item) {
        _selectedTrashItem = {};
        return;
    }
    _selectedTrashItem = engine::Ref<TrashDragItem>(&item);
    item.AddOutline();
}

void BlockEditPanel::BlockDropEvent(BlockDragItem& item, int row, int col)
{
    const std::string oldKey = Key(item.Row, item.Col);
    const std::string newKey = Key(row, col);
    const auto found = _blockItemMap.find(newKey);
    const auto own = _blockItemMap.find(oldKey);
    // A car sharing its cell with a tracked one is not in the map itself, so the entry under its
    // key may belong to the other car and must not be taken for its own.
    const bool tracked = own != _blockItemMap.end() && own->second.Get() == &item;
    if (found != _blockItemMap.end() && found->second && found->second.Get() != &item) {
        BlockDragItem& other = *found->second;
        // The other car takes the old cell before the dropped one is given the new one. A car from
        // (1, 1) dropped on one at (2, 3) leaves that one at (1, 1), and both keys are rewritten
        // to match.
        other.Row = item.Row;
        other.Col = item.Col;
        item.Row = row;
        item.Col = col;
        _blockItemMap.insert_or_assign(newKey, engine::Ref<BlockDragItem>(&item));
        if (tracked) {
            _blockItemMap.insert_or_assign(oldKey, engine::Ref<BlockDragItem>(&other));
        } else {
            // An untracked piece has no cell of its own to give: the other leaves the map.
            _blockItemMap.erase(oldKey == newKey ? std::string() : oldKey);
        }
        item.SnapToGrid();
        other.SnapToGrid();
        return;
    }
    // Reached for a free cell and for the car's own. In the latter case the key is removed and
    // added again, so the car just snaps back into place. An untracked car dropped on a free cell
    // becomes tracked here.
    if (tracked) {
        _blockItemMap.erase(oldKey);
    }
    _blockItemMap.try_emplace(newKey, engine::Ref<BlockDragItem>(&item));
    item.Row = row;
    item.Col = col;
    item.SnapToGrid();
}

void BlockEditPanel::TrashDropEvent(TrashDragItem& item, int row, int col)
{
    const auto found = _trashItemMap.find(Key(row, col));
    // Passengers only trade places: dropped on a cell without another passenger, the item returns
    // to its own, so queues keep their lengths.
    if (found == _trashItemMap.end() || !found->second || found->second.Get() == &item) {
        item.SnapToGrid();
        return;
    }
    TrashDragItem& other = *found->second;
    const int oldRow = item.Row;
    const int oldCol = item.Col;
    other.Row = oldRow;
    other.Col = oldCol;
    item.Row = row;
    item.Col = col;
    _trashItemMap.insert_or_assign(Key(row, col), engine::Ref<TrashDragItem>(&item));
    _trashItemMap.insert_or_assign(Key(oldRow, oldCol), engine::Ref<TrashDragItem>(&other));
    // Finds the queue slot of a cell, c being the queue and r the place in it, or null outside the
    // queues.
    auto place = [this](int r, int c) -> std::shared_ptr<TrashConfig>* {
        if (c < 0 || c >= static_cast<int>(blindQueues.size()) || r < 0 ||
            r >= static_cast<int>(blindQueues[static_cast<std::size_t>(c)].size())) {
            return nullptr;
        }
        return &blindQueues[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    };
    // SaveInfo writes passengers from blindQueues and not from the items, so the records must
    // trade slots too. For (0, 1) dropped on (2, 3), slot 2 of queue 3 gets the dropped record and
    // slot 0 of queue 1 the other.
    if (auto* slot = place(row, col)) {
        *slot = item.trashConfig;
    }
    if (auto* slot = place(oldRow, oldCol)) {
        *slot = other.trashConfig;
    }
    item.SnapToGrid();
    other.SnapToGrid();
}

void BlockEditPanel::DeleteSelectedBlock()
{
    if (!_selectedBlockItem) {
        return;
    }
    BlockDragItem& item = *_selectedBlockItem;
    const auto found = _blockItemMap.find(Key(item.Row, item.Col));
    // The key is erased only if it leads to this very car; a second car on the cell would
    // otherwise take the tracked one out of the map, and so out of the next save.
    if (found != _blockItemMap.end() && found->second.Get() == &item) {
        _blockItemMap.erase(Key(item.Row, item.Col));
    }
    engine::Destroy(item.GetGameObject());
    _selectedBlockItem = {};
    HideMenus();
}

void BlockEditPanel::SetStorageDirection(TargetDirection direction)
{
    // Only storages are turned; with a car or nothing selected the direction keys have no effect.
    if (_selectedBlockItem && _selectedBlockItem->blockConfig->BlockType == BlockType::Storage) {
        _selectedBlockItem->SetDirection(direction);
    }
}

// ----- input every frame -----

void BlockEditPanel::Update()
{
    // In map mode a click must not place cars, as the car layer is hidden then.
    if (!_bEditMap && engine::Input::GetMouseButtonDown(0)) {
        PlaceByClick();
    }
    HandleKeys();
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    // Small wheel values are ignored, so the view does not drift.
    if (std::fabs(wheel) > 0.01f) {
        if (wheel > 0) {
            ZoomIn();
        } else {
            ZoomOut();
        }
    }
}

void BlockEditPanel::PlaceByClick()
{
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const engine::Vector3 mouse = engine::Input::MousePosition();
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector2(mouse.x, mouse.y));
    engine::Vector3 point;
    if (std::fabs(ray.direction.z) > 0.0001f) {
        // Follows the ray to the plane z = 0, where the board is tested: from z = -10 with a
        // direction of z = 1 the distance is 10.
        const float distance = -ray.origin.z / ray.direction.z;
        point = ray.origin + ray.direction * distance;
    }
    const engine::Vector2 flat(point.x, point.y);
    // Nothing is placed without a chosen type or where something on the Water layer, the one car
    // items are found on, is already under the mouse.
    if (engine::Physics2D::OverlapPoint(flat, engine::LayerMask::GetMask({"Water"})) != nullptr ||
        _choosedBlockType == BlockType::None) {
        return;
    }
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(flat, engine::LayerMask::GetMask({"Default"}));
    GridItem* cell = hit != nullptr ? hit->GetGameObject().GetComponent<GridItem>() : nullptr;
    if (cell == nullptr) {
        return;
    }
    engine::Log::Error("点击到GridItem");
    auto config = std::make_shared<BlockConfig>();
    config->Row = cell->Row;
    config->Col = cell->Col;
    config->Direction = TargetDirection::Up;
    config->Color = _choosedColor;
    config->BlockType = _choosedBlockType;
    // CreateBlockItem does the rest: it builds the piece, snaps it to the cell, selects it and
    // tracks it.
    CreateBlockItem(std::move(config));
}

bool BlockEditPanel::HandleKeys()
{
    using engine::Input;
    using engine::KeyCode;
    // The checks below run in order and the first key found ends the method, so one frame carries
    // out at most one command. The result tells whether a key was used.
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (Input::GetKeyDown(KeyCode::Delete)) {
        DeleteSelectedBlock();
        return true;
    }
    if (Input::GetKeyDown(KeyCode::W)) {
        SetStorageDirection(TargetDirection::Up);
        return true;
    }
    if (Input::GetKeyDown(KeyCode::A)) {
        SetStorageDirection(TargetDirection::Left);
        return true;
    }
    constexpr KeyCode digits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                  KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6};
    for (int level = 1; level <= 6; ++level) {
        // The digits count only with shift held: shift and 3 sets difficulty 3 and then shuffles
        // the passengers for it.
        if (shift && Input::GetKeyDown(digits[level - 1])) {
            SetDifficultyLevel(level);
            ShuffleTrashBlocks(level);
            return true;
        }
    }
    if (Input::GetKeyDown(KeyCode::S)) {
        SetStorageDirection(TargetDirection::Down);
        return true;
    }
    if (Input::GetKeyDown(KeyCode::D)) {
        SetStorageDirection(TargetDirection::Right);
        return true;
    }
    if (Input::GetKeyDown(KeyCode::Q)) {
        if (_selectedTrashItem) {
            _selectedTrashItem->SetIsQuestion();
        }
        // The key counts as used even when no passenger is selected.
        return true;
    }
    if (shift && Input::GetKeyDown(KeyCode::Alpha0)) {
        OnAutoGenerateLevel();
        return true;
    }
    return false;
}

void BlockEditPanel::ZoomIn()
{
    engine::Camera* camera = engine::Camera::Main();
    // The size must exceed one step before a step is taken off, so it stays above zero.
    if (camera != nullptr && camera->OrthographicSize() > kZoomStep) {
        camera->SetOrthographicSize(camera->OrthographicSize() - kZoomStep);
    }
}

void BlockEditPanel::ZoomOut()
{
    engine::Camera* camera = engine::Camera::Main();
    // The limit is tested before the step, so the last step may end past 100 by less than one
    // step.
    if (camera != nullptr && camera->OrthographicSize() < 100.0f) {
        camera->SetOrthographicSize(camera->OrthographicSize() + kZoomStep);
    }
}

// ----- grid, map mode, saving -----

void BlockEditPanel::CreateGrid()
{
    // An empty or unreadable field counts as 8, while a typed zero or negative number leaves the
    // grid as it is.
    const int width = ParseNumber(widthInput.Get(), 8);
    const int height = ParseNumber(heightInput.Get(), 8);
    if (width <= 0 || height <= 0) {
        return;
    }
    // Cars outside the new size go first; the rest are snapped again once the new grid stands, as
    // their cells may have new positions.
    RemoveOutOfBoundsBlocks(width, height);
    m_GridWidth = width;
    m_GridHeight = height;
    if (gridMapManager) {
        gridMapManager->GenerateEditorGridMap(width, height);
    }
    for (auto& [key, item] : _blockItemMap) {
        if (item) {
            item->SnapToGrid();
        }
    }
}

void BlockEditPanel::RemoveOutOfBoundsBlocks(int width, int height)
{
    // Keys are collected and erased after the loop, since erasing the current entry inside it
    // would break the iteration.
    std::vector<std::string> removed;
    for (auto& [key, item] : _blockItemMap) {
        // Rows run from 0 to height - 1 and columns from 0 to width - 1: at width 6 a car in
        // column 5 stays and one in column 6 goes.
        if (!item || (item->Row >= 0 && item->Row < height && item->Col >= 0 && item->Col < width)) {
            continue;
        }
        engine::Log::Info(engine::Format("删除超出边界的车辆 - 类型: {0}, 位置: ({1}, {2}), 颜色: {3}",
                                         BlockTypeName(item->blockConfig->BlockType), item->Row, item->Col,
                                         BlockColorName(item->blockConfig->Color)));
        // The selection is dropped and its menu closed before the car is destroyed, so no later
        // command works on it.
        if (_selectedBlockItem.Get() == item.Get()) {
            _selectedBlockItem = {};
            HideMenus();
        }
        engine::Destroy(item->GetGameObject());
        removed.push_back(key);
    }
    for (const std::string& key : removed) {
        _blockItemMap.erase(key);
    }
    if (!removed.empty()) {
        engine::Log::Info(
            engine::Format("共删除 {0} 个超出地图边界的车辆（地图尺寸: {1}×{2}）", removed.size(), width, height));
    }
}

void BlockEditPanel::EnterMap() { SetMapMode(true); }

void BlockEditPanel::ExitMap() { SetMapMode(false); }

// Map mode and car editing exclude each other: the car layer is hidden, the buttons change places,
// and _bEditMap stops Update from placing cars.
void BlockEditPanel::SetMapMode(bool on)
{
    SetActive(exitMapBtn, on);
    SetActive(enterMapBtn, !on);
    if (_blockLayer) {
        _blockLayer->GetGameObject().SetActive(!on);
    }
    if (gridMapManager) {
        gridMapManager->EnterEditorMode(on);
    }
    _bEditMap = on;
}

bool BlockEditPanel::SaveInfo(bool encrypt)
{
    GameLevelConfig& record = *_levelConfig;
    // The record is emptied and rebuilt from what is on the board, so a deleted car disappears
    // from it without further bookkeeping.
    record.blockConfigs.clear();
    record.unableList.clear();
    record.blindQueues.clear();
    _recordEntries.clear();
    for (auto& [key, item] : _blockItemMap) {
        if (!item) {
            continue;
        }
        BlockConfig& config = *item->blockConfig;
        // Moves change only the item's Row and Col; the record entry learns its cell here.
        config.Row = item->Row;
        config.Col = item->Col;
        config.Elements.clear();
        for (const BlockElementInfo& element : item->Elements) {
            // Switched-off elements are not saved, but they stay in the item's own list and can
            // still be switched on again after a save.
            if (element.Active) {
                config.Elements.push_back(element);
            }
        }
        record.blockConfigs.push_back(config);
        _recordEntries.push_back(item->blockConfig);
    }
    for (const auto& column : blindQueues) {
        auto& saved = record.blindQueues.emplace_back();
        for (const std::shared_ptr<TrashConfig>& passenger : column) {
            saved.push_back(*passenger);
        }
    }
    record.width = m_GridWidth;
    record.height = m_GridHeight;
    engine::Log::Info(encrypt ? BlockEditorManager::EncryptedLevelFilePath(record.levelId)
                              : BlockEditorManager::LevelFilePath(record.levelId));
    // Listeners are told to refresh only after the file is written. On failure the record in
    // memory already holds the new state, and the caller gets false.
    if (!BlockEditorManager::WriteLevelRecord(record, encrypt)) {
        return false;
    }
    NotificationController::Instance().SendNotification(EditorNotifyConst::RefreshLevel);
    return true;
}

void BlockEditPanel::Play()
{
    // A play-test reads the file it was saved to: none after a failed save.
    if (!SaveInfo(false)) {
        engine::Log::Warning("BlockEditPanel: the level was not saved; no play-test");
        return;
    }
    // Sent after the save, with the record SaveInfo has just rebuilt.
    NotificationController::Instance().SendNotification(EditorNotifyConst::PlayLevel, {_levelConfig});
}
