/*
 * Drives the whole engine through small levels to test the player's actions: taps, the pick,
 * add-slot and vacuum props, revive and speed boost. A level is built from a config, acted on
 * through the engine or the harness's Tap and Step, and judged by its queue, slots, grid and the
 * exact order of view commands. Refusals return -1 or false and must add no command. Levels are
 * kept small enough for ants and cells to be counted by hand, as many outcomes hang on a surplus
 * of one or the other.
 */
#include "LevelHarness.h"

#include "ant_logic/ant/AntEntity.h"

#include <gtest/gtest.h>

#include <functional>

using Kind = ViewCommand::Type;
using testlevel::AddBox;
using testlevel::Kinds;
using testlevel::Level;
using testlevel::Picture;

TEST(AntGameControllerTap, RefusalsChangeNothing)
{
    AntLevelConfig cfg = Picture({"111111"}, 2);
    // Six boxes for five slots, so one is still at the head when the bar is full.
    for (int i = 0; i < 6; ++i) {
        AddBox(cfg, 0, 1, 1);
    }
    AddBox(cfg, 1, 0, 1);
    cfg.locks.emplace(1, LockConfig{1, 0, 3, 1});
    Level level(cfg);
    std::vector<ViewCommand> out;
    // A locked column, one past the last and a negative one are all refused with -1. Unlike the
    // queue, the engine does not throw for a column that does not exist.
    EXPECT_EQ(level.Engine->AssignBoxFromColumn(1, out), -1);
    EXPECT_EQ(level.Engine->AssignBoxFromColumn(2, out), -1);
    EXPECT_EQ(level.Engine->AssignBoxFromColumn(-1, out), -1);
    // No time passes between the taps, so each box stays put and the next one takes the following
    // slot.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(level.Engine->AssignBoxFromColumn(0, out), i);
    }
    out.clear();
    EXPECT_TRUE(level.Engine->IsSlotsFull());
    EXPECT_EQ(level.Engine->AssignBoxFromColumn(0, out), -1);
    EXPECT_TRUE(out.empty());
    // One box is left in column 0 and one behind the lock.
    EXPECT_EQ(level.Queue->TotalBoxCount(), 2);

    AntBox* frozenHead = level.Queue->Peek(0);
    frozenHead->FrozenRemaining = 1;
    // Frees a slot so that a full bar cannot be the reason for the refusals below; the frozen
    // state must be.
    level.Slots.ReleaseSlot(4);
    EXPECT_EQ(level.Engine->AssignBoxFromColumn(0, out), -1);
    EXPECT_EQ(level.Engine->ApplyPropPick(frozenHead, 7, out), -1);
    EXPECT_TRUE(out.empty());
}

TEST(AntGameControllerTap, TheLastBoxCollapsesItsColumnOnceButAHammerKeepsItOpen)
{
    AntLevelConfig cfg = Picture({"11"}, 2);
    AddBox(cfg, 0, 1, 1);
    AddBox(cfg, 1, 1, 1);
    AddBox(cfg, 1, 0, 1);
    cfg.hammers.emplace(1, HammerConfig{1, 1});
    Level level(cfg);
    level.Tap(0);
    // Column 0 held a single box, so this tap both sends it off and closes the column.
    EXPECT_EQ(Kinds(level.Last), (std::vector<Kind>{Kind::BoxFlyToSlot, Kind::ColumnCollapsed}));
    EXPECT_EQ(level.Last[1].Col, 0);
    std::vector<ViewCommand> out;
    // A collapsed column takes no more taps.
    EXPECT_EQ(level.Engine->AssignBoxFromColumn(0, out), -1);
    level.Tap(1);
    // Column 1 began with two boxes and gave up one, so the count still stands at the single
    // collapse of column 0.
    EXPECT_EQ(level.Count(Kind::ColumnCollapsed), 1);
    EXPECT_EQ(level.Queue->AliveColumnCount(), 1);
}

TEST(AntGameControllerProps, AddSlotWorksOnce)
{
    Level level(testlevel::Resource("Configs/Ant/1001.json"));
    std::vector<ViewCommand> out;
    ASSERT_TRUE(level.Engine->ApplyPropAddSlot(31, out));
    // The prop reports its own use first and its effect second, and the skill id passed in comes
    // back in the first command.
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::PropUsed, Kind::SlotExpanded}));
    EXPECT_EQ(out[0].SkillId, 31);
    EXPECT_EQ(level.Slots.CurrentSlotCount(), 6);
    out.clear();
    // The bar grows from 5 to 6 a single time, and the second try must not report the prop as
    // used.
    EXPECT_FALSE(level.Engine->ApplyPropAddSlot(31, out));
    EXPECT_TRUE(out.empty());
}

TEST(AntGameControllerProps, RefusalsChangeNothing)
{
    // Column 0: a plain box, a box under a pipe, a connect box whose partner place holds no box, a frozen
    // box. Column 1: one box.
    AntLevelConfig cfg = Picture({"1111", "1111"}, 2);
    AddBox(cfg, 0, 1, 1);
    AddBox(cfg, 0, 1, 1);
    AntBoxConfig& unpaired = AddBox(cfg, 0, 1, 1);
    // Column 1 has one box, so position 5 names nobody and binding leaves this box without a
    // partner.
    unpaired.ConnectCol = 1;
    unpaired.ConnectIdx = 5;
    AntBoxConfig& frozen = AddBox(cfg, 0, 1, 1);
    frozen.specialStatus = AntBoxConfig::SpecialStatusFrozen;
    frozen.frozenCount = 3;
    // Four boxes with one ant and this one with four match the eight cells of the picture.
    AddBox(cfg, 1, 4, 1);
    cfg.pipes.emplace(1, PipeConfig{0, 1, 1});

    // Setup brings a new level into the state to be refused and may be empty. Refused makes the
    // call and returns true when the engine turned it down.
    struct Case {
        const char* Name;
        std::function<void(Level&)> Setup;
        std::function<bool(Level&, std::vector<ViewCommand>&)> Refused;
    };
    const auto pick = [](std::int32_t col, std::int32_t index) {
        // Captures by value because col and index are gone once pick returns. The box is looked up
        // when the case runs, as every case has its own level.
        return [col, index](Level& level, std::vector<ViewCommand>& out) {
            return level.Engine->ApplyPropPick(level.Queue->PeekAt(col, index), 9, out) == -1;
        };
    };
    // Vacuuming colour 1 clears the whole picture, which is the shortest way to a finished level.
    // A failing ASSERT here leaves only this lambda, not the test.
    const auto endLevel = [](Level& level) {
        std::vector<ViewCommand> out;
        ASSERT_TRUE(level.Engine->ApplyPropVacuum(1, 1, out));
        ASSERT_TRUE(level.Engine->IsLevelOver());
    };
    const auto addSlot = [](Level& level, std::vector<ViewCommand>& out) {
        return !level.Engine->ApplyPropAddSlot(9, out);
    };
    const Case cases[] = {
        {"pick of no box",
         {},
         [](Level& level, std::vector<ViewCommand>& out) {
             return level.Engine->ApplyPropPick(nullptr, 9, out) == -1;
         }},
        {"pick under a pipe", {}, pick(0, 1)},
        {"pick of a connect box without its partner", {}, pick(0, 2)},
        {"pick of a frozen box", {}, pick(0, 3)},
        {"pick into a full slot bar",
         [](Level& level) {
             // Fills the bar past the engine, so the queue keeps its boxes and the picked one is
             // valid in every other way.
             for (int i = 0; i < 5; ++i) {
                 level.Slots.AssignSlot(level.Arena.NewBox(1, 1), 0);
             }
         },
         pick(0, 0)},
        {"pick after the level ended", endLevel,
         [](Level& level, std::vector<ViewCommand>& out) {
             return level.Engine->ApplyPropPick(level.Arena.NewBox(1, 1), 9, out) == -1;
         }},
        {"add-slot after the level ended", endLevel, addSlot},
        {"add-slot beyond six", [](Level& level) { level.Slots.SetCurrentSlotCount(6); }, addSlot},
    };
    for (const Case& c : cases) {
        Level level(cfg);
        // Checks that the config really produced the covered box and the box without a partner;
        // otherwise two cases would be refused for some other reason.
        ASSERT_TRUE(level.Engine->IsPipeCovered(level.Queue->PeekAt(0, 1))) << c.Name;
        ASSERT_TRUE(level.Queue->PeekAt(0, 2)->IsConnectBox() && level.Queue->PeekAt(0, 2)->Partner() == nullptr);
        // An empty std::function would throw when called.
        if (c.Setup) {
            c.Setup(level);
        }
        // Taken after Setup, so the slots it filled or added are not mistaken for a change made by
        // the refused call.
        const std::int32_t boxes = level.Queue->TotalBoxCount();
        const std::int32_t slots = level.Slots.CurrentSlotCount();
        const std::int32_t occupied = level.Slots.OccupiedCount();
        std::vector<ViewCommand> out;
        EXPECT_TRUE(c.Refused(level, out)) << c.Name;
        EXPECT_TRUE(out.empty()) << c.Name;
        EXPECT_EQ(level.Queue->TotalBoxCount(), boxes) << c.Name;
        EXPECT_EQ(level.Slots.CurrentSlotCount(), slots) << c.Name;
        EXPECT_EQ(level.Slots.OccupiedCount(), occupied) << c.Name;
    }
}

TEST(AntGameControllerProps, PickTakesABoxFromTheMiddleWithoutMovingSwitches)
{
    AntLevelConfig cfg = Picture({"1111"}, 1);
    AddBox(cfg, 0, 1, 1);
    AddBox(cfg, 0, 1, 1);
    AddBox(cfg, 0, 1, 1).specialStatus = AntBoxConfig::SpecialStatusSwitch;
    AntBoxConfig& frozen = AddBox(cfg, 0, 1, 1);
    frozen.specialStatus = AntBoxConfig::SpecialStatusFrozen;
    frozen.frozenCount = 2;
    Level level(cfg);
    AntBox* first = level.Queue->PeekAt(0, 0);
    AntBox* middle = level.Queue->PeekAt(0, 1);
    AntBox* sw = level.Queue->PeekAt(0, 2);
    AntBox* cold = level.Queue->PeekAt(0, 3);
    std::vector<ViewCommand> out;
    // The pick reaches past the head to position 1, which an ordinary tap cannot do, and the box
    // lands in slot 0.
    ASSERT_EQ(level.Engine->ApplyPropPick(middle, 44, out), 0);
    EXPECT_EQ(level.Queue->GetAllBoxes(), (std::vector<AntBox*>{first, sw, cold}));
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::BoxFlyToSlot, Kind::BoxFrozenChanged, Kind::PropUsed}));
    // One box has left for a slot, so the frozen count drops from 2 to 1.
    EXPECT_EQ(cold->FrozenRemaining, 1);
    // The switch box has moved up a place, yet a pick must not turn it on.
    EXPECT_FALSE(sw->SwitchActive);
    // A box already in a slot is in no column: refused, and its fly-in time is left alone.
    out.clear();
    const float flyIn = middle->FlyInTime;
    EXPECT_EQ(level.Engine->ApplyPropPick(middle, 44, out), -1);
    EXPECT_EQ(middle->FlyInTime, flyIn);
    EXPECT_EQ(level.Slots.OccupiedCount(), 1);
    EXPECT_TRUE(out.empty());
}

TEST(AntGameControllerProps, VacuumOfQueuedBoxesNotifiesOnce)
{
    AntLevelConfig cfg = Picture({"12"}, 2);
    AddBox(cfg, 0, 1, 1);
    AddBox(cfg, 0, 1, 2);
    AddBox(cfg, 1, 0, 2);
    AntBoxConfig& frozen = AddBox(cfg, 1, 1, 1);
    frozen.specialStatus = AntBoxConfig::SpecialStatusFrozen;
    frozen.frozenCount = 5;
    Level level(cfg);
    // Removes the only cell of colour 2, so the vacuum below has nothing but queued boxes to take.
    level.Grid->ClearCell(0, 1);
    std::vector<ViewCommand> out;
    // No cell or box has colour 9, and a vacuum without a target is refused.
    EXPECT_FALSE(level.Engine->ApplyPropVacuum(9, 3, out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(level.Engine->ApplyPropVacuum(2, 3, out));
    // Both boxes go before the frozen box is told, so it gets one command that takes it from 5 to
    // 3 and not two commands in steps of one.
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::QueueBoxDestroy, Kind::QueueBoxDestroy, Kind::BoxFrozenChanged,
                                             Kind::PropUsed}));
    EXPECT_EQ(out[2].FrozenRemaining, 3);
    EXPECT_EQ(level.Queue->TotalBoxCount(), 2);
}

TEST(AntGameControllerProps, VacuumCanWinTheLevel)
{
    AntLevelConfig cfg = Picture({"11"}, 1);
    AddBox(cfg, 0, 2, 1);
    Level level(cfg);
    // The box is in its slot but no time passes, so both ants and both cells are still there for
    // the vacuum.
    level.Tap(0);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(level.Engine->ApplyPropVacuum(1, 5, out));
    // The cells go before the box that would have carried them, and the win comes last, after the
    // prop has been reported.
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::PixelHide, Kind::PixelHide, Kind::BoxDestroy, Kind::SlotRelease,
                                             Kind::PropUsed, Kind::LevelWon}));
    EXPECT_TRUE(level.Engine->IsLevelWon());
    out.clear();
    // The level is over, so a second vacuum is refused.
    EXPECT_FALSE(level.Engine->ApplyPropVacuum(1, 5, out));
}

TEST(AntGameControllerOutcome, AConnectBoxInASlotBlocksTheWin)
{
    // Box B holds an ant too many, so A stays in its slot after the picture is empty: nothing can move
    // any more, so the level deadlocks instead of running on for ever, and a revive clears the pair.
    AntLevelConfig cfg = Picture({"11"}, 2);
    AntBoxConfig& a = AddBox(cfg, 0, 1, 1);
    a.ConnectCol = 1;
    a.ConnectIdx = 0;
    // Three ants in all for two cells: one ant is left over, and it is this box that keeps it.
    AntBoxConfig& b = AddBox(cfg, 1, 2, 1);
    b.ConnectCol = 0;
    b.ConnectIdx = 0;
    Level level(cfg);
    ASSERT_EQ(level.Bind.size(), 1u);
    EXPECT_GE(level.Tap(0), 0);
    // One tap moves both boxes. Each was the last in its column, so both columns collapse once the
    // flights are reported.
    EXPECT_EQ(Kinds(level.Last), (std::vector<Kind>{Kind::BoxFlyToSlot, Kind::BoxFlyToSlot, Kind::ColumnCollapsed,
                                                    Kind::ColumnCollapsed}));
    ASSERT_TRUE(level.StepUntil([&] { return level.Engine->IsLevelOver(); }));
    EXPECT_TRUE(level.Grid->IsAllCleared());
    EXPECT_TRUE(level.Engine->IsLevelDeadlocked());
    EXPECT_EQ(level.Count(Kind::LevelWon), 0);
    std::vector<ViewCommand> out;
    level.Engine->GameRevive(out);
    // The pair is unbound before either box is destroyed. No cell is hidden because the picture
    // was already empty, which also lets the revive end in a win.
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::ConnectPairUnbound, Kind::BoxDestroy, Kind::SlotRelease,
                                             Kind::BoxDestroy, Kind::SlotRelease, Kind::LevelWon}));

    // The vacuum takes the pair out of the slots with the picture and wins at once.
    Level vacuumed(cfg);
    vacuumed.Tap(0);
    out.clear();
    ASSERT_TRUE(vacuumed.Engine->ApplyPropVacuum(1, 2, out));
    // Here the cells are still present and go first; after that the order matches the revive, with
    // the prop reported before the win.
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::PixelHide, Kind::PixelHide, Kind::ConnectPairUnbound,
                                             Kind::BoxDestroy, Kind::SlotRelease, Kind::BoxDestroy, Kind::SlotRelease,
                                             Kind::PropUsed, Kind::LevelWon}));
}

TEST(AntGameControllerRevive, RemovesTheOldestBoxesWithTheirShareOfThePicture)
{
    Level level(testlevel::Fixture("enclosed_colour_deadlock.json"));
    std::vector<AntBox*> tapped;
    for (int i = 0; i < 5; ++i) {
        tapped.push_back(level.Queue->Peek(0));
        ASSERT_EQ(level.Tap(0), i);
        // The pause gives each box a later fly-in time than the one before, so the oldest are the
        // first ones tapped.
        level.Step(0.1f);
    }
    ASSERT_TRUE(level.StepUntil([&] { return level.Engine->IsLevelDeadlocked(); }));
    std::vector<ViewCommand> out;
    level.Engine->GameRevive(out);
    std::vector<std::int32_t> destroyed;
    int hidden = 0;
    for (const ViewCommand& c : out) {
        if (c.type == Kind::BoxDestroy) {
            destroyed.push_back(c.SlotIndex);
        }
        hidden += c.type == Kind::PixelHide ? 1 : 0;
    }
    // The revive takes the three oldest boxes and leaves the other two in their slots.
    EXPECT_EQ(destroyed, (std::vector<std::int32_t>{0, 1, 2}));
    // Each removed box takes along cells for the ants it still held: one, one and two.
    EXPECT_EQ(hidden, 1 + 1 + 2);
    EXPECT_EQ(level.Grid->CountSolidOfColor(7), 4);
    EXPECT_FALSE(level.Engine->IsLevelOver());
    // Clearing the board around it gives a remaining box work again, so its stuck mark has to go.
    EXPECT_FALSE(tapped[3]->IsStuck);

    // A revive asked for outside a deadlock does nothing.
    out.clear();
    level.Engine->GameRevive(out);
    EXPECT_TRUE(out.empty());
}

TEST(AntGameControllerRevive, TooFewCellsLeftTakesWhatTheBoardStillHas)
{
    // The first box's three ants meet only two cells of colour 7: the revive takes both with the box,
    // so no cell is left that no box can carry.
    AntLevelConfig cfg = Picture({"4444", "4784", "4874", "4444"}, 1);
    for (const auto& [ants, color] :
         std::vector<std::pair<int, int>>{{3, 7}, {1, 8}, {1, 8}, {1, 7}, {1, 7}, {12, 4}}) {
        // The picture has a ring of twelve cells of colour 4 around two cells each of 7 and 8. The
        // box for the ring is sixth in line while there are five slots, so the five boxes before
        // it get stuck.
        AddBox(cfg, 0, ants, color);
    }
    Level level(cfg);
    ASSERT_TRUE(level.TapUntilDeadlock(0, 5));
    std::vector<ViewCommand> out;
    level.Engine->GameRevive(out);
    // The first box needs three cells of colour 7 and finds two; the next two boxes take one cell
    // of colour 8 each. The order is cells, then box, then slot, one box at a time.
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::PixelHide, Kind::PixelHide, Kind::BoxDestroy, Kind::SlotRelease,
                                             Kind::PixelHide, Kind::BoxDestroy, Kind::SlotRelease, Kind::PixelHide,
                                             Kind::BoxDestroy, Kind::SlotRelease}));
    EXPECT_EQ(level.Grid->CountSolidOfColor(7), 0);
    EXPECT_EQ(level.Grid->CountSolidOfColor(8), 0);
}

TEST(AntGameControllerBoost, PlayerBoostEndsOnceAndReportsItsSeconds)
{
    AntLevelConfig cfg = Picture({"1111", "1111", "1111", "1111"}, 2);
    for (const std::int32_t ants : {3, 3, 3}) {
        AddBox(cfg, 0, ants, 1);
    }
    for (const std::int32_t ants : {3, 2, 2}) {
        AddBox(cfg, 1, ants, 1);
    }
    Level level(cfg);
    std::vector<ViewCommand> out;
    // A boost of no length is refused, and so is a second one while the first still runs.
    EXPECT_FALSE(level.Engine->SetPlayerBoostActive(true, 0, out));
    ASSERT_TRUE(level.Engine->SetPlayerBoostActive(true, 30, out));
    EXPECT_FALSE(level.Engine->SetPlayerBoostActive(true, 30, out));
    EXPECT_TRUE(level.Engine->IsPlayerBoostActive());
    level.Tap(0);
    level.Tap(1);
    float active = 0;
    ASSERT_TRUE(level.StepUntil(
        [&] {
            if (level.Engine->IsPlayerBoostActive()) {
                // Must equal the step length handed to StepUntil below, since the sum is compared
                // with the seconds the engine reports.
                active += 0.25f;
            }
            return level.Count(Kind::PlayerBoostDeactivated) > 0;
        },
        4000, 0.25f));
    // The automatic boost took over as soon as five boxes were left.
    const auto ended = std::find_if(level.All.begin(), level.All.end(),
                                    [](const ViewCommand& c) { return c.type == Kind::PlayerBoostDeactivated; });
    EXPECT_TRUE(level.Engine->IsSystemBoostActive());
    EXPECT_FLOAT_EQ(ended->UsedSeconds, active);
    // Well short of the 30 seconds asked for, so the boost was cut off and did not run out.
    EXPECT_LT(ended->UsedSeconds, 30.0f);
    // The seconds were reported when the boost ended, so nothing is left to settle. A new player
    // boost is refused as well, as the automatic one is running.
    EXPECT_FALSE(level.Engine->SettlePlayerBoostOnLevelEnd(out));
    EXPECT_FALSE(level.Engine->SetPlayerBoostActive(true, 30, out));
}

TEST(AntGameControllerBoost, SettlingAtTheEndReportsWithoutTouchingTheSpeed)
{
    AntLevelConfig cfg = Picture({"1111", "1111"}, 2);
    // Eight boxes stay above the five at which the automatic boost takes over, so the player's
    // boost is the one being measured.
    for (int i = 0; i < 4; ++i) {
        AddBox(cfg, 0, 1, 1);
        AddBox(cfg, 1, 1, 1);
    }
    Level level(cfg);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(level.Engine->SetPlayerBoostActive(true, 10, out));
    level.Step(1.5f);
    out.clear();
    ASSERT_TRUE(level.Engine->SettlePlayerBoostOnLevelEnd(out));
    ASSERT_EQ(out.size(), 1u);
    // One step of 1.5 has passed out of the 10 seconds, and the report gives the time used, not
    // the time left.
    EXPECT_FLOAT_EQ(out[0].UsedSeconds, 1.5f);
    // Settling only reports: the doubled speed is still in force afterwards.
    EXPECT_EQ(level.Engine->CurrentMoveSpeedMultiplier(), 2.0f);
    // Settling again must not report the same seconds a second time.
    EXPECT_FALSE(level.Engine->SettlePlayerBoostOnLevelEnd(out));
}
