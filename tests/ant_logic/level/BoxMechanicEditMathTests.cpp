/*
 * Checks the edits that put mechanics on boxes: question marks, connected pairs and pipes. Boxes
 * are addressed by their index in the level's list, while pairs and pipes are stored by column and
 * slot, and locks and hammers take up slots as well. A pair is first planned, which finds the
 * slots or returns a refusal, and then applied with that plan. Pipe edits check the range before
 * they change the level, and in both cases no message means success.
 */
#include "ant_logic/level/BoxMechanicEditMath.h"

#include "EditFixtures.h"

#include <gtest/gtest.h>

namespace {

namespace M = BoxMechanicEditMath;
using EditFixtures::Describe;
using EditFixtures::Workshop;

// The workshop without its pairs: column 0 a L b c, column 1 d e f H g (pipe over 1..2), column 2 h i j.
AntLevelConfig Unpaired()
{
    // List indices run through the columns from a = 0 to j = 9. Slots start anew in each column
    // and count L and H, so b has index 1 but slot 2, and g has index 6 but slot 4.
    AntLevelConfig cfg = Workshop();
    for (auto& box : *cfg.boxes) {
        box->ConnectCol = box->ConnectIdx = -1;
    }
    return cfg;
}

TEST(BoxMechanicEdit, TogglesTheQuestionMark)
{
    AntLevelConfig cfg = Workshop();
    const AntLevelConfig before = cfg;
    EXPECT_TRUE(M::TryToggleQuestionMark(cfg, 4));
    EXPECT_TRUE((*cfg.boxes)[4]->IsQuestionMark);
    EXPECT_TRUE(M::TryToggleQuestionMark(cfg, 4));
    EXPECT_EQ(cfg, before);
    EXPECT_FALSE(M::TryToggleQuestionMark(cfg, 10));
    EXPECT_FALSE(M::TryToggleQuestionMark(cfg, -1));
    cfg.boxes->push_back(std::nullopt);
    // Index 10 now exists but holds no box, which is refused just like an index out of range.
    EXPECT_FALSE(M::TryToggleQuestionMark(cfg, 10));
}

TEST(BoxMechanicEdit, PlansConnectPairsInOrder)
{
    AntLevelConfig cfg = Unpaired();
    (*cfg.boxes)[2]->ConnectCol = 1; // c points somewhere already
    (*cfg.boxes)[2]->ConnectIdx = 4;
    struct Case {
        int a, b;
        std::optional<std::string> message;
        M::ConnectPairPlan plan;
    };
    // The cases follow the order of the checks: existence, a box with itself, the start already
    // connected, the target already connected, then distance. Distance matters only within one
    // column. The accepted plans hold slots, not indices: boxes 6 and 7 give slots 4 and 0.
    const Case cases[] = {
        {0, 10, "盒子不存在(面板已刷新,重试)", {}},
        {-1, 0, "盒子不存在(面板已刷新,重试)", {}},
        {3, 3, "不能与自己连接(搭档须是另一张盒卡)", {}},
        {2, 0, "起点盒已连接【列1(槽4)】——先在其盒卡 ✕ 解除,再连新搭档", {}},
        {0, 2, "目标盒已连接【列1(槽4)】——先解除该连接(盒卡 ✕)再连", {}},
        // a and b have the lock between them: slots 0 and 2.
        {0,
         1,
         "同列连接对必须相邻(列内槽位差 1):起点 槽0 ↔ 目标 槽2 相差 2——先拖动盒卡让两盒相邻(或改连跨列盒)再连",
         {}},
        {5,
         6,
         "同列连接对必须相邻(列内槽位差 1):起点 槽2 ↔ 目标 槽4 相差 2——先拖动盒卡让两盒相邻(或改连跨列盒)再连",
         {}},
        {8, 9, std::nullopt, {1, 2}},
        {0, 9, std::nullopt, {0, 2}}, // across columns any distance
        {6, 7, std::nullopt, {4, 0}},
    };
    for (const Case& c : cases) {
        // Filled with 7 beforehand, so a refusal that left old slots in the plan would be noticed.
        M::ConnectPairPlan plan{7, 7};
        EXPECT_EQ(M::PlanConnectPair(cfg, c.a, c.b, plan), c.message) << c.a << "-" << c.b;
        EXPECT_EQ(plan.ASlot, c.plan.ASlot) << c.a << "-" << c.b;
        EXPECT_EQ(plan.BSlot, c.plan.BSlot) << c.a << "-" << c.b;
    }

    AntLevelConfig withNull = Unpaired();
    withNull.boxes->push_back(std::nullopt);
    M::ConnectPairPlan plan;
    EXPECT_EQ(M::PlanConnectPair(withNull, 10, 0, plan), "盒子不存在(面板已刷新,重试)");

    AntLevelConfig broken = Unpaired();
    // Column 2 has 3 boxes and now one lock, so slots end at 3 and position 7 cannot be placed.
    // The reason from the assembly is passed on within the message.
    broken.locks->push_back(LockConfig{2, 7, 1, 0});
    EXPECT_EQ(M::PlanConnectPair(broken, 7, 8, plan),
              "队列装配失败(锁/锤槽位非法),暂不可建连接:col2 锁 position=7 越界(列槽位总数 total=4 = 盒+锁+锤+夹子)");
}

TEST(BoxMechanicEdit, AppliedPairsValidateAndDisconnectClearsBothEnds)
{
    AntLevelConfig cfg = Unpaired();
    for (const auto& [a, b] : {std::pair{0, 9}, std::pair{4, 5}}) {
        M::ConnectPairPlan plan;
        ASSERT_EQ(M::PlanConnectPair(cfg, a, b, plan), std::nullopt);
        M::ApplyConnectPair(cfg, a, b, plan);
    }
    // The text behind the colon is the partner's column and slot: a points to column 2, slot 2,
    // which is j.
    EXPECT_EQ(Describe(cfg, 0), "a:2.2 L b c");
    EXPECT_EQ(Describe(cfg, 1), "d e:1.2 f:1.1 H g");
    EXPECT_TRUE(LevelValidator::Validate(cfg).Ok) << LevelValidator::Validate(cfg).Reason.value_or("");

    // The return value is the partner's list index, so a caller knows which other box was changed.
    EXPECT_EQ(M::DisconnectPair(cfg, 0), 9);
    EXPECT_EQ(Describe(cfg, 0), "a L b c");
    EXPECT_EQ(Describe(cfg, 2), "h i j");
    EXPECT_EQ(M::DisconnectPair(cfg, 0), -1); // no longer connected: nothing changes
    EXPECT_EQ(M::DisconnectPair(cfg, 42), -1);

    // A partner that does not point back is left alone; only the box itself is cleared.
    (*cfg.boxes)[5]->ConnectIdx = 3;
    // The partner f now points to slot 3, the hammer, and not back to e. The result -1 means that
    // no partner was cleared, not that nothing changed: e itself loses its link.
    EXPECT_EQ(M::DisconnectPair(cfg, 4), -1);
    EXPECT_EQ(Describe(cfg, 1), "d e f:1.3 H g");

    // Without an assembly the partner cannot be found: the box alone is cleared.
    cfg.hammers->push_back(HammerConfig{0, 9});
    EXPECT_EQ(M::DisconnectPair(cfg, 5), -1);
    EXPECT_EQ((*cfg.boxes)[5]->ConnectCol, -1);
    EXPECT_EQ((*cfg.boxes)[5]->ConnectIdx, -1);
}

TEST(BoxMechanicEdit, PipePlacementChecks)
{
    const AntLevelConfig cfg = Workshop();
    struct Case {
        int col, start, count;
        std::optional<std::string> message;
    };
    // The checks run in this order: start, count, end of the column, guard slot, covered slots.
    // Range [3,6) in column 1 would also cover the hammer at slot 3, but the end is checked first.
    // A column that does not exist counts as having 0 slots.
    const Case cases[] = {
        {1, 0, 1, "起点 0 非法——管道永不在列首(起点 ≥ 1,前方须有守卫盒)"},
        {1, 1, 0, "管内盒数 0 非法(至少 1)"},
        {1, 3, 3, "区间[3,6) 越过列 1 总槽数 5(盒+锁+锤)——管内每一槽都须是真盒子,先加盒或收缩区间"},
        {7, 1, 1, "区间[1,2) 越过列 7 总槽数 0(盒+锁+锤)——管内每一槽都须是真盒子,先加盒或收缩区间"},
        {1, 4, 1, "守卫位 3 是锁/锤占位(守卫盒必须是普通盒,占位会让运行时管道静默失效)——先在占位行 ✕ 删掉它"},
        {1, 1, 4, "区间内槽 3 是锁/锤占位(覆盖区必须是连续纯盒)——先在占位行 ✕ 删掉它再调区间"},
        {0, 1, 1, "区间内槽 1 是锁/锤占位(覆盖区必须是连续纯盒)——先在占位行 ✕ 删掉它再调区间"},
        {1, 1, 2, std::nullopt},
        {1, 2, 1, std::nullopt},
        {2, 1, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(M::CheckPipePlacement(cfg, c.col, c.start, c.count), c.message)
            << c.col << " " << c.start << "+" << c.count;
    }
}

TEST(BoxMechanicEdit, AddsSetsAndRemovesPipes)
{
    AntLevelConfig cfg = Workshop();
    EXPECT_EQ(M::CheckPipeAdd(cfg, 3), "列 3 不存在");
    EXPECT_EQ(M::CheckPipeAdd(cfg, 1),
              "列 1 已有一段管道(每列至多一段——运行时按单一覆盖区建模);要改就调现有段参数,或先 ✕ 删旧段");
    // A new pipe starts at slot 1 and covers one slot; in column 0 that slot is the lock.
    EXPECT_EQ(M::TryAddPipe(cfg, 0), "区间内槽 1 是锁/锤占位(覆盖区必须是连续纯盒)——先在占位行 ✕ 删掉它再调区间");
    EXPECT_EQ(M::TryAddPipe(cfg, 2), std::nullopt);
    EXPECT_EQ(cfg.pipes->size(), 2u);
    EXPECT_EQ(*(*cfg.pipes)[1], (PipeConfig{2, 1, 1}));
    EXPECT_TRUE(LevelValidator::Validate(cfg).Ok);

    // A failing range leaves the old one.
    EXPECT_EQ(M::TrySetPipeParams(cfg, 2, 1, 5),
              "区间[1,6) 越过列 2 总槽数 3(盒+锁+锤)——管内每一槽都须是真盒子,先加盒或收缩区间");
    EXPECT_EQ(*(*cfg.pipes)[1], (PipeConfig{2, 1, 1}));
    EXPECT_EQ(M::TrySetPipeParams(cfg, 2, 1, 2), std::nullopt);
    EXPECT_EQ(*(*cfg.pipes)[1], (PipeConfig{2, 1, 2}));
    EXPECT_EQ(M::TrySetPipeParams(cfg, 0, 1, 1), "列 0 没有管道(面板已刷新,重试)");

    EXPECT_TRUE(M::TryRemovePipe(cfg, 1));
    EXPECT_FALSE(M::TryRemovePipe(cfg, 1));
    ASSERT_EQ(cfg.pipes->size(), 1u);
    // The lookup goes by column, so it still finds the pipe of column 2 after the entry before it
    // was removed; without a pipe it returns null.
    EXPECT_EQ(M::PipeOf(cfg, 2)->boxCount, 2);
    EXPECT_EQ(M::PipeOf(cfg, 1), nullptr);

    // A one-box column has no room for a guard and a covered box.
    AntLevelConfig single;
    single.boxColumns = 1;
    single.boxes.emplace(1, EditFixtures::Box(0, 10));
    EXPECT_EQ(M::TryAddPipe(single, 0),
              "区间[1,2) 越过列 0 总槽数 1(盒+锁+锤)——管内每一槽都须是真盒子,先加盒或收缩区间");
    // A refused add must not even create an empty list, since a missing list and an empty one are
    // different states of the level.
    EXPECT_FALSE(single.pipes.has_value());
}

} // namespace
