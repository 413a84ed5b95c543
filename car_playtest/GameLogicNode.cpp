// The node's life and board: start and teardown, the board built from the level record, the slot
// row laid out, the camera fitted, and the developer keys. Parking and props have files of their own.
#include "car_playtest/GameLogicNode.h"

#include "car_playtest/GameUtil.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/WallManager.h"
#include "car_playtest/pieces/BlockItem.h"
#include "car_playtest/pieces/GridItem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_root/UIManager.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelDataManager.h"
#include "shell/level/SlotConfigManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Distance between the centres of neighbouring slots, in world units.
constexpr float kSlotSpacing = 2.2f;
// Room kept beyond the centre of the outermost slot on each side.
constexpr float kSlotsMargin = 1.3f;
constexpr float kDegToRad = 0.017453292f;

void SetWorldY(engine::Camera* camera, float y)
{
    if (camera == nullptr) {
        return;
    }
    engine::Transform& transform = camera->GetTransform();
    engine::Vector3 position = transform.Position();
    position.y = y;
    transform.SetPosition(position);
}

} // namespace

// Copies the base part only: the node's own fields start from their defaults, so a copy does not
// share the source's board and maps.
GameLogicNode::GameLogicNode(const GameLogicNode& other) : engine::Component(other) {}

void GameLogicNode::ReadTemplate(engine::TemplateReader& /*reader*/, GameLogicNode& /*node*/) {}

// Gathers layers, slots and managers, builds the first board and only then offers the node as
// s_Instance and to GameplayNodeRouter. InitGame skips the work of any layer or manager that is
// null, so a lookup moved below it would leave that part of the board unbuilt.
void GameLogicNode::Start()
{
    // Pieces reach the node through the car puzzle's own registry from their first creation on.
    ICarPuzzleNode::Register(this);
    const auto layer = [this](const char* name) { return engine::Ref<engine::Transform>(GetTransform().Find(name)); };
    gridLayer = layer("GridLayer");
    blockLayer = layer("BlockLayer");
    slotLayer = layer("SlotLayer");
    trashLayer = layer("TrashLayer");
    wallLayer = layer("WallLayer");
    belt = layer("Belt");
    slotItems.clear();
    if (slotLayer) {
        int index = 0;
        for (engine::GameObject* child : slotLayer->GetGameObject().Children()) {
            if (SlotItem* slot = child->GetComponent<SlotItem>()) {
                slot->Index = index;
                slotItems.emplace_back(slot);
            }
            // Counts children without a SlotItem too, so Index is the position among the siblings
            // and may have gaps.
            ++index;
        }
    }
    gridMapManager = engine::Ref<GridMapManager>(GridMapManager::Instance());
    trashManager = engine::Ref<TrashManager>(TrashManager::Instance());
    wallManager = engine::Ref<WallManager>(WallManager::Instance());
    if (engine::GameObject* hud = UIManager::Instance().LoadUi(GameUIPanel::kTemplatePath)) {
        _gameUIPanel = engine::Ref<GameUIPanel>(hud->GetComponent<GameUIPanel>());
    }
    m_Started = true;
    InitGame();
    // The first node keeps the instance; a later one does not replace it.
    if (!s_Instance) {
        s_Instance = engine::Ref<GameLogicNode>(this);
    }
    GameplayNodeRouter::Register(this);
}

void GameLogicNode::OnDestroy()
{
    // Only the node that holds the instance clears it, so the end of a second node leaves the
    // first one reachable.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
    ICarPuzzleNode::Unregister(this);
    GameplayNodeRouter::Unregister(this);
}

// ----- set-up -----

void GameLogicNode::ResetGame()
{
    // A new board generation: completions still under way for the old board find a stale number.
    ++m_BoardGeneration;
    // Routines stop before the pieces go, so none resumes on a piece that has been destroyed.
    StopAllRoutines();
    if (blockLayer) {
        for (engine::GameObject* child : blockLayer->GetGameObject().Children()) {
            // The tween ends first, or it could go on writing to the transform of a destroyed
            // piece.
            engine::Tweens::Kill(child->GetTransform());
            engine::Destroy(*child);
        }
    }
    // The maps must be emptied with the layer: CreateBlock refuses a cell whose key is still in
    // blocksMap.
    blocksMap.clear();
    linksMap.clear();
    groupBlockMap.clear();
    for (const engine::Ref<SlotItem>& slot : slotItems) {
        if (slot) {
            engine::Tweens::Kill(slot->GetTransform());
            slot->ClearSlot();
        }
    }
    if (slotLayer) {
        slotLayer->SetPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    HideSkillChoose();
}

// Rebuilds the whole board from the current record. The order counts: move-out states need every
// piece placed, the camera fit needs the active slots and the grid's lower edge, and the walls are
// given the filled blocksMap. Without a current level it stops after the reset.
void GameLogicNode::InitGame()
{
    ResetGame();
    _gameLevelConfig = LevelDataManager::Instance().CurrentLevelConfig();
    if (!_gameLevelConfig) {
        engine::Log::Warning("GameLogicNode: 没有当前关卡，棋盘保持为空");
        return;
    }
    const GameLevelConfig& level = *_gameLevelConfig;
    if (trashManager) {
        trashManager->GenerateTrashMap(level.blindQueues, kTrashFrontY);
    }
    if (belt) {
        belt->SetPosition(engine::Vector3(0.0f, 4.8f, 0.0f));
        const std::size_t columns = level.blindQueues.size();
        // The belt grows by 0.75 per passenger column, so 3 columns give 2.25 and 5 give 3.75.
        // Other counts yield 0, which leaves the scale as it was.
        const float scale = columns == 3 ? 2.25f : columns == 4 ? 3.0f : columns == 5 ? 3.75f : 0.0f;
        if (scale > 0.0f) {
            belt->SetLocalScale(engine::Vector3(scale, scale, scale));
        }
    }
    if (slotLayer) {
        slotLayer->SetPosition(engine::Vector3(0.0f, -1.0f, 0.0f));
    }
    // Without a grid manager the content is taken to end where the grid would begin.
    float contentBottom = kGridTopY;
    if (gridMapManager) {
        // Half the grid's height: 8 rows of 2 units give 8, so the centre lies 8 below kGridTopY
        // and the lower edge 16 below it.
        const float h = gridMapManager->gridSize.y * static_cast<float>(level.height) * 0.5f;
        gridMapManager->GenerateGridMap(level.width, level.height, kGridTopY - h);
        contentBottom = kGridTopY - 2.0f * h;
    }

    // The aliasing shared_ptr points at one entry but shares ownership of the whole record, so a
    // piece keeps its entry alive even after _gameLevelConfig moves on. Resizing blockConfigs
    // while pieces exist would leave those pointers dangling.
    for (std::size_t i = 0; i < _gameLevelConfig->blockConfigs.size(); ++i) {
        // Each piece shows its own entry of the record.
        std::shared_ptr<BlockConfig> config(_gameLevelConfig, &_gameLevelConfig->blockConfigs[i]);
        BlockItemBase* piece = CreateBlock(config, false);
        // Group 0 means no partner. An entry whose piece could not be made is not grouped either.
        if (piece != nullptr && config->GroupId != 0) {
            groupBlockMap[config->GroupId].emplace_back(piece);
        }
    }
    BuildGroupElements();
    // A second pass, because whether a piece can leave depends on pieces that may come later in
    // the record.
    for (auto& [key, piece] : blocksMap) {
        if (piece) {
            piece->ChangeMoveOutState(CheckBlockCanMoveOut(*piece), false);
        }
    }

    alreadySlotItems.clear();
    for (std::size_t i = 0; i < slotItems.size(); ++i) {
        const engine::Ref<SlotItem>& slot = slotItems[i];
        if (!slot) {
            continue;
        }
        slot->RefreshSlot(level.levelId,
                          SlotConfigManager::GetSlotConfigByLevelAndIndex(level.levelId, static_cast<int>(i)));
        // Asked after RefreshSlot, so the answer belongs to this level's slot configuration and
        // not to the last one's.
        if (slot->IsSlotAvailable()) {
            alreadySlotItems.push_back(slot);
        }
    }
    ArrangeSlotsCentered();

    const auto [size, cameraY] = CalculateCameraForObjectPosition(kContentTopY, contentBottom, kCameraBottomMargin);
    // Both cameras get the same size and height, so what the car camera draws lines up with the
    // main view.
    for (engine::Camera* camera : {mainCamera.Get(), carCamera.Get()}) {
        if (camera != nullptr) {
            camera->SetOrthographicSize(size);
            SetWorldY(camera, cameraY);
        }
    }
    if (mainCamera) {
        const std::array<float, 3> range = GameUtil::GetCameraVisibleRangeY(*mainCamera);
        engine::Log::Info(
            engine::Format("相机视野 - 底部Y:{0:F1}, 顶部Y:{1:F1}, 中心Y:{2:F1}", range[0], range[1], range[2]));
        engine::Log::Info(engine::Format("内容范围 - 垃圾块顶部:{0:F1}, 车辆底部:{1:F1}, 底部余量:{2:F1}", kContentTopY,
                                         contentBottom, range[0] - contentBottom));
    }
    if (wallManager) {
        wallManager->GenerateWalls(level.width, level.height, static_cast<int>(level.blindQueues.size()), kTrashFrontY,
                                   blocksMap);
    }
    if (_gameUIPanel) {
        _gameUIPanel->SetLevelNum(level.levelId);
    }
}

// Places one element between the first two members of each group: the swap template for negative
// ids, the link template for positive ones. A group left with a single piece, for example because
// its partner's cell was already taken, gets none, and members after the second are not looked at.
void GameLogicNode::BuildGroupElements()
{
    if (!blockLayer) {
        return;
    }
    for (auto& [groupId, members] : groupBlockMap) {
        if (members.size() < 2 || !members[0] || !members[1]) {
            continue;
        }
        const engine::Vector3 p0 = members[0]->GetTransform().Position();
        const engine::Vector3 p1 = members[1]->GetTransform().Position();
        // Measured from straight up to the line from the second piece to the first. A first piece
        // directly above gives 0; one 2 units to the left gives (-2, 0) and 90, and turning a swap
        // element by that lays it along the pair.
        const float angle = engine::Vector3::SignedAngle(engine::Vector3::Up(), p0 - p1, engine::Vector3::Forward());
        engine::GameObject* element = engine::Instantiate(groupId < 0 ? kSwapElementTemplate : kLinkElementTemplate,
                                                          &blockLayer->GetGameObject());
        if (element == nullptr) {
            continue;
        }
        if (groupId < 0) {
            element->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
        } else {
            if (engine::GameObject* height = element->Find("entity/M_Pole/Height")) {
                height->SetActive(angle == 0.0f);
            }
            if (engine::GameObject* width = element->Find("entity/M_Pole/Width")) {
                width->SetActive(angle != 0.0f);
            }
        }
        element->GetTransform().SetPosition((p0 + p1) * 0.5f);
        EngineExtension::SetLayerRecursively(*element, blockLayer->GetGameObject().Layer());
        // The element is a child of the block layer, so ResetGame destroys it along with the
        // pieces; this map only holds references to it.
        linksMap.insert_or_assign(groupId, engine::Ref<engine::GameObject>(element));
    }
}

// Turns one record entry into a piece on the board. An unknown type, an occupied cell or a failed
// template returns null before any map or cell count changes, so the caller can simply go on with
// the next entry.
BlockItemBase* GameLogicNode::CreateBlock(std::shared_ptr<BlockConfig> config, bool withAnim)
{
    if (!config || !blockLayer) {
        return nullptr;
    }
    const char* path = nullptr;
    switch (config->BlockType) {
    case BlockType::Storage: path = "Prefabs/Blocks/StorageItem"; break;
    case BlockType::Barrier: path = "Prefabs/Blocks/BarrierEmptyItem"; break;
    case BlockType::Block: path = "Prefabs/Blocks/BlockItem"; break;
    default: break;
    }
    const std::string key = CarRules::CellKey(config->Row, config->Col);
    if (path == nullptr) {
        // A record from a newer editor or a damaged file: the rest of the board still comes up.
        engine::Log::Error(engine::Format("创建棋子失败：不支持的 BlockType {0}（格子 {1}，UniqId={2}），已跳过",
                                          static_cast<int>(config->BlockType), key, config->UniqId));
        return nullptr;
    }
    // When two entries name the same cell, the first one keeps it.
    if (blocksMap.contains(key)) {
        engine::Log::Error(
            engine::Format("创建棋子失败：格子 {0} 上已有棋子（UniqId={1}），已跳过", key, config->UniqId));
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(path, &blockLayer->GetGameObject());
    BlockItemBase* piece = object != nullptr ? object->GetComponent<BlockItemBase>() : nullptr;
    if (piece == nullptr) {
        // An object without a piece component would otherwise stay on the board, visible but known
        // to no map.
        if (object != nullptr) {
            engine::Destroy(*object);
        }
        return nullptr;
    }
    EngineExtension::SetLayerRecursively(*object, blockLayer->GetGameObject().Layer());
    // Record, colour and position are set before InitBlockItem and RefreshItem, so both run on a
    // piece that already has its data.
    piece->blockConfig = config;
    piece->blockColor = config->Color;
    if (gridMapManager) {
        object->GetTransform().SetPosition(gridMapManager->GetGridPosition(config->Row, config->Col));
    }
    piece->InitBlockItem(config->Row, config->Col);
    piece->RefreshItem();
    if (withAnim) {
        // Starts at nothing, waits 0.1 seconds and then bounces up to full size in 0.2.
        object->GetTransform().SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        engine::Tweens::Scale(object->GetTransform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBounce).SetDelay(0.1f);
    }
    // Only pieces of type Block are counted in the cell; storages and barriers are not.
    if (config->BlockType == BlockType::Block && gridMapManager) {
        if (GridItem* cell = gridMapManager->GetGridItem(key)) {
            cell->CarCount += 1;
        }
    }
    blocksMap.try_emplace(key, engine::Ref<BlockItemBase>(piece));
    return piece;
}

// Leaves the search to GameUtil::CanReachTop, which gets the pieces and a callback for the state
// of a cell. Height is passed before width here, the reverse of GenerateGridMap. Without a grid
// the answer is no.
bool GameLogicNode::CheckBlockCanMoveOut(BlockItemBase& block)
{
    if (!gridMapManager) {
        return false;
    }
    GridMapManager* grid = gridMapManager.Get();
    return GameUtil::CanReachTop(block.Row, block.Col, grid->mapHeight, grid->mapWidth, blocksMap,
                                 [grid](const std::string& key) { return grid->CheckGridState(key); });
}

// ----- the slot row -----

void GameLogicNode::ArrangeSlotsCentered()
{
    // Inactive slots take no room, so the row closes up and stays centred on x = 0. Three active
    // slots give a width of 4.4 and stand at -2.2, 0 and 2.2.
    std::vector<SlotItem*> active;
    for (const engine::Ref<SlotItem>& slot : slotItems) {
        if (slot && slot->GetGameObject().ActiveSelf()) {
            active.push_back(slot.Get());
        }
    }
    std::stable_sort(active.begin(), active.end(),
                     [](const SlotItem* a, const SlotItem* b) { return a->Index < b->Index; });
    const int n = static_cast<int>(active.size());
    if (n == 0) {
        return;
    }
    const float width = static_cast<float>(n - 1) * kSlotSpacing;
    const float startX = -width / 2.0f;
    for (int i = 0; i < n; ++i) {
        engine::Transform& transform = active[static_cast<std::size_t>(i)]->GetTransform();
        // Only x is replaced; each slot keeps its own height and depth.
        engine::Vector3 position = transform.LocalPosition();
        position.x = startX + static_cast<float>(i) * kSlotSpacing;
        transform.SetLocalPosition(position);
    }
    engine::Log::Info(engine::Format("动态居中排列 {0} 个 Slot，总宽度: {1:F2}，起始X: {2:F2}", n, width, startX));
}

// Half the width the camera must show for the slot row. Seven active slots span 6 * 2.2 = 13.2, so
// the result is 6.6 + 1.3 = 7.9; with no active slot a fixed 9 is used.
float GameLogicNode::GetSlotsHalfWidth() const
{
    int n = 0;
    for (const engine::Ref<SlotItem>& slot : slotItems) {
        n += slot && slot->GetGameObject().ActiveSelf() ? 1 : 0;
    }
    if (n == 0) {
        return 9.0f;
    }
    const float width = static_cast<float>(n - 1) * kSlotSpacing;
    const float aspect = mainCamera ? mainCamera->Aspect() : 0.0f;
    engine::Log::Info(engine::Format("TotalWidth: {0}   {1}", width, aspect));
    return width * 0.5f + kSlotsMargin;
}

// Goes by the order of alreadySlotItems, which InitGame fills in row order, and returns null when
// no slot in it is enabled.
SlotItem* GameLogicNode::GetEmptySlot() const
{
    for (const engine::Ref<SlotItem>& slot : alreadySlotItems) {
        if (slot && slot->IsSlotEnable()) {
            return slot.Get();
        }
    }
    return nullptr;
}

// Returns the orthographic size and the camera's y. Untilted, with top 10, bottom -10 and margin
// 2, the centre is -1 and the size 11. If the slots need a half width of 7.9 at aspect 0.5, the
// size rises to 15.8 and the centre drops to -5.8.
std::pair<float, float> GameLogicNode::CalculateCameraForObjectPosition(float objectTopY, float objectBottomY,
                                                                        float bottomMargin) const
{
    if (!mainCamera) {
        return {10.0f, 0.0f};
    }
    const engine::Transform& transform = mainCamera->GetTransform();
    const float z = transform.Position().z;
    float pitchDegrees = transform.EulerAngles().x;
    // Brings an angle such as 350 to -10, so a slight tilt is a small number on either side of
    // zero.
    if (pitchDegrees > 180.0f) {
        pitchDegrees -= 360.0f;
    }
    const float pitch = pitchDegrees * kDegToRad;
    const float halfWidth = GetSlotsHalfWidth();
    const float aspect = mainCamera->Aspect();
    float centre = (objectTopY + objectBottomY - bottomMargin) * 0.5f;
    // A tilted orthographic camera sees the upright board plane foreshortened, so a length on it
    // fills only its cosine share of the view.
    float size = (objectTopY - centre) * std::cos(pitch);
    if (size < halfWidth / aspect) {
        size = halfWidth / aspect;
        // The upper edge stays at objectTopY, so the height gained by widening the view falls
        // below the board.
        centre = objectTopY - size / std::cos(pitch);
    }
    // Without tilt the tangent is 0 and the camera sits level with the centre.
    const float cameraY = centre - (0.0f - z) * std::tan(std::fabs(pitch));
    engine::Log::Info(engine::Format("计算摄像机 - 物体顶部Y:{0:F1}, 底部Y:{1:F1}, 视野中心Y:{2:F1}, size:{3:F2}, "
                                     "相机Y:{4:F1}, slotsHalfWidth:{5:F2}",
                                     objectTopY, objectBottomY, centre, size, cameraY, halfWidth));
    return {size, cameraY};
}

// ----- developer keys -----

void GameLogicNode::Update()
{
    bool rebuilt = false;
    // One key counts per frame: R goes before the left arrow, and left before right.
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
        InitGame();
        rebuilt = true;
    } else if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) {
        LoadPreviousLevel();
        rebuilt = true;
    } else if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) {
        LoadNextLevel();
        rebuilt = true;
    }
    if (rebuilt) {
        GameRuntimeManager::Instance().EnterGamePlay(true);
    }
}

void GameLogicNode::LoadPreviousLevel() { SwitchLevel(-1); }

void GameLogicNode::LoadNextLevel() { SwitchLevel(1); }

// The target is looked up before anything changes, so a number without a level leaves the present
// board standing.
void GameLogicNode::SwitchLevel(int delta)
{
    LevelDataManager& levels = LevelDataManager::Instance();
    if (!levels.CurrentLevelConfig()) {
        return;
    }
    const int current = levels.CurrentLevelConfig()->levelId;
    // Only the lower end is tested by number; the upper end shows itself as a failed lookup below.
    if (delta < 0 && current <= 1) {
        engine::Log::Info("已经是第一关了！");
        return;
    }
    const int target = current + delta;
    const LevelConfigResult found = levels.GetLevelConfig(target, false);
    if (!found.config) {
        engine::Log::Warning(delta < 0 ? engine::Format("找不到关卡 {0}", target)
                                       : engine::Format("找不到关卡 {0}，可能已经是最后一关", target));
        return;
    }
    // InitGame reads its record from LevelDataManager, so the new one must be handed over there
    // first.
    levels.DebugRun(found.config);
    engine::Log::Info(engine::Format(delta < 0 ? "切换到上一关：{0}" : "切换到下一关：{0}", target));
    InitGame();
}
