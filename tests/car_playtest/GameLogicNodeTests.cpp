// The car play-test played through "GameScene" as a designer plays it: taps at the cars, 1/60 s
// frames, the level run in its play-test state.

#include "tests/car_playtest/support/CarLevelRun.h"

#include "car_playtest/pieces/BlockItem.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/LayerMask.h"
#include "services/UserData.h"

namespace {

using CarSceneTesting::CarLevelRun;

// Adds nothing to `CarLevelRun`; the class only names the group. Both of its tests load a fixture
// level with `Play`, tap cells, let game time run with `Idle` or `UntilSlotsFree`, and then read
// counted sounds, log entries and open panels. Time has to pass between a tap and its verdict,
// because parking, boarding and departure are spread over frames.
class CarPlaytest : public CarLevelRun {};

TEST_F(CarPlaytest, AColumnOfCarsIsWonInOrder)
{
    engine::ScopedLogCapture capture(false);
    GameLogicNode& node = Play("car_win_3x1");
    ASSERT_EQ(node.alreadySlotItems.size(), 3u);
    // Both cameras must frame the board alike: the prop modes switch `carCamera` on over the same
    // cars, and a different size or height would shift what it shows against the main view.
    for (engine::Camera* camera : {node.mainCamera.Get(), node.carCamera.Get()}) {
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), 19.0f);
        EXPECT_FLOAT_EQ(camera->GetTransform().Position().y, -3.0f);
    }
    EXPECT_FALSE(GameRuntimeManager::Instance().IsGameRealStart());

    // Row 0 is the far end of the column. Cars leave towards the higher rows, so with rows 1 and 2
    // still occupied this tap is refused and no car moves.
    TapCell(0, 0);
    EXPECT_EQ(Count("CarCanot"), 1);
    EXPECT_TRUE(GameRuntimeManager::Instance().IsGameRealStart()) << "a refused tap starts the clock";
    Idle(0.5f);

    // Top row first, since each car is freed only by the departure of those above it. Waiting for
    // the slots after each tap means at most one car is parked at a time.
    for (const int row : {2, 1, 0}) {
        TapCell(row, 0);
        EXPECT_TRUE(UntilSlotsFree()) << "row " << row;
    }
    // A slot clears when its car starts to leave, so `UntilSlotsFree` can return while the last
    // car is still on its way out. The win panel is only expected after that.
    Idle(1.5f); // the last departure
    // Four taps were made but three clicks are counted: the refused one gives `CarCanot` instead.
    EXPECT_EQ(Count("CarClick"), 3);
    EXPECT_EQ(Count("CarFull"), 3);
    EXPECT_TRUE(IsOpen<GameWinPanel>());
    EXPECT_TRUE(node.blocksMap.empty());
}

TEST_F(CarPlaytest, TwoParkedCarsWithNoPassengerFail)
{
    engine::ScopedLogCapture capture(false);
    Play("car_fail_2x1");
    TapCell(0, 0);
    // One car is parked, but a slot is free and the second car can still be sent, so two seconds
    // of waiting must not lose the level.
    Idle(2.0f);
    EXPECT_FALSE(IsOpen<GameFailPanel>());
    TapCell(0, 1);
    Idle(2.0f);
    // Counted by hand instead of with `Contains`, so that a failure reported twice is caught too.
    // The text is the message for "all slots taken, no passenger on the way or queueing"; the
    // boards with a free slot further down expect a different one.
    int fails = 0;
    for (const engine::LogEntry& entry : capture.Entries()) {
        fails += entry.message == "Game Fail!! 所有车位已满且无乘客在路上或排队" ? 1 : 0;
    }
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(IsOpen<GameFailPanel>());
}

// Boards with two usable slots where a slot stays free: lost once nothing can move any more.
struct StuckBoard {
    // Also becomes the name of the test case, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    int width;
    int height;
    // Replaces the pieces of the fixture level completely; cells not listed here stay empty.
    std::vector<BlockConfig> pieces;
    // The colours of a single column, front passenger first.
    std::vector<BlockColor> passengers;
    // Row, then column, of the one tap that is made.
    std::pair<int, int> tap;
    // Seconds between the tap and the verdict. It must cover everything the tap sets off: 0.5 is
    // enough for a refused tap, while a car that boards three passengers and drives off first is
    // given 8.
    float idle;
    // Expected of the fail panel and of the log message alike, so `false` demands that neither
    // appears.
    bool lost;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `StuckBoard`. Without it a failing case would be printed as raw bytes.
void PrintTo(const StuckBoard& board, std::ostream* out) { *out << board.name; }

// Builds one piece with an id derived from its cell: (0, 0) gives 1, (1, 0) gives 11 and (1, 1)
// gives 12. The ids stay distinct as long as columns run from 0 to 9. Fields not set here keep
// their defaults.
BlockConfig BoardPiece(BlockType type, int row, int col, BlockColor color)
{
    BlockConfig config;
    config.UniqId = row * 10 + col + 1;
    config.Row = row;
    config.Col = col;
    config.Color = color;
    config.BlockType = type;
    return config;
}

/// A car walled in at (0, 0) behind barriers at (1, 0) and (0, 1), and a free car of a colour at (1, 1).
std::vector<BlockConfig> WalledCarBeside(BlockColor free)
{
    // On a board two rows high the car at (1, 1) is already in the top row and can leave at once.
    // Its going does not help the yellow car, which touches (1, 1) only at a corner and keeps a
    // barrier on both open sides.
    return {BoardPiece(BlockType::Barrier, 1, 0, BlockColor::Red),
            BoardPiece(BlockType::Barrier, 0, 1, BlockColor::Red),
            BoardPiece(BlockType::Block, 0, 0, BlockColor::Yellow), BoardPiece(BlockType::Block, 1, 1, free)};
}

// `CarLevelRun` already brings the GoogleTest base class, so only the parameter interface is
// added; `TestWithParam` would bring in a second one.
class CarPlaytestStuck : public CarLevelRun, public ::testing::WithParamInterface<StuckBoard> {};

TEST_P(CarPlaytestStuck, IsLostOnceNothingCanMoveAlsoWithAFreeSlot)
{
    const StuckBoard& board = GetParam();
    engine::ScopedLogCapture capture(false);
    // The fixture serves as a template: size, pieces and passengers are overwritten below, and the
    // rest, including its two usable slots, is kept. All of it must be set before `Play`, which
    // builds the board from it.
    std::shared_ptr<GameLevelConfig> level = CarSceneTesting::LevelFixture("car_fail_2x1");
    level->width = board.width;
    level->height = board.height;
    level->blockConfigs = board.pieces;
    // Drops the fixture's own passengers and leaves exactly one empty column for the loop to fill.
    level->blindQueues.assign(1, {});
    for (const BlockColor color : board.passengers) {
        level->blindQueues[0].push_back(TrashConfig{0, color, false});
    }
    GameLogicNode& node = Play(level);
    // Every case depends on this: a single tap parks at most one car, so with two slots one of
    // them is free throughout and the "all slots taken" loss cannot apply.
    ASSERT_EQ(node.alreadySlotItems.size(), 2u);
    TapCell(board.tap.first, board.tap.second);
    Idle(board.idle);
    // Panel and log have to agree. The message says that slots are left, but no car can drive out
    // and no passenger can board.
    EXPECT_EQ(IsOpen<GameFailPanel>(), board.lost);
    EXPECT_EQ(capture.Contains("Game Fail!! 车位未满，但没有可以开出的车辆，也没有乘客可以上车"), board.lost);
    EXPECT_FALSE(IsOpen<GameWinPanel>());
}

// Case by case: the yellow car parks before blue passengers and the board is empty; the green car
// parks and the yellow one is walled in; the blue car takes three blues and leaves, but the green
// passenger suits nobody and the yellow car is stuck; the tapped car is walled in from the start,
// so nothing ever parks. In the last case yellow parks in vain, yet green at (1, 1) can still be
// sent, so the level goes on. The lambda at the end names each case after its board.
INSTANTIATE_TEST_SUITE_P(CarPlaytest, CarPlaytestStuck,
                         ::testing::Values(StuckBoard{"TheOnlyCarParksAndNothingBoards",
                                                      1,
                                                      1,
                                                      {BoardPiece(BlockType::Block, 0, 0, BlockColor::Yellow)},
                                                      {BlockColor::Blue, BlockColor::Blue, BlockColor::Blue},
                                                      {0, 0},
                                                      2.0f,
                                                      true},
                                           StuckBoard{"TheCarLeftOnTheBoardIsWalledIn",
                                                      2,
                                                      2,
                                                      WalledCarBeside(BlockColor::Green),
                                                      {BlockColor::Blue, BlockColor::Blue, BlockColor::Blue},
                                                      {1, 1},
                                                      2.0f,
                                                      true},
                                           StuckBoard{"ACarThatLeftFullFreesASlotWithNothingToSend",
                                                      2,
                                                      2,
                                                      WalledCarBeside(BlockColor::Blue),
                                                      {BlockColor::Blue, BlockColor::Blue, BlockColor::Blue,
                                                       BlockColor::Green},
                                                      {1, 1},
                                                      8.0f,
                                                      true},
                                           StuckBoard{"NothingCanMoveFromTheStart",
                                                      2,
                                                      2,
                                                      {BoardPiece(BlockType::Barrier, 1, 0, BlockColor::Red),
                                                       BoardPiece(BlockType::Barrier, 1, 1, BlockColor::Red),
                                                       BoardPiece(BlockType::Barrier, 0, 1, BlockColor::Red),
                                                       BoardPiece(BlockType::Block, 0, 0, BlockColor::Yellow)},
                                                      {BlockColor::Blue},
                                                      {0, 0},
                                                      0.5f,
                                                      true},
                                           StuckBoard{"ACarATapWouldSendKeepsItGoing",
                                                      2,
                                                      2,
                                                      {BoardPiece(BlockType::Block, 1, 0, BlockColor::Yellow),
                                                       BoardPiece(BlockType::Block, 1, 1, BlockColor::Green)},
                                                      {BlockColor::Blue},
                                                      {1, 0},
                                                      2.0f,
                                                      false}),
                         [](const ::testing::TestParamInfo<StuckBoard>& info) { return std::string(info.param.name); });

} // namespace

namespace {

using CarSceneTesting::CarLevelRun;

// Cars that belong together. `linksMap` holds the visible element of a pair and `groupBlockMap`
// its members, both under the group id (5 for the linked pair, -2 for the swap pair), and both
// entries must go when the pair ends.
class CarPlaytestGroups : public CarLevelRun {};

TEST_F(CarPlaytestGroups, ALinkPairWithOneFreeSlotLeavesThePartnerUnlinked)
{
    engine::ScopedLogCapture capture;
    GameLogicNode& node = Play("car_link_pair");
    // The single slot is the point of this level: the pair has two cars and only one of them can
    // park.
    ASSERT_EQ(node.alreadySlotItems.size(), 1u);
    ASSERT_TRUE(node.linksMap.contains(5));
    // A copy of the reference, not of the object. It outlives the map entry and turns false once
    // the element is destroyed, which is what the check after the tap relies on.
    engine::Ref<engine::GameObject> link = node.linksMap.find(5)->second;
    ASSERT_TRUE(link);
    // The cars stand at (1, 0) and (1, 1), in one row, so the pole shows its `Width` part and
    // hides `Height`.
    EXPECT_FALSE(link->Find("entity/M_Pole/Height")->ActiveSelf()) << "a side-by-side pair is not upright";
    EXPECT_TRUE(link->Find("entity/M_Pole/Width")->ActiveSelf());

    TapCell(1, 0);
    Idle(0.5f);
    EXPECT_EQ(PieceAt(1, 0), nullptr) << "the tapped car flew";
    ASSERT_NE(PieceAt(1, 1), nullptr) << "its partner stayed";
    EXPECT_FALSE(node.linksMap.contains(5));
    EXPECT_FALSE(node.groupBlockMap.contains(5));
    EXPECT_FALSE(link) << "the link element is gone";
    // With one slot there is no doubt where the tapped car went; its colour proves that it was the
    // red one and not the partner.
    ASSERT_TRUE(node.alreadySlotItems[0]->Block);
    EXPECT_EQ(node.alreadySlotItems[0]->Block->blockColor, BlockColor::Red);
}

TEST_F(CarPlaytestGroups, ASwapPairExchangesAfterAnUnrelatedParking)
{
    engine::ScopedLogCapture capture;
    GameLogicNode& node = Play("car_swap_pair");
    // Taken before the exchange, because `PieceAt` looks up by cell. These pointers follow the
    // cars themselves, so the checks below can tell a real exchange from a mere change of looks.
    BlockItemBase* red = PieceAt(0, 0);
    BlockItemBase* blue = PieceAt(1, 2);
    ASSERT_TRUE(red != nullptr && blue != nullptr);
    EXPECT_FALSE(red->CanMoveOut);
    EXPECT_TRUE(blue->CanMoveOut);
    // Both positions must be read before the tap; afterwards the cars start moving towards each
    // other's cell.
    const engine::Vector3 redCell = red->GetTransform().Position();
    const engine::Vector3 blueCell = blue->GetTransform().Position();
    ASSERT_TRUE(node.linksMap.contains(-2));

    // The car at (1, 1) belongs to neither side of the pair, but its parking triggers the
    // exchange. Map, row, column and flags change within the tap itself, so they are checked
    // before any frame is stepped.
    TapCell(1, 1);
    EXPECT_EQ(PieceAt(0, 0), blue);
    EXPECT_EQ(PieceAt(1, 2), red);
    EXPECT_EQ(red->Row, 1);
    EXPECT_EQ(red->Col, 2);
    EXPECT_TRUE(red->CanMoveOut) << "the flags change hands";
    EXPECT_FALSE(blue->CanMoveOut);
    // Only the visible move takes time. After a quarter of a second each car must stand where the
    // other one was.
    driver->StepSeconds(0.25f);
    EXPECT_NEAR(red->GetTransform().Position().x, blueCell.x, 1e-3f);
    EXPECT_NEAR(red->GetTransform().Position().y, blueCell.y, 1e-3f);
    EXPECT_NEAR(blue->GetTransform().Position().x, redCell.x, 1e-3f);
    EXPECT_NEAR(blue->GetTransform().Position().y, redCell.y, 1e-3f);

    // Parking a member ends the pair and its element.
    TapCell(1, 2);
    // Since the exchange the red car stands at (1, 2) and carries the flag that lets it out, so
    // this tap sends red.
    Idle(0.3f);
    EXPECT_FALSE(node.linksMap.contains(-2));
    EXPECT_FALSE(node.groupBlockMap.contains(-2));
}

class CarPlaytestProps : public CarLevelRun {
protected:
    // Presses the button in the HUD rather than calling the node, so `TapProp(10011)` goes through
    // "GameUIPanel/Trans_Skill/skill_10011". Callers assert the result, since the checks after it
    // mean nothing if no button was hit.
    bool TapProp(int id) { return Tap("GameUIPanel/Trans_Skill/skill_" + std::to_string(id)); }
};

TEST_F(CarPlaytestProps, PropsThroughTheHudConsumeAsTheyAct)
{
    engine::ScopedLogCapture capture;
    // Adds the difference to 2, so each prop starts at exactly two whatever was held before: 0
    // held adds 2, 3 held adds -1. The counts checked below depend on it.
    for (const int id : {10011, 10012, 10013}) {
        UserData::bAddItem(id, 2 - UserData::GetItemNum(id), false);
    }
    GameLogicNode& node = Play("car_props");
    ASSERT_EQ(node.alreadySlotItems.size(), 5u);
    TapCell(0, 0); // refused, starts the run and opens the props
    Idle(0.2f);

    ASSERT_TRUE(TapProp(10013));
    Idle(0.5f);
    EXPECT_EQ(UserData::GetItemNum(10013), 2) << "no parked car: the resort consumes nothing";

    // A blue car parks; no column has blue at its front, so it waits.
    TapCell(1, 1);
    Idle(0.6f);
    // The first car to park takes slot 0. The value of 0 checked here shows that nobody boarded by
    // the normal way, so the later 3 can only come from the prop.
    SlotItem& blueSlot = *node.alreadySlotItems[0];
    ASSERT_TRUE(blueSlot.Block);
    EXPECT_FLOAT_EQ(blueSlot.Value, 0.0f);
    ASSERT_TRUE(TapProp(10011));
    // Pressing the button only enters a mode. The prop is spent by the tap on a target, which also
    // ends the mode.
    EXPECT_TRUE(node.IsQuickFull);
    EXPECT_EQ(node.carCamera->CullingMask(), engine::LayerMask::GetMask({"Car"}));
    TapObject(blueSlot.Block->GetTransform());
    // Read without stepping a frame: the value is committed at the tap, ahead of the passengers'
    // animation.
    EXPECT_FLOAT_EQ(blueSlot.Value, 3.0f) << "filled from deeper passengers";
    EXPECT_EQ(UserData::GetItemNum(10011), 1);
    EXPECT_FALSE(node.IsQuickFull);

    // Again on the same car, already holding 3: nothing boards, the prop is used up all the same.
    ASSERT_TRUE(TapProp(10011));
    // No time has passed since the fill, so the full car is still in its slot and can be tapped a
    // second time.
    TapObject(blueSlot.Block->GetTransform());
    EXPECT_FLOAT_EQ(blueSlot.Value, 3.0f);
    EXPECT_EQ(UserData::GetItemNum(10011), 0);

    // Quick park refuses the iced car silently and stays; a tap on nothing leaves the mode.
    ASSERT_TRUE(TapProp(10012));
    EXPECT_TRUE(node.IsQuickPark);
    TapCell(1, 2);
    EXPECT_TRUE(node.IsQuickPark);
    EXPECT_NE(PieceAt(1, 2), nullptr);
    // Neither the press nor the refused tap has cost anything: the count is still the initial 2.
    EXPECT_EQ(UserData::GetItemNum(10012), 2);
    TapNothing();
    EXPECT_FALSE(node.IsQuickPark);
    EXPECT_FALSE(node.carCamera->GetGameObject().ActiveSelf());

    // Quick park ignores the path: a walled-in bottom car flies.
    ASSERT_TRUE(TapProp(10012));
    EXPECT_TRUE(node.carCamera->GetGameObject().ActiveSelf());
    EXPECT_EQ(node.carCamera->CullingMask(), engine::LayerMask::GetMask({"Water"}));
    // The iced car refused above still stands at (1, 2), directly over this one, so a normal tap
    // would find the way blocked.
    TapCell(0, 2);
    EXPECT_EQ(PieceAt(0, 2), nullptr);
    EXPECT_EQ(UserData::GetItemNum(10012), 1);
    // An id other than the three props used above is turned down.
    EXPECT_FALSE(node.OnPropActivate(10014));
}

class CarPlaytestBoard : public CarLevelRun {};

TEST_F(CarPlaytestBoard, RestartingMidBoardingLeavesNoStrayChecksAndPlaysOn)
{
    engine::ScopedLogCapture capture;
    GameLogicNode& node = Play("car_win_3x1");
    TapCell(2, 0);
    Idle(1.2f); // landed, boarding under way
    // An assertion, because the restart proves nothing unless a passenger is already boarding when
    // it comes.
    ASSERT_GT(node.alreadySlotItems[0]->Value, 0.0f);
    // The key is handled in a frame, so the restart shows only after the step that follows.
    driver->PressKey(engine::KeyCode::R);
    driver->Step(1);
    for (const float value : SlotValues()) {
        EXPECT_FLOAT_EQ(value, 0.0f);
    }
    // All three cars are back, including the one that had left the board.
    EXPECT_EQ(node.blocksMap.size(), 3u);
    // Longer than one car needs to board three passengers and leave, so any delayed step or check
    // of the old run would have come due by now.
    Idle(6.0f);
    EXPECT_FALSE(IsOpen<GameWinPanel>());
    EXPECT_FALSE(IsOpen<GameFailPanel>());
    // The common start of both fail messages, so either kind of loss would be noticed.
    EXPECT_FALSE(capture.Contains("Game Fail!!"));
    for (const float value : SlotValues()) {
        EXPECT_FLOAT_EQ(value, 0.0f) << "nothing of the old board boarded the new one";
    }

    // The new board must also be playable to the end, in the same order as a fresh one.
    for (const int row : {2, 1, 0}) {
        TapCell(row, 0);
        EXPECT_TRUE(UntilSlotsFree()) << "row " << row;
    }
    Idle(1.5f);
    EXPECT_TRUE(IsOpen<GameWinPanel>());
}

TEST_F(CarPlaytestBoard, TheLevelKeysSwitchLevels)
{
    engine::ScopedLogCapture capture;
    // The neighbouring levels come from the downloaded table (small boards).
    std::shared_ptr<GameLevelConfig> next = CarSceneTesting::LevelFixture("car_win_3x1");
    // The fixture for the failing level has id 9902. With 9903 this one becomes its next
    // neighbour, which the arrow keys are expected to find.
    next->levelId = 9903;
    // The table is a JSON array of whole levels. It has to be in place before the keys are
    // pressed, as the neighbours are looked up there.
    const std::string both = "[" + engine::ToJsonText(*next) + "," +
                             engine::ToJsonText(*CarSceneTesting::LevelFixture("car_fail_2x1")) + "]";
    ASSERT_FALSE(LevelDataManager::Instance().SetRefreshConfig(both));
    GameLogicNode& node = Play("car_fail_2x1");
    driver->PressKey(engine::KeyCode::RightArrow);
    driver->Step(1);
    EXPECT_TRUE(capture.Contains("切换到下一关：9903"));
    ASSERT_TRUE(node._gameLevelConfig);
    // The switch has to reach three places: the node's own config, the manager's current id and
    // the pieces on the board.
    EXPECT_EQ(node._gameLevelConfig->levelId, 9903);
    EXPECT_EQ(LevelDataManager::Instance().LevelId(), 9903);
    EXPECT_EQ(node.blocksMap.size(), 3u);
    // Changing level by key must not drop the play-test state.
    EXPECT_TRUE(LevelDataManager::Instance().IsDebugRun());
    driver->PressKey(engine::KeyCode::LeftArrow);
    driver->Step(1);
    EXPECT_TRUE(capture.Contains("切换到上一关：9902"));
    EXPECT_EQ(node._gameLevelConfig->levelId, 9902);
}

TEST_F(CarPlaytestBoard, TheFailCheckRoundsHalvesToEven)
{
    struct Row {
        // Set as the fill of slot 0; slot 1 stays at 1.
        float value;
        bool run;
        bool fails;
    };
    GameLogicNode& node = Play("car_fail_2x1");
    // `PieceAt` returns the base type, while a slot takes a `BlockItem`.
    std::vector<BlockItem*> cars = {dynamic_cast<BlockItem*>(PieceAt(0, 0)), dynamic_cast<BlockItem*>(PieceAt(0, 1))};
    for (std::size_t i = 0; i < 2; ++i) {
        SlotItem& slot = *node.alreadySlotItems[i];
        slot.AddBlockItem(*cars[i]);
        // Adding a car only claims the slot, which counts as empty until the car lands. No flight
        // takes place here, so the landing is set by hand.
        slot.IsEmpty = false;
        slot.Value = 1.0f;
    }
    // A car is full at 3. The value 2.5 rounds to the even 2, so the slot is not full and the
    // level is lost; rounding halves up would give 3 and hide the loss. 2.75 becomes 3, a full car
    // about to free its slot. In the last row the run has not started, so even two unfilled cars
    // do not fail.
    for (const Row row :
         {Row{2.5f, true, true}, Row{2.75f, true, false}, Row{2.0f, true, true}, Row{1.0f, false, false}}) {
        // A new capture for each row, so that the message of an earlier row cannot satisfy a later
        // one.
        engine::ScopedLogCapture capture;
        GameRuntimeManager::Instance().SetIsGameRun(row.run);
        node.alreadySlotItems[0]->Value = row.value;
        node.CheckFail();
        EXPECT_EQ(capture.Contains("Game Fail!! 所有车位已满且无乘客在路上或排队"), row.fails)
            << row.value << (row.run ? "" : " before the first tap");
    }
}

TEST_F(CarPlaytestBoard, ABadPieceIsSkippedAndTheRestComesUp)
{
    engine::ScopedLogCapture capture;
    std::shared_ptr<GameLevelConfig> level = CarSceneTesting::LevelFixture("car_win_3x1");
    BlockConfig unknown = level->blockConfigs[0];
    // A fresh id, so that the type is the only thing wrong with this piece. The other copy
    // likewise differs from its source only in its id and collides on cell 2_0.
    unknown.UniqId = 7;
    unknown.BlockType = static_cast<BlockType>(5);
    BlockConfig twice = level->blockConfigs[2];
    twice.UniqId = 8;
    level->blockConfigs.push_back(unknown);
    level->blockConfigs.push_back(twice);
    GameLogicNode& node = Play(level);
    EXPECT_TRUE(capture.Contains("不支持的 BlockType 5", engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("格子 2_0 上已有棋子", engine::LogLevel::Error));
    // Both bad pieces are dropped and the first piece on the contested cell stays. Slots, camera
    // size and HUD show that the setup ran on to its end after the errors.
    EXPECT_EQ(node.blocksMap.size(), 3u);
    EXPECT_EQ(node.alreadySlotItems.size(), 3u);
    EXPECT_FLOAT_EQ(node.mainCamera->OrthographicSize(), 19.0f);
    EXPECT_TRUE(node._gameUIPanel);

    // A revive with no usable slot does nothing.
    node.alreadySlotItems.clear();
    node.GameRevive();
}

} // namespace
