#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntRoutePlanner.h"
#include "ant_logic/pixel/BigBlockOrchestrator.h"
#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveOrchestrator.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Ring(const std::vector<PixelGrid::CellPos>& ring)
{
    std::string s;
    for (const PixelGrid::CellPos& p : ring) {
        s += "(" + std::to_string(p.R) + "," + std::to_string(p.C) + ")";
    }
    return s;
}

// A 3 x 4 picture: a big block of colour 4 with hp 2 over (0, 0) and (0, 1), a colour-6 pixel at (2, 3),
// and a cave at (2, 0) whose stock holds the block's colour. Ants are driven the way the rules engine
// drives them: dispatch, pickup, settle.
struct Level {
    PixelGrid Grid{3, 4};
    AntGameConfig Config;
    BigBlockState Blocks;
    BigBlockOrchestrator BlockOrch{Blocks, Grid};
    CaveTracker Caves;
    AntRoutePlanner Planner{Grid, Config};
    CaveOrchestrator CaveOrch{Caves, Grid, &Blocks, Planner};
    RingScanner Scanner{Grid, nullptr, &Blocks, &Caves};
    std::vector<ViewCommand> Out;

    explicit Level(std::vector<CaveItemConfig> stock)
        : Blocks(BlockRecords(), 3, 4), Caves(CaveRecords(std::move(stock)), 3, 4)
    {
        Grid.SetSolid(0, 0, 4);
        Grid.SetSolid(0, 1, 4);
        Grid.SetSolid(2, 3, 6);
        Planner.InjectCaves(&Caves);
        Planner.SyncCaveBlocked();
    }

    static RecordList<BigBlockConfig> BlockRecords()
    {
        BigBlockConfig b;
        b.id = 1;
        b.hp = 2;
        b.color = 4;
        b.cells = std::vector<PixelRef>{{0, 0}, {0, 1}};
        return std::vector<std::optional<BigBlockConfig>>{b};
    }

    static RecordList<CaveConfig> CaveRecords(std::vector<CaveItemConfig> stock)
    {
        CaveConfig c;
        c.id = 8;
        c.cells = std::vector<PixelRef>{{2, 0}};
        c.items = std::vector<std::optional<CaveItemConfig>>(stock.begin(), stock.end());
        return std::vector<std::optional<CaveConfig>>{c};
    }

    // The spawn beat's dispatch to a ring cell.
    void Dispatch(AntEntity& ant, int r, int c)
    {
        if (Blocks.IsBigBlockCell(r, c)) {
            ASSERT_TRUE(Blocks.TryAcquire(r, c));
        }
        Grid.MarkPending(r, c);
        ant.TargetPixel = GridPos(c, r);
    }

    // The end of PickingUp.
    void Pickup(AntEntity& ant)
    {
        const int r = ant.TargetPixel.Y, c = ant.TargetPixel.X;
        if (Blocks.IsBigBlockCell(r, c)) {
            ant.KilledBigBlock = BlockOrch.Damage(r, c, Out);
            return;
        }
        Grid.MarkExposed(r, c);
        CaveOrch.OnPickupCompleted(ant, Out);
    }

    // Settling at Done.
    void Settle(AntEntity& ant)
    {
        const int r = ant.TargetPixel.Y, c = ant.TargetPixel.X;
        if (Blocks.IsBigBlockCell(r, c)) {
            BlockOrch.SettleDone(r, c, ant.KilledBigBlock, Out);
            CaveOrch.OnAntDone(ant, Out);
        } else if (!ant.CellTakenOver) {
            Grid.MarkCarried(r, c);
        }
    }
};

TEST(CaveOrchestratorTest, PickupHandsTheCellToTheCaveAndTheAreaOpensWhenItEmpties)
{
    Level level({{6, 1}});
    EXPECT_TRUE(level.Planner.BlockedNodes().contains(GridPos(0, 2)));
    AntEntity ant;
    level.Dispatch(ant, 2, 3);
    level.Pickup(ant);
    EXPECT_TRUE(ant.CellTakenOver);
    EXPECT_EQ(level.Grid.GetCell(2, 3).State, CellState::Solid);
    EXPECT_FALSE(level.Caves.Caves()[0].Alive);
    EXPECT_FALSE(level.Planner.BlockedNodes().contains(GridPos(0, 2))) << "the planner re-read the caves";
    level.Settle(ant);
    EXPECT_EQ(level.Grid.GetCell(2, 3).State, CellState::Solid) << "a taken-over cell is not marked Carried";

    // A colour no cave serves is left to the engine.
    Level other({{5, 1}});
    AntEntity ant2;
    other.Dispatch(ant2, 2, 3);
    other.Pickup(ant2);
    EXPECT_FALSE(ant2.CellTakenOver);
    EXPECT_TRUE(other.Out.empty());
}

TEST(CaveOrchestratorTest, RefilledCellsOfAKilledBlockAreOrdinaryPixels)
{
    Level level({{4, 2}});
    AntEntity first, killer;
    level.Dispatch(first, 0, 0);
    EXPECT_EQ(Ring(level.Scanner.ScanRing(4)), "(0,1)");
    level.Dispatch(killer, 0, 1);
    level.Pickup(first);
    level.Pickup(killer);
    ASSERT_TRUE(killer.KilledBigBlock);
    ASSERT_FALSE(first.KilledBigBlock);

    // The killer settles while the first ant is still on its way to the hole: the cave refills both
    // cells with the block's colour.
    level.Out.clear();
    level.Settle(killer);
    for (const int c : {0, 1}) {
        const PixelGrid::Cell& cell = level.Grid.GetCell(0, c);
        EXPECT_EQ(cell.State, CellState::Solid);
        EXPECT_EQ(cell.Color, 4);
        EXPECT_FALSE(cell.Exposed) << "a refilled cell is not open space";
    }
    EXPECT_FALSE(level.Blocks.IsBigBlockCell(0, 1));
    EXPECT_TRUE(level.Blocks.IsBigBlockCell(0, 0)) << "its block ant has not settled yet";
    EXPECT_EQ(Ring(level.Scanner.ScanRing(4)), "(0,1)");

    level.Settle(first);
    EXPECT_FALSE(level.Blocks.IsBigBlockCell(0, 0));
    EXPECT_EQ(level.Grid.GetCell(0, 0).State, CellState::Solid) << "the refilled pixel stays";
    EXPECT_EQ(Ring(level.Scanner.ScanRing(4)), "(0,0)(0,1)");

    // Both are now carried off the ordinary way, and the picture clears.
    for (const int c : {0, 1}) {
        AntEntity ant;
        level.Dispatch(ant, 0, c);
        level.Pickup(ant);
        EXPECT_FALSE(ant.KilledBigBlock);
        level.Settle(ant);
    }
    level.Grid.GetCell(2, 3).State = CellState::Carried;
    EXPECT_TRUE(level.Grid.IsAllCleared());
}

TEST(CaveOrchestratorTest, ReleaseIntoAVacuumedBlockWaitsForTheAntOnItsWay)
{
    // Cave stock: colour 6 first (served by the pickup at (2, 3)), then colour 7, which is nowhere on
    // the board and is released at once into the first compliant free cell.
    Level level({{6, 1}, {7, 1}});
    AntEntity blockAnt;
    level.Dispatch(blockAnt, 0, 0);
    // The vacuum kills the block and clears its cells while the ant walks.
    ASSERT_EQ(level.Blocks.DestroyAllOfColor(4), (std::vector<int>{1}));
    level.BlockOrch.ClearDeadBlock(1, level.Out);

    AntEntity ant;
    level.Dispatch(ant, 2, 3);
    level.Pickup(ant);
    ASSERT_EQ(level.Grid.GetCell(0, 0).Color, 7) << "released into the block's cell";
    EXPECT_TRUE(level.Blocks.IsBigBlockCell(0, 0)) << "the block ant is still on its way";
    EXPECT_TRUE(level.Scanner.ScanRing(7).empty());

    // The block ant arrives: its hit finds a dead block, and it settles as a block ant.
    level.Pickup(blockAnt);
    level.Settle(blockAnt);
    EXPECT_EQ(level.Grid.GetCell(0, 0).State, CellState::Solid);
    EXPECT_FALSE(level.Blocks.IsBigBlockCell(0, 0));
    EXPECT_EQ(Ring(level.Scanner.ScanRing(7)), "(0,0)");
}

} // namespace
