// The scene node on the real level run and HUD: level start and its fallbacks, the wiring check, the
// once-only hand-offs, the first move's GameStart, and which presses reach a box.

#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/AntLevelAttempt.h"
#include "ant_logic/level/AntLevelJson.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/game/PlayerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "services/UserData.h"
#include "tests/ant_view/support/AntSceneFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace ant_view_test {
namespace {

// Runs the scene node against the level run and the HUD and judges it by the log, the HUD's level
// label, the run's state and the logic's queue. The constructor registers the scene and starts the
// services, which LoadScene relies on. Tests of the level start set the passed level and write a
// level file before they call LoadScene, since the node reads both while loading; the others hand
// levels, commands or taps to the loaded node. Files written into the shared resources are put
// back by the destructor.
class AntGameNodeTest : public shell_test::ShellTest {
protected:
    AntGameNodeTest()
    {
        RegisterAll();
        AntView::ClearFrameCache();
        AntGameScene::Register(driver->App());
        StartRunServices();
    }
    // Runs also when a failed assertion has ended the test early, so a broken test leaves no
    // changed level for the next one.
    ~AntGameNodeTest() override
    {
        // The run's resources are one copy per process: a shipped level written over comes back.
        for (const auto& [file, original] : m_Written) {
            // A file that was there gets its old bytes back and a new one is removed. A new one
            // left behind would make FirstMissingLevel return a later number in the tests that
            // follow.
            if (original) {
                std::ofstream(file, std::ios::binary) << *original;
            } else {
                std::filesystem::remove(file);
            }
        }
    }

    // A failed ASSERT leaves this helper but not the calling test, which then goes on with the
    // node it had before, or null.
    void LoadScene()
    {
        ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
        driver->Step(1);
        node = driver->Find<AntGameNode>("AntGameNode");
        ASSERT_NE(node, nullptr);
        // The rule reads the member at each tap and not a copy, so after a second LoadScene it
        // asks the new scene's node.
        driver->SetSceneTapRule(
            [this](const engine::GameObject& ui) { return node->Input()->LetsSceneTapThrough(ui); });
    }

    // A level file of the test's own in the run's resources.
    void WriteLevel(int id, const std::string& text)
    {
        const auto path = shell_test::ShellResources() / "Configs" / "Ant" / (std::to_string(id) + ".json");
        // Contents are saved at the first write alone. A test that writes the same level twice
        // would otherwise save its own first text and have that put back at the end.
        if (m_Written.find(path) == m_Written.end()) {
            std::optional<std::string> original;
            // When the file cannot be opened the optional stays empty, which marks it as new and
            // has the destructor remove it. Binary mode keeps line ends as they are.
            if (std::ifstream in{path, std::ios::binary}) {
                std::ostringstream bytes;
                bytes << in.rdbuf();
                original = bytes.str();
            }
            m_Written.emplace(path, std::move(original));
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load reads it.
        std::ofstream(path) << text;
    }

    AntBoxView* BoxAt(int col, std::size_t index) const
    {
        // Null stands for three cases: the column has no list, the index is past its end, or the
        // item there is not an AntBoxView.
        const BoxAreaView::ItemList* list = node->BoxArea()->TryGetColumnList(col);
        return list != nullptr && index < list->size() ? dynamic_cast<AntBoxView*>((*list)[index].Get()) : nullptr;
    }
    // Read from the logic's queue and not from the views, so a test can tell a real take from a
    // box that only moved on screen.
    std::int32_t QueueLength(int col) const { return node->Attempt()->Queue.ColumnLength(col); }
    std::optional<std::string> HudLevelText() const
    {
        return driver->ReadLabel(UnderRoot("GameUIPanel/Trans_top/text_level"));
    }

    // The first level the run's resources hold no file of: the one after the ladder's last.
    static int FirstMissingLevel()
    {
        int id = 1;
        // Stops at the first gap: with levels 1, 2 and 4 on disk it returns 3. Writing that level
        // changes the answer, so tests that write it keep the number first.
        while (std::filesystem::exists(shell_test::ShellResources() / "Configs" / "Ant" /
                                       (std::to_string(id) + ".json"))) {
            ++id;
        }
        return id;
    }

    AntGameNode* node = nullptr;

private:
    // Each file written, with what it held before (nothing when it was new).
    std::map<std::filesystem::path, std::optional<std::string>> m_Written;
};

TEST_F(AntGameNodeTest, LevelWithoutAFileFallsBackToTheTestLevelAndTheHudShowsItsOwnNumber)
{
    const std::string missing = std::to_string(FirstMissingLevel());
    // The node plays the level after the last one passed, so passing n - 1 asks for n, the number
    // without a file.
    UserData::SetLevelPass(FirstMissingLevel() - 1);
    // The log has to be listening before the scene loads, because both messages come during the
    // load.
    LogLines log;
    LoadScene();
    EXPECT_EQ(log.Count("[Ant] 关卡 Resources/Configs/Ant/" + missing + " 不存在"), 1);
    EXPECT_EQ(log.Count("[Ant] 关卡 " + missing + ".json 不存在(Ant 关卡库尚未覆盖该进度),回退测试关卡 1001。"), 1);
    ASSERT_TRUE(node->Level().has_value());
    EXPECT_EQ(node->Level()->levelId, 1001);
    EXPECT_EQ(HudLevelText(), "LV 1001");
}

TEST_F(AntGameNodeTest, LevelFileThatIsNotARecordIsReportedAndCountsAsMissing)
{
    const int id = FirstMissingLevel();
    const std::string missing = std::to_string(id);
    UserData::SetLevelPass(id - 1);
    // The text fails as a record twice over: the id is a string and the object is never closed.
    // The check below therefore matches the message's start and leaves the reader's reason open.
    WriteLevel(id, "{\"levelId\": \"seven\"");
    LogLines log;
    LoadScene();
    EXPECT_EQ(log.CountContaining("[Ant] 关卡 Resources/Configs/Ant/" + missing + " 无法读取为关卡记录:"), 1);
    EXPECT_EQ(log.Count("[Ant] 关卡 " + missing + ".json 不存在(Ant 关卡库尚未覆盖该进度),回退测试关卡 1001。"), 1);
    EXPECT_EQ(node->Level()->levelId, 1001);
}

TEST_F(AntGameNodeTest, LevelFileBeyondTheSizeLimitsFallsBackToTheTestLevel)
{
    struct Row {
        const char* file;
        const char* reason;
    };
    // Refused by the reader before anything is built: a picture of 10^9 x 10^9 cells once took the
    // whole address space.
    const std::vector<Row> rows = {
        {R"({"levelId":1,"pixelRows":1000000000,"pixelCols":1000000000,"boxColumns":2})",
         "picture 1000000000×1000000000 is larger than 1000 cells per side"},
        {R"({"levelId":1,"pixelRows":2,"pixelCols":2,"boxColumns":1001})", "1001 box columns, more than 1000"},
    };
    const int id = FirstMissingLevel();
    const std::string name = std::to_string(id);
    UserData::SetLevelPass(id - 1);
    for (const Row& row : rows) {
        WriteLevel(id, row.file);
        // A new log for each row keeps the expected count at 1; the fallback line is the same text
        // in both rows.
        LogLines log;
        LoadScene();
        EXPECT_EQ(log.Count("[Ant] 关卡 Resources/Configs/Ant/" + name + " 无法读取为关卡记录:" + row.reason), 1)
            << row.reason;
        EXPECT_EQ(log.Count("[Ant] 关卡 " + name + ".json 不存在(Ant 关卡库尚未覆盖该进度),回退测试关卡 1001。"), 1);
        ASSERT_TRUE(node->Level().has_value()) << row.reason;
        EXPECT_EQ(node->Level()->levelId, 1001) << row.reason;
        EXPECT_EQ(HudLevelText(), "LV 1001") << row.reason;
        driver->Step(2);
    }
}

TEST_F(AntGameNodeTest, RefusedRecordLeavesThePlayingLevelAndItsGeometry)
{
    LoadScene();
    const AntLevelAttempt* playing = node->Attempt();
    // The refused level has 9 rows and the playing one 5, so the row count after the rebuild tells
    // which of the two the node kept.
    AntLevelConfig broken = PlainLevel(9, 9, 1, 1, 81);
    broken.palette.reset();
    LogLines log;
    node->LoadAndStart(broken);
    EXPECT_EQ(log.CountContaining("[Ant] 关卡校验失败："), 1);
    EXPECT_EQ(node->Attempt(), playing);
    EXPECT_EQ(node->Level()->levelId, 1);
    // Without this call the check would read geometry built before the refusal; rebuilding takes
    // it anew from the level the node holds.
    node->RebuildGeometry();
    EXPECT_EQ(node->Geometry()->PixelMapper().Rows, 5) << "a slot expansion rebuilds the playing level's geometry";
    EXPECT_EQ(HudLevelText(), "LV 1");
}

TEST_F(AntGameNodeTest, WiringGapsAreReportedInOneMessagePerLoad)
{
    // A node made outside the scene has no references at all, so every check for a missing
    // reference reports at once.
    engine::GameObject::Create("Bare").AddComponent<AntGameNode>();
    LogLines log;
    driver->Step(2);
    // The whole text is compared, which also pins the order of the lines and that they come as one
    // message, not ten.
    EXPECT_EQ(log.Count("[Ant] 场景接线缺失(检查 AntGameNode Inspector 拖拽,回退已生效但玩法将异常):\n"
                        "  - _pixelLayer 未接线 → 像素区中心回退世界原点,整张玩法几何错位\n"
                        "  - _antLayer 未接线 → 蚂蚁视图无宿主\n"
                        "  - _boxLayer 未接线 → 槽位起点为空,PathGeometry 构造将抛 ArgumentException\n"
                        "  - _antHole 未接线 → 洞位回退硬编码 (0,-4.94) 且无洞障碍,蚂蚁进洞位置错\n"
                        "  - _pixelAreaFrame 未接线 → CellSize 回退 0.5,格子尺寸/整图缩放错\n"
                        "  - _antPrefab 未接线 → 工厂静默返回 null,蚂蚁视图缺失\n"
                        "  - _pixelPrefab 未接线 → 工厂静默返回 null,像素视图缺失\n"
                        "  - _antBoxPrefab 未接线 → 工厂静默返回 null,盒子视图缺失\n"
                        "  - Camera.main 未找到 → 道具瞄准/屏幕适配降级\n"
                        "  - _boxOutlineMat 未接线 → 盒子描边缺失(纯视觉)"),
              1);
}

TEST_F(AntGameNodeTest, EachMissingPieceOfTheSceneGivesItsOwnLine)
{
    LoadScene();
    // An object without view components: a layer that is set but lacks its view gets another line
    // than a layer that is not set.
    engine::GameObject& empty = engine::GameObject::Create("Empty");
    const AntLevelConfig level = PlainLevel(6, 6, 1, 1, 36);
    AntGameNode::SceneRefs full;
    full.pixelLayer = &driver->Find("AntGameNode/AntField")->GetTransform();
    full.pixelAreaFrame = engine::RectTransform::Of(*driver->Find("AntGameNode/AntField/PixelAreaFrame"));
    full.corridorFrame = engine::RectTransform::Of(*driver->Find("AntGameNode/AntField/CorridorFrame"));
    full.antLayer = &driver->Find("AntGameNode/AntNest")->GetTransform();
    full.boxLayer = &driver->Find("AntGameNode/BoxArea")->GetTransform();
    full.antHole = &driver->Find("AntGameNode/AntNest/AntHole")->GetTransform();
    full.bgPlane = &driver->Find("AntGameNode/BgPlane")->GetTransform();
    struct Row {
        const char* line;
        std::function<void(AntGameNode::SceneRefs&)> change;
    };
    const std::vector<Row> rows = {
        {"_pixelLayer 上缺 AntFieldView 组件 → 像素/机关视图不生成",
         [&](auto& r) { r.pixelLayer = &empty.GetTransform(); }},
        {"_antLayer 上缺 AntNestView 组件 → 蚂蚁视图不生成", [&](auto& r) { r.antLayer = &empty.GetTransform(); }},
        {"_boxLayer 上缺 BoxAreaView 组件 → 盒子视图/槽位不生成", [&](auto& r) { r.boxLayer = &empty.GetTransform(); }},
        {"_antHole 未接线 → 洞位回退硬编码 (0,-4.94) 且无洞障碍,蚂蚁进洞位置错", [](auto& r) { r.antHole = nullptr; }},
        {"_pixelAreaFrame 未接线 → CellSize 回退 0.5,格子尺寸/整图缩放错", [](auto& r) { r.pixelAreaFrame = nullptr; }},
    };
    for (const Row& row : rows) {
        // Each row starts from the complete references, so one gap is open at a time. As the
        // message is compared whole, a second line in it would fail the row.
        AntGameNode::SceneRefs refs = full;
        row.change(refs);
        node->SetSceneRefs(refs);
        LogLines log;
        node->LoadAndStart(level);
        EXPECT_EQ(
            log.Count(std::string("[Ant] 场景接线缺失(检查 AntGameNode Inspector 拖拽,回退已生效但玩法将异常):\n  - ") +
                      row.line),
            1)
            << row.line;
    }
    // With the references complete again the missing outline material is the sole gap, and it
    // comes under the milder heading for a degraded look.
    node->SetSceneRefs(full);
    node->SetBoxOutlineMaterial(nullptr);
    LogLines log;
    node->LoadAndStart(level);
    EXPECT_EQ(log.Count("[Ant] 场景接线降级:\n  - _boxOutlineMat 未接线 → 盒子描边缺失(纯视觉)"), 1);
    // 13 / 6 is about 2.17 for the level's 6 cells, which shows that the frame is used again and
    // not the fallback of 0.5.
    EXPECT_FLOAT_EQ(node->Mapper()->CellSize, 13.0f / 6.0f);
}

TEST_F(AntGameNodeTest, WinAndDeadlockReachTheLevelRunOnceEachUntilARevive)
{
    LoadScene();
    // Both wins travel in one batch here, while the deadlocks below come in separate calls; each
    // way has to give a single hand-off.
    std::vector<ViewCommand> won{ViewCommand::Of(ViewCommand::Type::LevelWon),
                                 ViewCommand::Of(ViewCommand::Type::LevelWon)};
    LogLines log;
    node->PlayCommands(won);
    EXPECT_EQ(log.Count("[Ant] LEVEL WON"), 1);

    node->LoadAndStart(PlainLevel(6, 6, 1, 1, 36));
    std::vector<ViewCommand> stuck{ViewCommand::Of(ViewCommand::Type::LevelDeadlock)};
    node->PlayCommands(stuck);
    // Filled again for each call, so the test does not depend on what PlayCommands leaves in the
    // vector.
    stuck = {ViewCommand::Of(ViewCommand::Type::LevelDeadlock)};
    node->PlayCommands(stuck);
    EXPECT_EQ(log.Count("[Ant] LEVEL DEADLOCK"), 1);
    EXPECT_EQ(Run().FailType, FailType::StepOut);
    // Reviving opens the deadlock hand-off again. The same log is used throughout, so the count
    // goes from 1 to 2.
    node->GameRevive();
    stuck = {ViewCommand::Of(ViewCommand::Type::LevelDeadlock)};
    node->PlayCommands(stuck);
    EXPECT_EQ(log.Count("[Ant] LEVEL DEADLOCK"), 2);
    // A replay after a win hands the next win off again.
    node->ReStartGame();
    won = {ViewCommand::Of(ViewCommand::Type::LevelWon)};
    node->PlayCommands(won);
    EXPECT_EQ(log.Count("[Ant] LEVEL WON"), 2);
}

TEST_F(AntGameNodeTest, FirstAcceptedTapStartsTheRunOnceAlsoAfterAReplayWhoseRecordIsRefused)
{
    LoadScene();
    driver->Step(40);
    // Tap returning true means that the press reached the box, not that the move was accepted:
    // this box stands behind the head and is refused.
    ASSERT_TRUE(driver->Tap(BoxAt(0, 1)->GetGameObject()));
    EXPECT_FALSE(Run().IsGameRealStart()) << "a refused tap is no move";
    ASSERT_TRUE(driver->Tap(BoxAt(0, 0)->GetGameObject()));
    EXPECT_TRUE(Run().IsGameRealStart());
    // Clearing the flag by hand makes a second GameStart visible: if the next accepted tap sent
    // one, the flag would be true again.
    Run().SetIsGameRealStart(false);
    driver->Step(30);
    ASSERT_TRUE(driver->Tap(BoxAt(1, 0)->GetGameObject()));
    EXPECT_FALSE(Run().IsGameRealStart()) << "GameStart comes once per run";

    // The replay's record is refused, so the level plays on; its first accepted tap starts the new run.
    UserData::SetLevelPass(6);
    // Level 7 follows the 6 passed. The file reads as valid JSON, but without a palette the record
    // is refused, so the replay takes another path than for a missing file.
    AntLevelConfig broken = PlainLevel(6, 6, 1, 1, 36);
    broken.palette.reset();
    WriteLevel(7, AntLevelJson::Write(broken));
    node->ReStartGame();
    EXPECT_EQ(node->Level()->levelId, 1);
    driver->Step(30);
    // Column 0 has already lost a box and may be empty, in which case BoxAt gives null and the
    // head of column 1 is used.
    AntBoxView* head = BoxAt(0, 0) != nullptr ? BoxAt(0, 0) : BoxAt(1, 0);
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(driver->Tap(head->GetGameObject()));
    EXPECT_TRUE(Run().IsGameRealStart());
}

TEST_F(AntGameNodeTest, DialogButtonOverAHeadTakesThePressAndTheBoxStays)
{
    LoadScene();
    driver->Step(40);
    AntBoxView* head = BoxAt(0, 0);
    // Taken before the dialog opens, while nothing of it can lie over the head.
    const auto point = driver->ScreenPointOf(head->GetGameObject());
    ASSERT_TRUE(point.has_value());
    Run().ShowLevelPause();
    driver->Step(30);
    engine::GameObject* button = driver->Find(UnderRoot("GamePausePanel/Frame/btn_music"));
    ASSERT_NE(button, nullptr);
    // Put the button where the head is seen.
    auto* rect = engine::RectTransform::Of(*button);
    engine::Vector2 local;
    // The anchored position is set in the parent's space and not in screen pixels, so the point is
    // converted through the parent's rectangle and the canvas's event camera.
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *engine::RectTransform::Of(*button->Parent()), *point,
        button->GetComponentInParent<engine::Canvas>()->EventCamera(), local));
    rect->SetAnchoredPosition(local);
    const std::int32_t before = QueueLength(0);
    EXPECT_FALSE(driver->Tap(head->GetGameObject())) << "the dialog's button lies on top";
    driver->Step(5);
    EXPECT_EQ(QueueLength(0), before);
    EXPECT_EQ(BoxAt(0, 0), head);
    EXPECT_FALSE(Run().IsGameRealStart());
}

TEST_F(AntGameNodeTest, AHudButtonOverAHeadTakesThePressAndOtherHudPartsLetItThrough)
{
    LoadScene();
    driver->Step(40);
    AntBoxView* head = BoxAt(0, 0);
    const auto point = driver->ScreenPointOf(head->GetGameObject());
    engine::GameObject* hudButton = driver->Find(UnderRoot("GameUIPanel/btn_shot"));
    ASSERT_NE(hudButton, nullptr);
    hudButton->SetActive(true);
    auto* rect = engine::RectTransform::Of(*hudButton);
    engine::Vector2 local;
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *engine::RectTransform::Of(*hudButton->Parent()), *point,
        hudButton->GetComponentInParent<engine::Canvas>()->EventCamera(), local));
    rect->SetAnchoredPosition(local);
    // Makes sure that the button really is the topmost object at the point; otherwise the failed
    // tap below could have another cause.
    ASSERT_EQ(driver->ObjectAt(*point)->IsChildOf(*hudButton), true);
    const std::int32_t before = QueueLength(0);
    engine::Button* button = hudButton->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    // Declared after the counter it captures, so the subscription ends before the counter goes out
    // of scope.
    engine::ScopedSubscription clicked(button->OnClick().Subscribe([&clicks] { ++clicks; }));

    // The button takes the press: the box behind it neither moves nor shakes.
    EXPECT_FALSE(driver->Tap(head->GetGameObject())) << "the HUD's button lies on top";
    driver->Step(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QueueLength(0), before);
    EXPECT_EQ(BoxAt(0, 0), head);
    EXPECT_FALSE(Run().IsGameRealStart());

    // A HUD part that takes no press (the same picture without its button) lets it through.
    button->SetEnabled(false);
    EXPECT_TRUE(driver->Tap(head->GetGameObject()));
    EXPECT_EQ(QueueLength(0), before - 1);
    EXPECT_TRUE(Run().IsGameRealStart());
}

} // namespace
} // namespace ant_view_test
