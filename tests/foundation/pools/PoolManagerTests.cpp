/*
 * Runs the object pools on fixture resources inside an engine driver. The first request for a path
 * creates its pool, with a holder of that name under the PoolManager object, and later requests
 * take free copies or make new ones. Recycling puts a copy back under the holder, or destroys it
 * when the pool is full or none matches. A sweeper does the recycling for temporary objects once
 * their deadline passes. After a destruction the tests step the driver before they check its
 * effect.
 */
#include "foundation/pools/DestroyTemporyObject.h"
#include "foundation/pools/PoolManager.h"
#include "foundation/pools/TemplateLoadManager.h"

#include "engine/core/Time.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kStar = "UIManager/BattleUI/StarAni";
constexpr const char* kEffect = "Effects/Ef_ZhuangBan";

class StarCell : public engine::Component {};

engine::testing::DriverOptions PoolOptions()
{
    engine::testing::DriverOptions options;
    options.resourcesDir = std::string(ANT_TEST_FIXTURES_DIR) + "/pools/resources";
    return options;
}

class PoolTest : public ::testing::Test {
protected:
    // m_Driver is already built when this body runs, and StarCell is registered before a test asks
    // for a pool of it.
    PoolTest() { engine::ComponentRegistry::Register<StarCell>("StarCell"); }

    PoolManager& Pools() { return PoolManager::Instance(); }
    // Holders are named after whole paths, so they are found by name, not by path.
    engine::GameObject* Holder(const std::string& key)
    {
        engine::GameObject* manager = m_Driver.Find("PoolManager");
        return manager != nullptr ? manager->FindChild(key) : nullptr;
    }

    engine::testing::Driver m_Driver{PoolOptions()};
    // Declared after m_Driver, so the capture ends before the driver is torn down.
    engine::ScopedLogCapture m_Log;
};

TEST_F(PoolTest, SizesOfAPool)
{
    // The sizes are one copy made in advance and at most three kept free.
    StarCell* first = Pools().GetOneFromPool<StarCell>(kStar, 1, 3);
    ASSERT_NE(first, nullptr);
    engine::GameObject* holder = m_Driver.Find("PoolManager");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->IsKeptAcrossLoads());
    // The holder bears the whole path as one name; the pre-made copy was handed out, still under it.
    ASSERT_EQ(holder->ChildCount(), 1u);
    engine::GameObject* starHolder = holder->GetChild(0);
    EXPECT_EQ(starHolder->Name(), kStar);
    EXPECT_EQ(&first->GetGameObject(), starHolder->GetChild(0));
    EXPECT_EQ(first->GetGameObject().Name(), "StarAni");
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());

    std::vector<StarCell*> cells{first};
    for (int i = 0; i < 3; ++i) {
        // The only pre-made copy is already out, so each of these requests has to make a new one.
        StarCell* cell = Pools().GetOneFromPool<StarCell>(kStar, 1, 3);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetGameObject().Parent(), nullptr); // new copies start at the top of the scene
        EXPECT_EQ(cell->GetGameObject().Name(), "StarAni");
        cells.push_back(cell);
    }
    // Copies go back in the order 0 to 3: the first three fill the pool to its limit of 3, and
    // cells[3] finds no room.
    for (StarCell* cell : cells) {
        Pools().Recyle(cell, kStar);
    }
    m_Driver.Step();
    EXPECT_EQ(starHolder->ChildCount(), 3u); // three kept, the fourth destroyed
    for (engine::GameObject* kept : starHolder->Children()) {
        EXPECT_FALSE(kept->ActiveSelf());
    }
    // Free copies go out oldest first.
    EXPECT_EQ(Pools().GetOneFromPool<StarCell>(kStar, 1, 3), cells[0]);
}

TEST_F(PoolTest, CreationSizesAreReadOnce)
{
    Pools().PreCreatePool<engine::Transform>(kEffect, 2, 2);
    engine::GameObject* holder = m_Driver.Find("PoolManager")->GetChild(0);
    EXPECT_EQ(holder->ChildCount(), 2u);
    // The pool for this path already exists, so 5 and 9 are ignored: the holder stays at two
    // copies and the limit at 2.
    Pools().PreCreatePool<engine::Transform>(kEffect, 5, 9);
    engine::Transform* effect = Pools().GetOneFromPool<engine::Transform>(kEffect, 5, 9);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(holder->ChildCount(), 2u);
    // The map stores pools through a base pointer. The cast gives null unless the handle type is
    // the one the pool was created with.
    auto* pool = dynamic_cast<ObjectPool<engine::Transform>*>(Pools().mapPoolDict.front().second.get());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->m_nMax, 2);
}

TEST_F(PoolTest, ReturnByNameFindsThePoolOfTheCopysName)
{
    engine::Transform* a = Pools().GetOneFromPool<engine::Transform>(kEffect, 0, 3);
    engine::Transform* b = Pools().GetOneFromPool<engine::Transform>(kEffect, 0, 3);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // Without a key the pool is found by the copy's own name: Ef_ZhuangBan is the last part of
    // kEffect.
    Pools().Recyle(a);
    // No pool path ends in this name, so b is destroyed and only a is left under the holder.
    b->GetGameObject().SetName("Renamed");
    Pools().Recyle(b);
    m_Driver.Step();
    engine::GameObject* holder = m_Driver.Find("PoolManager")->GetChild(0);
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->GetChild(0), &a->GetGameObject());

    // A StarCell pool of the same copy name is another handle type: no match for a Transform.
    StarCell* star = Pools().GetOneFromPool<StarCell>(kStar, 0, 3);
    // A Ref tests false once its object is destroyed; a raw pointer could not be checked after
    // that.
    engine::Ref<engine::GameObject> starObject = &star->GetGameObject();
    Pools().Recyle(&star->GetGameObject().GetTransform());
    m_Driver.Step();
    EXPECT_FALSE(starObject);
}

TEST_F(PoolTest, MissingTemplatesAndPools)
{
    EXPECT_EQ(Pools().GetOneFromPool<engine::Transform>("", 1, 1), nullptr);
    EXPECT_EQ(Pools().GetOneFromPool<engine::Transform>("Effects/Nothing", 1, 1), nullptr);
    EXPECT_TRUE(m_Log.Contains("初始化池子失败,请检查资源路径：Effects/Nothing", engine::LogLevel::Error));
    // The failed load left a pool without a template behind, and asking it again still gives null.
    EXPECT_EQ(Pools().GetOneFromPool<engine::Transform>("Effects/Nothing", 1, 1), nullptr);
    ASSERT_NE(Holder("Effects/Nothing"), nullptr);
    // Removing the key drops both the holder and the map entry.
    Pools().RemoveEmptyPoolByKey("Effects/Nothing");
    m_Driver.Step();
    EXPECT_EQ(Holder("Effects/Nothing"), nullptr);
    EXPECT_TRUE(Pools().mapPoolDict.empty());

    engine::GameObject& stray = engine::GameObject::Create("Stray");
    engine::Ref<engine::GameObject> strayRef = &stray;
    // With no pool under this key the object is destroyed, not left in the scene.
    Pools().Recyle(&stray.GetTransform(), "Effects/NoPool");
    m_Driver.Step();
    EXPECT_FALSE(strayRef);

    EXPECT_EQ(TemplateLoadManager::CreateFromTemplate("UIManager/None"), nullptr);
    EXPECT_TRUE(m_Log.Contains("加载预制体失败：UIManager/None", engine::LogLevel::Error));
    engine::GameObject* made = TemplateLoadManager::CreateFromTemplate(kEffect);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->FindChild("Sparks"), nullptr);
    EXPECT_NE(TemplateLoadManager::CloneObject(*made)->FindChild("Sparks"), nullptr);

    TemplateLoadManager::TemplateLoadStuff();
    EXPECT_EQ(TemplateLoadManager::m_BloonExtraMeterial, nullptr); // no such material in these resources
}

TEST_F(PoolTest, TemporaryObjectsGoBackOnRealTime)
{
    engine::Transform* effect = Pools().GetOneFromPool<engine::Transform>(kEffect, 0, 3);
    engine::Transform* second = Pools().GetOneFromPool<engine::Transform>(kEffect, 0, 3);
    DestroyTemporyObject& sweeper = DestroyTemporyObject::Instance();
    sweeper.AddDestroyObject(kEffect, effect, 0.5f);
    sweeper.AddDestroyObject(kEffect, effect, 1.0f); // one entry; the later call sets the deadline
    sweeper.AddDestroyObject(kEffect, second, 5.0f);
    // Three calls leave two entries, because adding the same effect again updates its entry.
    ASSERT_EQ(sweeper.m_listTemporyObject->size(), 2u);
    // This call also moves the deadline: second was due after 5 seconds, yet it is expected back
    // within the 1.1 seconds stepped below.
    EXPECT_TRUE(sweeper.IsExist(second, 0.2f));
    EXPECT_FALSE(sweeper.IsExist(nullptr, 1.0f));

    engine::Time::SetTimeScale(0.0f); // a paused game still returns them on time
    // 0.6 seconds is past the first deadline of 0.5 but short of the later 1.0; the next 0.5
    // brings the total to 1.1.
    m_Driver.StepSeconds(0.6f);
    EXPECT_TRUE(effect->GetGameObject().ActiveSelf());
    m_Driver.StepSeconds(0.5f);
    EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
    EXPECT_FALSE(second->GetGameObject().ActiveSelf());
    m_Driver.Step();
    EXPECT_FALSE(DestroyTemporyObject::bCheckExist()); // an empty sweeper removes itself
    // The time scale is set through a static call, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(PoolTest, WaitingObjectsDestroyedElsewhereAreDropped)
{
    DestroyTemporyObject& sweeper = DestroyTemporyObject::Instance();
    engine::GameObject& gone = engine::GameObject::Create("Ef_ZhuangBan");
    engine::GameObject& kept = engine::GameObject::Create("Ef_ZhuangBan");
    sweeper.AddDestroyObject(kEffect, &gone.GetTransform(), 0.1f);
    sweeper.AddDestroyObject(kEffect, &kept.GetTransform(), 0.1f);
    // Taking kept off the list cancels its return, so it is still active after its 0.1 seconds
    // have passed.
    sweeper.RemoveDestroyObject(&kept.GetTransform());
    // The object dies while still listed; the sweeper has to drop the entry instead of recycling a
    // dead object.
    engine::Destroy(gone);
    m_Driver.Step(2);
    EXPECT_TRUE(sweeper.m_listTemporyObject->empty());
    m_Driver.StepSeconds(0.2f);
    EXPECT_TRUE(kept.ActiveSelf());
    // Here the list was emptied by a removal and an outside destruction, with nothing returned,
    // and the sweeper is still there.
    EXPECT_TRUE(DestroyTemporyObject::bCheckExist());
}

} // namespace
