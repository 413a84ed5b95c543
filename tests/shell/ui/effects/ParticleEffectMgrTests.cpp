/*
 * Checks the effect pool at two levels. The generic ObjectPool is tested with items that log their
 * callbacks; ParticleEffectMgr is tested through the events it answers, with PooledCount giving
 * the idle copies and PlayingCopies the active ones. A copy moves from the pool to playing when an
 * event of the manager's kind arrives, and back when its play time is over. Init must come before
 * the events, and after Release they are no longer answered.
 */
#include "shell/AppArchitecture.h"
#include "shell/GameState.h"
#include "shell/ui/effects/ObjectPool.h"
#include "shell/ui/effects/ParticleEffect.h"
#include "shell/ui/effects/ParticleEffectMgr.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each callback into a log shared with the factory, so the order of makes and callbacks can
// be compared as one list.
struct Item : Effects::IPoolable {
    explicit Item(std::vector<std::string>& log) : log(&log) {}
    void OnRecycle() override { log->push_back("recycle"); }
    void OnUse() override { log->push_back("use"); }
    void OnClear() override { log->push_back("clear"); }
    std::vector<std::string>* log;
};

TEST(EffectsObjectPool, GetPutAndClearTellTheItemsInOrder)
{
    std::vector<std::string> log;
    // Owns the items. The factory hands the pool plain pointers, so this vector is declared before
    // the pool and outlives it.
    std::vector<std::unique_ptr<Item>> made;
    Effects::ObjectPool<Item> pool(2, [&] {
        made.push_back(std::make_unique<Item>(log));
        log.push_back("make");
        return made.back().get();
    });
    // A pre-made item is recycled right after it is made, so it enters the pool in the same state
    // as one that was used and returned.
    pool.PreInit(1);
    EXPECT_EQ(log, (std::vector<std::string>{"make", "recycle"}));
    Item* first = pool.Get();
    Item* second = pool.Get();
    EXPECT_EQ(first, made[0].get()) << "the pre-made item first";
    EXPECT_EQ(second, made[1].get()) << "then a new one";
    EXPECT_FALSE(pool.Put(nullptr));
    EXPECT_TRUE(pool.Put(first));
    // Putting the same item back twice must not store it twice, or two later Get calls would hand
    // out one object. The count of 2 below, after second is added too, confirms it.
    EXPECT_TRUE(pool.Put(first)) << "already pooled: true, unchanged";
    EXPECT_TRUE(pool.Put(second));
    // A local item that the factory did not make. The pool already holds its limit of 2 and
    // refuses it, so no pointer to this local stays behind.
    Item third(log);
    EXPECT_FALSE(pool.Put(&third)) << "full at the limit";
    EXPECT_EQ(pool.Count(), 2);
    // Emptied so that the comparison below sees the clear callbacks alone, one for each pooled
    // item.
    log.clear();
    pool.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "clear"}));
    EXPECT_EQ(pool.Count(), 0);
}

class PooledEffects : public ::testing::Test {
protected:
    PooledEffects() : driver(ANT_RESOURCES_DIR)
    {
        RegisterGameComponents();
        engine::GameObject& host = engine::GameObject::Create("Effects");
        manager = &host.AddComponent<ParticleEffectMgr>();
        manager->SetType(ParticleEffects::PopAniEffect);
        manager->SetPrefab("Effects/Win/PopAniEffect");
    }
    // The false argument leaves out inactive objects, so copies resting in the pool are not
    // counted.
    int PlayingCopies() const
    {
        return static_cast<int>(manager->GetGameObject().GetComponentsInChildren<ParticleEffect>(false).size());
    }
    engine::testing::Driver driver;
    ParticleEffectMgr* manager = nullptr;
};

TEST_F(PooledEffects, TwoEventsInOneFramePlayTwoCopiesThatBothReturn)
{
    manager->Init();
    EXPECT_EQ(manager->PooledCount(), 1) << "one copy made ready";
    EXPECT_EQ(PlayingCopies(), 0);
    // The events are answered while they are sent: no frame passes before the checks. The first
    // takes the copy made by Init, the third finds the pool empty and gets a new one, and the
    // second is of another kind.
    AppArchitecture::Interface().SendEvent(EvtEffectParticle{ParticleEffects::PopAniEffect, {1, 2, 0}});
    AppArchitecture::Interface().SendEvent(EvtEffectParticle{ParticleEffects::WindEffect, {0, 0, 0}});
    AppArchitecture::Interface().SendEvent(EvtEffectParticle{ParticleEffects::PopAniEffect, {3, 4, 0}});
    EXPECT_EQ(manager->PooledCount(), 0);
    ASSERT_EQ(PlayingCopies(), 2) << "another kind is ignored";
    const auto playing = manager->GetGameObject().GetComponentsInChildren<ParticleEffect>(false);
    EXPECT_FLOAT_EQ(playing[0]->GetTransform().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(playing[1]->GetTransform().Position().y, 4.0f);
    EXPECT_FLOAT_EQ(playing[0]->GetDuration(), 0.8f) << "the longest of delay + max(duration, lifetime) and lifetime";
    // 30 frames are 0.5 s, short of the 0.8 s play time. With the next 90 the total is 2 s, so
    // both copies have finished and the pool has grown from 1 to 2.
    driver.Step(30, 1.0f / 60.0f);
    EXPECT_EQ(PlayingCopies(), 2) << "still inside the play time";
    driver.Step(90, 1.0f / 60.0f);
    EXPECT_EQ(PlayingCopies(), 0);
    EXPECT_EQ(manager->PooledCount(), 2) << "both returned";

    // The step after Release gives the cached copies a frame to be destroyed before the children
    // are counted.
    manager->Release();
    driver.Step(1);
    EXPECT_EQ(manager->GetGameObject().ChildCount(), 0) << "the cached copies are gone";
    AppArchitecture::Interface().SendEvent(EvtEffectParticle{ParticleEffects::PopAniEffect, {}});
    driver.Step(1);
    EXPECT_EQ(manager->GetGameObject().ChildCount(), 0) << "no longer answered";
}

TEST_F(PooledEffects, AnEffectWithoutEmittersIsRecycledAtOnceAndOneWithoutAPoolDestroysItself)
{
    manager->SetPrefab("Effects/Win/SilentEffect");
    manager->Init();
    AppArchitecture::Interface().SendEvent(EvtEffectParticle{ParticleEffects::PopAniEffect, {}});
    ASSERT_EQ(PlayingCopies(), 1);
    // Without emitters there is nothing to wait for, so the duration is 0 and the copy is back in
    // the pool after one frame.
    EXPECT_FLOAT_EQ(manager->GetGameObject().GetComponentsInChildren<ParticleEffect>(false)[0]->GetDuration(), 0.0f);
    driver.Step(1);
    EXPECT_EQ(PlayingCopies(), 0);
    EXPECT_EQ(manager->PooledCount(), 1);

    AppArchitecture::Interface().SendEvent(EvtEffectParticle{ParticleEffects::PopAniEffect, {}});
    ParticleEffect* orphan = manager->GetGameObject().GetComponentsInChildren<ParticleEffect>(false)[0];
    // Replaces the copy's link to its pool with an empty one. When it finishes it cannot be
    // recycled and has to destroy itself. It was the only copy, taken from the pool by the event
    // above, so no child may be left.
    orphan->Bind({});
    driver.Step(2);
    EXPECT_EQ(manager->GetGameObject().ChildCount(), 0) << "no pool to go back to";
}

} // namespace
