// The bot's choice of column and what it is shown.
#include "SimFixtures.h"

#include "ant_logic/game/Random.h"
#include "ant_logic/simulation/HeadlessLevelBuilder.h"
#include "ant_logic/simulation/RunSession.h"
#include "ant_logic/simulation/SimPlayerBot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Feeds hand-made views to Pick to pin down each policy, then checks the views that a real session
// builds. View fills the three fields by position: entry i of the heads is the colour at the front
// of the column in entry i of the columns, while the slots are an unordered set of colours. The
// last tests build a runtime from a level, hand it to a RunSession, and follow one tap from view
// to click to the next view.
SimBotView View(std::vector<std::int32_t> columns, std::vector<std::int32_t> heads, std::set<std::int32_t> slots)
{
    SimBotView view;
    view.ClickableColumns = std::move(columns);
    view.HeadColors = std::move(heads);
    view.SlotColors = std::move(slots);
    return view;
}

} // namespace

TEST(SimPlayerBot, NothingToTapGivesMinusOne)
{
    AntLogic::Random random(1);
    for (const SimPolicy policy : {SimPolicy::Random, SimPolicy::Greedy, SimPolicy::Sequential}) {
        EXPECT_EQ(SimPlayerBot::Pick(policy, SimBotView{}, random), -1) << ToString(policy);
    }
}

TEST(SimPlayerBot, SequentialTakesTheFirstColumnInAliveOrder)
{
    AntLogic::Random random(1);
    // Column 2 is listed first, so it wins over the lower number 0 and over column 5, whose head
    // colour 3 is in a slot.
    const SimBotView view = View({2, 0, 5}, {1, 2, 3}, {3});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SimPlayerBot::Pick(SimPolicy::Sequential, view, random), 2);
    }
}

TEST(SimPlayerBot, GreedyPrefersHeadsWhoseColourIsInASlot)
{
    AntLogic::Random random(9);
    // Colour 4 heads columns 0 and 2 and sits in a slot; 7 and 9 don't, so columns 1 and 3 must
    // not turn up in 64 draws.
    const SimBotView view = View({0, 1, 2, 3}, {4, 7, 4, 9}, {4, 5});
    std::set<std::int32_t> seen;
    for (int i = 0; i < 64; ++i) {
        seen.insert(SimPlayerBot::Pick(SimPolicy::Greedy, view, random));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 2}));
}

TEST(SimPlayerBot, GreedyWithoutAMatchDrawsLikeRandom)
{
    const SimBotView view = View({0, 1, 2, 3}, {4, 7, 4, 9}, {1});
    AntLogic::Random a(42);
    // Equal seeds keep the two generators in step only while both policies draw equally often per
    // pick; one extra draw would make the later picks drift apart.
    AntLogic::Random b(42);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 64; ++i) {
        const std::int32_t greedy = SimPlayerBot::Pick(SimPolicy::Greedy, view, a);
        EXPECT_EQ(greedy, SimPlayerBot::Pick(SimPolicy::Random, view, b));
        seen.insert(greedy);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(RunSessionView, AColumnHeadedByALockIsNeverOffered)
{
    const AntLevelConfig level = simfixture::Fixture("lock_at_head.json");
    std::string error;
    auto runtime = HeadlessLevelBuilder::Build(level, 1, error);
    ASSERT_TRUE(runtime) << error;
    RunSession session(std::move(runtime), 1);
    session.Advance();
    SimBotView view = session.BuildView();
    EXPECT_EQ(view.ClickableColumns, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(view.HeadColors, (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(view.SlotColors.empty());

    // The view is a snapshot: the tap on column 0 puts colour 3 in a slot, but this shows only
    // after BuildView is called again.
    session.TryClick(SimPolicy::Sequential, view);
    ASSERT_EQ(session.ClickLog().size(), 1u);
    view = session.BuildView();
    EXPECT_EQ(view.SlotColors, (std::set<std::int32_t>{3}));
    // Column 1 is still headed by its lock.
    EXPECT_EQ(std::find(view.ClickableColumns.begin(), view.ClickableColumns.end(), 1), view.ClickableColumns.end());
}

TEST(HeadlessLevelBuilder, ARecordThatDoesNotValidateGivesItsReason)
{
    AntLevelConfig level = simfixture::AlwaysWon();
    level.palette.reset();
    // A leftover text shows that a failed build overwrites the string; the later successful build
    // gets that reason and must clear it.
    std::string error = "stale";
    EXPECT_EQ(HeadlessLevelBuilder::Build(level, 1, error), nullptr);
    EXPECT_EQ(error, "palette 缺失(关卡 JSON 必须含 palette 字段,见 ADR 0002)");

    const AntLevelConfig good = simfixture::AlwaysWon();
    const auto runtime = HeadlessLevelBuilder::Build(good, 1, error);
    ASSERT_TRUE(runtime);
    EXPECT_TRUE(error.empty());
    EXPECT_FLOAT_EQ(runtime->Config.CellSize, 13.0f / 5.0f);
    EXPECT_EQ(runtime->Queue.TotalBoxCount(), 6);
    EXPECT_EQ(runtime->Grid.CountSolidOfColor(1), 16);
    EXPECT_EQ(runtime->Grid.CountSolidOfColor(2), 9);
}
