/*
 * Checks when and in what order the engine calls component hooks. Most tests use components that
 * append a line per hook call to one shared log, which is then compared with an exact list.
 * Objects come from GameObject::Create, and frames pass when the fixture's Driver is stepped. A
 * common pattern is to step once so that Start is over, clear the log, then step again and look at
 * a single frame, because a leftover line would fail the exact comparison. The rest covers
 * deferred destruction, focus, pause and quit, actions posted to the main thread, and scaled time.
 */
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::GameObject;
using engine::testing::Driver;

// Global so that hooks, frame hooks and routine lambdas can reach it without being handed a
// pointer. There is no lock around it, so lines may be added from the thread that steps the driver
// but not from a worker.
std::vector<std::string> g_LifecycleLog;

void NoteLifecycle(const std::string& line) { g_LifecycleLog.push_back(line); }

// Writes every hook it receives as "<object>.<hook>".
class Recorder : public engine::Component {
public:
    void Awake() override { NoteLifecycle(Name() + ".Awake"); }
    void OnEnable() override { NoteLifecycle(Name() + ".OnEnable"); }
    void Start() override { NoteLifecycle(Name() + ".Start"); }
    void Update() override
    {
        if (recordFrames) {
            NoteLifecycle(Name() + ".Update");
        }
    }
    void LateUpdate() override
    {
        if (recordFrames) {
            NoteLifecycle(Name() + ".LateUpdate");
        }
    }
    void FixedUpdate() override
    {
        if (recordFrames) {
            NoteLifecycle(Name() + ".FixedUpdate");
        }
    }
    void OnDisable() override { NoteLifecycle(Name() + ".OnDisable"); }
    void OnDestroy() override { NoteLifecycle(Name() + ".OnDestroy"); }
    void OnApplicationFocus(bool focus) override { NoteLifecycle(Name() + (focus ? ".Focus" : ".Unfocus")); }
    void OnApplicationPause(bool paused) override { NoteLifecycle(Name() + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { NoteLifecycle(Name() + ".Quit"); }

    // Tests that look at one-off hooks such as Awake or OnDestroy turn this off, so that frame
    // calls do not fill the log. Setting it after AddComponent returns is early enough, since
    // frame calls come with a Step.
    bool recordFrames = true;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log outlives the fixture, so lines from an earlier test would otherwise appear in the
    // next one's comparison.
    void SetUp() override { g_LifecycleLog.clear(); }
    Driver driver;
};

TEST_F(LifecycleTest, CreationHooksRunAtOnceAndStartBeforeTheFirstUpdate)
{
    GameObject& a = GameObject::Create("A");
    a.AddComponent<Recorder>().recordFrames = false;
    // No frame has passed yet: both hooks ran inside AddComponent. Start is missing until the
    // first Step.
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    driver.Step();
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start"}));
    driver.Step();
    EXPECT_EQ(g_LifecycleLog.size(), 3u); // Start runs once
}

TEST_F(LifecycleTest, OneFrameRunsEveryStepInTheDocumentedOrder)
{
    engine::Application& app = driver.App();
    GameObject& object = GameObject::Create("R");
    Recorder& recorder = object.AddComponent<Recorder>();
    // Owns the routine but overrides no hook, so it adds no lines of its own to the expected
    // frame.
    struct RoutineOwner : engine::Component {};
    auto& owner = object.AddComponent<RoutineOwner>();
    driver.Step(); // Start
    g_LifecycleLog.clear();

    engine::MainThread::Post([] { NoteLifecycle("action"); });
    // One marker per phase: where its line lands among the component hooks shows when that phase
    // runs within the frame.
    app.AddFrameHook(engine::FramePhase::FixedStep, [](float) { NoteLifecycle("physics"); });
    app.AddFrameHook(engine::FramePhase::Input, [](float) { NoteLifecycle("input"); });
    app.AddFrameHook(engine::FramePhase::Animation, [](float) { NoteLifecycle("tweens"); });
    app.AddFrameHook(engine::FramePhase::Render, [](float) { NoteLifecycle("render"); });
    // StartRoutine runs the body up to its first wait at once, so nothing is logged here. The next
    // Step resumes it after Update, and the second wait then holds it until after the render phase
    // of that same frame.
    owner.StartRoutine(engine::RoutineFrom([]() -> engine::Routine {
        co_await engine::NextFrame();
        NoteLifecycle("routine");
        co_await engine::EndOfFrame();
        NoteLifecycle("endOfFrame");
    }));
    GameObject& doomed = GameObject::Create("D");
    doomed.AddComponent<Recorder>().recordFrames = false;
    engine::Destroy(doomed);
    // Drops the Awake and OnEnable lines that creating D has just written. Destroy only queued D,
    // so its OnDisable and OnDestroy are still to come at the very end of the stepped frame.
    g_LifecycleLog.clear();

    driver.Step(1, 0.02f);
    EXPECT_EQ(g_LifecycleLog,
              (std::vector<std::string>{"action", "R.FixedUpdate", "physics", "input", "R.Update", "routine", "tweens",
                                        "R.LateUpdate", "render", "endOfFrame", "D.OnDisable", "D.OnDestroy"}));
    (void)recorder;
}

TEST_F(LifecycleTest, UpdatesFollowExecutionOrderThenCreationOrder)
{
    struct Early : Recorder {
        // Components without an override run between the two orders used here, after -100 and
        // before 50.
        int ExecutionOrder() const override { return -100; }
    };
    // Inherits -100 and so ties with Early. The tie goes to the one created first, which is why
    // "early" comes ahead of "derived".
    struct EarlyDerived : Early {};
    struct Late : Recorder {
        int ExecutionOrder() const override { return 50; }
    };
    GameObject::Create("late").AddComponent<Late>();
    GameObject::Create("plain1").AddComponent<Recorder>();
    GameObject::Create("early").AddComponent<Early>();
    GameObject::Create("plain2").AddComponent<Recorder>();
    GameObject::Create("derived").AddComponent<EarlyDerived>();
    driver.Step();
    g_LifecycleLog.clear();
    // A millisecond is too short to bring a fixed step due, which keeps FixedUpdate lines out of
    // the expected list.
    driver.Step(1, 0.001f);
    EXPECT_EQ(g_LifecycleLog,
              (std::vector<std::string>{"early.Update", "derived.Update", "plain1.Update", "plain2.Update",
                                        "late.Update", "early.LateUpdate", "derived.LateUpdate", "plain1.LateUpdate",
                                        "plain2.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdateOrderHoldsWhileManyComponentsComeAndGo)
{
    struct Late : Recorder {
        int ExecutionOrder() const override { return 50; }
    };
    std::vector<Recorder*> recorders;
    for (int i = 0; i < 40; ++i) {
        GameObject& object = GameObject::Create("r" + std::to_string(i));
        // Indices 0, 8, 16, 24 and 32 get the later execution order, so the expected order is not
        // simply the creation order.
        recorders.push_back(i % 8 == 0 ? &object.AddComponent<Late>() : &object.AddComponent<Recorder>());
    }
    // Disabled, re-enabled and disabled again before their first frame: each starts once, if enabled.
    recorders[3]->SetEnabled(false);
    recorders[3]->SetEnabled(true);
    recorders[5]->SetEnabled(false);
    recorders[5]->SetEnabled(true);
    recorders[5]->SetEnabled(false);
    for (int i = 10; i < 34; ++i) { // more than half of them, out of the middle
        recorders[static_cast<std::size_t>(i)]->GetGameObject().SetActive(false);
    }
    // Reactivated in the reverse of creation order on purpose: r12 must still run before r20, so
    // coming back may not simply append to the end of the update list.
    recorders[20]->GetGameObject().SetActive(true);
    recorders[12]->GetGameObject().SetActive(true);
    g_LifecycleLog.clear();
    driver.Step(1, 0.001f);

    std::vector<std::string> expected;
    std::vector<std::string> late;
    for (int i = 0; i < 40; ++i) {
        // Leaves out r5, which ended up disabled, and the 22 objects still inactive. Of the 40, 17
        // remain: 15 plain ones, followed by r0 and r8 from the late group.
        if (i == 5 || (i >= 10 && i < 34 && i != 12 && i != 20)) {
            continue;
        }
        (i % 8 == 0 ? late : expected).push_back("r" + std::to_string(i));
    }
    expected.insert(expected.end(), late.begin(), late.end());
    // Builds one full pass of a hook over the expected names. The passes do not interleave: 17
    // Start lines come first, then 17 Update lines, then 17 LateUpdate lines.
    auto phase = [&](const std::string& hook) {
        std::vector<std::string> lines;
        for (const std::string& name : expected) {
            lines.push_back(name + "." + hook);
        }
        return lines;
    };
    std::vector<std::string> frame = phase("Start");
    for (const char* hook : {"Update", "LateUpdate"}) {
        const std::vector<std::string> lines = phase(hook);
        frame.insert(frame.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(g_LifecycleLog, frame);
}

// A frame call a type leaves to the base is not made again once found out; the ones it overrides
// (itself or through a base) keep coming after idle frames, a deactivation and reactivation, and beside
// components added later, in the same order.
TEST_F(LifecycleTest, FrameCallsLeftToTheBaseDropOutAndTheOverriddenOnesKeepComing)
{
    // These types derive from Component and not from Recorder, because Recorder overrides every
    // frame call and would leave nothing to the base.
    struct LateOnly : engine::Component {
        void LateUpdate() override { NoteLifecycle(Name() + ".LateUpdate"); }
    };
    struct UpdateOnly : engine::Component {
        void Update() override { NoteLifecycle(Name() + ".Update"); }
    };
    // Gets Update through its base and adds FixedUpdate itself, so both ways of overriding a call
    // are covered by one type.
    struct UpdateAndFixed : UpdateOnly {
        void FixedUpdate() override { NoteLifecycle(Name() + ".FixedUpdate"); }
    };
    struct Quiet : engine::Component {};
    GameObject& late = GameObject::Create("late");
    late.AddComponent<LateOnly>();
    GameObject& update = GameObject::Create("update");
    update.AddComponent<UpdateOnly>();
    GameObject::Create("fixed").AddComponent<UpdateAndFixed>();
    GameObject& quiet = GameObject::Create("quiet");
    // Twenty components that override nothing share the frame with the others; they must neither
    // add lines nor disturb the order.
    for (int i = 0; i < 20; ++i) {
        quiet.AddComponent<Quiet>();
    }
    driver.Step(5); // four fixed steps, then less than a fixed step left over

    // "late" was created first yet comes last, because LateUpdate is a separate pass after Update.
    // "fixed" has no FixedUpdate line here, as the one-millisecond frame holds no fixed step.
    const std::vector<std::string> idle{"update.Update", "fixed.Update", "late.LateUpdate"};
    g_LifecycleLog.clear();
    driver.Step(1, 0.001f);
    EXPECT_EQ(g_LifecycleLog, idle);

    late.SetActive(false);
    update.SetActive(false);
    driver.Step(2, 0.001f);
    late.SetActive(true);
    update.SetActive(true);
    g_LifecycleLog.clear();
    driver.Step(1, 0.001f);
    EXPECT_EQ(g_LifecycleLog, idle);

    // Both new components sit on the object created last and are themselves the newest, so they
    // come at the end of their passes.
    quiet.AddComponent<UpdateOnly>();
    quiet.AddComponent<LateOnly>();
    driver.Step(1, 0.001f); // their Start
    g_LifecycleLog.clear();
    // Long enough for a fixed step, so FixedUpdate must come back after the short frames in which
    // it was not called.
    driver.Step(1, 0.02f);
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"fixed.FixedUpdate", "update.Update", "fixed.Update",
                                                        "quiet.Update", "late.LateUpdate", "quiet.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForTheirFirstActivation)
{
    GameObject& parent = GameObject::Create("P");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("C", &parent);
    // The child's recorder is added before the parent's, so creation order (C, P) is the opposite
    // of hierarchy order (P, C). The later checks tell the two apart: enabling goes from parent to
    // child, disabling from child to parent, and Start follows creation order.
    child.AddComponent<Recorder>().recordFrames = false;
    parent.AddComponent<Recorder>().recordFrames = false;
    driver.Step();
    EXPECT_TRUE(g_LifecycleLog.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    g_LifecycleLog.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"C.OnDisable", "P.OnDisable"}));
    g_LifecycleLog.clear();
    parent.SetActive(true); // Awake does not run twice; Start still waits for a frame
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"P.OnEnable", "C.OnEnable"}));
    g_LifecycleLog.clear();
    driver.Step();
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"C.Start", "P.Start"})); // creation order
}

TEST_F(LifecycleTest, DisabledComponentsStartWhenFirstEnabled)
{
    GameObject& object = GameObject::Create("X");
    Recorder& recorder = object.AddComponent<Recorder>();
    // AddComponent had already enabled it, hence the OnEnable and OnDisable pair in the log. Two
    // frames then pass without Start, which is held back until the component is enabled.
    recorder.SetEnabled(false);
    driver.Step(2);
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"X.Awake", "X.OnEnable", "X.OnDisable"}));
    g_LifecycleLog.clear();
    recorder.SetEnabled(true);
    driver.Step();
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"X.OnEnable", "X.Start", "X.Update", "X.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame)
{
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent);
    GameObject::Create("Grandchild", &child).AddComponent<Recorder>().recordFrames = false;
    child.AddComponent<Recorder>().recordFrames = false;
    engine::Ref<GameObject> childRef(child);
    driver.Step();
    g_LifecycleLog.clear();

    // Destroy only marks the object. Until the frame ends it still counts as a child, can be found
    // by path, and has received no hook.
    engine::Destroy(child);
    engine::Destroy(child); // twice is harmless
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(child.IsDestroying());
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(parent.Find("Child/Grandchild")->Name(), "Grandchild");
    EXPECT_TRUE(g_LifecycleLog.empty());

    // The whole subtree goes, the grandchild's hooks before the child's. The plain reference
    // `child` dangles from here on, so later checks ask childRef, which turns empty when its
    // object is gone.
    driver.Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"Grandchild.OnDisable", "Grandchild.OnDestroy",
                                                        "Child.OnDisable", "Child.OnDestroy"}));
}

TEST_F(LifecycleTest, ADestroyedObjectGetsNoMoreFrameCalls)
{
    struct Killer : engine::Component {
        engine::Ref<GameObject> victim;
        void Update() override
        {
            // The Ref empties once the victim is gone, so later frames would not dereference a
            // dead object.
            if (victim) {
                engine::Destroy(*victim);
            }
        }
    };
    // Created before the victim, so its Update runs earlier in the same pass. The victim is thus
    // destroyed just before its own Update would come, and both that call and LateUpdate must be
    // skipped.
    Killer& killer = GameObject::Create("killer").AddComponent<Killer>();
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>();
    killer.victim = &victim;
    driver.Step();
    EXPECT_EQ(std::count(g_LifecycleLog.begin(), g_LifecycleLog.end(), "victim.Update"), 0);
    EXPECT_EQ(std::count(g_LifecycleLog.begin(), g_LifecycleLog.end(), "victim.LateUpdate"), 0);
    EXPECT_EQ(g_LifecycleLog.back(), "victim.OnDestroy");
}

TEST_F(LifecycleTest, ComponentsAreDestroyedAlone)
{
    GameObject& object = GameObject::Create("O");
    Recorder& recorder = object.AddComponent<Recorder>();
    recorder.recordFrames = false;
    engine::Ref<Recorder> ref(recorder);
    // Destroying a component is deferred as well: GetComponent still finds it until the Step,
    // after which the object lives on without it.
    engine::Destroy(recorder);
    EXPECT_NE(object.GetComponent<Recorder>(), nullptr);
    driver.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(g_LifecycleLog.back(), "O.OnDestroy");

    engine::ScopedLogCapture capture;
    engine::Destroy(object.GetTransform());
    EXPECT_TRUE(capture.Contains("cannot be destroyed", engine::LogLevel::Warning));
}

TEST_F(LifecycleTest, DelayedDestroyComesDueInScaledTime)
{
    GameObject& object = GameObject::Create("later");
    engine::Ref<GameObject> ref(object);
    engine::Destroy(object, 0.3f);
    // Two frames of 0.1 s reach 0.2 s, short of the 0.3 s delay; the third frame reaches it and
    // the object goes within that frame.
    driver.Step(2, 0.1f);
    EXPECT_TRUE(ref);
    driver.Step(1, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FocusPauseAndQuitReachActiveComponents)
{
    GameObject::Create("on").AddComponent<Recorder>().recordFrames = false;
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Recorder>().recordFrames = false;
    // An inactive object hears nothing of focus, pause or quit, but still gets OnDestroy at
    // shutdown. It gets no second OnDisable there, since it was disabled here, before the log is
    // cleared.
    off.SetActive(false);
    std::vector<bool> focusEvents;
    driver.App().FocusChanged.Subscribe([&](bool f) { focusEvents.push_back(f); });
    g_LifecycleLog.clear();

    driver.SetFocus(false);
    driver.SetFocus(false); // no change, no call
    driver.SetFocus(true);
    driver.App().SetPaused(true);
    driver.App().Shutdown();
    EXPECT_EQ(g_LifecycleLog, (std::vector<std::string>{"on.Unfocus", "on.Focus", "on.Pause", "on.Quit", "on.OnDisable",
                                                        "on.OnDestroy", "off.OnDestroy"}));
    EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
}

TEST_F(LifecycleTest, MainThreadActionsPostedFromAnotherThreadRunNextFrame)
{
    std::vector<int> seen;
    // `seen` needs no lock: the worker only posts, the actions themselves run inside Step, and
    // join() ends the worker before the vector is first read.
    std::thread worker([&seen] {
        engine::MainThread::Post([&seen] {
            seen.push_back(1);
            // Posted while actions are being run, so it waits for the next frame. An action that
            // posts itself again therefore cannot keep one frame busy forever.
            engine::MainThread::Post([&seen] { seen.push_back(2); });
        });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    driver.Step();
    EXPECT_EQ(seen, (std::vector<int>{1}));
    driver.Step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(LifecycleTest, TimeCountsFramesAndScalesDelta)
{
    engine::Time::SetTimeScale(0.5f);
    // Four frames of 0.1 s at half speed: DeltaTime is 0.05 and TimeSinceStartup 4 x 0.05 = 0.2,
    // while the unscaled delta stays 0.1 and the realtime clock reads 0.4. Realtime follows the
    // stepped frames, not the wall clock.
    driver.Step(4, 0.1f);
    EXPECT_EQ(engine::Time::FrameCount(), 4);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(engine::Time::TimeSinceStartup(), 0.2, 1e-6);
    EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 0.4, 1e-6);
    // The scale is static state, so it is put back for whatever runs next. A failed EXPECT does
    // not leave the function, so this line is still reached.
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
