// The lock, hammer and clamp items of the box columns in the scene: a lock counting its keys down and
// leaving only once opened, hammers taken head-most first, the flying strike's impact and end, the
// executor's hammer-and-wood merge, the clamp's flight and the chain over the fifth slot.

#include "ant_logic/game/ViewCommand.h"
#include "ant_view/box/ClampItemView.h"
#include "ant_view/box/ClampRopeOverlay.h"
#include "ant_view/box/HammerItemView.h"
#include "ant_view/box/LockItemView.h"
#include "ant_view/box/StrikeFxSequencer.h"
#include "ant_view/game/ViewCommandExecutor.h"
#include "ant_view/pixel/AntFieldView.h"
#include "ant_view/pixel/AntPixelCoverView.h"
#include "ant_view/pixel/CoverBlockOverlay.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SceneTextLabel.h"
#include "tests/ant_view/support/AntSceneFixture.h"

#include <fstream>
#include <sstream>

namespace ant_view_test {
namespace {

// A fixture level of tests/ant_view/fixtures, read from its file.
AntLevelConfig FixtureLevel(const std::string& id)
{
    // ANT_TEST_FIXTURES_DIR is a macro set by the build; wrapping it in std::string lets the rest
    // of the path be appended with +.
    std::ifstream file(std::string(ANT_TEST_FIXTURES_DIR) + "/fixtures/Configs/Ant/" + id + ".json");
    std::stringstream text;
    text << file.rdbuf();
    return ReadLevel(text.str());
}

// Fields left out are 0, and the arguments go by position: Command(T::HammerTrigger, 0, 0, 1)
// means column 0 and block 1, while a key pickup uses colour and key id.
ViewCommand Command(ViewCommand::Type type, int col = 0, int color = 0, int blockId = 0, int keyId = 0)
{
    ViewCommand c = ViewCommand::Of(type);
    c.Col = col;
    c.Color = color;
    c.BlockId = blockId;
    c.KeyId = keyId;
    return c;
}

// Runs column items of a fixture level either through the executor, with Play, or by calling the
// box area's Begin methods directly. The first covers how commands in a list affect each other,
// the second one item alone. Start must come first, since it loads the level and creates the
// executor.
class ColumnItemsTest : public AntSceneTest {
protected:
    // Loads the level and lets the entry activation run.
    void Start(const std::string& id)
    {
        LoadScene();
        LoadLevel(FixtureLevel(id));
        StepFrames(40);
        // Built after the level, because it takes the level's field and box area. Each Start
        // replaces it, so a test may call Start repeatedly.
        executor = std::make_unique<ViewCommandExecutor>(node->AntField(), nullptr, &Area());
    }
    // Gives null for a missing column, an index past the end or an item of another type, so one
    // null check covers presence and kind.
    template <class T>
    T* ItemAt(int col, std::size_t index) const
    {
        const BoxAreaView::ItemList* list = Area().TryGetColumnList(col);
        if (list == nullptr || index >= list->size()) {
            return nullptr;
        }
        return dynamic_cast<T*>((*list)[index].Get());
    }
    // A missing column and an empty one both give 0. Leaving items still count until they are
    // taken out of the list.
    std::size_t ColumnSize(int col) const
    {
        const BoxAreaView::ItemList* list = Area().TryGetColumnList(col);
        return list != nullptr ? list->size() : 0;
    }
    // One call is one command list. What shares a list matters: a hammer holds back only a wood
    // break that comes with it.
    void Play(std::vector<ViewCommand> list) { executor->ExecuteAll(list); }
    static std::string NumberOf(const LockItemView* lock) { return lock->Number()->Text(); }

    std::unique_ptr<ViewCommandExecutor> executor;
};

TEST_F(ColumnItemsTest, LockOfThreeCountsItsKeysDownAndGoesWithTheThird)
{
    // 9255: a lock of colour 5 needing 3 keys heads column 1; three keys of colour 5 lie in the core.
    Start("9255");
    LockItemView* lock = ItemAt<LockItemView>(1, 0);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(NumberOf(lock), "3");
    const auto* body = lock->GetGameObject().Find("BodyColor")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(body->GetSharedMaterial(), engine::Material::Load("Ant/PixelMat/Lock_5")) << "dyed in its colour";
    // The lock and one box behind it.
    EXPECT_EQ(ColumnSize(1), 2u);

    Play({Command(ViewCommand::Type::KeyClusterPickup, 0, 5, 0, 1)});
    // Inbound rises as soon as the pickup is played, whereas the number drops only when the key
    // lands, within 0.5 s.
    EXPECT_EQ(lock->Inbound(), 1);
    driver->StepSeconds(0.5f);
    EXPECT_EQ(NumberOf(lock), "2");
    Play({Command(ViewCommand::Type::KeyClusterPickup, 0, 5, 0, 2)});
    driver->StepSeconds(0.5f);
    EXPECT_EQ(NumberOf(lock), "1");
    EXPECT_FALSE(lock->IsLeaving());
    // The model emits the pickup before the LockOpen it causes.
    Play({Command(ViewCommand::Type::KeyClusterPickup, 0, 5, 0, 3), Command(ViewCommand::Type::LockOpen, 1, 5)});
    // Leaving is marked at once, but scaling away waits until no key is inbound.
    EXPECT_TRUE(lock->IsLeaving());
    driver->StepSeconds(0.4f);
    EXPECT_EQ(ColumnSize(1), 2u) << "it waits for the key flying to it";
    driver->StepSeconds(0.1f);
    EXPECT_TRUE(lock->IsScalingAway());
    EXPECT_EQ(NumberOf(lock), "1") << "the last key does not change the number";
    driver->StepSeconds(0.3f);
    EXPECT_EQ(ColumnSize(1), 1u) << "the column closed up";
    EXPECT_NE(ItemAt<AntBoxView>(1, 0), nullptr);
}

TEST_F(ColumnItemsTest, LockOpenOfAnotherColourLogsAndOpensNothing)
{
    Start("9255");
    LogLines log;
    LockItemView* lock = ItemAt<LockItemView>(1, 0);
    ASSERT_NE(lock, nullptr);
    // The lock in column 1 has colour 5, so asking for colour 2 returns null, logs the mismatch
    // and leaves the lock standing.
    EXPECT_EQ(Area().BeginLockOpen(1, 2), nullptr);
    EXPECT_EQ(log.Count("[Ant] LockOpen 色不符:col1 首个非 leaving 锁色 5 vs 指令色 2"), 1);
    EXPECT_FALSE(lock->IsLeaving());
    EXPECT_EQ(Area().BeginLockOpen(0, 5), nullptr) << "a column without a lock";
    // This lookup goes by colour alone and needs no column.
    EXPECT_EQ(Area().GetHeadLockOfColor(5), lock);
    EXPECT_EQ(Area().GetHeadLockOfColor(2), nullptr);
}

TEST_F(ColumnItemsTest, LandingKeysNeverTakeAStandingLockBelowZeroNorMoveIt)
{
    Start("9255");
    LockItemView* lock = ItemAt<LockItemView>(1, 0);
    ASSERT_NE(lock, nullptr);
    for (int keyId = 1; keyId <= 3; ++keyId) {
        Play({Command(ViewCommand::Type::KeyClusterPickup, 0, 5, 0, keyId)});
    }
    // The three keys use up the count of 3. The fourth is sent straight to the field with the lock
    // as its target, so it lands on a lock already at 0.
    node->AntField()->PickupKeyCluster(4, lock);
    driver->StepSeconds(0.6f);
    EXPECT_EQ(NumberOf(lock), "0");
    EXPECT_FALSE(lock->IsLeaving());
    EXPECT_EQ(ItemAt<LockItemView>(1, 0), lock) << "only LockOpen takes a lock out of its column";
    // A further second gives a wrongly started departure time to show.
    driver->StepSeconds(1.0f);
    EXPECT_EQ(ItemAt<LockItemView>(1, 0), lock);
}

TEST_F(ColumnItemsTest, LockOpenWithNoKeyOnItsWayScalesAwayAtOnceAndTheColumnPlaysOn)
{
    Start("9255");
    LockItemView* lock = ItemAt<LockItemView>(1, 0);
    ASSERT_NE(lock, nullptr);
    Play({Command(ViewCommand::Type::LockOpen, 1, 5)});
    // Nothing is inbound, so scaling starts inside the same call, before any frame is stepped.
    EXPECT_TRUE(lock->IsScalingAway());
    driver->StepSeconds(0.3f);
    EXPECT_EQ(ColumnSize(1), 1u);
    // Leaves time for the box behind to close up and become the head.
    driver->StepSeconds(0.6f);
    AntBoxView* head = ItemAt<AntBoxView>(1, 0);
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(Area().IsQueueHead(head));
}

TEST_F(ColumnItemsTest, TwoHammersInAColumnAreTakenHeadMostFirst)
{
    // 9252: column 0 holds a box, two hammers, two boxes.
    Start("9252");
    auto* first = ItemAt<HammerItemView>(0, 1);
    auto* second = ItemAt<HammerItemView>(0, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int impacts = 0;
    // Without a target the hammer smashes where it stands, and the callback runs before
    // BeginHammerTrigger returns.
    Area().BeginHammerTrigger(0, std::nullopt, [&] { ++impacts; });
    EXPECT_EQ(impacts, 1) << "a smash in place strikes at its start";
    EXPECT_TRUE(first->IsLeaving());
    EXPECT_FALSE(second->IsLeaving());
    // The first hammer is still in the list but already leaving, so the search must pass over it
    // to the second.
    Area().BeginHammerTrigger(0, std::nullopt, [&] { ++impacts; });
    EXPECT_TRUE(second->IsLeaving());
    EXPECT_EQ(impacts, 2);
    EXPECT_EQ(ColumnSize(0), 5u) << "each leaves when its smash ends";
    driver->StepSeconds(0.4f);
    EXPECT_EQ(ColumnSize(0), 3u);
    // The callback runs even with no hammer left, so work that waits for the impact is not lost.
    Area().BeginHammerTrigger(0, std::nullopt, [&] { ++impacts; });
    EXPECT_EQ(impacts, 3) << "without a hammer the impact runs at once";
}

TEST_F(ColumnItemsTest, StrikeLandsAtPointSixEightAndIsGoneAtOnePointOFour)
{
    Start("9252");
    engine::Vector3 target;
    // Fills target with the centre of wooden block 1, the point the strike flies to.
    ASSERT_TRUE(node->AntField()->TryGetWoodenBlockCenter(1, target));
    // Both callbacks write to one list, which checks their order as well as their number: the
    // camera punch comes before the impact.
    std::vector<std::string> order;
    Area().PunchCamera = [&] { order.push_back("punch"); };
    const auto strikes = [&] {
        int n = 0;
        for (engine::GameObject* child : Area().GetGameObject().Children()) {
            // Objects being destroyed can still be among the children, so they are not counted.
            n += child->Name().find("AntHammer") != std::string::npos && !child->IsDestroying() ? 1 : 0;
        }
        return n;
    };
    Area().BeginHammerTrigger(0, target, [&] { order.push_back("impact"); });
    EXPECT_EQ(ColumnSize(0), 4u) << "the hammer with a target leaves its column at once";
    EXPECT_EQ(strikes(), 1);
    // The steps bracket both moments. With an impact at 0.68 s and an end at 1.04 s, the checks
    // fall at 0.65, 0.70, 1.00 and 1.06 s.
    driver->StepSeconds(StrikeFxSequencer::ImpactTime - 0.03f);
    EXPECT_TRUE(order.empty());
    driver->StepSeconds(0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"punch", "impact"}));
    driver->StepSeconds(StrikeFxSequencer::TotalDuration - StrikeFxSequencer::ImpactTime - 0.06f);
    EXPECT_EQ(strikes(), 1);
    driver->StepSeconds(0.06f);
    EXPECT_EQ(strikes(), 0);
    EXPECT_EQ(order.size(), 2u) << "one impact";
}

TEST_F(ColumnItemsTest, ExecutorHoldsTheWoodDuringTheFlightOnlyForAStrikeThatBreaksIt)
{
    using T = ViewCommand::Type;
    // Each row gives the lists to play and the state of block 1 during the flight and after the
    // landing. In the first, hammer and break share a list and a block, so the break waits. In the
    // second the break names block 9, so block 1 survives. In the third the break comes in a later
    // list and is carried out at once.
    struct Row {
        const char* name;
        std::vector<std::vector<ViewCommand>> lists;
        bool brokenDuringFlight;
        bool brokenAfter;
        bool burst;
    };
    for (const Row& row : {
             Row{"merged",
                 {{Command(T::HammerTrigger, 0, 0, 1), Command(T::WoodenBlockBreak, 0, 0, 1)}},
                 false,
                 true,
                 true},
             Row{"another block",
                 {{Command(T::HammerTrigger, 0, 0, 1), Command(T::WoodenBlockBreak, 0, 0, 9)}},
                 false,
                 false,
                 true},
             Row{"hammer last in its list",
                 {{Command(T::HammerTrigger, 0, 0, 1)}, {Command(T::WoodenBlockBreak, 0, 0, 1)}},
                 true,
                 true,
                 false},
         }) {
        // Every row reloads the level, as the previous one may have broken the block or used the
        // hammer.
        Start("9252");
        CoverBlockOverlay* wood = node->AntField()->WoodenOverlay();
        ASSERT_NE(wood->CoverOf(1), nullptr) << row.name;
        for (const auto& list : row.lists) {
            Play(list);
        }
        // 0.6 s is before the impact at 0.68 s; the next 0.15 s lead to 0.75 s, just after it.
        driver->StepSeconds(0.6f);
        EXPECT_EQ(wood->CoverOf(1) == nullptr, row.brokenDuringFlight) << row.name;
        if (wood->CoverOf(1) != nullptr) {
            EXPECT_EQ(wood->CoverOf(1)->Number()->Text(), "2") << row.name << ": held until the impact";
        }
        driver->StepSeconds(0.15f);
        EXPECT_EQ(wood->CoverOf(1) == nullptr, row.brokenAfter) << row.name;
        // The landing bursts on a block that still stands; one broken before the hammer landed has none.
        EXPECT_EQ(node->AntField()->GetGameObject().FindChild("Ef_Huammer") != nullptr, row.burst) << row.name;
    }
}

TEST_F(ColumnItemsTest, ClampFliesAtTenUnitsASecondButNeverUnderPointOneTwo)
{
    struct Row {
        float distance;
        float seconds;
    };
    // The duration is distance / 10 with a floor of 0.12 s: 3 units take 0.3 s, 0.5 units would
    // take 0.05 s and are raised to 0.12 s, and 1.2 units sit exactly on the limit.
    for (const Row& row : {Row{3.0f, 0.3f}, Row{0.5f, 0.12f}, Row{1.2f, 0.12f}, Row{5.0f, 0.5f}}) {
        EXPECT_NEAR(ClampItemView::FlyDurationFor(engine::Vector3(1, 2, 0), engine::Vector3(1 + row.distance, 2, 0)),
                    row.seconds, 1e-5f)
            << row.distance;
    }
}

TEST_F(ColumnItemsTest, ClampCutsTheChainAndLeavesItsColumnWhenItVanished)
{
    // 9253: a clamp at position 1 of column 0; the chain stands over the fifth slot.
    Start("9253");
    ClampRopeOverlay* rope = Area().ClampRope();
    ASSERT_NE(rope, nullptr);
    ASSERT_NE(rope->Rope(), nullptr);
    const std::vector<engine::Vector3> slots = Area().SlotWorldPositions();
    EXPECT_NEAR(rope->Rope()->Position().x, slots[4].x, 1e-4f);
    // The chain hangs 0.25 lower in z than the slot it covers.
    EXPECT_NEAR(rope->Rope()->Position().z, slots[4].z - 0.25f, 1e-4f);
    ClampItemView* clamp = ItemAt<ClampItemView>(0, 1);
    ASSERT_NE(clamp, nullptr);
    // Measured before the trigger, while the clamp still stands in its column, because the flight
    // time depends on where it starts.
    const float flight = ClampItemView::FlyDurationFor(clamp->GetTransform().Position(), rope->CutAnchorPosition());
    // The cut comes after four stages in a row: turn, flight, hold and closing. The checks stand
    // 0.03 s before this sum and 0.02 s after it.
    const float cut =
        ClampItemView::TurnDuration + flight + ClampItemView::ArriveHoldDuration + ClampItemView::CutCloseDuration;
    Area().BeginClampTrigger(0);
    // Leaving does not take the clamp out of the list; it keeps its place until it has vanished.
    EXPECT_TRUE(clamp->IsLeaving());
    driver->StepSeconds(cut - 0.03f);
    EXPECT_FALSE(rope->IsBreaking());
    driver->StepSeconds(0.05f);
    EXPECT_TRUE(rope->IsBreaking());
    ASSERT_NE(rope->RopeMaterial(), nullptr);
    EXPECT_NE(rope->RopeMaterial(), engine::Material::Load("SpecialElements/Materials/SlotRope")) << "a private copy";
    driver->StepSeconds(0.3f);
    // The chain is gone before the clamp is, so the column closes up later than the slot is freed.
    EXPECT_EQ(rope->Rope(), nullptr);
    EXPECT_EQ(ColumnSize(0), 4u) << "still vanishing";
    driver->StepSeconds(0.4f);
    EXPECT_EQ(ColumnSize(0), 3u);
}

TEST_F(ColumnItemsTest, TwoClampsMakeOneRopeThatFollowsTheFifthSlotWhenTheBarGrows)
{
    Start("9253");
    const ClampConfig a{0, 1}, b{1, 0};
    std::vector<std::vector<QueueItemSpec>> specs{{QueueItemSpec::FromClamp(a)}, {QueueItemSpec::FromClamp(b)}};
    // Rebuilds the columns with a clamp in each, on top of a level that already had a chain.
    // Still, one rope must remain, not one per clamp.
    Area().BuildColumnQueues(2, specs, {}, nullptr);
    StepFrames(1);
    engine::GameObject* slotLayer = Area().GetGameObject().Find("SlotLayer");
    ASSERT_NE(slotLayer, nullptr);
    int ropes = 0;
    for (engine::GameObject* child : slotLayer->Children()) {
        ropes += child->Name().find("SlotRope") != std::string::npos && !child->IsDestroying() ? 1 : 0;
    }
    EXPECT_EQ(ropes, 1);
    Area().ExpandSlotLayout();
    driver->StepSeconds(0.35f);
    ASSERT_NE(Area().ClampRope()->Rope(), nullptr);
    // 3.75 is the fifth of six places 2.5 apart about the origin: (4 - 2.5) * 2.5. The rope has to
    // move along with the slot as the bar is laid out anew.
    EXPECT_NEAR(Area().ClampRope()->Rope()->LocalPosition().x, 3.75f, 1e-4f);
}

} // namespace
} // namespace ant_view_test
