/*
 * Drives the editor scene through simulated input and gives tests access to its panels, files and
 * notifications. Tests usually write level files under the save path, open the editor or create a
 * level, act by view path or grid cell, and then read labels, panel state or files. Paths get the
 * view's prefix in one place, and cells become screen points through the grid map and the main
 * camera. The panel helpers use the live view instance, so the scene has to be loaded before they
 * are called.
 */
#pragma once
// The editor as a designer drives it: "EditScene" loaded on the level-run fixture (profile, UI root)
// with a streaming-assets folder of the test's own, taps by path under the view, taps and drags at
// grid cells through the main camera, keys and the wheel.

#include "car_editor/BlockDragItem.h"
#include "car_editor/BlockEditPanel.h"
#include "car_editor/BlockEditView.h"
#include "car_editor/BlockEditorManager.h"
#include "car_editor/BlockLevelEditorMain.h"
#include "car_editor/BlockStartPanel.h"
#include "car_editor/TrashDragItem.h"
#include "car_playtest/CarGameScene.h"
#include "car_playtest/GridMapManager.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Camera.h"
#include "foundation/notify/Notification.h"
#include "foundation/notify/NotificationController.h"
#include "shell/level/EditorNotifyConst.h"
#include "tests/shell/ui/support/LevelRunFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace editor_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path)
{
    // Binary mode keeps line endings as they are, so byte comparisons hold on every platform. A
    // file that cannot be opened gives an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteAll(const fs::path& path, const std::string& text)
{
    // Creates missing parent folders first, because opening a file for writing does not. Existing
    // content is replaced, and the temporary stream closes at the end of the statement, so the
    // file can be read right after.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// A small record: the id, and cars as (row, col, colour) of type Block.
inline GameLevelConfig Level(int id, std::initializer_list<std::tuple<int, int, BlockColor>> cars = {})
{
    GameLevelConfig config;
    config.levelId = id;
    // Cars are added in the order given without any check, so a test can place two on one cell.
    // Fields not set here, such as the type, keep their defaults.
    for (const auto& [row, col, color] : cars) {
        BlockConfig car;
        car.Row = row;
        car.Col = col;
        car.Color = color;
        config.blockConfigs.push_back(car);
    }
    return config;
}

class EditorFlow : public levelrun_test::LevelRunTest {
protected:
    // Scenes have to be registered before they can be loaded by name. The car game scene is
    // registered too, so a test can go from the editor into a play run.
    EditorFlow()
    {
        EditScene::Register(driver->App());
        CarGameScene::Register(driver->App());
    }

    fs::path Root() const { return BlockEditorManager::SavePath(); }
    // Level 7 is Configs/Level/7.json, and its encrypted counterpart below is
    // Configs/EncryptLevel/7.txt. The root is asked for on each call and not cached.
    fs::path LevelFile(int id) const { return Root() / "Configs" / "Level" / (std::to_string(id) + ".json"); }
    fs::path EncryptedFile(int id) const { return Root() / "Configs" / "EncryptLevel" / (std::to_string(id) + ".txt"); }
    // Takes the full file name with its extension, so tests can also write files whose names are
    // not plain ids.
    void WriteLevel(const std::string& fileName, const GameLevelConfig& config)
    {
        WriteAll(Root() / "Configs" / "Level" / fileName, BlockEditorManager::LevelJsonText(config));
    }

    void OpenEditor()
    {
        // A failed ASSERT in these helpers ends only the helper, not the calling test. The two
        // frames give the scene time to start before the view instance is checked.
        ASSERT_TRUE(driver->LoadScene("EditScene"));
        driver->Step(2);
        ASSERT_NE(BlockEditView::Instance(), nullptr);
    }

    /// "ButtonCreate", the id typed, confirmed: the new level's edit panel.
    void CreateLevel(const std::string& id)
    {
        // Each step relies on the one before: the create panel opens only after the button is
        // tapped, and the id has to be typed before it is confirmed.
        OpenEditor();
        ASSERT_TRUE(TapView("StartPanel/ButtonCreate"));
        ASSERT_TRUE(Shown("CreatePanel"));
        ASSERT_TRUE(Type("CreatePanel/InputField", id));
        ASSERT_TRUE(TapView("CreatePanel/ButtonPlay"));
    }
    void Choose(const std::string& type) { ASSERT_TRUE(TapView("EditPanel/BlocksScroll/Viewport/Content/" + type)); }
    void Paint(const std::string& color) { ASSERT_TRUE(TapView("EditPanel/ChildColorPanel/" + color)); }
    static std::string Operation(const std::string& name)
    {
        // Relative to the view, so pass the result to TapView, ViewLabel or Shown, which add the
        // prefix themselves.
        return "EditPanel/Right/OperationMenu/ButtonPanel/" + name;
    }

    static std::string View(const std::string& path) { return UnderRoot("BlockEditView/" + path); }
    bool TapView(const std::string& path) { return driver->Tap(View(path)); }
    // A missing label yields a visible placeholder, so a failed comparison shows what went wrong
    // and no empty optional is read.
    std::string ViewLabel(const std::string& path) { return driver->ReadLabel(View(path)).value_or("<no label>"); }
    bool Type(const std::string& path, const std::string& text) { return driver->TypeText(View(path), text); }
    bool Shown(const std::string& path)
    {
        // An object that does not exist counts as not shown, and so does one that is active itself
        // but sits under an inactive parent.
        engine::GameObject* object = driver->Find(View(path));
        return object != nullptr && object->ActiveInHierarchy();
    }

    BlockEditPanel& Panel() { return *BlockEditView::Instance()->editPanel; }
    BlockStartPanel& Start() { return *BlockEditView::Instance()->startPanel; }

    engine::Vector2 ScreenOf(const engine::Vector3& world) const
    {
        // The main camera is asked on every call, so the point fits the current view. After
        // zooming or moving the camera, points have to be computed again.
        const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    engine::Vector2 CellPoint(int row, int col) const
    {
        return ScreenOf(GridMapManager::Instance()->GetGridPosition(row, col));
    }
    void TapCell(int row, int col) { driver->TapAt(CellPoint(row, col)); }
    /// Press, move in steps and release, a frame each.
    void DragBetween(const engine::Vector2& from, const engine::Vector2& to, int steps = 4)
    {
        driver->PointerDown(from);
        // With four steps, the moves land at 1/4, 2/4, 3/4 and the full distance, so the pointer
        // is already at the target before it is released. With zero steps, only the press and the
        // release remain.
        for (int i = 1; i <= steps; ++i) {
            driver->PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        }
        driver->PointerUp(to);
    }
    BlockDragItem* CarAt(int row, int col)
    {
        // The key is row and column joined by an underscore, such as "5_0". find is used because
        // operator[] would add an entry for an empty cell; such a cell gives nullptr.
        const auto found = Panel()._blockItemMap.find(std::to_string(row) + "_" + std::to_string(col));
        return found == Panel()._blockItemMap.end() ? nullptr : found->second.Get();
    }
    void ShiftKey(engine::KeyCode key)
    {
        // Shift goes down before the key and up after it, so the editor sees it held during the
        // whole press.
        driver->KeyDown(engine::KeyCode::LeftShift);
        driver->PressKey(key);
        driver->KeyUp(engine::KeyCode::LeftShift);
    }
    /// Records the sends of the id on the bus from now on (the parameters as sent).
    void Listen(std::uint32_t id)
    {
        // All listened ids append to the same list in order of arrival, so a test can also check
        // the order between different notifications.
        NotificationController::Instance().RegisterNotify(
            id, NotificationDelegate([this](const Notification& notification) {
                sent.emplace_back(notification.name, notification.param);
            }));
    }
    // Gives 0 for an id that was never passed to Listen, even if it was sent.
    std::size_t SentCount(std::uint32_t id) const
    {
        std::size_t count = 0;
        for (const auto& [name, param] : sent) {
            count += name == id ? 1 : 0;
        }
        return count;
    }

    // Pairs of notification id and parameters. The parameters are kept as std::any, so a test has
    // to cast them to the exact type that was sent.
    std::vector<std::pair<std::uint32_t, std::vector<std::any>>> sent;

    // Adds up the passengers in the edit panel's columns, hidden ones included.
    std::size_t Passengers()
    {
        std::size_t count = 0;
        for (const auto& column : Panel().blindQueues) {
            count += column.size();
        }
        return count;
    }
};

} // namespace editor_test
