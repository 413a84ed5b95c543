#pragma once
// The ant scene under the test driver: the game's resources, the engine's and the ant view's components
// registered, the "AntGameScene" builder, and helpers to load a level record into the scene's node and
// find its box views.

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/AntLevelJson.h"
#include "ant_view/AntViewComponents.h"
#include "ant_view/ant/AntView.h"
#include "ant_view/box/AntBoxView.h"
#include "ant_view/box/BoxAreaView.h"
#include "ant_view/game/AntGameNode.h"
#include "ant_view/game/AntGameScene.h"
#include "ant_view/game/MechanicIntroTable.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "foundation/FoundationComponents.h"
#include "services/EncryptSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ant_view_test {

// Every log line written while it lives.
class LogLines {
public:
    LogLines()
    {
        m_Id = engine::Log::AddListener(
            [this](engine::LogLevel level, std::string_view line) { lines.push_back({level, std::string(line)}); });
    }
    ~LogLines() { engine::Log::RemoveListener(m_Id); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    int Count(std::string_view text) const
    {
        int n = 0;
        for (const Line& line : lines) {
            n += line.text == text ? 1 : 0;
        }
        return n;
    }
    int CountContaining(std::string_view text) const
    {
        int n = 0;
        for (const Line& line : lines) {
            n += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

private:
    std::uint64_t m_Id = 0;
};

// Every one of the 14 mechanics introduced: scene tests play their levels without the intro pop-ups.
constexpr int AllMechanicsSeenMask = 16383;

inline void MarkEveryMechanicSeen() { EncryptSet::SetInt(MechanicIntroTable::MaskKey, AllMechanicsSeenMask); }

// The components of the ant scene, and the profile's intro mask at "every mechanic seen" (tests of the
// intro pop-ups set it back). The scene alone, not RegisterGameComponents(): with the shell's types
// registered the node loads the level-run HUD and its guides, which these tests leave out.
inline void RegisterAll()
{
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimationComponents();
    RegisterFoundationComponents();
    RegisterAntViewComponents();
    MarkEveryMechanicSeen();
}

inline AntLevelConfig ReadLevel(const std::string& json)
{
    AntLevelReadResult read = AntLevelJson::Read(json);
    EXPECT_TRUE(read.Level.has_value()) << read.Error;
    return read.Level ? *read.Level : AntLevelConfig{};
}

// A level of one colour: a rows x cols picture and `columns` columns of `perColumn` boxes of `ants` ants.
inline AntLevelConfig PlainLevel(int rows, int cols, int columns, int perColumn, int ants, int levelId = 7)
{
    std::string pixels;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            pixels += std::string(pixels.empty() ? "" : ",") + "{\"r\":" + std::to_string(r) +
                      ",\"c\":" + std::to_string(c) + ",\"color\":3}";
        }
    }
    std::string boxes;
    for (int col = 0; col < columns; ++col) {
        for (int i = 0; i < perColumn; ++i) {
            boxes += std::string(boxes.empty() ? "" : ",") + "{\"col\":" + std::to_string(col) +
                     ",\"antCount\":" + std::to_string(ants) + ",\"color\":3}";
        }
    }
    return ReadLevel("{\"levelId\":" + std::to_string(levelId) + ",\"pixelRows\":" + std::to_string(rows) +
                     ",\"pixelCols\":" + std::to_string(cols) +
                     ",\"palette\":[{\"id\":3,\"r\":9,\"g\":93,\"b\":252}],\"pixels\":[" + pixels +
                     "],\"boxColumns\":" + std::to_string(columns) + ",\"boxes\":[" + boxes + "]}");
}

// The scene loaded under a driver at 1/60 s frames.
class AntSceneTest : public ::testing::Test {
protected:
    AntSceneTest() : driver(std::make_unique<engine::testing::Driver>(ANT_RESOURCES_DIR))
    {
        RegisterAll();
        AntView::ClearFrameCache();
        AntGameScene::Register(driver->App());
    }
    ~AntSceneTest() override { driver.reset(); }

    void LoadScene()
    {
        ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
        driver->Step(1);
        node = driver->Find<AntGameNode>("AntGameNode");
        ASSERT_NE(node, nullptr);
    }

    BoxAreaView& Area() const { return *node->BoxArea(); }

    // Loads a record into the scene's node as a level load does (between frames).
    void LoadLevel(const AntLevelConfig& level) { node->LoadAndStart(level); }

    // Steps frames until seconds of scene time have passed since `since` (Time::TimeSinceLevelLoad
    // is not used: levels load inside the scene).
    void StepFrames(int frames) { driver->Step(frames); }

    // Presses the pointer where the player sees the object (one frame), without letting go.
    void PressOn(const engine::GameObject& object)
    {
        const auto point = driver->ScreenPointOf(object);
        ASSERT_TRUE(point.has_value());
        driver->PointerDown(*point);
    }
    void ReleaseOn(const engine::GameObject& object)
    {
        const auto point = driver->ScreenPointOf(object);
        ASSERT_TRUE(point.has_value());
        driver->PointerUp(*point);
    }

    // The box view at a column's list index (0 = head), or null.
    AntBoxView* BoxAt(int col, std::size_t index) const
    {
        const BoxAreaView::ItemList* list = Area().TryGetColumnList(col);
        if (list == nullptr || index >= list->size()) {
            return nullptr;
        }
        return dynamic_cast<AntBoxView*>((*list)[index].Get());
    }

    std::unique_ptr<engine::testing::Driver> driver;
    AntGameNode* node = nullptr;
};

} // namespace ant_view_test
