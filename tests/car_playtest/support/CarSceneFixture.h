#pragma once
// A scene of the car puzzle's own pieces for tests: a main camera looking at the board, a grid, the
// passenger manager, slots from a fixture template, and a small node of the test's own that creates
// pieces the way the scene node does, keeps them in a piece map and parks a car in the node's order.

#include "car_playtest/BlocksMap.h"
#include "car_playtest/GameUtil.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/ICarPuzzleNode.h"
#include "car_playtest/SlotItem.h"
#include "car_playtest/TrashManager.h"
#include "car_playtest/WallManager.h"
#include "car_playtest/pieces/BlockItem.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace CarSceneTesting {

/// The scene node as the pieces see it: a piece map, the grid's path test, win and fail counts.
class TestNode : public engine::Component, public ICarPuzzleNode {
public:
    TestNode() = default;
    TestNode(const TestNode& other) : engine::Component(other) {}

    BlocksMap blocksMap;
    int winChecks = 0;
    int failChecks = 0;
    std::vector<float> winCheckTimes;

    BlockItemBase* CreateBlock(std::shared_ptr<BlockConfig> config, bool withAnim) override
    {
        const char* path = config->BlockType == BlockType::Storage   ? "Prefabs/Blocks/StorageItem"
                           : config->BlockType == BlockType::Barrier ? "Prefabs/Blocks/BarrierEmptyItem"
                                                                     : "Prefabs/Blocks/BlockItem";
        engine::GameObject* object = engine::Instantiate(path, &GetGameObject());
        BlockItemBase* piece = object != nullptr ? object->GetComponent<BlockItemBase>() : nullptr;
        if (piece == nullptr) {
            return nullptr;
        }
        piece->blockConfig = config;
        piece->blockColor = config->Color;
        if (GridMapManager* grid = GridMapManager::Instance()) {
            object->GetTransform().SetPosition(grid->GetGridPosition(config->Row, config->Col));
        }
        piece->InitBlockItem(config->Row, config->Col);
        piece->RefreshItem();
        if (withAnim) {
            object->GetTransform().SetLocalScale({0, 0, 0});
            engine::Tweens::Scale(object->GetTransform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBounce).SetDelay(0.1f);
        }
        blocksMap.try_emplace(CarRules::CellKey(config->Row, config->Col), engine::Ref<BlockItemBase>(piece));
        return piece;
    }
    bool CheckBlockCanMoveOut(BlockItemBase& block) override
    {
        GridMapManager* grid = GridMapManager::Instance();
        if (grid == nullptr) {
            return false;
        }
        return GameUtil::CanReachTop(block.Row, block.Col, grid->mapHeight, grid->mapWidth, blocksMap,
                                     [grid](const std::string& key) { return grid->CheckGridState(key); });
    }
    bool IsCellOccupied(const std::string& key) override { return blocksMap.contains(key); }
    void CheckWin() override
    {
        ++winChecks;
        winCheckTimes.push_back(engine::Time::TimeSinceLevelLoad());
    }
    void CheckFail() override { ++failChecks; }

    /// The node's parking without the flight: the car's flag set, its key removed, every piece of a
    /// snapshot told, the pieces next to the freed cell re-tested, the car put on a slot.
    void Park(BlockItemBase& car)
    {
        car.ChangeMoveOutState(true, false);
        blocksMap.erase(CarRules::CellKey(car.Row, car.Col));
        std::vector<engine::Ref<BlockItemBase>> snapshot;
        for (auto& [key, piece] : blocksMap) {
            snapshot.push_back(piece);
        }
        for (const engine::Ref<BlockItemBase>& piece : snapshot) {
            if (piece) {
                piece->OnOtherBlockOnSlot(car, {});
            }
        }
        for (const engine::Ref<BlockItemBase>& piece : snapshot) {
            if (piece && !piece->CanMoveOut && CheckBlockCanMoveOut(*piece)) {
                piece->ChangeMoveOutState(true, true);
            }
        }
        for (const engine::Ref<BlockItemBase>& piece : snapshot) {
            if (piece) {
                piece->OnOtherBlockOnSlotAfter(car, {});
            }
        }
        car.OnBlockDead();
    }

protected:
    void Awake() override { ICarPuzzleNode::Register(this); }
    void OnDestroy() override { ICarPuzzleNode::Unregister(this); }
};

/// Loads a test fixture template (tests/car_playtest/fixtures/<name>.json) under parent.
inline engine::GameObject* InstantiateFixture(const std::string& name, engine::GameObject* parent)
{
    std::ifstream file(std::string(ANT_TEST_FIXTURES_DIR) + "/fixtures/" + name + ".json");
    std::stringstream text;
    text << file.rdbuf();
    const engine::JsonParseResult parsed = engine::ParseJson(text.str());
    return engine::Templates::InstantiateJson(parsed.value, parent, name);
}

class CarScene : public ::testing::Test {
protected:
    CarScene() : driver(ANT_RESOURCES_DIR)
    {
        RegisterGameComponents();
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.GetTransform().SetPosition({0, -2, -30});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(16);
        camera->SetMainCamera(true);

        root = &engine::GameObject::Create("Board");
        node = &root->AddComponent<TestNode>();
        engine::GameObject& gridObject = engine::GameObject::Create("GridLayer", root);
        grid = &gridObject.AddComponent<GridMapManager>();
        grid->gridSize = {2, 2};
        engine::GameObject& trashObject = engine::GameObject::Create("TrashLayer", root);
        trash = &trashObject.AddComponent<TrashManager>();
        engine::GameObject& wallObject = engine::GameObject::Create("WallLayer", root);
        walls = &wallObject.AddComponent<WallManager>();
        slotLayer = &engine::GameObject::Create("SlotLayer", root);
        slotLayer->GetTransform().SetPosition({0, -1, 0});
    }

    /// A slot of the fixture template at x, cleared and open.
    SlotItem& AddSlot(float x)
    {
        engine::GameObject* object = InstantiateFixture("Slot", slotLayer);
        EXPECT_NE(object, nullptr);
        object->GetTransform().SetLocalPosition({x, 0, 0});
        auto* slot = object->GetComponent<SlotItem>();
        slot->Index = static_cast<int>(slots.size());
        slot->ClearSlot();
        slot->RefreshSlot(1, std::nullopt);
        slots.emplace_back(slot);
        return *slot;
    }

    /// A plain car of a colour on a cell, created through the node.
    BlockItem& AddCar(int row, int col, BlockColor color, std::vector<BlockElementInfo> elements = {})
    {
        auto config = std::make_shared<BlockConfig>();
        config->Row = row;
        config->Col = col;
        config->Color = color;
        config->Elements = std::move(elements);
        auto* car = dynamic_cast<BlockItem*>(node->CreateBlock(config, false));
        EXPECT_NE(car, nullptr);
        return *car;
    }

    /// Re-tests every piece as the set-up does.
    void TestAll()
    {
        for (auto& [key, piece] : node->blocksMap) {
            piece->ChangeMoveOutState(node->CheckBlockCanMoveOut(*piece), false);
        }
    }

    /// Puts a car in a slot as if it had flown there.
    void Land(BlockItem& car, SlotItem& slot)
    {
        slot.AddBlockItem(car);
        car.GetTransform().SetPosition(slot.GetNodePosition());
        car.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        slot.IsEmpty = false;
        slot.ShowProgress();
    }

    engine::testing::Driver driver;
    engine::Camera* camera = nullptr;
    engine::GameObject* root = nullptr;
    TestNode* node = nullptr;
    GridMapManager* grid = nullptr;
    TrashManager* trash = nullptr;
    WallManager* walls = nullptr;
    engine::GameObject* slotLayer = nullptr;
    SlotItemList slots;
};

} // namespace CarSceneTesting
