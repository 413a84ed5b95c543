/*
 * Checks how a level record becomes column queues and how the non-box items in them act at the
 * head. Build turns the config into one list of specs per column, CreateBox and CreatePlaceholder
 * turn a spec into an item living in the arena, and QueuePlaceholderMeta supplies the labels,
 * extra checks and triggers of the lock, hammer and clamp kinds. The last tests skip assembly:
 * they enqueue items by hand and run the registered kinds over a shared context. Error texts are
 * compared word for word, so changing a message means changing it here too.
 */
#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/level/QueueAssembly.h"
#include "ant_logic/level/QueuePlaceholderMeta.h"
#include "ant_logic/pixel/CoverBlockGrid.h"
#include "ant_logic/pixel/KeyTracker.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ItemKind = QueueItemSpec::ItemKind;
using Kind = ViewCommand::Type;

namespace {

AntBoxConfig Box(std::int32_t col, std::int32_t color = 1, std::int32_t ants = 1)
{
    AntBoxConfig b;
    b.col = col;
    b.color = color;
    b.antCount = ants;
    return b;
}

AntLevelConfig Level(std::int32_t columns, std::vector<AntBoxConfig> boxes)
{
    AntLevelConfig cfg;
    cfg.boxColumns = columns;
    // The list is optional, so it has to be engaged before anything is pushed; an empty list and a
    // missing one are different input, and the missing one is refused.
    cfg.boxes.emplace();
    for (const AntBoxConfig& b : boxes) {
        cfg.boxes->push_back(b);
    }
    return cfg;
}

// Only ArgumentError is caught, so another exception type fails the calling test. The fallback
// text turns a missing throw into a readable mismatch instead of an empty string.
std::string BuildError(const AntLevelConfig& cfg)
{
    try {
        QueueAssembly::Build(cfg);
    } catch (const AntLogic::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "cfg");
        return e.what();
    }
    return "(no error)";
}

// Reduces a column to its kinds, so the order of slots can be asserted before looking at each
// spec's index or pointer.
std::vector<ItemKind> KindsOf(const std::vector<QueueItemSpec>& column)
{
    std::vector<ItemKind> kinds;
    for (const QueueItemSpec& spec : column) {
        kinds.push_back(spec.Kind);
    }
    return kinds;
}

} // namespace

// Column 1 holds two boxes and one lock, hence three slots. The lock claims slot 1, and boxes 0
// and 2 take slots 0 and 2 in record order.
TEST(QueueAssembly, PlaceholdersTakeTheirPositionsBoxesFillTheRest)
{
    AntLevelConfig cfg = Level(3, {Box(1), Box(0), Box(1)});
    cfg.locks.emplace();
    cfg.locks->push_back(LockConfig{1, 1, 3, 1});
    const auto columns = QueueAssembly::Build(cfg);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], (std::vector<QueueItemSpec>{QueueItemSpec::FromBox(1)}));
    EXPECT_EQ(KindsOf(columns[1]), (std::vector<ItemKind>{ItemKind::Box, ItemKind::Lock, ItemKind::Box}));
    EXPECT_EQ(columns[1][0].BoxIndex, 0);
    // The spec points at the lock record inside cfg rather than at a copy, so cfg must outlive the
    // assembled columns and its lock list must not reallocate meanwhile.
    EXPECT_EQ(columns[1][1].Lock, &*(*cfg.locks)[0]);
    EXPECT_EQ(columns[1][2].BoxIndex, 2);
    EXPECT_TRUE(columns[2].empty());

    // An engaged but empty lock list must assemble exactly like an absent one.
    AntLevelConfig emptyLocks = cfg;
    emptyLocks.locks.emplace();
    AntLevelConfig noLocks = cfg;
    noLocks.locks.reset();
    EXPECT_EQ(QueueAssembly::Build(emptyLocks), QueueAssembly::Build(noLocks));
}

TEST(QueueAssembly, RecordsThatCannotAssembleThrowWithTheirMessage)
{
    struct Case {
        AntLevelConfig cfg;
        std::string message;
    };
    std::vector<Case> cases;
    {
        AntLevelConfig c = Level(1, {Box(0)});
        c.hammers.emplace();
        // One box and one hammer make two slots, so positions 0 and 1 exist and 2 is the first one
        // out of range.
        c.hammers->push_back(HammerConfig{0, 2});
        cases.push_back({c, "col0 锤 position=2 越界(列槽位总数 total=2 = 盒+锁+锤+夹子)"});
    }
    {
        AntLevelConfig c = Level(1, {Box(0), Box(0)});
        c.locks.emplace();
        // Two boxes, a lock and a hammer give four slots. Position 1 is therefore in range, and
        // the shared position is the only fault.
        c.locks->push_back(LockConfig{0, 1, 2, 1});
        c.hammers.emplace();
        c.hammers->push_back(HammerConfig{0, 1});
        cases.push_back({c, "col0 锤与锁同位 position=1(同列同 position 只能有一个占位项)"});
    }
    {
        AntLevelConfig c = Level(1, {Box(0), Box(0)});
        c.clamps.emplace();
        // Two items of the same kind collide as well, and the text then differs from the one for
        // two different kinds.
        c.clamps->push_back(ClampConfig{0, 1});
        c.clamps->push_back(ClampConfig{0, 1});
        cases.push_back({c, "col0 两夹子同位 position=1(同列同 position 只能有一个占位项)"});
    }
    {
        // Box records are counted from 0, so the second one is box[1]; with two columns, 2 is the
        // first invalid column.
        AntLevelConfig c = Level(2, {Box(0), Box(2)});
        cases.push_back({c, "box[1].col=2 越界 [0,2)"});
    }
    {
        AntLevelConfig c = Level(2, {Box(0)});
        c.locks.emplace();
        c.locks->push_back(LockConfig{-1, 0, 1, 1});
        cases.push_back({c, "lock.col=-1 越界 [0,2)"});
    }
    {
        AntLevelConfig c = Level(1, {Box(0)});
        c.boxes.reset();
        cases.push_back({c, "cfg.boxes 为 null"});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(BuildError(c.cfg), c.message);
    }
    // The cast selects the pointer overload. A null config has its own error type, unlike the
    // missing box list above, which is reported as an ArgumentError.
    EXPECT_THROW(QueueAssembly::Build(static_cast<const AntLevelConfig*>(nullptr)), AntLogic::ArgumentNullError);
}

TEST(QueueAssembly, CreatesBoxesWithTheirMechanicsAndRefusesWrongKinds)
{
    AntBoxConfig record = Box(0, 4, 7);
    // These four bits switch on the frozen, swap, switch and cursed mechanics. The connection has
    // no bit here and is expected from ConnectCol and ConnectIdx alone.
    record.specialStatus = AntBoxConfig::SpecialStatusFrozen | AntBoxConfig::SpecialStatusSwap |
                           AntBoxConfig::SpecialStatusSwitch | AntBoxConfig::SpecialStatusCursed;
    record.frozenCount = 2;
    record.initSwitch = true;
    record.swapTargetX = 0;
    record.swapTargetY = 3;
    record.ConnectCol = 1;
    record.ConnectIdx = 0;
    AntBoxConfig plain = Box(0, 2, 1);
    // A frozen count without the frozen bit must be ignored: this box is expected to start with
    // FrozenRemaining 0, not 5.
    plain.frozenCount = 5;
    const std::vector<std::optional<AntBoxConfig>> boxes = {record, plain};
    AntLevelArena arena;
    const AntBox* box = QueueAssembly::CreateBox(QueueItemSpec::FromBox(0), boxes, arena);
    EXPECT_EQ(box->Color, 4);
    EXPECT_EQ(box->AntCount, 7);
    EXPECT_EQ(box->FrozenRemaining, 2);
    EXPECT_TRUE(box->IsSwitchBox && box->SwitchActive && box->IsSwapBox && box->IsCursedBox);
    // The swap index comes from swapTargetY, which is 3 here, while swapTargetX is 0.
    EXPECT_EQ(box->SwapIdx, 3);
    EXPECT_TRUE(box->IsConnectBox());
    EXPECT_EQ(QueueAssembly::CreateBox(QueueItemSpec::FromBox(1), boxes, arena)->FrozenRemaining, 0);

    const LockConfig lock{0, 0, 6, 2};
    modelerror::ExpectModelError([&] { QueueAssembly::CreateBox(QueueItemSpec::FromLock(lock), boxes, arena); },
                                 {typeid(AntLogic::ArgumentError),
                                  "spec",
                                  "spec.Kind=Lock 非 Box(CreateBox 只吃盒槽,占位走 CreatePlaceholder)",
                                  {}},
                                 "CreateBox");
    modelerror::ExpectModelError(
        [&] { QueueAssembly::CreatePlaceholder(QueueItemSpec::FromBox(0), 0, 0, arena); },
        {typeid(AntLogic::ArgumentOutOfRangeError),
         {},
         "spec.Kind=Box 非占位(CreatePlaceholder 只吃占位槽,盒走 CreateBox;新占位须在此补 case)",
         "Box"},
        "CreatePlaceholder");
    // The lock record says position 0 but the call passes 4, and the item must report 4: the
    // position is taken from the argument, not from the record.
    const QueueItem* item = QueueAssembly::CreatePlaceholder(QueueItemSpec::FromLock(lock), 1, 4, arena);
    ASSERT_TRUE(item->Is<LockItem>());
    EXPECT_EQ(item->As<LockItem>()->Color, 6);
    EXPECT_EQ(item->As<LockItem>()->KeyCount, 2);
    EXPECT_EQ(item->As<LockItem>()->Position, 4);
}

// The labels follow registry order: lock, hammer, clamp. SumLabel puts the box in front, and the
// out-of-range message of Build shows the same text.
TEST(QueuePlaceholderMeta, RegistryOrderAndLabels)
{
    EXPECT_EQ(QueuePlaceholderMeta::SumLabel(), "盒+锁+锤+夹子");
    EXPECT_EQ(QueuePlaceholderMeta::LabelsJoined(), "锁/锤/夹子");
    EXPECT_EQ(QueuePlaceholderMeta::Of(ItemKind::Hammer).ConfigName(), "hammer");
    EXPECT_FALSE(QueuePlaceholderMeta::Of(ItemKind::Lock).TriggerOnLoad());
    modelerror::ExpectModelError([] { QueuePlaceholderMeta::Of(ItemKind::Box); },
                                 {typeid(AntLogic::ArgumentOutOfRangeError),
                                  {},
                                  "队列占位种类 Box 未注册 QueuePlaceholderMeta(新占位必须同时入注册表)",
                                  {}},
                                 "Of(Box)");
    const auto& all = QueuePlaceholderMeta::All();
    // Listing the first kind twice must be refused, since an index by kind can hold one entry per
    // kind.
    EXPECT_THROW(QueuePlaceholderMeta::BuildIndex({all[0], all[1], all[0]}), AntLogic::ArgumentError);
}

// ValidateExtra returns a reason instead of throwing; nullopt means the config passes that kind's
// check.
TEST(QueuePlaceholderMeta, ValidateExtraTexts)
{
    struct Case {
        ItemKind kind;
        AntLevelConfig cfg;
        std::optional<std::string> reason;
    };
    // Builds a config inside an initializer: the setup lambda fills in only the list under test
    // and the rest keeps its defaults.
    auto with = [](auto setup) {
        AntLevelConfig c;
        setup(c);
        return c;
    };
    // In these rows emplace(1, std::nullopt) makes a list with one null record, which differs from
    // an absent list. The two clamps sit at the valid position 1, so their number is the only
    // fault. A hammer at 0 and one at -3 are both refused, but with different texts.
    const Case cases[] = {
        {ItemKind::Lock, with([](AntLevelConfig&) {}), std::nullopt},
        {ItemKind::Lock, with([](AntLevelConfig& c) { c.locks.emplace(1, std::nullopt); }), "locks 项为 null"},
        {ItemKind::Lock, with([](AntLevelConfig& c) { c.locks.emplace(1, LockConfig{0, -1, 1, 0}); }),
         "lock.position=-1 非法(必须 >= 0)"},
        {ItemKind::Lock, with([](AntLevelConfig& c) { c.locks.emplace(1, LockConfig{0, 0, 1, -2}); }),
         "lock keyCount 非法 = -2"},
        {ItemKind::Hammer, with([](AntLevelConfig& c) { c.hammers.emplace(1, HammerConfig{0, 0}); }),
         "hammer.position=0 非法(锤不能在列首——升列首即触发,开局空放;全库 1302 锤 position 恒 "
         "≥1,前方必有守卫盒;锁不受此限,锁挡列首是合法玩法)"},
        {ItemKind::Hammer, with([](AntLevelConfig& c) { c.hammers.emplace(1, HammerConfig{0, -3}); }),
         "hammer.position=-3 非法(必须 >= 0)"},
        {ItemKind::Clamp, with([](AntLevelConfig& c) { c.clamps.emplace(); }), std::nullopt},
        {ItemKind::Clamp, with([](AntLevelConfig& c) { c.clamps.emplace(2, ClampConfig{0, 1}); }),
         "clamps 数量 2 非法(全库每关恰 1 个夹子;链封锁为单槽设计,多夹配多链不存在)"},
        {ItemKind::Clamp, with([](AntLevelConfig& c) { c.clamps.emplace(1, std::nullopt); }), "clamps 项为 null"},
        {ItemKind::Clamp, with([](AntLevelConfig& c) { c.clamps.emplace(1, ClampConfig{0, 0}); }),
         "clamp.position=0 非法(必须 ≥ 1,夹子不能在列首——升列首即触发,开局空放;同锤)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QueuePlaceholderMeta::Of(c.kind).ValidateExtra(c.cfg), c.reason) << c.reason.value_or("ok");
    }
}

namespace {

// The arena is declared before the queue because members are built in declaration order and the
// queue's constructor takes the arena. Commands pile up in out over several runs until a test
// clears it.
struct TriggerFixture : ::testing::Test {
    AntLevelArena arena;
    BoxQueue queue{2, arena};
    SlotManager slots;
    AntLogic::Random random{7};
    std::vector<ViewCommand> out;

    // Triggers each registered kind once, in registry order. A null tracker or cover grid stands
    // for a level without that feature; filter -1 lets locks of any colour open, another value
    // only locks of that colour.
    void Run(KeyTracker* keys, CoverBlockGrid* covers, std::int32_t filter)
    {
        QueueTriggerContext ctx{queue, keys, covers, slots, random, out, filter};
        for (const IQueuePlaceholderKind* kind : QueuePlaceholderMeta::All()) {
            kind->TriggerExtra(ctx);
        }
    }
};

// Three keys of colour 3 with the ids 1 to 3, which the test passes to CollectKey. std::in_place
// engages the list so that push_back has something to act on.
RecordList<KeyClusterConfig> ThreeKeys()
{
    RecordList<KeyClusterConfig> keys(std::in_place);
    keys->push_back(KeyClusterConfig{3, 1, std::nullopt, std::nullopt});
    keys->push_back(KeyClusterConfig{3, 2, std::nullopt, std::nullopt});
    keys->push_back(KeyClusterConfig{3, 3, std::nullopt, std::nullopt});
    return keys;
}

} // namespace

TEST_F(TriggerFixture, LocksOneBehindTheOtherOpenInOneRunAsFarAsKeysGo)
{
    queue.Enqueue(0, arena.NewLock(0, 0, 3, 1));
    queue.Enqueue(0, arena.NewLock(0, 1, 3, 1));
    queue.Enqueue(0, arena.NewBox(1, 1));
    KeyTracker keys(ThreeKeys());
    // One key pays for one lock: the first opens and uses it up, and the second moves to the head
    // and stays shut.
    keys.CollectKey(1);
    Run(&keys, nullptr, -1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Kind::LockOpen);
    EXPECT_EQ(out[0].Color, 3);
    ASSERT_TRUE(queue.PeekItem(0)->Is<LockItem>());
    keys.CollectKey(2);
    keys.CollectKey(3);
    // Two keys are now available, but filter 5 does not match the lock's colour 3, so no command
    // is added.
    Run(&keys, nullptr, 5);
    EXPECT_EQ(out.size(), 1u);
    Run(&keys, nullptr, 3);
    EXPECT_EQ(out.size(), 2u);
    // Three keys collected less two spent leaves one.
    EXPECT_EQ(keys.KeysCollectedOfColor(3), 1);
    EXPECT_NE(queue.Peek(0), nullptr);
    // The box is at the head by now; a run without a key tracker merely has to return.
    Run(nullptr, nullptr, -1);
}

// All three hammers go off in a single run, each one reaching the head as the one before it
// leaves.
TEST_F(TriggerFixture, HammersStrikeWoodAndClampsReleaseTheSlot)
{
    queue.Enqueue(0, arena.NewHammer(0, 0));
    queue.Enqueue(0, arena.NewHammer(0, 1));
    queue.Enqueue(0, arena.NewHammer(0, 2));
    queue.Enqueue(1, arena.NewClamp(1, 0));
    RecordList<WoodenBlockConfig> wood(std::in_place);
    // Block 9 takes two strikes. The first hammer only damages it, the second also breaks it, and
    // the third finds no wood left and reports block -1.
    wood->push_back(WoodenBlockConfig{9, 2, std::vector<PixelRef>{{0, 0}}});
    CoverBlockGrid covers(RecordList<IceBlockConfig>{}, wood, 2, 2);
    Run(nullptr, &covers, -1);
    std::vector<Kind> kinds;
    for (const ViewCommand& c : out) {
        kinds.push_back(c.type);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::HammerTrigger, Kind::HammerTrigger, Kind::WoodenBlockBreak,
                                        Kind::HammerTrigger}));
    EXPECT_EQ(out[0].BlockId, 9);
    EXPECT_EQ(out[2].BlockId, 9);
    EXPECT_EQ(out[2].Col, 0);
    EXPECT_EQ(out[3].BlockId, -1);
    // No blocked slot: the clamp waits at the head.
    ASSERT_NE(queue.PeekItem(1), nullptr);
    // With a blocked slot present, the next run lets the clamp go off: it reports its own column
    // and frees the slot.
    slots.BlockInitialSlot();
    out.clear();
    Run(nullptr, &covers, -1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Kind::ClampTrigger);
    EXPECT_EQ(out[0].Col, 1);
    EXPECT_FALSE(slots.HasBlockedSlot());
    EXPECT_FALSE(queue.HasBoxInColumn(1));
}
