// The faults the plain rules would leave, and the sound behaviour built in their place.
#include "LevelHarness.h"

#include <gtest/gtest.h>

using Kind = ViewCommand::Type;
using testlevel::AddBox;
using testlevel::Kinds;
using testlevel::Level;
using testlevel::Picture;

namespace {

void Connect(AntBoxConfig& box, std::int32_t col, std::int32_t idx)
{
    box.ConnectCol = col;
    box.ConnectIdx = idx;
}

} // namespace

TEST(AntGameControllerDecisions, APairThatCannotEnterIsRefusedUpFrontAndEndsInADeadlock)
{
    // Three boxes of a colour with no cells fill slots 0 to 2; the clamp behind a frozen box keeps slot
    // 4 blocked, so only slot 3 is free and the pair can never enter.
    AntLevelConfig cfg = Picture({"11"}, 3);
    Connect(AddBox(cfg, 0, 1, 1), 1, 0);
    Connect(AddBox(cfg, 1, 1, 1), 0, 0);
    for (int i = 0; i < 3; ++i) {
        AddBox(cfg, 2, 1, 2);
    }
    AntBoxConfig& frozen = AddBox(cfg, 2, 1, 2);
    frozen.specialStatus = AntBoxConfig::SpecialStatusFrozen;
    frozen.frozenCount = 10;
    cfg.clamps.emplace(1, ClampConfig{2, 4});
    Level level(cfg);
    AntBox* a = level.Queue->Peek(0);
    AntBox* b = level.Queue->Peek(1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(level.Tap(2), i);
    }
    ASSERT_TRUE(level.Engine->CanClickBox(0));
    std::vector<ViewCommand> out;
    EXPECT_EQ(level.Engine->AssignBoxFromColumn(0, out), -1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(level.Queue->Peek(0), a);
    EXPECT_EQ(level.Queue->Peek(1), b);
    EXPECT_EQ(level.Slots.OccupiedCount(), 3);

    ASSERT_TRUE(level.StepUntil([&] { return level.Engine->IsLevelOver(); }, 600));
    EXPECT_TRUE(level.Engine->IsLevelDeadlocked());

    // The revive takes the three stuck boxes; now the pair fits (the clamp's slot still blocked) and the
    // level plays on to its win.
    out.clear();
    level.Engine->GameRevive(out);
    EXPECT_FALSE(level.Engine->IsLevelOver());
    EXPECT_TRUE(level.Slots.HasBlockedSlot());
    EXPECT_GE(level.Tap(0), 0);
    EXPECT_EQ(level.Queue->Peek(1), nullptr);
    ASSERT_TRUE(level.StepUntil([&] { return level.Engine->IsLevelWon(); }));
}

TEST(AntGameControllerDecisions, AVacuumThatOnlyKillsBigBlocksSucceeds)
{
    AntLevelConfig cfg = Picture({"..", "1."}, 1);
    AddBox(cfg, 0, 1, 1);
    cfg.bigBlocks.emplace(1, BigBlockConfig{4, 2, 5, std::vector<PixelRef>{{1, 0}, {1, 1}}, std::nullopt});
    Level level(cfg);
    ASSERT_EQ(level.Engine->BigBlockHpAt(1, 0), 2);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(level.Engine->ApplyPropVacuum(5, 8, out));
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::PixelHide, Kind::PixelHide, Kind::PropUsed}));
    EXPECT_EQ(out.back().SkillId, 8);
    EXPECT_EQ(level.Engine->BigBlockHpAt(1, 0), -1);
    out.clear();
    EXPECT_FALSE(level.Engine->ApplyPropVacuum(5, 8, out));
    EXPECT_TRUE(out.empty());
}

TEST(AntGameControllerDecisions, ALockOpenedByAKeyRecomputesTheCurses)
{
    // The key lies on an open cell of the border, so it is collected in the first frame and opens the
    // lock in front of the cursed box, which then denies the plain head next to it.
    AntLevelConfig cfg = Picture({"1.", "11"}, 2);
    AddBox(cfg, 0, 1, 1).specialStatus = AntBoxConfig::SpecialStatusCursed;
    AddBox(cfg, 1, 2, 1);
    cfg.locks.emplace(1, LockConfig{0, 0, 3, 1});
    cfg.keys.emplace(1, KeyClusterConfig{3, 9, std::vector<PixelRef>{{1, 1}}, std::nullopt});
    Level level(cfg);
    ASSERT_TRUE(level.Engine->CanClickBox(1));
    level.Step();
    EXPECT_EQ(Kinds(level.Last), (std::vector<Kind>{Kind::KeyClusterPickup, Kind::LockOpen, Kind::BoxCurseChanged,
                                                    Kind::BoxCurseChanged}));
    EXPECT_EQ(level.Last[0].KeyId, 9);
    EXPECT_EQ(level.Last[2].Box, level.Queue->Peek(0));
    EXPECT_EQ(level.Last[2].CurseSides, AntBox::CurseSideRight);
    EXPECT_TRUE(level.Last[3].CurseDenied);
    EXPECT_FALSE(level.Engine->CanClickBox(1));
    EXPECT_TRUE(level.Engine->CanClickBox(0));
}

TEST(AntGameControllerDecisions, AColumnEmptiedByAPlaceholderCollapsesAfterTheTrigger)
{
    AntLevelConfig cfg = Picture({"11"}, 2);
    AddBox(cfg, 0, 1, 1);
    AddBox(cfg, 1, 1, 1);
    cfg.hammers.emplace(1, HammerConfig{0, 1});
    Level level(cfg);
    ASSERT_EQ(level.Tap(0), 0);
    EXPECT_EQ(Kinds(level.Last), (std::vector<Kind>{Kind::BoxFlyToSlot, Kind::HammerTrigger, Kind::ColumnCollapsed}));
    EXPECT_EQ(level.Last[1].BlockId, -1);
    EXPECT_EQ(level.Last[2].Col, 0);
    EXPECT_TRUE(level.Queue->IsColumnDead(0));
    level.Tap(1);
    EXPECT_EQ(level.Count(Kind::ColumnCollapsed), 2);
}

TEST(AntGameControllerDecisions, CellsACaveRefillsAfterABigBlockDiesArePlainPixels)
{
    // The killer of the one-point block settles, the cave refills both block cells with colour 5, and
    // those pixels are ordinary from then on: offered to the box's last two ants, carried the ordinary
    // way, and the level is won. A refilled cell is not open space.
    AntLevelConfig cfg = Picture({"...", "...", "..."}, 1);
    AddBox(cfg, 0, 3, 5);
    cfg.bigBlocks.emplace(1, BigBlockConfig{1, 1, 5, std::vector<PixelRef>{{0, 0}, {0, 1}}, std::nullopt});
    CaveConfig cave;
    cave.id = 2;
    cave.cells = std::vector<PixelRef>{{2, 2}};
    cave.items.emplace(1, CaveItemConfig{5, 2});
    cfg.caves.emplace(1, cave);
    Level level(cfg);
    level.Tap(0);
    ASSERT_TRUE(level.StepUntil([&] { return level.Count(Kind::CaveDisappear) == 1; }));
    EXPECT_EQ(level.Grid->GetCell(0, 0).State, CellState::Solid);
    EXPECT_FALSE(level.Grid->GetCell(0, 0).Exposed);
    EXPECT_FALSE(level.Grid->GetCell(0, 1).Exposed);
    EXPECT_FALSE(level.Engine->IsBigBlockCell(0, 0));
    ASSERT_TRUE(level.StepUntil([&] { return level.Engine->IsLevelOver(); }));
    EXPECT_TRUE(level.Engine->IsLevelWon());
    EXPECT_EQ(level.Count(Kind::CavePush), 2);
}
