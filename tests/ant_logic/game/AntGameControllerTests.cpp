/*
 * Builds small levels through the Level harness, either by hand with Picture and AddBox or from a
 * resource, and checks what the engine reports as they are played. The commands of construction
 * are read from Bind, those of the latest tap or frame from Last, and the ones gathered so far
 * from All and Count. The first tests look at what a level sets up on load; the later ones tap
 * boxes and step frames to follow spawning, speed changes, deadlocks and hidden cells. Command
 * order is part of what is checked, so several expectations compare whole sequences.
 */
#include "LevelHarness.h"

#include "ant_logic/ant/AntEntity.h"

#include <gtest/gtest.h>

#include <map>

using Kind = ViewCommand::Type;
using testlevel::AddBox;
using testlevel::Kinds;
using testlevel::Level;
using testlevel::Picture;

TEST(AntGameController, APlainLevelHasNoMechanicTrackers)
{
    // The queries stay valid on a level without mechanics: hit points read -1 rather than 0 when
    // there is no such block, and the cover checks read false. CanClickBox also has to refuse a
    // column of -1 instead of indexing with it.
    Level level(testlevel::Resource("Configs/Ant/1001.json"));
    const AntGameController& e = *level.Engine;
    EXPECT_TRUE(level.Bind.empty());
    EXPECT_FALSE(e.IsBigBlockCell(0, 0));
    EXPECT_EQ(e.BigBlockHpAt(0, 0), -1);
    EXPECT_FALSE(e.IsCoveredAt(0, 0));
    EXPECT_EQ(e.IceHpAt(1), -1);
    EXPECT_EQ(e.WoodenHpAt(1), -1);
    EXPECT_FALSE(e.IsPipeCovered(level.Queue->Peek(0)));
    EXPECT_FALSE(level.Slots.HasBlockedSlot());
    EXPECT_TRUE(e.HasSolidPixel());
    EXPECT_TRUE(e.HasQueueBox());
    EXPECT_TRUE(e.CanClickBox(0));
    EXPECT_FALSE(e.CanClickBox(2));
    EXPECT_FALSE(e.CanClickBox(-1));
}

TEST(AntGameController, ConstructionBindsPairsThenFiresLoadTriggersThenCurses)
{
    // The boxes hold 1 + 0 + 0 + 0 + 1 + 2 = 4 ants for the four cells. Column 0 stacks the first
    // connected box, a swap box at index 1, a plain box, and the other swap box at index 3; both
    // partners of a pair name each other.
    AntLevelConfig cfg = Picture({"11", "11"}, 3);
    AntBoxConfig& a = AddBox(cfg, 0, 1, 1);
    a.ConnectCol = 1;
    a.ConnectIdx = 0;
    AntBoxConfig& s1 = AddBox(cfg, 0, 0, 1);
    s1.specialStatus = AntBoxConfig::SpecialStatusSwap;
    s1.swapTargetX = 0;
    s1.swapTargetY = 3;
    AddBox(cfg, 0, 0, 1);
    AntBoxConfig& s2 = AddBox(cfg, 0, 0, 1);
    s2.specialStatus = AntBoxConfig::SpecialStatusSwap;
    s2.swapTargetX = 0;
    s2.swapTargetY = 1;
    AntBoxConfig& b = AddBox(cfg, 1, 1, 1);
    b.ConnectCol = 0;
    b.ConnectIdx = 0;
    AddBox(cfg, 2, 2, 1).specialStatus = AntBoxConfig::SpecialStatusCursed;
    // Not a valid level (placeholders at the head fire on load only in hand-made queues).
    cfg.hammers.emplace(1, HammerConfig{2, 0});
    // The hammer sits at index 0 of column 2 and the clamp at index 1, so both fire on load, the
    // hammer first. The wooden block has a single hit point, which that one hammer takes.
    cfg.clamps.emplace(1, ClampConfig{2, 1});
    cfg.woodenBlocks.emplace(1, WoodenBlockConfig{5, 1, std::vector<PixelRef>{{0, 0}}});

    Level level(cfg);
    AntBox* boxA = level.Queue->PeekAt(0, 0);
    AntBox* boxS1 = level.Queue->PeekAt(0, 1);
    AntBox* boxS2 = level.Queue->PeekAt(0, 3);
    AntBox* boxB = level.Queue->Peek(1);
    // Each pair is announced once, although both of its boxes name the other. Curses come last,
    // after the triggers have changed the heads of the columns.
    ASSERT_EQ(Kinds(level.Bind), (std::vector<Kind>{Kind::ConnectPairBound, Kind::SwapPairBound, Kind::HammerTrigger,
                                                    Kind::WoodenBlockBreak, Kind::ClampTrigger, Kind::BoxCurseChanged,
                                                    Kind::BoxCurseChanged}));
    EXPECT_EQ(level.Bind[0].Box, boxA);
    EXPECT_EQ(level.Bind[0].BoxB, boxB);
    EXPECT_EQ(level.Bind[1].Box, boxS1);
    EXPECT_EQ(level.Bind[1].BoxB, boxS2);
    EXPECT_EQ(level.Bind[2].Col, 2);
    EXPECT_EQ(level.Bind[2].BlockId, 5);
    EXPECT_EQ(level.Bind[4].Col, 2);
    // The cursed box is in column 2, the last of three, so its only neighbour is the head of
    // column 1. That box is denied, and the closing command names the left side alone.
    EXPECT_EQ(level.Bind[5].Box, boxB);
    EXPECT_TRUE(level.Bind[5].CurseDenied);
    EXPECT_EQ(level.Bind[6].CurseSides, AntBox::CurseSideLeft);
    EXPECT_FALSE(level.Slots.HasBlockedSlot());
    // A broken block answers -1, the same as one that never existed.
    EXPECT_EQ(level.Engine->WoodenHpAt(5), -1);
    // Bind already holds the construction commands, and they are handed out once: asking again
    // gives an empty list.
    EXPECT_TRUE(level.Engine->ConsumeBindCommands().empty());
}

TEST(AntGameController, AClampBlocksTheFifthSlotFromTheStart)
{
    // The clamp waits at index 1, behind the first box. Blocking the slot on load produces no
    // command; the first tap moves the clamp to the head, where it fires and frees the slot.
    AntLevelConfig cfg = Picture({"11"}, 1);
    AddBox(cfg, 0, 1, 1);
    AddBox(cfg, 0, 1, 1);
    cfg.clamps.emplace(1, ClampConfig{0, 1});
    Level level(cfg);
    EXPECT_TRUE(level.Slots.HasBlockedSlot());
    EXPECT_TRUE(level.Bind.empty());
    ASSERT_EQ(level.Tap(0), 0);
    EXPECT_EQ(Kinds(level.Last), (std::vector<Kind>{Kind::BoxFlyToSlot, Kind::ClampTrigger}));
    EXPECT_FALSE(level.Slots.HasBlockedSlot());
}

TEST(AntGameController, SpawningAppendsSpawnThenFirstLegThenCount)
{
    Level level(testlevel::Resource("Configs/Ant/1001.json"));
    ASSERT_EQ(level.Tap(0), 0);
    level.Step();
    // The result of this wait is not asserted, so the size check that follows has to stand before
    // the indexing into Last.
    level.StepUntil([&] { return !level.Last.empty() && level.Last.front().type == Kind::AntEnterState; }, 60);
    ASSERT_GE(level.Last.size(), 3u);
    // Spawn has no path because the ant does not move in it. The walk to the entry begins in the
    // same frame, and the box's count is reported after both.
    EXPECT_EQ(level.Last[0].State, AntState::Spawn);
    EXPECT_EQ(level.Last[0].Path, nullptr);
    EXPECT_EQ(level.Last[0].EntityId, 1);
    EXPECT_EQ(level.Last[1].State, AntState::ToEntry);
    EXPECT_NE(level.Last[1].Path, nullptr);
    EXPECT_EQ(level.Last[2].type, Kind::BoxUpdateAntCount);
    EXPECT_EQ(level.Last[2].AntCount, 9);
    // The box spawns only once its flight is over.
    EXPECT_GE(level.Engine->LogicClock(), level.Tuning.BoxFlyToSlotTime);
}

TEST(AntGameController, TheSpeedFactorDoublesWhileFiveOrFewerBoxesAreLeft)
{
    // Six boxes: the factor is 1 until the first one (the box of one ant) is used up.
    AntLevelConfig six = Picture({"1111", "1111", "1111", "1111"}, 2);
    // The two columns carry 7 and 9 ants, which matches the 16 cells, so no ant is left without a
    // cell.
    for (const std::int32_t ants : {1, 3, 3}) {
        AddBox(six, 0, ants, 1);
    }
    for (const std::int32_t ants : {3, 3, 3}) {
        AddBox(six, 1, ants, 1);
    }
    Level level(six);
    level.Step();
    EXPECT_EQ(level.Engine->CurrentMoveSpeedMultiplier(), 1.0f);
    level.Tap(0);
    level.Tap(1);
    level.Tap(0);
    // The factor is checked on every frame before the first box is used up, not just at the end.
    // Three boxes are then tapped and three still queued; losing one leaves 2 + 3 = 5, which is
    // where doubling starts.
    ASSERT_TRUE(level.StepUntil([&] {
        if (level.Count(Kind::BoxDestroy) == 0) {
            EXPECT_EQ(level.Engine->CurrentMoveSpeedMultiplier(), 1.0f);
        }
        return level.Count(Kind::BoxDestroy) > 0;
    }));
    EXPECT_EQ(level.Count(Kind::BoxDestroy), 1);
    EXPECT_EQ(level.Slots.OccupiedCount() + level.Queue->TotalBoxCount(), 5);
    EXPECT_TRUE(level.Engine->IsSystemBoostActive());
    EXPECT_EQ(level.Engine->CurrentMoveSpeedMultiplier(), 2.0f);

    Level small(testlevel::Resource("Configs/Ant/1001.json"));
    small.Step();
    EXPECT_EQ(small.Engine->CurrentMoveSpeedMultiplier(), 2.0f);
}

TEST(AntGameController, ASpeedChangeRetimesEachWalkingAntOnce)
{
    // Eight boxes: using up the two tapped ones still leaves six, so only the player's boost changes the
    // speed here.
    AntLevelConfig eight = Picture({"1111", "1111", "1111", "1111", "1111", "1111"}, 2);
    // Eight boxes of three ants cover the 24 cells exactly.
    for (int i = 0; i < 4; ++i) {
        AddBox(eight, 0, 3, 1);
        AddBox(eight, 1, 3, 1);
    }
    Level level(eight);
    level.Tap(0);
    level.Tap(1);
    ASSERT_TRUE(level.StepUntil([&] { return level.Engine->Ants().size() >= 3; }));
    // Only ants in a move segment have a travel time to change, so one command is expected for
    // each of them and none for ants that are standing. The assertion that some ant walks keeps
    // the comparison from passing on zero.
    std::size_t walking = 0;
    for (const AntEntity* ant : level.Engine->Ants()) {
        walking += ant->IsInMoveSegment() ? 1 : 0;
    }
    ASSERT_GT(walking, 0u);

    std::vector<ViewCommand> out;
    // The boost has to outlast the 120 frames stepped below, since its end would change the speed
    // again.
    ASSERT_TRUE(level.Engine->SetPlayerBoostActive(true, 30, out));
    EXPECT_EQ(out.size(), walking);
    for (const ViewCommand& c : out) {
        EXPECT_EQ(c.type, Kind::AntEnterState);
    }
    EXPECT_EQ(level.Engine->CurrentMoveSpeedMultiplier(), 2.0f);

    // The factor stays at 2: the next frames re-time nobody (a re-timing keeps the ant's state).
    for (int frame = 0; frame < 120; ++frame) {
        // A re-timing repeats AntEnterState with the state the ant already had, while a real
        // transition brings a new one. Comparing with the states before the frame tells them
        // apart; ants spawned during the frame are not in the map and are skipped.
        std::map<std::int32_t, AntState> before;
        for (const AntEntity* ant : level.Engine->Ants()) {
            before[ant->EntityId] = ant->CurrentState;
        }
        level.Step();
        for (const ViewCommand& c : level.Last) {
            if (c.type == Kind::AntEnterState && before.contains(c.EntityId)) {
                EXPECT_NE(c.State, before[c.EntityId]) << "ant " << c.EntityId << " re-timed";
            }
        }
    }
    EXPECT_EQ(level.Count(Kind::PlayerBoostDeactivated), 0);
}

TEST(AntGameController, NoDeadlockWhileAntsAreWalking)
{
    // Five boxes of two ants for four cells of their colour: after two beats every slot box is stuck,
    // but the deadlock waits for the last ant; the cell of colour 3 is never taken.
    AntLevelConfig cfg = Picture({"11113"}, 1);
    // Ten ants share four cells, so six can never be used, and the five boxes fill all five slots.
    for (int i = 0; i < 5; ++i) {
        AddBox(cfg, 0, 2, 1);
    }
    Level level(cfg);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(level.Tap(0), i);
    }
    // Without this flag the test would also pass if the ants were gone before the boxes became
    // stuck, and the wait would go unproved.
    bool sawStuckWithAnts = false;
    ASSERT_TRUE(level.StepUntil([&] {
        if (level.Engine->IsDeadlockState() && !level.Engine->Ants().empty()) {
            sawStuckWithAnts = true;
        }
        for (const ViewCommand& c : level.Last) {
            if (c.type == Kind::LevelDeadlock) {
                EXPECT_TRUE(level.Engine->Ants().empty());
            }
        }
        return level.Engine->IsLevelDeadlocked();
    }));
    EXPECT_TRUE(sawStuckWithAnts);
    EXPECT_EQ(level.Count(Kind::LevelDeadlock), 1);
    EXPECT_EQ(level.Count(Kind::AntRecycle), 4);
    // Over with no ant left: the frame step does nothing, not even the clock.
    const float clock = level.Engine->LogicClock();
    level.Step();
    EXPECT_TRUE(level.Last.empty());
    EXPECT_EQ(level.Engine->LogicClock(), clock);
}

TEST(AntGameController, AllSolidCellsUnderIceIsADeadlock)
{
    // The ice covers the only solid cell, so no ant could ever reach it. One frame is enough for
    // the deadlock, with no tap made and both hit points of the ice still there.
    AntLevelConfig cfg = Picture({"1"}, 1);
    AddBox(cfg, 0, 1, 1);
    cfg.iceBlocks.emplace(1, IceBlockConfig{1, 2, std::vector<PixelRef>{{0, 0}}});
    Level level(cfg);
    level.Step();
    EXPECT_EQ(level.Count(Kind::LevelDeadlock), 1);
    EXPECT_EQ(level.Engine->IceHpAt(1), 2);
    EXPECT_TRUE(level.Engine->IsCoveredAt(0, 0));
}

TEST(AntGameController, HiddenCellsShowTheirColourOnceReachable)
{
    // Eight cells of colour 1 surround the hidden centre, which therefore cannot be reached on the
    // first frame and must stay unrevealed.
    AntLevelConfig cfg = Picture({"111", "121", "111"}, 1);
    for (auto& p : *cfg.pixels) {
        if (p->color == 2) {
            p->IsHidden = true;
        }
    }
    AddBox(cfg, 0, 8, 1);
    AddBox(cfg, 0, 1, 2);
    Level level(cfg);
    level.Step();
    EXPECT_EQ(level.Count(Kind::PixelRevealColor), 0);
    level.Tap(0);
    ASSERT_TRUE(level.StepUntil([&] { return level.Count(Kind::PixelRevealColor) > 0; }));
    // The wait above has already proved that such a command exists, so the iterator can be
    // dereferenced.
    const auto reveal = std::find_if(level.All.begin(), level.All.end(),
                                     [](const ViewCommand& c) { return c.type == Kind::PixelRevealColor; });
    EXPECT_EQ(reveal->PixelCell, GridPos(1, 1));
    EXPECT_EQ(reveal->Color, 2);
    level.Tap(0);
    ASSERT_TRUE(level.StepUntil([&] { return level.Engine->IsLevelWon(); }));
    // Playing on to the win must not reveal the same cell a second time.
    EXPECT_EQ(level.Count(Kind::PixelRevealColor), 1);
}
