// Ants on screen: where a new ant appears, how it walks and turns, its walk frames and its recycling.

#include "ant_logic/ant/AntPathSegment.h"
#include "ant_view/ant/AntNestView.h"
#include "ant_view/debugging/AntPathRegistry.h"
#include "ant_view/game/ViewCommandExecutor.h"
#include "ant_view/infrastructure/AntObjectPool.h"
#include "ant_view/infrastructure/TemplateAntViewFactory.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "tests/ant_view/support/AntSceneFixture.h"

namespace ant_view_test {
namespace {

// Drives one AntNestView against a pool, factory and path registry that the fixture owns, so no
// level has to be loaded. Tests build commands with Enter, hand them to EnterState, advance time
// with driver->Step and read the ant back through FindAnt. The nest works on pointers to the
// factory and registry, so both must outlive its Cleanup.
class AntNestViewTest : public AntSceneTest {
protected:
    AntNestViewTest()
        : factory("AntScene/Prefabs/Ant", "AntScene/Prefabs/PixelPoint", "AntScene/Prefabs/AntBox", "", &pool)
    {
        engine::GameObject& object = engine::GameObject::Create("Nest");
        nest = &object.AddComponent<AntNestView>();
        slots = {engine::Vector3(-5, -6, 0), engine::Vector3(-2.5f, -6, 0), engine::Vector3(0, -6, 0),
                 engine::Vector3(2.5f, -6, 0), engine::Vector3(5, -6, 0)};
        nest->Init(nullptr, &factory, engine::Vector3(0, -2.5f, 0), slots, &registry);
    }
    // The nest is cleaned up before the pool is disposed. Both happen in the destructor body,
    // while the factory and registry members still exist.
    ~AntNestViewTest() override
    {
        nest->Cleanup();
        pool.Dispose();
    }

    // Builds an AntEnterState command. Durations hold one entry per leg, so one fewer than the
    // points; three points with {0.5, 0.05} give a total of 0.55 s and the last point as Target.
    // Without points, Target and Path stay as ViewCommand::Of left them.
    static ViewCommand Enter(int id, AntState state, std::vector<Vec3> points, std::vector<float> durations,
                             int slot = -1, int color = 4)
    {
        ViewCommand c = ViewCommand::Of(ViewCommand::Type::AntEnterState);
        c.EntityId = id;
        c.Color = color;
        c.State = state;
        c.SlotIndex = slot;
        if (!points.empty()) {
            c.Target = points.back();
            float total = 0;
            for (float d : durations) {
                total += d;
            }
            c.Path =
                std::make_shared<AntPathSegment>(std::make_shared<const std::vector<Vec3>>(points), durations, total);
        }
        return c;
    }

    // Declared ahead of the factory, which keeps company with its address: members are destroyed
    // in reverse order, so the pool goes after the factory.
    AntObjectPool pool;
    TemplateAntViewFactory factory;
    AntPathRegistry registry;
    AntNestView* nest = nullptr;
    std::vector<engine::Vector3> slots;
};

TEST_F(AntNestViewTest, NewAntsAppearAtTheirPathsStartOrOnTheirSlot)
{
    nest->EnterState(Enter(1, AntState::ToPixel, {Vec3(1, 1, 0), Vec3(3, 1, 0)}, {0.5f}));
    AntView* walker = nest->FindAnt(1);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->GetTransform().Position(), engine::Vector3(1, 1, 0));
    EXPECT_TRUE(walker->IsWalking());
    driver->Step(15); // 0.25 s: half way
    // x runs from 1 to 3 in 0.5 s, so 15 frames give 1 + 0.5 * 2 = 2.
    EXPECT_NEAR(walker->GetTransform().Position().x, 2.0f, 1e-3f);

    // With no path to start from, slot index 2 decides the position: (0, -6, 0).
    nest->EnterState(Enter(2, AntState::Spawn, {}, {}, 2));
    AntView* spawned = nest->FindAnt(2);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetTransform().Position(), slots[2]);
    driver->Step(5);
    EXPECT_EQ(spawned->GetTransform().Position(), slots[2]) << "a spawned ant is only placed";
    // The spawned ant is registered too, although its command carried no path.
    EXPECT_EQ(registry.Paths().size(), 2u);

    ViewCommand recycle = ViewCommand::Of(ViewCommand::Type::AntRecycle);
    recycle.EntityId = 99;
    nest->Recycle(recycle);
    EXPECT_EQ(nest->AntCount(), 2u) << "recycling an unknown id changes nothing";
    recycle.EntityId = 1;
    nest->Recycle(recycle);
    EXPECT_EQ(nest->FindAnt(1), nullptr);
    // Recycling must drop the registry entry along with the ant.
    EXPECT_EQ(registry.Paths().count(1), 0u);
}

// A turn lasts 0.08 s or the whole leg, whichever is shorter: 0.08 s on the 0.5 s leg, 0.05 s on
// the 0.05 s leg.
TEST_F(AntNestViewTest, TurnsTakeAtMostPointZeroEightSecondsPerLeg)
{
    // Up then right: facing 0 degrees (up) on the first leg, -90 on the second.
    nest->EnterState(Enter(1, AntState::ToEntry, {Vec3(0, 0, 0), Vec3(0, 5, 0), Vec3(0.1f, 5, 0)}, {0.5f, 0.05f}));
    AntView* ant = nest->FindAnt(1);
    // The first EnterState only brings the ant into being. Turning it to 180 and entering the same
    // path again gives the first leg a half turn to make.
    ant->GetTransform().SetEulerAngles(engine::Vector3(0, 0, 180));
    nest->EnterState(Enter(1, AntState::ToEntry, {Vec3(0, 0, 0), Vec3(0, 5, 0), Vec3(0.1f, 5, 0)}, {0.5f, 0.05f}));
    driver->Step(4); // 0.067 s: still turning
    // DeltaAngle compares around the circle, so an angle just under 360 still counts as close to
    // 0.
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(ant->GetTransform().EulerAngles().z, 0.0f)), 1.0f);
    driver->Step(2); // 0.1 s: the 0.08 s turn is done
    EXPECT_NEAR(engine::Mathf::DeltaAngle(ant->GetTransform().EulerAngles().z, 0.0f), 0.0f, 0.01f);
    driver->Step(27); // 0.55 s: the second leg's 0.05 s turn is done
    EXPECT_NEAR(engine::Mathf::DeltaAngle(ant->GetTransform().EulerAngles().z, -90.0f), 0.0f, 0.01f);

    // A new state kills the move: the next one starts where the ant stands.
    nest->EnterState(Enter(2, AntState::ToPixel, {Vec3(0, 0, 0), Vec3(10, 0, 0)}, {1.0f}));
    // 30 frames are 0.5 s of a 1 s leg, so the ant is stopped in mid-path.
    driver->Step(30);
    AntView* second = nest->FindAnt(2);
    const engine::Vector3 stood = second->GetTransform().Position();
    ViewCommand stay = Enter(2, AntState::PickingUp, {}, {});
    nest->EnterState(stay);
    driver->Step(10);
    EXPECT_EQ(second->GetTransform().Position(), stood);
    EXPECT_FALSE(second->IsWalking());
    // Stopping also puts the walk animation back on its first frame.
    EXPECT_EQ(second->FrameIndex(), 0);
}

TEST_F(AntNestViewTest, WalkFramesLoadOncePerColourAndAMissingSetIsReportedOnce)
{
    nest->EnterState(Enter(1, AntState::Spawn, {}, {}, 0, 4));
    nest->EnterState(Enter(2, AntState::Spawn, {}, {}, 1, 4));
    ASSERT_NE(nest->FindAnt(1)->AnimFrames(), nullptr);
    // Comparing the pointers, not the contents, is what proves the set is shared.
    EXPECT_EQ(nest->FindAnt(1)->AnimFrames(), nest->FindAnt(2)->AnimFrames()) << "one cached frame set per colour";
    EXPECT_EQ(nest->FindAnt(1)->AnimFrames()->size(), 3u);

    LogLines log;
    // Four ants ask for the same missing colour, so a single log line shows that the failure is
    // remembered as well.
    for (int id = 10; id < 14; ++id) {
        nest->EnterState(Enter(id, AntState::Spawn, {}, {}, 0, 77));
    }
    EXPECT_EQ(
        log.Count("[Ant] 蚂蚁行走帧表加载失败:colorId=77,存在缺失帧。请检查 Resources/Ant/Sprite/Anim/ant_77_00~02 "
                  "是否齐全。"),
        1);
    // The ant still exists without frames; only its animation is missing.
    EXPECT_EQ(nest->FindAnt(10)->AnimFrames(), nullptr);
}

} // namespace
} // namespace ant_view_test
