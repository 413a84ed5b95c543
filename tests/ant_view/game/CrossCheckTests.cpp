// The scene and the headless runner of `antdesign play` play the same level with the same taps and
// must give the same command lines (the tick, then CommandTrace's line) until the model reports the
// level over, with the same outcome. The scene is stepped at the runner's 0.05 s; a scene tap at tick
// n is a press in the frame of the node's n-th model step, so on both sides it follows that step.

#include "ant_logic/game/AntGameController.h"
#include "ant_logic/game/AntLevelAttempt.h"
#include "ant_logic/simulation/CommandTrace.h"
#include "ant_logic/simulation/HeadlessLevelBuilder.h"
#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/RunSession.h"
#include "ant_logic/simulation/ScriptedPlay.h"
#include "ant_view/box/ClampRopeOverlay.h"
#include "ant_view/box/LockItemView.h"
#include "ant_view/game/LevelLoader.h"
#include "ant_view/game/ViewCommandExecutor.h"
#include "ant_view/pixel/AntBigBlockView.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/AntPixelCoverView.h"
#include "ant_view/pixel/CaveView.h"
#include "ant_view/pixel/CoverBlockOverlay.h"
#include "ant_view/pixel/KeyIconStagingArea.h"
#include "ant_view/pixel/PixelPointView.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SceneTextLabel.h"
#include "tests/ant_view/support/AntSceneFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace ant_view_test {
namespace {

struct Tap {
    std::int64_t tick;
    int col;
};

struct Played {
    std::vector<std::string> lines;
    std::int64_t overTick = -1;
    bool won = false;
    bool deadlocked = false;
};

constexpr std::int64_t MaxTicks = 3000;

// The runner of `antdesign play`: bind commands at tick 0, each tap after its tick's step.
Played PlayHeadless(const AntLevelConfig& level, const std::vector<Tap>& taps)
{
    Played played;
    std::string error;
    std::unique_ptr<HeadlessLevelRuntime> runtime = HeadlessLevelBuilder::Build(level, 1, error);
    EXPECT_NE(runtime, nullptr) << error;
    if (runtime == nullptr) {
        return played;
    }
    const CommandTrace trace(runtime->Queue);
    for (const ViewCommand& command : runtime->Controller->ConsumeBindCommands()) {
        played.lines.push_back("0 " + trace.Line(command));
    }
    RunSession session(std::move(runtime), 1);
    session.SetCommandObserver([&](const ViewCommand& command) {
        played.lines.push_back(std::to_string(session.SimTicksTotal()) + " " + trace.Line(command));
    });
    const AntGameController& engine = *session.Runtime().Controller;
    std::size_t next = 0;
    const auto tapDue = [&] {
        while (next < taps.size() && taps[next].tick == session.SimTicksTotal()) {
            session.Tap(taps[next++].col);
        }
    };
    tapDue();
    while (!engine.IsLevelOver() && session.SimTicksTotal() < MaxTicks) {
        session.Advance();
        tapDue();
    }
    played.overTick = engine.IsLevelOver() ? session.SimTicksTotal() : -1;
    played.won = engine.IsLevelWon();
    played.deadlocked = engine.IsLevelDeadlocked();
    return played;
}

// `antdesign play --as-scene`: its command lines, and the ticks of the taps it refused.
Played PlayAsScene(const AntLevelConfig& level, const std::vector<Tap>& taps,
                   std::vector<std::int64_t>* refused = nullptr)
{
    Played played;
    std::vector<ScriptedPlay::Tap> script;
    for (const Tap& tap : taps) {
        script.push_back({static_cast<std::int32_t>(tap.tick), tap.col});
    }
    std::string error;
    const auto result = ScriptedPlay::Run(
        level, 1, script, true,
        [&](const std::string& line) {
            const std::size_t space = line.find(' ');
            if (line.compare(space + 1, 4, "tap ") != 0) {
                played.lines.push_back(line);
            } else if (refused != nullptr && line.find(" refused: ") != std::string::npos) {
                refused->push_back(std::stoll(line.substr(0, space)));
            }
        },
        error);
    EXPECT_TRUE(result.has_value()) << error;
    if (!result) {
        return played;
    }
    played.won = result->Outcome == SimOutcome::Won;
    played.deadlocked = result->Outcome == SimOutcome::Deadlocked;
    played.overTick = result->Outcome != SimOutcome::Frozen ? result->Ticks : -1;
    return played;
}

// The first tick whose lines hold the command, in a run through `--as-scene` with those taps.
std::int64_t TickOf(const AntLevelConfig& level, const std::vector<Tap>& taps, const std::string& command)
{
    for (const std::string& line : PlayAsScene(level, taps).lines) {
        if (line.find(" " + command) != std::string::npos) {
            return std::stoll(line.substr(0, line.find(' ')));
        }
    }
    ADD_FAILURE() << command << " never came";
    return 0;
}

class CrossCheckTest : public shell_test::ShellTest {
protected:
    CrossCheckTest()
    {
        RegisterAll();
        AntView::ClearFrameCache();
        AntGameScene::Register(driver->App());
        StartRunServices();
    }

    // Sees each command the scene plays, before it is played.
    using CommandHook = std::function<void(const ViewCommand&, AntGameNode&)>;

    Played PlayScene(const AntLevelConfig& level, const std::vector<Tap>& taps, const CommandHook& hook = nullptr)
    {
        Played played;
        EXPECT_TRUE(driver->LoadScene(AntGameScene::Name));
        driver->Step(1);
        AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
        EXPECT_NE(node, nullptr);
        if (node == nullptr) {
            return played;
        }
        std::unique_ptr<CommandTrace> trace;
        AntGameNode::SetLevelObserver(
            [&](const AntGameNode& built) { trace = std::make_unique<CommandTrace>(built.Attempt()->Queue); });
        ViewCommandExecutor::SetObserver([&](const ViewCommand& command) {
            played.lines.push_back(std::to_string(node->ModelSteps()) + " " + trace->Line(command));
            if (hook) {
                hook(command, *node);
            }
        });
        node->LoadAndStart(level);
        std::size_t next = 0;
        engine::Vector2 pressed;
        bool down = false;
        while (node->ModelSteps() < MaxTicks) {
            const AntGameController* model = node->Controller();
            if (model->IsLevelOver()) {
                played.overTick = node->ModelSteps();
                played.won = model->IsLevelWon();
                played.deadlocked = model->IsLevelDeadlocked();
                break;
            }
            if (down) {
                engine::Input::QueueMousePosition(pressed);
                engine::Input::QueueMouseButton(0, false);
                down = false;
            }
            if (next < taps.size() && taps[next].tick == node->ModelSteps() + 1) {
                const BoxAreaView::ItemList* list = node->BoxArea()->TryGetColumnList(taps[next].col);
                EXPECT_TRUE(list != nullptr && !list->empty()) << "tick " << taps[next].tick;
                const auto point = driver->ScreenPointOf(list->front()->GetGameObject());
                EXPECT_TRUE(point.has_value());
                pressed = *point;
                engine::Input::QueueMousePosition(pressed);
                engine::Input::QueueMouseButton(0, true);
                down = true;
                ++next;
            }
            driver->Step(1, LevelSimulator::Dt);
        }
        EXPECT_EQ(next, taps.size()) << "every tap was made";
        ViewCommandExecutor::SetObserver(nullptr);
        AntGameNode::SetLevelObserver(nullptr);
        return played;
    }

    // A press on the object where the player sees it, released a frame later, as the scene reads taps.
    void PressAndRelease(const engine::GameObject& object)
    {
        const auto point = driver->ScreenPointOf(object);
        ASSERT_TRUE(point.has_value());
        engine::Input::QueueMousePosition(*point);
        engine::Input::QueueMouseButton(0, true);
        driver->Step(1);
        engine::Input::QueueMousePosition(*point);
        engine::Input::QueueMouseButton(0, false);
        driver->Step(1);
    }

    void Compare(const AntLevelConfig& level, const std::vector<Tap>& taps, bool expectWon,
                 const CommandHook& hook = nullptr)
    {
        ExpectSameLines(PlayHeadless(level, taps), PlayScene(level, taps, hook), taps, expectWon);
    }

    // Every line of the headless run up to its end is the scene's, and the two end alike.
    static void ExpectSameLines(const Played& headless, const Played& scene, const std::vector<Tap>& taps,
                                bool expectWon)
    {
        ASSERT_GT(headless.overTick, 0) << "the headless run ends";
        EXPECT_EQ(scene.overTick, headless.overTick);
        EXPECT_EQ(scene.won, headless.won);
        EXPECT_EQ(scene.deadlocked, headless.deadlocked);
        EXPECT_EQ(headless.won, expectWon);
        const auto upTo = [&](const Played& played) {
            std::vector<std::string> kept;
            for (const std::string& line : played.lines) {
                if (std::stoll(line.substr(0, line.find(' '))) <= headless.overTick) {
                    kept.push_back(line);
                }
            }
            return kept;
        };
        const std::vector<std::string> a = upTo(headless);
        const std::vector<std::string> b = upTo(scene);
        EXPECT_GE(a.size(), taps.size());
        if (expectWon) {
            const auto ants = std::count_if(a.begin(), a.end(), [](const std::string& line) {
                return line.find("AntEnterState") != std::string::npos;
            });
            EXPECT_GT(ants, 20) << "the run plays ants, not only taps";
        }
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(b[i], a[i]) << "line " << i;
        }
        EXPECT_EQ(b.size(), a.size());
    }

    // Taps chosen by a headless run: every 10 ticks from tick 12, the first column whose head the model
    // takes while a slot is free; the list a player who only ever taps takeable heads would make.
    static std::vector<Tap> TakeableHeads(const AntLevelConfig& level)
    {
        std::vector<Tap> taps;
        std::string error;
        std::unique_ptr<HeadlessLevelRuntime> runtime = HeadlessLevelBuilder::Build(level, 1, error);
        EXPECT_NE(runtime, nullptr) << error;
        if (runtime == nullptr) {
            return taps;
        }
        runtime->Controller->ConsumeBindCommands();
        RunSession session(std::move(runtime), 1);
        const AntGameController& model = *session.Runtime().Controller;
        while (!model.IsLevelOver() && session.SimTicksTotal() < MaxTicks) {
            session.Advance();
            const std::int64_t tick = session.SimTicksTotal();
            if (tick < 12 || (tick - 12) % 10 != 0 || model.IsSlotsFull()) {
                continue;
            }
            for (int col = 0; col < level.boxColumns; ++col) {
                if (model.CanClickBox(col)) {
                    taps.push_back({tick, col});
                    session.Tap(col);
                    break;
                }
            }
        }
        return taps;
    }

    // One tap on every box, columns in turn, 6 ticks apart from tick 12 (after the entry activation).
    static std::vector<Tap> EveryBox(const AntLevelConfig& level, int maxTaps = 100)
    {
        std::map<int, int> left;
        for (const auto& box : *level.boxes) {
            ++left[box->col];
        }
        std::vector<Tap> taps;
        std::int64_t tick = 12;
        while (static_cast<int>(taps.size()) < maxTaps) {
            bool any = false;
            for (auto& [col, count] : left) {
                if (count == 0 || static_cast<int>(taps.size()) >= maxTaps) {
                    continue;
                }
                --count;
                any = true;
                taps.push_back({tick, col});
                tick += 6;
            }
            if (!any) {
                break;
            }
        }
        return taps;
    }
};

// Each column, head first: the head's kind (a lock's colour and keys), then every box's colour and ants,
// "-" for a placeholder.
std::vector<std::string> ColumnItems(const BoxQueue& queue)
{
    std::vector<std::string> columns;
    for (std::int32_t col = 0; col < queue.ColumnCount(); ++col) {
        std::string text;
        if (const QueueItem* head = queue.PeekItem(col)) {
            text = ToString(head->Kind());
            if (const LockItem* lock = head->As<LockItem>()) {
                text += " " + std::to_string(lock->Color) + "/" + std::to_string(lock->KeyCount);
            }
        }
        text += ":";
        for (std::int32_t i = 0; i < queue.ColumnLength(col); ++i) {
            const AntBox* box = queue.PeekAt(col, i);
            text += box != nullptr ? " " + std::to_string(box->Color) + "x" + std::to_string(box->AntCount) : " -";
        }
        columns.push_back(text);
    }
    return columns;
}

// Each cell's colour and state, row by row.
std::string Cells(const PixelGrid& grid)
{
    std::string text;
    for (std::int32_t r = 0; r < grid.Rows(); ++r) {
        for (std::int32_t c = 0; c < grid.Cols(); ++c) {
            const PixelGrid::Cell& cell = grid.GetCell(r, c);
            text += std::to_string(cell.Color) + ToString(cell.State).substr(0, 1) + " ";
        }
        text += "\n";
    }
    return text;
}

TEST_F(CrossCheckTest, EveryLevelBuildsTheSameAttemptInTheSceneAndHeadless)
{
    // The shipped levels and the mechanic fixtures.
    std::vector<std::string> names;
    for (const std::string& dir : {std::string(ANT_RESOURCES_DIR) + "/Configs/Ant",
                                   std::string(ANT_TEST_FIXTURES_DIR) + "/fixtures/Configs/Ant"}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".json") {
                names.push_back(entry.path().stem().string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        const auto level = LevelLoader::LoadFromResources(name);
        ASSERT_TRUE(level.has_value()) << name;
        std::string error;
        const std::unique_ptr<HeadlessLevelRuntime> headless = HeadlessLevelBuilder::Build(*level, 1, error);
        ASSERT_NE(headless, nullptr) << name << ": " << error;
        const CommandTrace headlessTrace(headless->Queue);
        std::vector<std::string> expected;
        for (const ViewCommand& command : headless->Controller->ConsumeBindCommands()) {
            expected.push_back(headlessTrace.Line(command));
        }

        ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
        driver->Step(1);
        AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
        ASSERT_NE(node, nullptr);
        std::unique_ptr<CommandTrace> trace;
        std::vector<std::string> played;
        AntGameNode::SetLevelObserver(
            [&](const AntGameNode& built) { trace = std::make_unique<CommandTrace>(built.Attempt()->Queue); });
        ViewCommandExecutor::SetObserver([&](const ViewCommand& command) { played.push_back(trace->Line(command)); });
        node->LoadAndStart(*level);
        ViewCommandExecutor::SetObserver(nullptr);
        AntGameNode::SetLevelObserver(nullptr);
        const AntLevelAttempt* attempt = node->Attempt();
        ASSERT_NE(attempt, nullptr) << name;

        EXPECT_EQ(played, expected) << name << ": the bind commands";
        EXPECT_EQ(ColumnItems(attempt->Queue), ColumnItems(headless->Queue)) << name;
        EXPECT_EQ(attempt->Slots.HasBlockedSlot(), headless->Slots.HasBlockedSlot()) << name;
        EXPECT_EQ(attempt->HiddenInRecordOrder, headless->HiddenInRecordOrder) << name;
        EXPECT_EQ(Cells(attempt->Grid), Cells(headless->Grid)) << name;
    }
}

TEST_F(CrossCheckTest, LevelOneGivesTheHeadlessRunnersLines)
{
    const auto level = LevelLoader::LoadFromResources("1");
    ASSERT_TRUE(level.has_value());
    Compare(*level, EveryBox(*level), true);
}

TEST_F(CrossCheckTest, TestLevelGivesTheHeadlessRunnersLines)
{
    const auto level = LevelLoader::LoadFromResources("1001");
    ASSERT_TRUE(level.has_value());
    Compare(*level, EveryBox(*level), true);
}

TEST_F(CrossCheckTest, DeadlockingLevelGivesTheHeadlessRunnersLines)
{
    // tests/ant_view/fixtures: a ring of colour 1 round a 3 x 3 core of colour 2; five core boxes fill
    // the slot bar while no ant of theirs can reach a core cell.
    const auto level = LevelLoader::LoadFromResources("9001");
    ASSERT_TRUE(level.has_value());
    std::vector<Tap> taps;
    for (int i = 0; i < 5; ++i) {
        taps.push_back({12 + 6 * i, 0});
    }
    Compare(*level, taps, false);
}

TEST_F(CrossCheckTest, IceLevelGivesTheHeadlessRunnersLinesAndItsCoverBreaks)
{
    // tests/ant_view/fixtures: 6 x 4 cells of colour 1, an ice cover of 3 over the 2 x 2 middle.
    const auto level = LevelLoader::LoadFromResources("9002");
    ASSERT_TRUE(level.has_value());
    Compare(*level, EveryBox(*level), true);
    const AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->AntField()->IceOverlay()->CoverOf(1), nullptr) << "the cover broke on the way to the win";

    ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
    driver->Step(1);
    AntGameNode* fresh = driver->Find<AntGameNode>("AntGameNode");
    ASSERT_NE(fresh, nullptr);
    fresh->LoadAndStart(*level);
    const AntPixelCoverView* cover = fresh->AntField()->IceOverlay()->CoverOf(1);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->Number()->Text(), "3");
    EXPECT_FALSE(fresh->AntField()->PixelAt(GridPos(1, 2))->GetGameObject().ActiveSelf()) << "under the ice";
    EXPECT_TRUE(fresh->AntField()->PixelAt(GridPos(0, 2))->GetGameObject().ActiveSelf());
}

TEST_F(CrossCheckTest, StagedKeyLevelGivesTheHeadlessRunnersLinesAndTheKeyWaitsInTheHudsRow)
{
    // tests/ant_view/fixtures: a ring of colour 3 round a ring of colour 8 round a key of colour 8; the
    // lock of colour 8 stands behind column 1's box, so the key waits in the row until that box leaves.
    const auto level = LevelLoader::LoadFromResources("9251");
    ASSERT_TRUE(level.has_value());
    const std::vector<Tap> taps{{12, 0}, {24, 0}, {36, 0}, {100, 1}};
    int opened = 0;
    Compare(*level, taps, true, [&](const ViewCommand& command, AntGameNode& node) {
        if (command.type != ViewCommand::Type::LockOpen) {
            return;
        }
        ++opened;
        const KeyIconStagingArea& row = *node.AntField()->KeyStaging();
        ASSERT_EQ(row.Staged().size(), 1u) << "the key waited in the row";
        EXPECT_FALSE(row.OwnsContainer()) << "the HUD's own key-staging-area";
        EXPECT_GT(row.Staged()[0]->Rect->LocalScale().x, 0.5f) << "its icon popped up";
        EXPECT_EQ(row.Staged()[0]->Rect->AnchoredPosition(), engine::Vector2(25, -50));
    });
    EXPECT_EQ(opened, 1);
}

TEST_F(CrossCheckTest, HammerLevelGivesTheHeadlessRunnersLinesAndTheWoodBreaksWhenTheHammerLands)
{
    // tests/ant_view/fixtures: two hammers behind column 0's first box strike the only wooden block
    // (2 hit points) in one list: the first lowers it, the second breaks it.
    const auto level = LevelLoader::LoadFromResources("9252");
    ASSERT_TRUE(level.has_value());
    Compare(*level, EveryBox(*level), true);
    const AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->AntField()->WoodenOverlay()->CoverOf(1), nullptr);
}

TEST_F(CrossCheckTest, TwoHeadLocksOfOneColourBothLeaveAndTheirColumnsPlayOn)
{
    // tests/ant_view/fixtures: locks of colour 5 needing 2 (column 0) and 1 (column 1) head their
    // columns; keys are reached one by one. The model opens column 1's lock with the first key while
    // that key flies to column 0's lock (the lowest head lock of its colour).
    const auto level = LevelLoader::LoadFromResources("9254");
    ASSERT_TRUE(level.has_value());
    const std::vector<Tap> taps{{12, 2}, {24, 2}, {36, 2}, {48, 1}, {130, 0}};
    Compare(*level, taps, true);

    ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
    driver->Step(1);
    AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
    ASSERT_NE(node, nullptr);
    node->LoadAndStart(*level);
    const auto headIsBox = [&](int col) {
        const BoxAreaView::ItemList* list = node->BoxArea()->TryGetColumnList(col);
        return list != nullptr && !list->empty() && dynamic_cast<AntBoxView*>(list->front().Get()) != nullptr;
    };
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(headIsBox(1)) << "column 1's lock left although the key flew to column 0's";
    EXPECT_TRUE(node->Controller()->CanClickBox(1));
    EXPECT_FALSE(headIsBox(0));
}

TEST_F(CrossCheckTest, ClampLevelGivesTheHeadlessRunnersLines)
{
    // 9253 again: column 0 is tapped a second time only once the clamp's cut has played out, since until
    // then the scene still shows the clamp at that column's head.
    const auto level = LevelLoader::LoadFromResources("9253");
    ASSERT_TRUE(level.has_value());
    Compare(*level, {{12, 0}, {18, 1}, {24, 1}, {30, 1}, {100, 0}, {130, 0}}, true);
}

TEST_F(CrossCheckTest, ClampLevelPlaysToItsWinByTapsOnTheHeads)
{
    // tests/ant_view/fixtures: a clamp behind column 0's first box; it cuts the chain over the fifth
    // slot when it reaches the head.
    const auto level = LevelLoader::LoadFromResources("9253");
    ASSERT_TRUE(level.has_value());
    ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
    driver->Step(1);
    AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
    ASSERT_NE(node, nullptr);
    node->LoadAndStart(*level);
    ASSERT_NE(node->BoxArea()->ClampRope()->Rope(), nullptr);
    driver->StepSeconds(0.6f);
    int taps = 0;
    for (int frame = 0; frame < 3000 && !node->Controller()->IsLevelOver(); frame += 12) {
        driver->StepSeconds(0.2f);
        for (int col = 0; col < 2; ++col) {
            const BoxAreaView::ItemList* list = node->BoxArea()->TryGetColumnList(col);
            if (list == nullptr || list->empty() || !node->Controller()->CanClickBox(col)) {
                continue;
            }
            // A clamp stays the view's head until its cut has played out.
            auto* head = dynamic_cast<AntBoxView*>(list->front().Get());
            if (head == nullptr) {
                continue;
            }
            PressAndRelease(head->GetGameObject());
            ++taps;
            break;
        }
    }
    EXPECT_TRUE(node->Controller()->IsLevelWon());
    EXPECT_EQ(taps, 6);
    EXPECT_EQ(node->BoxArea()->ClampRope()->Rope(), nullptr) << "the chain was cut";
}

} // namespace
} // namespace ant_view_test

namespace ant_view_test {
namespace {

// The three picture mechanics' fixtures (tests/ant_view/fixtures), each a 4 x 4 picture over two columns.
using MechanicFixtureTest = CrossCheckTest;

TEST_F(MechanicFixtureTest, BigBlockLevelGivesTheHeadlessRunnersLinesAndItsBlockGoes)
{
    // A 2 x 2 block of colour 2 (hp 4) inside a ring of colour 1.
    const auto level = LevelLoader::LoadFromResources("9003");
    ASSERT_TRUE(level.has_value());
    Compare(*level, EveryBox(*level), true);
    const AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
    EXPECT_EQ(node->AntField()->BigBlockCount(), 0u) << "carried away on the way to the win";

    ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
    driver->Step(1);
    AntGameNode* fresh = driver->Find<AntGameNode>("AntGameNode");
    fresh->LoadAndStart(*level);
    const AntBigBlockView* block = fresh->AntField()->BigBlock(1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Number()->Text(), "4");
    EXPECT_EQ(fresh->AntField()->BigBlockAt(GridPos(2, 2)), block);
    EXPECT_EQ(fresh->AntField()->PixelAt(GridPos(1, 1)), nullptr) << "the block draws its own cells";
}

TEST_F(MechanicFixtureTest, QuestionLevelGivesTheHeadlessRunnersLinesAndRevealsEveryMark)
{
    // Two hidden cells inside the picture, a question box at the head of column 0 and one second in
    // column 1.
    const auto level = LevelLoader::LoadFromResources("9004");
    ASSERT_TRUE(level.has_value());

    ASSERT_TRUE(driver->LoadScene(AntGameScene::Name));
    driver->Step(1);
    AntGameNode* fresh = driver->Find<AntGameNode>("AntGameNode");
    fresh->LoadAndStart(*level);
    const PixelPointView* hidden = fresh->AntField()->PixelAt(GridPos(1, 2));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->Renderer()->GetGameObject().ActiveSelf()) << "hidden under its mark";
    const AntBoxView* second = dynamic_cast<const AntBoxView*>(fresh->BoxArea()->TryGetColumnList(1)->at(1).Get());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsQuestionMarkObscured());
    driver->StepSeconds(1.0f);
    const AntBoxView* head = dynamic_cast<const AntBoxView*>(fresh->BoxArea()->TryGetColumnList(0)->front().Get());
    EXPECT_FALSE(head->IsQuestionMarkObscured()) << "a head shows its colour";
    EXPECT_TRUE(second->IsQuestionMarkObscured());

    Compare(*level, EveryBox(*level), true);
}

TEST_F(MechanicFixtureTest, CaveLevelGivesTheHeadlessRunnersLines)
{
    const auto level = LevelLoader::LoadFromResources("9005");
    ASSERT_TRUE(level.has_value());
    Compare(*level, EveryBox(*level), true);
}

TEST_F(MechanicFixtureTest, CaveLevelPlaysToItsWinPushingItsWholeStock)
{
    // A 2 x 1 cave on the top row holding 2 cells of colour 2 over two cells of that colour.
    const auto level = LevelLoader::LoadFromResources("9005");
    ASSERT_TRUE(level.has_value());
    const Played scene = PlayScene(*level, EveryBox(*level));
    EXPECT_TRUE(scene.won);
    const auto count = [&scene](std::string_view kind) {
        return std::count_if(scene.lines.begin(), scene.lines.end(),
                             [kind](const std::string& line) { return line.find(kind) != std::string::npos; });
    };
    EXPECT_EQ(count("CavePush"), 2);
    EXPECT_EQ(count("CaveDisappear"), 1);
    driver->StepSeconds(0.5f);
    const AntGameNode* node = driver->Find<AntGameNode>("AntGameNode");
    EXPECT_EQ(node->AntField()->Cave(1), nullptr);
    EXPECT_EQ(node->AntField()->GetGameObject().FindChild("Cave_1"), nullptr) << "shrunk away";
}

// tests/ant_view/fixtures, one level per box mechanic, each won by taps on takeable heads.
class BoxMechanicCrossCheckTest : public CrossCheckTest {
protected:
    void PlayToTheWin(const char* id)
    {
        const auto level = LevelLoader::LoadFromResources(id);
        ASSERT_TRUE(level.has_value());
        const std::vector<Tap> taps = TakeableHeads(*level);
        ASSERT_FALSE(taps.empty());
        Compare(*level, taps, true);
    }
};

// A pipe with its guard and two boxes inside, a box behind it and another column.
TEST_F(BoxMechanicCrossCheckTest, PipeLevel) { PlayToTheWin("9601"); }
// A pair in one column and a pair over two columns, one of its boxes a question box.
TEST_F(BoxMechanicCrossCheckTest, ConnectedPairsLevel) { PlayToTheWin("9602"); }
// A frozen head and a frozen question box further back.
TEST_F(BoxMechanicCrossCheckTest, FrozenLevel) { PlayToTheWin("9603"); }
// A shut and an open switch box.
TEST_F(BoxMechanicCrossCheckTest, SwitchLevel) { PlayToTheWin("9604"); }
// A frozen switch box at a head.
TEST_F(BoxMechanicCrossCheckTest, FrozenSwitchLevel) { PlayToTheWin("9605"); }
// A swap pair of two colours.
TEST_F(BoxMechanicCrossCheckTest, SwapLevel) { PlayToTheWin("9606"); }
// Cursed boxes between plain heads.
TEST_F(BoxMechanicCrossCheckTest, CursedLevel) { PlayToTheWin("9607"); }

} // namespace
} // namespace ant_view_test

namespace ant_view_test {
namespace {

// `antdesign play --as-scene` against the scene: taps the scene does not take (too early, or on a
// column whose opened lock is still on screen) are refused on both sides, and the lines agree. One
// script a row, each in a fresh game.
struct AsSceneScript {
    AntLevelConfig Level;
    std::vector<Tap> Taps;
    // The ticks of the taps both refuse.
    std::vector<std::int64_t> Refused;
};

struct AsSceneRow {
    const char* Name;
    std::function<AsSceneScript()> Make;
};

void PrintTo(const AsSceneRow& row, std::ostream* out) { *out << row.Name; }

const AsSceneRow AsSceneRows[] = {
    // The boxes come alive after 0.5 s: the scene reads the tap of tick 11 first.
    {"TapsFromTheFirstTick",
     [] {
         return AsSceneScript{*LevelLoader::LoadFromResources("1001"),
                              {{1, 0}, {6, 1}, {10, 0}, {11, 0}, {17, 1}, {23, 0}, {29, 1}},
                              {1, 6, 10}};
     }},
    // 9254: the first key is reached at once, and the model opens column 1's lock with it while the key
    // flies to column 0's; column 0's lock opens with the third key, waits 0.45 s for it to land, then
    // shrinks away for 0.25 s.
    {"TwoHeadLocksOfOneColour",
     [] {
         AsSceneScript script{
             *LevelLoader::LoadFromResources("9254"), {{5, 1}, {12, 2}, {24, 2}, {36, 2}, {48, 1}}, {5}};
         const std::int64_t opened = TickOf(script.Level, script.Taps, "LockOpen Col=0 Color=5");
         script.Taps.insert(script.Taps.end(), {{opened + 1, 0}, {opened + 13, 0}, {opened + 14, 0}});
         script.Refused.insert(script.Refused.end(), {opened + 1, opened + 13});
         return script;
     }},
    // 9251 with a second box behind column 1's lock: the key waited in the HUD's row and flies out when
    // the lock reaches the head at the tap on column 1.
    {"AStagedKey",
     [] {
         AsSceneScript script{*LevelLoader::LoadFromResources("9251"), {{12, 0}, {24, 0}, {36, 0}, {100, 1}}, {}};
         for (auto& box : *script.Level.boxes) {
             if (box->col == 1) {
                 box->antCount = 3;
             }
         }
         AntBoxConfig behind;
         behind.col = 1;
         behind.antCount = 3;
         behind.color = 8;
         script.Level.boxes->push_back(behind);
         EXPECT_EQ(TickOf(script.Level, script.Taps, "LockOpen Col=1 Color=8"), 100) << "the lock opens at the tap";
         script.Taps.insert(script.Taps.end(), {{101, 1}, {113, 1}, {114, 1}});
         script.Refused = {101, 113};
         return script;
     }},
};

class AsSceneTest : public CrossCheckTest, public ::testing::WithParamInterface<AsSceneRow> {};

TEST_P(AsSceneTest, RefusesWhatTheSceneRefusesAndGivesItsLines)
{
    const AsSceneScript script = GetParam().Make();
    std::vector<std::int64_t> refused;
    const Played asScene = PlayAsScene(script.Level, script.Taps, &refused);
    EXPECT_EQ(refused, script.Refused);
    ExpectSameLines(asScene, PlayScene(script.Level, script.Taps), script.Taps, true);
    // The plain runner takes those taps, and its lines part from the scene's.
    EXPECT_NE(PlayHeadless(script.Level, script.Taps).lines, asScene.lines);
}

INSTANTIATE_TEST_SUITE_P(Scripts, AsSceneTest, ::testing::ValuesIn(AsSceneRows),
                         [](const ::testing::TestParamInfo<AsSceneRow>& row) { return std::string(row.param.Name); });

} // namespace
} // namespace ant_view_test
