#pragma once
// The car play-test as the editor starts it: a level fixture installed with DebugRun, the level run
// entered, "GameScene" loaded with its node, its HUD and its slots; taps at the cars' screen points.

#include "car_playtest/CarGameScene.h"
#include "car_playtest/GameLogicNode.h"
#include "car_playtest/GridMapManager.h"
#include "car_playtest/pieces/BlockItemBase.h"
#include "engine/arch/Event.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Camera.h"
#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/GameFailPanel.h"
#include "shell/ui/GameWinPanel.h"
#include "tests/shell/ui/support/LevelRunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace CarSceneTesting {

/// A level record from tests/car_playtest/fixtures/<name>.json.
inline std::shared_ptr<GameLevelConfig> LevelFixture(const std::string& name)
{
    std::ifstream file(std::string(ANT_TEST_FIXTURES_DIR) + "/fixtures/" + name + ".json");
    std::stringstream text;
    text << file.rdbuf();
    auto level = std::make_shared<GameLevelConfig>();
    std::string error;
    EXPECT_TRUE(engine::FromJsonText(text.str(), *level, &error)) << name << ": " << error;
    return level;
}

class CarLevelRun : public levelrun_test::LevelRunTest {
protected:
    CarLevelRun()
    {
        // The design aspect on fewer pixels: the play-test HUD draws a screenshot of its first frame.
        driver->SetScreenSize(180, 320);
        CarGameScene::Register(driver->App());
        m_Sounds = AppArchitecture::Interface().RegisterEvent<EvtAudioPlaySound>(
            [this](const EvtAudioPlaySound& e) { sounds.push_back(e.ClipName); });
    }

    /// Installs the record for a play-test, enters the run and loads the scene.
    GameLogicNode& Play(std::shared_ptr<GameLevelConfig> level)
    {
        LevelDataManager::Instance().DebugRun(std::move(level));
        GameRuntimeManager::Instance().EnterGamePlay(true);
        EXPECT_TRUE(driver->LoadScene(CarGameScene::kSceneName));
        driver->Step(2);
        GameLogicNode* node = GameLogicNode::Instance();
        EXPECT_NE(node, nullptr);
        return *node;
    }
    GameLogicNode& Play(const std::string& fixture) { return Play(LevelFixture(fixture)); }

    GameLogicNode& Node() { return *GameLogicNode::Instance(); }
    BlockItemBase* PieceAt(int row, int col)
    {
        const auto found = Node().blocksMap.find(CarRules::CellKey(row, col));
        return found == Node().blocksMap.end() ? nullptr : found->second.Get();
    }
    /// A tap at the screen point of the piece on the cell.
    void TapCell(int row, int col)
    {
        BlockItemBase* piece = PieceAt(row, col);
        ASSERT_NE(piece, nullptr) << "no piece at " << row << "_" << col;
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(piece->GetTransform().Position());
        driver->TapAt(engine::Vector2(screen.x, screen.y));
    }
    /// A tap at an object's screen point (a parked car).
    void TapObject(const engine::Transform& transform)
    {
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(transform.Position());
        driver->TapAt(engine::Vector2(screen.x, screen.y));
    }
    /// A tap where nothing stands.
    void TapNothing() { driver->TapAt(engine::Vector2(5.0f, 5.0f)); }
    /// Lets time pass.
    void Idle(float seconds) { driver->StepSeconds(seconds); }
    /// Steps until every usable slot is free again (its car boarded and gone), at most 10 s.
    bool UntilSlotsFree()
    {
        return driver->StepUntil(
            [this] {
                return std::all_of(Node().alreadySlotItems.begin(), Node().alreadySlotItems.end(),
                                   [](const engine::Ref<SlotItem>& slot) { return !slot || !slot->IsDirty; });
            },
            600);
    }

    int Count(const std::string& sound) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    template <class Panel>
    bool IsOpen()
    {
        Panel* panel = driver->App().FindObjectOfType<Panel>();
        return panel != nullptr && panel->GetGameObject().ActiveInHierarchy() && !panel->GetGameObject().IsDestroying();
    }
    /// The slots' committed values, in slot order.
    std::vector<float> SlotValues()
    {
        std::vector<float> values;
        for (const engine::Ref<SlotItem>& slot : Node().alreadySlotItems) {
            values.push_back(slot ? slot->Value : -1.0f);
        }
        return values;
    }

    std::vector<std::string> sounds;

private:
    engine::ScopedSubscription m_Sounds;
};

} // namespace CarSceneTesting
