/*
 * Checks two kinds of shared instance, both created on first use. The plain one must be built
 * exactly once even when threads race for it, and must remain available after a failed
 * construction. The component-based one lives on a game object, so its tests run inside a driver
 * and follow it through scene loads and destruction. The instances of the plain kind outlast a
 * test, which is why each test uses its own class.
 */
#include "foundation/tools/MonoSingleton.h"
#include "foundation/tools/Singleton.h"

#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class CountedService : public Kestrel::Tools::Singleton<CountedService> {
public:
    CountedService()
    {
        ++constructions;
        // Widens the window in which a second thread could slip past the check.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void OnInit() override { initialised = true; }

    // Atomic because, if the guard failed, several constructors could count at the same time.
    static inline std::atomic<int> constructions{0};
    bool initialised = false;
};

class FailingOnce : public Kestrel::Tools::Singleton<FailingOnce> {
public:
    FailingOnce()
    {
        // The attempt is counted before the throw, so the second construction sees 1 and succeeds.
        if (attempts++ == 0) {
            throw std::runtime_error("first construction fails");
        }
    }
    static inline int attempts = 0;
};

TEST(Singleton, ThreadsShareOneInstanceBuiltOnce)
{
    std::vector<CountedService*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes only its own slot and the vector never grows, so no lock is needed;
        // the slots are read after all joins.
        threads.emplace_back([&seen, i] { seen[i] = &CountedService::Instance(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (CountedService* service : seen) {
        EXPECT_EQ(service, seen[0]);
    }
    EXPECT_EQ(CountedService::constructions.load(), 1);
    EXPECT_FALSE(CountedService::Instance().initialised); // Instance never runs OnInit
    CountedService::Instance().OnInit();
    EXPECT_TRUE(CountedService::Instance().initialised);
}

TEST(Singleton, AThrowingConstructorStoresNothing)
{
    EXPECT_THROW(FailingOnce::Instance(), std::runtime_error);
    FailingOnce& second = FailingOnce::Instance();
    // The second call built the instance and the third reuses it, which leaves the count at 2.
    EXPECT_EQ(&second, &FailingOnce::Instance());
    EXPECT_EQ(FailingOnce::attempts, 2);
}

// These classes are empty because the tests need only their names: a created object is named after
// its class.
class TimerManager : public Kestrel::Tools::MonoSingleton<TimerManager> {};
class PoolKeeper : public Kestrel::Tools::MonoSingleton<PoolKeeper> {};
class Twice : public Kestrel::Tools::MonoSingleton<Twice> {};

TEST(MonoSingleton, CreatesANamedObjectThatSurvivesSceneLoads)
{
    engine::testing::Driver driver;
    driver.App().RegisterScene("Next", [] {});
    EXPECT_FALSE(TimerManager::bCheckExist());
    TimerManager& timers = TimerManager::Instance();
    EXPECT_TRUE(TimerManager::bCheckExist());
    EXPECT_EQ(timers.GetGameObject().Name(), "TimerManager");
    EXPECT_EQ(&TimerManager::Instance(), &timers);

    ASSERT_TRUE(driver.LoadScene("Next"));
    ASSERT_NE(driver.Find("TimerManager"), nullptr);
    EXPECT_EQ(&TimerManager::Instance(), &timers);

    engine::Destroy(timers.GetGameObject());
    // The step lets the destruction take effect before existence is checked again.
    driver.Step();
    EXPECT_FALSE(TimerManager::bCheckExist());
    TimerManager& fresh = TimerManager::Instance(); // a fresh one on demand
    EXPECT_TRUE(fresh.GetGameObject().IsKeptAcrossLoads());
}

TEST(MonoSingleton, UsesWhatTheSceneAlreadyHas)
{
    engine::testing::Driver driver;
    driver.App().RegisterScene("Next", [] {});

    engine::GameObject& host = engine::GameObject::Create("PoolKeeper");
    PoolKeeper& keeper = PoolKeeper::Instance();
    EXPECT_EQ(&keeper.GetGameObject(), &host); // added to the object of its name, not a second one
    EXPECT_TRUE(host.IsKeptAcrossLoads());

    engine::GameObject& a = engine::GameObject::Create("A");
    engine::GameObject& b = engine::GameObject::Create("B");
    // The component sits on an object with another name, so it can be found only by its type.
    Twice& first = a.AddComponent<Twice>();
    b.AddComponent<Twice>();
    EXPECT_EQ(&Twice::Instance(), &first);
    EXPECT_EQ(engine::GameObject::FindActive("Twice"), nullptr); // nothing created
    ASSERT_TRUE(driver.LoadScene("Next"));
    EXPECT_FALSE(Twice::bCheckExist()); // found in the scene, so not kept across the load
}

} // namespace
