// Every level ends: states that are neither won nor deadlocked by the rules, each built as the ant scene
// builds the engine (caves and clamps included) and played until the level is over.
#include "LevelHarness.h"

#include <gtest/gtest.h>

using Kind = ViewCommand::Type;
using testlevel::AddBox;
using testlevel::Kinds;
using testlevel::Level;
using testlevel::Picture;

namespace {

CaveConfig Cave(std::int32_t id, std::vector<PixelRef> cells, std::vector<CaveItemConfig> items)
{
    CaveConfig cave;
    cave.id = id;
    cave.cells = std::move(cells);
    cave.items.emplace(items.begin(), items.end());
    return cave;
}

// Taps the first column the engine accepts whenever the slot bar has room, as a patient player would,
// until the level is over or the frame budget runs out; whether it ended.
bool PlayOut(Level& level, int maxFrames = 60 * 300)
{
    return level.StepUntil(
        [&] {
            for (std::int32_t c = 0; c < level.Queue->ColumnCount() && !level.Engine->IsSlotsFull(); ++c) {
                if (level.Engine->CanClickBox(c)) {
                    level.Tap(c);
                }
            }
            return level.Engine->IsLevelOver();
        },
        maxFrames);
}

std::vector<ViewCommand> Only(const std::vector<ViewCommand>& commands, std::initializer_list<Kind> kinds)
{
    std::vector<ViewCommand> kept;
    for (const ViewCommand& c : commands) {
        if (std::find(kinds.begin(), kinds.end(), c.type) != kinds.end()) {
            kept.push_back(c);
        }
    }
    return kept;
}

constexpr std::initializer_list<Kind> CaveKinds = {Kind::CavePush, Kind::CaveCountChanged, Kind::CaveColorChanged,
                                                   Kind::CaveDisappear};

} // namespace

TEST(AntGameControllerEnding, AVacuumTakesTheColourOutOfTheCavesToo)
{
    Level level(testlevel::Load(std::string(ANT_TEST_FIXTURES_DIR) + "/level/1003.json"));
    ASSERT_GE(level.Tap(0), 0);
    ASSERT_GE(level.Tap(0), 0);
    ASSERT_GE(level.Tap(2), 0);
    level.StepUntil([] { return false; }, 4 * 60);
    ASSERT_FALSE(level.Engine->IsLevelOver());

    std::vector<ViewCommand> out;
    ASSERT_TRUE(level.Engine->ApplyPropVacuum(5, 6, out));
    const std::vector<ViewCommand> cave = Only(out, CaveKinds);
    ASSERT_EQ(Kinds(cave), (std::vector<Kind>{Kind::CaveCountChanged, Kind::CaveDisappear}));
    EXPECT_EQ(cave[0].CaveId, 1);
    EXPECT_EQ(cave[0].CaveCount, 0);
    EXPECT_EQ(level.Grid->CountSolidOfColor(5), 0);

    level.All.clear();
    ASSERT_TRUE(PlayOut(level));
    EXPECT_TRUE(level.Engine->IsLevelWon());
    EXPECT_EQ(level.Count(Kind::CavePush), 0) << "no colour-5 pixel comes back";
}

TEST(AntGameControllerEnding, AReviveTakesWhatTheBoardLacksOfABoxsShareFromTheCaves)
{
    // Colours 7, 8 and 9 lie enclosed by colour 4, so the five boxes tapped first all stick. The colour-7
    // box holds five ants: two for the board and three for the cave's stock.
    AntLevelConfig cfg = Picture({"44444.", "47894.", "48794.", "44444."}, 1);
    for (const auto& [ants, color] :
         std::vector<std::pair<int, int>>{{5, 7}, {1, 8}, {1, 8}, {1, 9}, {1, 9}, {14, 4}}) {
        AddBox(cfg, 0, ants, color);
    }
    cfg.caves.emplace(1, Cave(3, {{0, 5}}, {{7, 3}}));
    Level level(cfg);
    ASSERT_TRUE(level.TapUntilDeadlock(0, 5));

    std::vector<ViewCommand> out;
    level.Engine->GameRevive(out);
    EXPECT_EQ(Kinds(out),
              (std::vector<Kind>{Kind::PixelHide, Kind::PixelHide, Kind::CaveCountChanged, Kind::CaveDisappear,
                                 Kind::BoxDestroy, Kind::SlotRelease, Kind::PixelHide, Kind::BoxDestroy,
                                 Kind::SlotRelease, Kind::PixelHide, Kind::BoxDestroy, Kind::SlotRelease}));
    EXPECT_EQ(out[2].CaveCount, 0);
    EXPECT_EQ(level.Grid->CountSolidOfColor(7), 0);

    level.All.clear();
    ASSERT_TRUE(PlayOut(level));
    EXPECT_TRUE(level.Engine->IsLevelWon());
    EXPECT_EQ(level.Count(Kind::CavePush), 0);
}

TEST(AntGameControllerEnding, AReviveLeavesNoCaveHoldingAColourGoneFromTheBoard)
{
    // The colour-7 box's share is two cells and one pixel of the cave, whose next entry is colour 8:
    // with colour 8 gone as well the cave lets it out once the boxes are removed, for the colour-8 box
    // that is still in its column.
    AntLevelConfig cfg = Picture({"44444..", "47894..", "48794..", "44444.."}, 1);
    for (const auto& [ants, color] :
         std::vector<std::pair<int, int>>{{3, 7}, {1, 8}, {1, 8}, {1, 9}, {1, 9}, {14, 4}}) {
        AddBox(cfg, 0, ants, color);
    }
    AddBox(cfg, 0, 1, 8);
    cfg.caves.emplace(1, Cave(3, {{0, 5}}, {{7, 1}, {8, 1}}));
    Level level(cfg);
    ASSERT_TRUE(level.TapUntilDeadlock(0, 5));
    std::vector<ViewCommand> out;
    level.Engine->GameRevive(out);
    const std::vector<ViewCommand> cave = Only(out, CaveKinds);
    ASSERT_EQ(Kinds(cave), (std::vector<Kind>{Kind::CaveCountChanged, Kind::CaveColorChanged, Kind::CavePush,
                                              Kind::CaveCountChanged, Kind::CaveDisappear}));
    EXPECT_EQ(cave[1].Color, 8);
    EXPECT_EQ(level.Grid->CountSolidOfColor(8), 1);
    ASSERT_TRUE(PlayOut(level));
    EXPECT_TRUE(level.Engine->IsLevelWon());
}

TEST(AntGameControllerEnding, CellsThatNoBoxCanCarryEndInADeadlock)
{
    // The only box carries two of the three cells; the rules name no deadlock (no slot is stuck) and no
    // tap is left, so only the net ends the level.
    AntLevelConfig cfg = Picture({"111"}, 1);
    AddBox(cfg, 0, 2, 1);
    Level level(cfg);
    ASSERT_TRUE(PlayOut(level));
    EXPECT_TRUE(level.Engine->IsLevelDeadlocked());
    EXPECT_EQ(level.Grid->CountSolidOfColor(1), 1);
    EXPECT_EQ(level.Slots.OccupiedCount(), 0);

    // A revive finds no box to remove: it changes nothing, and the next frame deadlocks again.
    std::vector<ViewCommand> out;
    level.Engine->GameRevive(out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(level.Engine->IsLevelOver());
    level.Step();
    EXPECT_EQ(Kinds(level.Last), (std::vector<Kind>{Kind::LevelDeadlock}));
    EXPECT_TRUE(level.Engine->IsLevelDeadlocked());
}

TEST(AntGameControllerEnding, ACaveReleaseThatFoundNoRoomHappensOnceNoPushCanCome)
{
    // One row: colour 2, colour 3, the cave, and a colour-6 cell that no box carries.
    // When the cave refills the colour-2 cell its head turns to colour 5, which is nowhere on the board,
    // but every free cell then touches another colour. Once colours 2 and 3 are carried no push can come:
    // the outcome step lets colour 5 out for its box, and only then does the level deadlock.
    AntLevelConfig cfg = Picture({"23.6"}, 3);
    AddBox(cfg, 0, 2, 2);
    AddBox(cfg, 1, 1, 3);
    AddBox(cfg, 2, 1, 5);
    cfg.caves.emplace(1, Cave(4, {{0, 2}}, {{2, 1}, {5, 1}}));
    Level level(cfg);
    ASSERT_EQ(level.Tap(0), 0);
    ASSERT_TRUE(level.StepUntil([&] { return level.Count(Kind::BoxDestroy) == 1; }));
    EXPECT_EQ(level.Count(Kind::CavePush), 1);
    ASSERT_EQ(level.Tap(1), 0);
    ASSERT_TRUE(level.StepUntil([&] { return level.Count(Kind::BoxDestroy) == 2; }));
    ASSERT_EQ(level.Tap(2), 0);
    ASSERT_TRUE(level.StepUntil([&] { return level.Count(Kind::CaveDisappear) == 1; }));
    const std::vector<ViewCommand> cave = Only(level.Last, CaveKinds);
    ASSERT_EQ(Kinds(cave), (std::vector<Kind>{Kind::CavePush, Kind::CaveCountChanged, Kind::CaveDisappear}));
    EXPECT_EQ(cave[0].Color, 5);
    EXPECT_EQ(cave[0].PixelCell, GridPos(0, 0));
    EXPECT_FALSE(level.Engine->IsLevelOver());

    ASSERT_TRUE(level.StepUntil([&] { return level.Engine->IsLevelOver(); }));
    EXPECT_TRUE(level.Engine->IsLevelDeadlocked());
    EXPECT_EQ(level.Count(Kind::BoxDestroy), 3) << "the colour-5 box carried the released pixel first";
    EXPECT_EQ(level.Grid->CountSolidOfColor(6), 1);
}
