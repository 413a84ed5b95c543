#include "ant_logic/pixel/BigBlockOrchestrator.h"
#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

BigBlockConfig Block(int id, int hp, int color, std::vector<PixelRef> cells)
{
    BigBlockConfig b;
    b.id = id;
    b.hp = hp;
    b.color = color;
    b.cells = std::move(cells);
    return b;
}

RecordList<BigBlockConfig> Blocks(std::vector<BigBlockConfig> blocks)
{
    return std::vector<std::optional<BigBlockConfig>>(blocks.begin(), blocks.end());
}

std::string Text(const std::vector<ViewCommand>& commands)
{
    std::string s;
    for (const ViewCommand& c : commands) {
        s += ToString(c.type) + c.PixelCell.ToString() + " ";
    }
    return s;
}

// A 3 x 3 picture with a 2 x 2 block of colour 4 in its lower left corner (rows 0-1, columns 0-1).
struct Fixture {
    PixelGrid Grid{3, 3};
    BigBlockState State;
    BigBlockOrchestrator Orchestrator{State, Grid};
    std::vector<ViewCommand> Out;

    explicit Fixture(int hp = 3) : State(Blocks({Block(9, hp, 4, {{0, 0}, {0, 1}, {1, 0}, {1, 1}})}), 3, 3)
    {
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                Grid.SetSolid(r, c, 4);
            }
        }
    }

    // What the spawn beat does for a block cell.
    bool Dispatch(int r, int c)
    {
        if (!State.TryAcquire(r, c)) {
            return false;
        }
        Grid.MarkPending(r, c);
        return true;
    }
};

TEST(BigBlockStateTest, ReservationsNeverExceedTheHitPoints)
{
    Fixture f;
    EXPECT_TRUE(f.State.TryAcquire(0, 0));
    EXPECT_TRUE(f.State.TryAcquire(0, 1));
    EXPECT_TRUE(f.State.TryAcquire(1, 1));
    EXPECT_FALSE(f.State.TryAcquire(1, 0));
    // A hit uses up the hitter's reservation along with the point: two ants on their way for the two
    // points left, so there is still no room.
    EXPECT_FALSE(f.State.Damage(0, 0));
    EXPECT_EQ(f.State.HpAt(1, 0), 2);
    EXPECT_EQ(f.State.Blocks()[0].Reserved, 2);
    EXPECT_FALSE(f.State.TryAcquire(1, 0));
    // A reservation given back makes room for one more.
    f.State.Release(1, 0);
    EXPECT_EQ(f.State.Blocks()[0].Reserved, 1);
    EXPECT_TRUE(f.State.TryAcquire(1, 0));
    EXPECT_FALSE(f.State.TryAcquire(1, 0));
    EXPECT_FALSE(f.State.TryAcquire(2, 2)) << "no block there";
}

TEST(BigBlockStateTest, LookupsByCellAndById)
{
    BigBlockState state(Blocks({Block(1, 2, 3, {{0, 0}, {7, 7}}), Block(2, 1, 5, {{0, 1}})}), 2, 2);
    EXPECT_EQ(state.BlockIndexAt(0, 1), 1);
    EXPECT_EQ(state.BlockIndexAt(1, 1), -1);
    EXPECT_EQ(state.BlockIndexAt(-1, 0), -1);
    EXPECT_EQ(state.BlockIndexAt(0, 2), -1);
    EXPECT_TRUE(state.IsBigBlockCell(0, 0));
    EXPECT_EQ(state.ColorOfBlock(2), 5);
    EXPECT_EQ(state.ColorOfBlock(3), 0);
    EXPECT_EQ(state.CellsOf(1).size(), 2u) << "the record's cells as given";
    EXPECT_TRUE(state.CellsOf(3).empty());
    ASSERT_TRUE(state.Damage(0, 1));
    EXPECT_EQ(state.BigBlockAt(0, 1), -1) << "dead";
    EXPECT_EQ(state.HpAt(0, 1), -1);
    EXPECT_EQ(state.BlockIdOf(0, 1), 2) << "a dead block is still found by cell";
    EXPECT_EQ(state.BigBlockAt(0, 0), 1);
    EXPECT_EQ(state.HpAt(0, 0), 2);
    // A hit on a dead block or beside any block changes nothing.
    EXPECT_FALSE(state.Damage(0, 1));
    EXPECT_FALSE(state.Damage(1, 1));
    EXPECT_EQ(state.Blocks()[1].Hp, 0);
}

TEST(BigBlockOrchestratorTest, KillingHitExposesTheBlockAndTheKillerCarriesItOff)
{
    Fixture f;
    ASSERT_TRUE(f.Dispatch(0, 0));
    ASSERT_TRUE(f.Dispatch(0, 1));
    ASSERT_TRUE(f.Dispatch(1, 1));
    EXPECT_FALSE(f.Orchestrator.Damage(0, 0, f.Out));
    EXPECT_FALSE(f.Orchestrator.Damage(0, 1, f.Out));
    EXPECT_TRUE(f.Out.empty());
    EXPECT_EQ(f.Grid.GetCell(0, 0).State, CellState::Pending);
    EXPECT_FALSE(f.Grid.GetCell(0, 0).Exposed) << "a hit that does not kill leaves the cell hidden from reachability";

    EXPECT_TRUE(f.Orchestrator.Damage(1, 1, f.Out));
    EXPECT_EQ(Text(f.Out), "PixelHide(0,0) PixelHide(1,0) PixelHide(0,1) PixelHide(1,1) ");
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(f.Grid.GetCell(r, c).State, CellState::Pending);
            EXPECT_TRUE(f.Grid.GetCell(r, c).Exposed);
        }
    }

    // The two others settle first: their block is dead, so nothing happens to their cells.
    f.Out.clear();
    f.Orchestrator.SettleDone(0, 0, false, f.Out);
    f.Orchestrator.SettleDone(0, 1, false, f.Out);
    EXPECT_TRUE(f.Out.empty());
    f.Orchestrator.SettleDone(1, 1, true, f.Out);
    EXPECT_EQ(Text(f.Out), "PixelPickedUp(0,0) PixelPickedUp(1,0) PixelPickedUp(0,1) PixelPickedUp(1,1) ");
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(f.Grid.GetCell(r, c).State, CellState::Carried);
        }
    }
    EXPECT_TRUE(f.Grid.IsAllCleared());
}

TEST(BigBlockOrchestratorTest, NonKillingAntGivesItsCellBack)
{
    Fixture f;
    ASSERT_TRUE(f.Dispatch(1, 0));
    EXPECT_FALSE(f.Orchestrator.Damage(1, 0, f.Out));
    f.Orchestrator.SettleDone(1, 0, false, f.Out);
    EXPECT_TRUE(f.Out.empty());
    EXPECT_EQ(f.Grid.GetCell(1, 0).State, CellState::Solid);
    EXPECT_EQ(f.State.HpAt(1, 0), 2);
}

TEST(BigBlockOrchestratorTest, SettleRecycled)
{
    Fixture f(1);
    ASSERT_TRUE(f.Dispatch(0, 0));
    ASSERT_TRUE(f.Orchestrator.Damage(0, 0, f.Out));
    f.Out.clear();
    // A revive recalls the killer: the block is cleared once, silently.
    f.Orchestrator.SettleRecycled(0, 0, true, f.Out);
    f.Grid.SetSolid(1, 1, 4);
    f.Orchestrator.SettleRecycled(0, 0, true, f.Out);
    EXPECT_TRUE(f.Out.empty());
    EXPECT_EQ(f.Grid.GetCell(0, 1).State, CellState::Carried);
    EXPECT_EQ(f.Grid.GetCell(1, 1).State, CellState::Solid) << "the second call did nothing";

    // A recalled ant of a live block gives back its reservation and its cell.
    Fixture g;
    ASSERT_TRUE(g.Dispatch(1, 1));
    g.Orchestrator.SettleRecycled(1, 1, false, g.Out);
    EXPECT_EQ(g.State.Blocks()[0].Reserved, 0);
    EXPECT_EQ(g.Grid.GetCell(1, 1).State, CellState::Solid);
    // ...also after its hit, when the cell is still Pending.
    ASSERT_TRUE(g.Dispatch(1, 1));
    EXPECT_FALSE(g.Orchestrator.Damage(1, 1, g.Out));
    g.Orchestrator.SettleRecycled(1, 1, false, g.Out);
    EXPECT_EQ(g.Grid.GetCell(1, 1).State, CellState::Solid);
    EXPECT_TRUE(g.Out.empty());
}

TEST(BigBlockStateTest, ColourKillAndHitPointConsumption)
{
    BigBlockState state(Blocks({Block(1, 3, 6, {}), Block(2, 2, 7, {}), Block(3, 4, 6, {}), Block(4, 5, 6, {})}), 1, 1);
    std::vector<int> dead;
    EXPECT_EQ(state.ConsumeDamageOfColor(6, 5, dead), 5);
    EXPECT_EQ(dead, (std::vector<int>{1}));
    EXPECT_EQ(state.Blocks()[2].Hp, 2);
    EXPECT_EQ(state.Blocks()[3].Hp, 5) << "the walk stops once the amount is used up";
    dead.clear();
    EXPECT_EQ(state.ConsumeDamageOfColor(6, 100, dead), 7) << "less when the colour holds fewer points";
    EXPECT_EQ(dead, (std::vector<int>{3, 4}));
    EXPECT_EQ(state.ConsumeDamageOfColor(6, 1, dead), 0);

    EXPECT_EQ(state.DestroyAllOfColor(7), (std::vector<int>{2}));
    EXPECT_TRUE(state.Blocks()[1].Dead);
    EXPECT_EQ(state.Blocks()[1].Hp, 0);
    EXPECT_TRUE(state.DestroyAllOfColor(7).empty());
}

TEST(BigBlockOrchestratorTest, ClearDeadBlockHidesEveryCell)
{
    Fixture f;
    ASSERT_TRUE(f.Dispatch(0, 1));
    ASSERT_EQ(f.State.DestroyAllOfColor(4), (std::vector<int>{9}));
    f.Orchestrator.ClearDeadBlock(9, f.Out);
    EXPECT_EQ(Text(f.Out), "PixelHide(0,0) PixelHide(1,0) PixelHide(0,1) PixelHide(1,1) ");
    EXPECT_TRUE(f.Grid.IsAllCleared());
    // The ant on its way still arrives: its hit finds a dead block and changes nothing.
    f.Out.clear();
    EXPECT_FALSE(f.Orchestrator.Damage(0, 1, f.Out));
    f.Orchestrator.SettleDone(0, 1, false, f.Out);
    EXPECT_TRUE(f.Out.empty());
    EXPECT_EQ(f.Grid.GetCell(1, 0).State, CellState::Carried);
}

TEST(BigBlockStateTest, PlacedPixelLeavesADeadBlockOnceNoBlockAntIsOnItsWay)
{
    Fixture f(2);
    // A live block keeps its cells whatever is placed.
    f.State.AdoptPlacedPixel(0, 0);
    EXPECT_TRUE(f.State.IsBigBlockCell(0, 0));

    ASSERT_TRUE(f.Dispatch(0, 0));
    ASSERT_TRUE(f.Dispatch(1, 1));
    EXPECT_FALSE(f.Orchestrator.Damage(0, 0, f.Out));
    EXPECT_TRUE(f.Orchestrator.Damage(1, 1, f.Out));
    f.Orchestrator.SettleDone(1, 1, true, f.Out);

    // Pixels placed into the dead block's cells: (1, 1) and (0, 1) have no ant on the way and leave at
    // once; (0, 0) waits for the ant that hit it.
    for (const auto& [r, c] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{0, 0}}) {
        f.State.AdoptPlacedPixel(r, c);
    }
    EXPECT_FALSE(f.State.IsBigBlockCell(1, 1));
    EXPECT_EQ(f.State.BlockIdOf(0, 1), -1);
    EXPECT_TRUE(f.State.IsBigBlockCell(1, 0)) << "nothing was placed there";
    EXPECT_TRUE(f.State.IsBigBlockCell(0, 0));
    f.Orchestrator.SettleDone(0, 0, false, f.Out);
    EXPECT_FALSE(f.State.IsBigBlockCell(0, 0));
    EXPECT_EQ(f.State.CellsOf(9).size(), 4u) << "the block's record is unchanged";
}

} // namespace
