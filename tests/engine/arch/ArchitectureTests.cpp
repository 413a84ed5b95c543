/*
 * Exercises the pieces that connect a program's parts: systems, typed events, bindable values, a
 * state machine, comparable delegates and a messenger keyed by number. Callbacks record themselves
 * in a list or a counter, and the tests compare the whole result, so a wrong order, a missing call
 * and an extra one all show. Delegate equality is tested before the messenger, which relies on it
 * to find the listener to remove.
 */
#include "engine/arch/Architecture.h"
#include "engine/arch/Delegate.h"
#include "engine/arch/Messenger.h"
#include "engine/arch/StateMachine.h"
#include "engine/core/Application.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the systems are built without arguments and have no other way to reach the test's
// log. It outlives a test, so a test that uses it has to clear it first.
std::vector<std::string> g_Calls;

struct CounterSystem : engine::ISystem {
    void Init() override { g_Calls.push_back("Counter"); }
};
struct IAudio : engine::ISystem {
    virtual int Volume() const = 0;
};
struct AudioSystem : IAudio {
    void Init() override
    {
        g_Calls.push_back("Audio");
        // This runs while the architecture is going through its systems, so the list grows during
        // the walk. The new system goes behind those already waiting.
        GetArchitecture().RegisterSystem(std::make_unique<CounterSystem>()); // a late one starts in turn
    }
    int Volume() const override { return 7; }
};
struct EvtLaunchFinish {
    bool firstLaunch = false;
};

TEST(Architecture, SystemsInitialiseInRegistrationOrderAndAreFoundByInterface)
{
    g_Calls.clear();
    engine::Architecture arch;
    // The system is filed under the interface given here, not under its own class. Looking it up
    // as AudioSystem further down therefore finds nothing.
    arch.RegisterSystem<IAudio>(std::make_unique<AudioSystem>());
    struct Later : engine::ISystem {
        void Init() override { g_Calls.push_back("Later"); }
    };
    arch.RegisterSystem(std::make_unique<Later>());
    // Registering alone starts nothing; Init waits for InitSystems.
    EXPECT_TRUE(g_Calls.empty());
    arch.InitSystems();
    arch.InitSystems(); // once each
    // "Later" was registered before InitSystems and "Counter" during Audio's Init, hence this
    // order. The second InitSystems call adds no entries.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"Audio", "Later", "Counter"}));
    ASSERT_NE(arch.GetSystem<IAudio>(), nullptr);
    EXPECT_EQ(arch.GetSystem<IAudio>()->Volume(), 7);
    EXPECT_EQ(arch.GetSystem<AudioSystem>(), nullptr);
}

TEST(Architecture, TypedEventsReachTheirListenersInOrder)
{
    engine::Architecture arch;
    std::vector<std::string> got;
    engine::EventHandle a = arch.RegisterEvent<EvtLaunchFinish>(
        [&](const EvtLaunchFinish& e) { got.push_back(e.firstLaunch ? "a1" : "a0"); });
    // The returned handle is dropped, yet "b" is still called for both events: letting go of a
    // handle does not unsubscribe.
    arch.RegisterEvent<EvtLaunchFinish>([&](const EvtLaunchFinish&) { got.push_back("b"); });
    // Listeners are told apart by the event's type, so this one must stay silent when an
    // EvtLaunchFinish is sent.
    arch.RegisterEvent<int>([&](const int&) { got.push_back("int"); });
    arch.SendEvent(EvtLaunchFinish{true});
    a.Unsubscribe();
    // Without an argument a default event is sent, with firstLaunch false. The first listener
    // would log "a0" if it were still subscribed.
    arch.SendEvent<EvtLaunchFinish>();
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b", "b"}));
}

TEST(Architecture, BindablePropertiesNotifyOnChange)
{
    engine::BindableProperty<int> coins(10);
    std::vector<int> seen;
    // Registering this way calls the listener at once with the present value, which is the 10 in
    // the list. Setting 10 again is no change and is not reported, 12 is, and 13 is stored
    // silently.
    coins.RegisterWithInitValue([&](const int& v) { seen.push_back(v); });
    coins.SetValue(10);
    coins.SetValue(12);
    coins.SetValueWithoutEvent(13);
    EXPECT_EQ(seen, (std::vector<int>{10, 12}));
    EXPECT_EQ(coins.Value(), 13);
}

enum class SceneState { Launch, Home, Game };

TEST(StateMachine, ChangeIgnoresTheCurrentUnknownAndRefusingStates)
{
    engine::StateMachine<SceneState> fsm;
    std::vector<std::string> log;
    // The condition captures this by reference and is asked at each attempt, so flipping it later
    // lets the same change through.
    bool gameAllowed = false;
    fsm.State(SceneState::Launch).OnEnter([&] { log.push_back("enter launch"); }).OnExit([&] {
        log.push_back("exit launch");
    });
    fsm.State(SceneState::Home)
        .OnEnter([&] {
            // Reads the current state from inside the handler to pin down that the machine has
            // already switched when OnEnter runs.
            log.push_back(std::string("enter home, current ") +
                          (fsm.CurrentStateId() == SceneState::Home ? "home" : "?"));
        })
        .OnExit([&] { log.push_back("exit home"); })
        .OnUpdate([&] { log.push_back("update home"); });
    fsm.State(SceneState::Game).OnCondition([&] { return gameAllowed; }).OnEnter([&] { log.push_back("enter game"); });

    EXPECT_FALSE(fsm.ChangeState(SceneState::Home)); // nothing started yet
    fsm.StartState(SceneState::Launch);
    EXPECT_FALSE(fsm.ChangeState(SceneState::Launch)); // current
    EXPECT_TRUE(fsm.ChangeState(SceneState::Home));
    fsm.Update();
    // A refused change must not run the exit handler of the current state; the log has just one
    // "exit home", from the change that succeeds.
    EXPECT_FALSE(fsm.ChangeState(SceneState::Game));            // condition says no
    // An enum class has int beneath it, so 42 is a legal value even though no state was set up for
    // it.
    EXPECT_FALSE(fsm.ChangeState(static_cast<SceneState>(42))); // unknown
    gameAllowed = true;
    EXPECT_TRUE(fsm.ChangeState(SceneState::Game));
    EXPECT_EQ(fsm.PreviousStateId(), SceneState::Home);
    EXPECT_EQ(log, (std::vector<std::string>{"enter launch", "exit launch", "enter home, current home", "update home",
                                             "exit home", "enter game"}));
}

// OnOther logs the negated number so that calls of the two methods can be told apart in one list.
struct Listener {
    std::vector<int>* log;
    void OnCoins(int n) { log->push_back(n); }
    void OnOther(int n) { log->push_back(-n); }
};

TEST(Delegate, IdentityFollowsTargetAndMethodOrTheCopy)
{
    std::vector<int> log;
    Listener a{&log};
    Listener b{&log};
    using D = engine::Delegate<void(int)>;
    EXPECT_TRUE(D::Of(&a, &Listener::OnCoins) == D::Of(&a, &Listener::OnCoins));
    EXPECT_FALSE(D::Of(&a, &Listener::OnCoins) == D::Of(&b, &Listener::OnCoins));
    EXPECT_FALSE(D::Of(&a, &Listener::OnCoins) == D::Of(&a, &Listener::OnOther));
    // A lambda has no target or method to compare, so identity comes from the delegate built
    // around it: copies are equal, while two built from the same source text are not.
    const D lambda = [&log](int n) { log.push_back(n * 10); };
    const D copy = lambda;
    EXPECT_TRUE(copy == lambda);
    EXPECT_FALSE(D([&log](int n) { log.push_back(n); }) == D([&log](int n) { log.push_back(n); }));
    int token = 0;
    // The token's address stands in as the identity, which makes delegates around two different
    // lambdas equal.
    EXPECT_TRUE(D::WithToken(&token, [](int) {}) == D::WithToken(&token, [](int) {}));
    copy(2);
    EXPECT_EQ(log, (std::vector<int>{20}));
}

TEST(Delegate, AMemberDelegateOnAFreedComponentDoesNothing)
{
    engine::testing::Driver driver;
    struct Counter : engine::Component {
        int* calls = nullptr;
        void Hit(int) { ++*calls; }
    };
    int calls = 0;
    engine::GameObject& object = engine::GameObject::Create("o");
    Counter& counter = object.AddComponent<Counter>();
    counter.calls = &calls;
    const auto d = engine::Delegate<void(int)>::Of(&counter, &Counter::Hit);
    d(1);
    engine::Destroy(object);
    // The step after Destroy gives the removal a frame to take effect, so the next call meets a
    // component that is gone.
    driver.Step();
    // The count staying at 1 shows that the delegate notices its target's end rather than calling
    // through the old pointer.
    d(1);
    EXPECT_EQ(calls, 1);
}

TEST(Messenger, BroadcastsTypedMessagesAndRemovesByIdentity)
{
    engine::Messenger messenger;
    std::vector<int> log;
    Listener a{&log};
    using D = engine::Delegate<void(int)>;
    constexpr int kCoins = 101;
    messenger.AddListener<int>(kCoins, D::Of(&a, &Listener::OnCoins));
    messenger.AddListener<int>(kCoins, D::Of(&a, &Listener::OnOther));
    // The same listener may be added twice and is then called twice, so the first broadcast logs
    // 1, -1, 1.
    messenger.AddListener<int>(kCoins, D::Of(&a, &Listener::OnCoins));
    messenger.Broadcast<int>(kCoins, 1);
    // Taking the last equal one leaves OnCoins before OnOther, so the next broadcast logs 2, -2;
    // removing the first would have given -2, 2.
    EXPECT_TRUE(messenger.RemoveListener<int>(kCoins, D::Of(&a, &Listener::OnCoins))); // the last equal one
    messenger.Broadcast<int>(kCoins, 2);
    // The final false asks for removal. The repeat returns false because no equal listener is
    // left.
    EXPECT_TRUE(messenger.AddOrRemoveListener<int>(kCoins, D::Of(&a, &Listener::OnOther), false));
    EXPECT_FALSE(messenger.AddOrRemoveListener<int>(kCoins, D::Of(&a, &Listener::OnOther), false));
    messenger.Broadcast<int>(kCoins, 3);
    EXPECT_EQ(log, (std::vector<int>{1, -1, 1, 2, -2, 3}));

    std::string text;
    messenger.AddListener<int, std::string, bool>(
        7, [&](int n, std::string s, bool f) { text = std::to_string(n) + s + (f ? "!" : ""); });
    // The types are spelled out because they have to match the listener's: the literal would
    // otherwise count as a character pointer, not a std::string.
    messenger.Broadcast<int, std::string, bool>(7, 3, "x", true);
    EXPECT_EQ(text, "3x!");
    int none = 0;
    messenger.AddListener<>(8, [&] { ++none; });
    messenger.Broadcast<>(8);
    messenger.Broadcast<>(9); // nobody listens: nothing happens
    EXPECT_EQ(none, 1);
}

TEST(Messenger, AnotherSignatureForAnIdIsRefused)
{
    engine::Messenger messenger;
    int calls = 0;
    // The first listener ties id 5 to the signature (int). The float listener and the string
    // broadcast each log one error and reach nobody, so only the last broadcast counts.
    messenger.AddListener<int>(5, [&](int) { ++calls; });
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(messenger.AddListener<float>(5, [&](float) { ++calls; }));
    messenger.Broadcast<std::string>(5, "wrong");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
    messenger.Broadcast<int>(5, 1);
    EXPECT_EQ(calls, 1);
}

TEST(Messenger, ListenersChangedDuringABroadcastDoNotDisturbIt)
{
    engine::Messenger messenger;
    std::vector<std::string> log;
    using D = engine::Delegate<void()>;
    // Kept as a named delegate because removal goes by identity; a second one made from the same
    // lambda text would not match it.
    D second = [&] { log.push_back("second"); };
    messenger.AddListener<>(1, D([&] {
                                log.push_back("first");
                                messenger.RemoveListener<>(1, second);
                                messenger.AddListener<>(1, D([&] { log.push_back("added"); }));
                            }));
    messenger.AddListener<>(1, second);
    messenger.Broadcast<>(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    // The first listener runs again and adds another "added", which has to wait for a third
    // broadcast, so only one appears here.
    messenger.Broadcast<>(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

} // namespace
