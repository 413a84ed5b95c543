#include "car_playtest/GameLogicNode.h"

#include "car_playtest/GameUtil.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/WallManager.h"
#include "car_playtest/pieces/BarrierEmptyItem.h"
#include "car_playtest/pieces/BlockItem.h"
#include "car_playtest/pieces/GridItem.h"
#include "car_playtest/pieces/StorageItem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelDataManager.h"
#include "shell/level/SlotConfigManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace {

constexpr float kSlotSpacing = 2.2f;
constexpr float kSlotsMargin = 1.3f;
constexpr float kDegToRad = 0.017453292f;

const char* PieceClassName(const BlockItemBase& piece)
{
    if (dynamic_cast<const StorageItem*>(&piece) != nullptr) {
        return "StorageItem";
    }
    if (dynamic_cast<const BarrierEmptyItem*>(&piece) != nullptr) {
        return "BarrierEmptyItem";
    }
    if (dynamic_cast<const BlockItem*>(&piece) != nullptr) {
        return "BlockItem";
    }
    return "BlockItemBase";
}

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

GameLogicNode::GameLogicNode(const GameLogicNode& other) : engine::Component(other) {}

void GameLogicNode::ReadTemplate(engine::TemplateReader& /*reader*/, GameLogicNode& /*node*/) {}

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
    if (!s_Instance) {
        s_Instance = engine::Ref<GameLogicNode>(this);
    }
    GameplayNodeRouter::Register(this);
}

void GameLogicNode::OnDestroy()
{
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
    StopAllRoutines();
    if (blockLayer) {
        for (engine::GameObject* child : blockLayer->GetGameObject().Children()) {
            engine::Tweens::Kill(child->GetTransform());
            engine::Destroy(*child);
        }
    }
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
        const float scale = columns == 3 ? 2.25f : columns == 4 ? 3.0f : columns == 5 ? 3.75f : 0.0f;
        if (scale > 0.0f) {
            belt->SetLocalScale(engine::Vector3(scale, scale, scale));
        }
    }
    if (slotLayer) {
        slotLayer->SetPosition(engine::Vector3(0.0f, -1.0f, 0.0f));
    }
    float contentBottom = kGridTopY;
    if (gridMapManager) {
        const float h = gridMapManager->gridSize.y * static_cast<float>(level.height) * 0.5f;
        gridMapManager->GenerateGridMap(level.width, level.height, kGridTopY - h);
        contentBottom = kGridTopY - 2.0f * h;
    }

    for (std::size_t i = 0; i < _gameLevelConfig->blockConfigs.size(); ++i) {
        // Each piece shows its own entry of the record.
        std::shared_ptr<BlockConfig> config(_gameLevelConfig, &_gameLevelConfig->blockConfigs[i]);
        BlockItemBase* piece = CreateBlock(config, false);
        if (piece != nullptr && config->GroupId != 0) {
            groupBlockMap[config->GroupId].emplace_back(piece);
        }
    }
    BuildGroupElements();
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
        if (slot->IsSlotAvailable()) {
            alreadySlotItems.push_back(slot);
        }
    }
    ArrangeSlotsCentered();

    const auto [size, cameraY] = CalculateCameraForObjectPosition(kContentTopY, contentBottom, kCameraBottomMargin);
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
        linksMap.insert_or_assign(groupId, engine::Ref<engine::GameObject>(element));
    }
}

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
    if (blocksMap.contains(key)) {
        engine::Log::Error(
            engine::Format("创建棋子失败：格子 {0} 上已有棋子（UniqId={1}），已跳过", key, config->UniqId));
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(path, &blockLayer->GetGameObject());
    BlockItemBase* piece = object != nullptr ? object->GetComponent<BlockItemBase>() : nullptr;
    if (piece == nullptr) {
        if (object != nullptr) {
            engine::Destroy(*object);
        }
        return nullptr;
    }
    EngineExtension::SetLayerRecursively(*object, blockLayer->GetGameObject().Layer());
    piece->blockConfig = config;
    piece->blockColor = config->Color;
    if (gridMapManager) {
        object->GetTransform().SetPosition(gridMapManager->GetGridPosition(config->Row, config->Col));
    }
    piece->InitBlockItem(config->Row, config->Col);
    piece->RefreshItem();
    if (withAnim) {
        object->GetTransform().SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        engine::Tweens::Scale(object->GetTransform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBounce).SetDelay(0.1f);
    }
    if (config->BlockType == BlockType::Block && gridMapManager) {
        if (GridItem* cell = gridMapManager->GetGridItem(key)) {
            cell->CarCount += 1;
        }
    }
    blocksMap.try_emplace(key, engine::Ref<BlockItemBase>(piece));
    return piece;
}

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
        engine::Vector3 position = transform.LocalPosition();
        position.x = startX + static_cast<float>(i) * kSlotSpacing;
        transform.SetLocalPosition(position);
    }
    engine::Log::Info(engine::Format("动态居中排列 {0} 个 Slot，总宽度: {1:F2}，起始X: {2:F2}", n, width, startX));
}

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

SlotItem* GameLogicNode::GetEmptySlot() const
{
    for (const engine::Ref<SlotItem>& slot : alreadySlotItems) {
        if (slot && slot->IsSlotEnable()) {
            return slot.Get();
        }
    }
    return nullptr;
}

std::pair<float, float> GameLogicNode::CalculateCameraForObjectPosition(float objectTopY, float objectBottomY,
                                                                        float bottomMargin) const
{
    if (!mainCamera) {
        return {10.0f, 0.0f};
    }
    const engine::Transform& transform = mainCamera->GetTransform();
    const float z = transform.Position().z;
    float pitchDegrees = transform.EulerAngles().x;
    if (pitchDegrees > 180.0f) {
        pitchDegrees -= 360.0f;
    }
    const float pitch = pitchDegrees * kDegToRad;
    const float halfWidth = GetSlotsHalfWidth();
    const float aspect = mainCamera->Aspect();
    float centre = (objectTopY + objectBottomY - bottomMargin) * 0.5f;
    float size = (objectTopY - centre) * std::cos(pitch);
    if (size < halfWidth / aspect) {
        size = halfWidth / aspect;
        centre = objectTopY - size / std::cos(pitch);
    }
    const float cameraY = centre - (0.0f - z) * std::tan(std::fabs(pitch));
    engine::Log::Info(engine::Format("计算摄像机 - 物体顶部Y:{0:F1}, 底部Y:{1:F1}, 视野中心Y:{2:F1}, size:{3:F2}, "
                                     "相机Y:{4:F1}, slotsHalfWidth:{5:F2}",
                                     objectTopY, objectBottomY, centre, size, cameraY, halfWidth));
    return {size, cameraY};
}

// ----- parking -----

std::vector<engine::Ref<BlockItemBase>> GameLogicNode::GetGroupBlocks(BlockItemBase& car) const
{
    std::vector<engine::Ref<BlockItemBase>> movers = {engine::Ref<BlockItemBase>(&car)};
    if (car.GroupId > 0) {
        for (const auto& [key, piece] : blocksMap) {
            if (piece && piece.Get() != &car && piece->GroupId == car.GroupId) {
                movers.push_back(piece);
            }
        }
    }
    return movers;
}

std::vector<engine::Ref<BlockItemBase>> GameLogicNode::PieceSnapshot() const
{
    std::vector<engine::Ref<BlockItemBase>> snapshot;
    for (const auto& [key, piece] : blocksMap) {
        snapshot.push_back(piece);
    }
    return snapshot;
}

void GameLogicNode::OnBlockMoveOnSlot(BlockItemBase& block)
{
    for (const engine::Ref<BlockItemBase>& piece : PieceSnapshot()) {
        if (piece) {
            piece->OnOtherBlockOnSlot(block, {});
        }
    }
}

void GameLogicNode::OnBlockMoveOnSlotAfter(BlockItemBase& block)
{
    for (const engine::Ref<BlockItemBase>& piece : PieceSnapshot()) {
        if (piece) {
            piece->OnOtherBlockOnSlotAfter(block, {});
        }
    }
}

void GameLogicNode::OnBlockMoveRemoveOut(BlockItemBase& block)
{
    for (const engine::Ref<BlockItemBase>& piece : PieceSnapshot()) {
        if (piece) {
            piece->OnOtherBlockRemoveOut(block, {});
        }
    }
}

void GameLogicNode::AddBlockToSlot(BlockItemBase* car)
{
    if (car == nullptr) {
        return;
    }
    const int groupId = car->GroupId;
    int moved = 0;
    for (const engine::Ref<BlockItemBase>& mover : GetGroupBlocks(*car)) {
        if (!mover) {
            continue;
        }
        SlotItem* slot = GetEmptySlot();
        if (slot == nullptr) {
            break;
        }
        ++moved;
        const std::string key = CarRules::CellKey(mover->Row, mover->Col);
        if (gridMapManager) {
            if (GridItem* cell = gridMapManager->GetGridItem(key)) {
                cell->CarCount -= 1;
            }
        }
        mover->ChangeMoveOutState(true, false);
        auto* moverCar = dynamic_cast<BlockItem*>(mover.Get());
        if (moverCar == nullptr) {
            engine::Log::Warning("Skip moving block " + mover->GetGameObject().Name() +
                                 " because it is not a BlockItem (actual type: " + PieceClassName(*mover) + ").");
            continue;
        }
        slot->AddBlockItem(*moverCar);
        blocksMap.erase(key);
        OnBlockMoveOnSlot(*moverCar);
        CheckAroundBlocksIncremental(*moverCar);
        OnBlockMoveOnSlotAfter(*moverCar);
        moverCar->OnBlockDead();
        FlyToSlot(*moverCar, engine::Ref<SlotItem>(slot));
    }
    if (moved == 0) {
        return;
    }
    if (groupId != 0) {
        const auto link = linksMap.find(groupId);
        if (link != linksMap.end()) {
            if (link->second) {
                engine::Destroy(*link->second);
            }
            linksMap.erase(groupId);
        }
        groupBlockMap.erase(groupId);
    }
    SwapGroupBlock();
}

void GameLogicNode::FlyToSlot(BlockItem& car, const engine::Ref<SlotItem>& slot)
{
    const engine::Vector3 a = car.GetTransform().Position();
    const engine::Vector3 b = slot->GetTransform().Position() + engine::Vector3(0.0f, 0.0f, -1.57f);
    const engine::Vector3 c = (a + b) * 0.5f + engine::Vector3(0.0f, 0.0f, -6.0f);
    GameUtil::DrawEllipseTrajectory(a, b, c, 50, 10.0f);
    const engine::Ref<GameLogicNode> self(this);
    const engine::Ref<BlockItem> flying(&car);
    const std::uint64_t generation = m_BoardGeneration;
    GameUtil::MoveAlongEllipseABC(car.GetTransform(), a, b, c, kFlightTime, [self, flying, slot, generation] {
        if (!self || self->m_BoardGeneration != generation || !flying || !slot) {
            return;
        }
        flying->GetTransform().SetPosition(slot->GetNodePosition());
        flying->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        slot->IsEmpty = false;
        slot->ShowProgress();
        if (self->trashManager) {
            self->trashManager->CheckTrashMove(self->alreadySlotItems);
        }
    });
}

void GameLogicNode::CheckAroundBlocksIncremental(BlockItemBase& removed)
{
    if (!gridMapManager) {
        return;
    }
    const int mapHeight = gridMapManager->mapHeight;
    const int mapWidth = gridMapManager->mapWidth;
    constexpr std::array<std::pair<int, int>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, -1}, {0, 1}}};
    std::unordered_set<std::string> visited = {CarRules::CellKey(removed.Row, removed.Col)};
    std::deque<CarRules::Cell> open = {{removed.Row, removed.Col}};
    while (!open.empty()) {
        const CarRules::Cell current = open.front();
        open.pop_front();
        for (const auto& [dr, dc] : kSteps) {
            const int row = current.row + dr;
            const int col = current.col + dc;
            if (row < 0 || row >= mapHeight || col < 0 || col >= mapWidth) {
                continue;
            }
            const std::string key = CarRules::CellKey(row, col);
            if (!visited.insert(key).second) {
                continue;
            }
            const auto found = blocksMap.find(key);
            if (found != blocksMap.end()) {
                const engine::Ref<BlockItemBase> piece = found->second;
                if (piece && !piece->CanMoveOut && CheckBlockCanMoveOut(*piece)) {
                    piece->ChangeMoveOutState(true, true);
                }
                continue;
            }
            open.push_back({row, col});
        }
    }
}

void GameLogicNode::SwapGroupBlock()
{
    for (auto& [groupId, members] : groupBlockMap) {
        if (groupId >= 0 || members.size() < 2 || !members[0] || !members[1]) {
            continue;
        }
        BlockItemBase& first = *members[0];
        BlockItemBase& second = *members[1];
        engine::Tweens::Kill(first.GetTransform());
        engine::Tweens::Kill(second.GetTransform());
        engine::Vector3 firstPosition = first.GetTransform().Position();
        engine::Vector3 secondPosition = second.GetTransform().Position();
        if (gridMapManager) {
            firstPosition = gridMapManager->GetGridPosition(first.Row, first.Col);
            secondPosition = gridMapManager->GetGridPosition(second.Row, second.Col);
        }
        first.GetTransform().SetPosition(firstPosition);
        second.GetTransform().SetPosition(secondPosition);
        const bool firstCanMoveOut = first.CanMoveOut;
        const bool secondCanMoveOut = second.CanMoveOut;
        const std::string firstKey = CarRules::CellKey(first.Row, first.Col);
        const std::string secondKey = CarRules::CellKey(second.Row, second.Col);
        std::swap(first.Row, second.Row);
        std::swap(first.Col, second.Col);
        blocksMap.insert_or_assign(firstKey, members[1]);
        blocksMap.insert_or_assign(secondKey, members[0]);
        engine::Tweens::Move(first.GetTransform(), secondPosition, kSwapTime);
        engine::Tweens::Move(second.GetTransform(), firstPosition, kSwapTime);
        first.ChangeMoveOutState(secondCanMoveOut, false);
        second.ChangeMoveOutState(firstCanMoveOut, false);
    }
}

// ----- win and fail -----

void GameLogicNode::CheckWin()
{
    if (trashManager && trashManager->CheckTrashEmpty()) {
        GameRuntimeManager::Instance().ShowLevelSuccess();
        return;
    }
    // A car has left and every slot is quiet: that freed slot may be all that could still move.
    CheckFail();
}

bool GameLogicNode::HasPieceToSend() const
{
    return std::any_of(blocksMap.begin(), blocksMap.end(), [](const auto& entry) {
        BlockItemBase* piece = entry.second.Get();
        return piece != nullptr && !piece->IsOnSlot && piece->CanMoveOut && piece->ClickAble();
    });
}

void GameLogicNode::CheckFail()
{
    if (!GameRuntimeManager::Instance().IsGameRun()) {
        return;
    }
    bool freeSlot = false;
    for (const engine::Ref<SlotItem>& slot : alreadySlotItems) {
        if (!slot) {
            continue;
        }
        if (!slot->Block) {
            freeSlot = true;
            continue;
        }
        if (slot->IsEmpty) {
            return; // its car is still on the way
        }
        if (CarRules::RoundHalfEven(slot->Value) >= 3) {
            return;
        }
    }
    if (freeSlot) {
        // A free slot ends the level only when nothing moves and no tap would send a car into it.
        if ((trashManager && !trashManager->CheckAllSlotQuiet(alreadySlotItems)) || HasPieceToSend()) {
            return;
        }
        if (!trashManager || !trashManager->HasPendingPassengers(alreadySlotItems)) {
            engine::Log::Warning("Game Fail!! 车位未满，但没有可以开出的车辆，也没有乘客可以上车");
            GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
        }
        return;
    }
    if (!trashManager || !trashManager->HasPendingPassengers(alreadySlotItems)) {
        engine::Log::Warning("Game Fail!! 所有车位已满且无乘客在路上或排队");
        GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    }
}

void GameLogicNode::GameRevive()
{
    if (alreadySlotItems.empty() || !trashManager) {
        // No usable slot to fill: the draw would have nothing to index.
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(alreadySlotItems.size()));
    trashManager->QuickFullSlot(alreadySlotItems[static_cast<std::size_t>(index)], alreadySlotItems);
}

// ----- props -----

bool GameLogicNode::OnPropActivate(int skillId)
{
    switch (skillId) {
    case CarRules::kSkillQuickFill: SkillQuickFull(); return true;
    case CarRules::kSkillQuickPark: SkillQuickPark(); return true;
    case CarRules::kSkillResort: SkillResortTrash(); return true;
    default: return false;
    }
}

void GameLogicNode::SkillQuickFull()
{
    if (_gameUIPanel) {
        _gameUIPanel->ShowQuickFull();
    }
    if (carCamera) {
        carCamera->GetGameObject().SetActive(true);
        carCamera->SetCullingMask(engine::LayerMask::GetMask({"Car"}));
    }
    IsQuickFull = true;
}

void GameLogicNode::SkillQuickPark()
{
    if (_gameUIPanel) {
        _gameUIPanel->ShowQuickPark();
    }
    if (carCamera) {
        carCamera->GetGameObject().SetActive(true);
        carCamera->SetCullingMask(engine::LayerMask::GetMask({"Water"}));
    }
    IsQuickPark = true;
}

bool GameLogicNode::SkillResortTrash()
{
    if (trashManager) {
        StartRoutine(QuickSortTrash());
    }
    return false;
}

void GameLogicNode::HideSkillChoose()
{
    IsQuickFull = false;
    IsQuickPark = false;
    if (carCamera) {
        carCamera->GetGameObject().SetActive(false);
    }
}

void GameLogicNode::CancelSkill()
{
    if (_gameUIPanel) {
        _gameUIPanel->HideSkillTip();
    }
}

void GameLogicNode::HideGuide()
{
    if (_gameUIPanel) {
        _gameUIPanel->HideGuide();
    }
}

void GameLogicNode::FitCamera()
{
    if (mainCamera) {
        mainCamera->SetOrthographicSize(8.0f / mainCamera->Aspect());
    }
}

float GameLogicNode::EstimateDefaultStep(const std::vector<engine::Vector3>* points)
{
    if (points == nullptr) {
        return 1.0f;
    }
    for (std::size_t i = 1; i < points->size(); ++i) {
        const float distance = engine::Vector3::Distance((*points)[i - 1], (*points)[i]);
        if (distance > 0.01f) {
            return distance;
        }
    }
    return 1.0f;
}

void GameLogicNode::UsePropDone(int skillId)
{
    UserData::bAddItem(skillId, -1, false);
    GameRuntimeManager::Instance().PropUseDone(skillId, 1, false);
    if (_gameUIPanel) {
        _gameUIPanel->SetSkill(skillId);
        _gameUIPanel->HideSkillTip();
    } else {
        HideSkillChoose();
    }
}

void GameLogicNode::QuickFullBlock(BlockItemBase& car)
{
    for (const engine::Ref<SlotItem>& slot : alreadySlotItems) {
        if (slot && slot->Block && static_cast<BlockItemBase*>(slot->Block.Get()) == &car) {
            if (trashManager) {
                trashManager->QuickFullSlot(slot, alreadySlotItems);
            }
            break;
        }
    }
    UsePropDone(CarRules::kSkillQuickFill);
}

void GameLogicNode::QuickParkBlock(BlockItemBase& car)
{
    AddBlockToSlot(&car);
    UsePropDone(CarRules::kSkillQuickPark);
}

engine::Routine GameLogicNode::QuickSortTrash()
{
    const std::uint64_t generation = m_BoardGeneration;
    std::vector<SlotItem*> parked;
    for (const engine::Ref<SlotItem>& slot : alreadySlotItems) {
        if (slot && !slot->IsEmpty && slot->Block) {
            parked.push_back(slot.Get());
        }
    }
    std::stable_sort(parked.begin(), parked.end(),
                     [](const SlotItem* a, const SlotItem* b) { return a->Index < b->Index; });
    if (parked.empty()) {
        co_return;
    }
    std::vector<BlockColor> needed;
    for (const SlotItem* slot : parked) {
        const int missing = 3 - CarRules::RoundHalfEven(slot->Value);
        for (int i = 0; i < missing && needed.size() < 3; ++i) {
            needed.push_back(slot->Block->blockColor);
        }
        if (needed.size() >= 3) {
            break;
        }
    }
    if (!needed.empty() && trashManager) {
        trashManager->QuickSortTrashSwap(needed);
    }
    co_await engine::WaitForSeconds(kResortWait);
    if (generation != m_BoardGeneration) {
        co_return;
    }
    if (trashManager) {
        trashManager->CheckTrashMove(alreadySlotItems);
    }
    UsePropDone(CarRules::kSkillResort);
}

// ----- developer keys -----

void GameLogicNode::Update()
{
    bool rebuilt = false;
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

void GameLogicNode::SwitchLevel(int delta)
{
    LevelDataManager& levels = LevelDataManager::Instance();
    if (!levels.CurrentLevelConfig()) {
        return;
    }
    const int current = levels.CurrentLevelConfig()->levelId;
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
    levels.DebugRun(found.config);
    engine::Log::Info(engine::Format(delta < 0 ? "切换到上一关：{0}" : "切换到下一关：{0}", target));
    InitGame();
}
