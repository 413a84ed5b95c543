/*
 * Checks scene loading and typed component lookups. Scenes are registered under a name with a
 * function that builds their objects; a load is requested, then carried out in the next frame,
 * where it replaces the root objects not marked to be kept. Probe components log their Awake and
 * OnDestroy in a shared list, which shows the order of teardown and building. The last test
 * compares lookups by type with what a dynamic cast would give, for classes whose bases sit at
 * different offsets.
 */
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Global because the scene builders create probes without a link to the test; SetUp empties it for
// each test.
std::vector<std::string> g_Events;

struct Probe : engine::Component {
    void Awake() override { g_Events.push_back(Name() + ".Awake"); }
    void OnDestroy() override { g_Events.push_back(Name() + ".OnDestroy"); }
};

// Classes for the lookups: an interface beside Component, before it and after it, so that the
// interface's and the component's parts of one object sit at different addresses.
struct Shape : engine::Component {};
struct Square : Shape {};
struct Tappable {
    virtual ~Tappable() = default;
    int taps = 0;
};
// Tappable is not a Component and comes second here, so a Tappable pointer to this object differs
// from its Component pointer.
struct TapButton : engine::Component, Tappable {};
// The other way round: Tappable comes first and the Component part, reached through Square and
// Shape, lies behind it. A lookup that took one address for the other would return a wrong pointer
// for one of the two classes.
struct Sticker : Tappable, Square {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Events.clear();
        // Gives Probe a name under which it can be made without its C++ type, as when a scene is
        // built from data and not from one of the functions below.
        engine::ComponentRegistry::Register<Probe>("SceneProbe");
        driver.App().RegisterScene("HomeScene", [] { GameObject::Create("Home").AddComponent<Probe>(); });
        driver.App().RegisterScene("AntGameScene", [] { GameObject::Create("Game").AddComponent<Probe>(); });
    }
    // The macro must expand to a string literal, since it is joined with the literal beside it at
    // compile time.
    engine::testing::Driver driver{ANT_TEST_FIXTURES_DIR "/resources/fixtures"};
};

TEST_F(SceneTest, ALoadCompletesOnTheNextFrameAndReplacesTheRoots)
{
    GameObject& kept = GameObject::Create("AppMain");
    kept.AddComponent<Probe>();
    kept.DontDestroyOnLoad();
    GameObject::Create("Loose").AddComponent<Probe>();
    std::vector<std::string> loaded;
    driver.App().SceneLoaded.Subscribe([&](const std::string& name) { loaded.push_back(name); });
    g_Events.clear();

    // Only requests the load: until the Step nothing is destroyed or built, and the operation is
    // not done.
    const engine::AsyncOperation load = driver.App().LoadScene("HomeScene");
    EXPECT_FALSE(load.IsDone());
    EXPECT_TRUE(g_Events.empty());
    driver.Step();
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.Succeeded());
    EXPECT_EQ(driver.App().ActiveSceneName(), "HomeScene");
    // The old root is destroyed before the new scene is built. AppMain adds no line, as it is
    // neither destroyed nor woken again.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Loose.OnDestroy", "Home.Awake"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"HomeScene"}));
    EXPECT_NE(driver.Find("AppMain"), nullptr);
    EXPECT_NE(driver.Find("Home"), nullptr);
    EXPECT_EQ(driver.Find("Loose"), nullptr);

    // Unlike App().LoadScene above, this needs no Step afterwards. The mark on AppMain also has to
    // hold for this second load.
    ASSERT_TRUE(driver.LoadScene("AntGameScene"));
    EXPECT_EQ(driver.Find("Home"), nullptr);
    EXPECT_NE(driver.Find("Game"), nullptr);
    EXPECT_NE(driver.Find("AppMain"), nullptr);
}

TEST_F(SceneTest, DontDestroyOnLoadOnAChildKeepsItsRoot)
{
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root);
    engine::ScopedLogCapture capture;
    // Called on a child, this marks its root instead and warns. The whole tree is kept, so the
    // child is still found under its old path.
    child.DontDestroyOnLoad();
    EXPECT_TRUE(root.IsKeptAcrossLoads());
    EXPECT_TRUE(capture.Contains("root objects", engine::LogLevel::Warning));
    ASSERT_TRUE(driver.LoadScene("HomeScene"));
    EXPECT_NE(driver.Find("Root/Child"), nullptr);
}

TEST_F(SceneTest, UnknownScenesFailAndLeaveTheSceneAlone)
{
    GameObject::Create("Stay");
    engine::ScopedLogCapture capture;
    EXPECT_FALSE(driver.LoadScene("NoSuchScene"));
    EXPECT_TRUE(capture.Contains("NoSuchScene", engine::LogLevel::Warning));
    EXPECT_NE(driver.Find("Stay"), nullptr);
}

TEST_F(SceneTest, SceneTemplatesBuildTheirRootsAndResetTheSceneTimer)
{
    // Lets a full second pass before the load, so a scene timer that was not reset could not read
    // 0.3 after the three frames that follow it.
    driver.Step(10, 0.1f);
    EXPECT_TRUE(driver.App().HasScene("TestScene"));
    ASSERT_TRUE(driver.LoadScene("TestScene"));
    EXPECT_NE(driver.Find("SceneRoot"), nullptr);
    EXPECT_NE(driver.Find("Second"), nullptr);
    // "Second" is found as well but writes no event, so a single probe wakes in this scene.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"SceneRoot.Awake"}));
    driver.Step(3, 0.1f);
    EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), 0.3, 1e-5);
}

TEST_F(SceneTest, ComponentLookupsAnswerAsDynamicCastDoes)
{
    GameObject& object = GameObject::Create("Lookups");
    Square& square = object.AddComponent<Square>();
    TapButton& button = object.AddComponent<TapButton>();
    Sticker& sticker = object.AddComponent<Sticker>();
    Shape& shape = object.AddComponent<Shape>();
    GameObject& twin = GameObject::Create("Twin");
    Sticker& twinSticker = twin.AddComponent<Sticker>();
    // Twice: the second answers come from what the first remembered.
    for (int round = 0; round < 2; ++round) {
        // Results come in the order of attachment, with derived classes included; the button is
        // left out because it is no Shape.
        EXPECT_EQ(object.GetComponents<Shape>(), (std::vector<Shape*>{&square, &sticker, &shape})) << round;
        EXPECT_EQ(object.GetComponents<Tappable>(),
                  (std::vector<Tappable*>{static_cast<Tappable*>(&button), static_cast<Tappable*>(&sticker)}))
            << round;
        // The first match in attachment order wins, so this is the plain Square, although the
        // Sticker is one too.
        EXPECT_EQ(object.GetComponent<Square>(), &square) << round;
        EXPECT_EQ(object.GetComponent<Sticker>(), &sticker) << round;
        EXPECT_EQ(object.GetComponent<engine::Transform>(), &object.GetTransform()) << round;
        EXPECT_EQ(object.GetComponent<Probe>(), nullptr) << round;
        // Same class as the sticker on the other object but another instance: what is remembered
        // for a class must lead to this object's own address.
        EXPECT_EQ(twin.GetComponent<Tappable>(), static_cast<Tappable*>(&twinSticker)) << round;
        EXPECT_EQ(twin.GetComponent<Square>(), &twinSticker) << round;
        EXPECT_EQ(twin.GetComponent<TapButton>(), nullptr) << round;
        const engine::Component* asComponent = &sticker;
        EXPECT_EQ(engine::ComponentCast<Tappable>(asComponent), static_cast<const Tappable*>(&sticker)) << round;
        EXPECT_EQ(engine::ComponentCast<TapButton>(asComponent), nullptr) << round;
    }
    std::vector<const Tappable*> visited;
    object.ForEachComponent<Tappable>([&visited](const Tappable& t) { visited.push_back(&t); });
    EXPECT_EQ(visited, (std::vector<const Tappable*>{&button, &sticker}));
    // Not attached: no class number yet, and the same answers.
    Sticker loose;
    // Zero stands for a component that was never attached. Casting still has to work then, without
    // a number to look up.
    EXPECT_EQ(loose.ClassNumber(), 0u);
    EXPECT_EQ(engine::ComponentCast<Square>(&loose), &loose);
    EXPECT_EQ(engine::ComponentCast<TapButton>(&loose), nullptr);
    // Attached components of one class share a number across objects. A derived class has its own,
    // so Sticker and Square differ.
    EXPECT_NE(sticker.ClassNumber(), 0u);
    EXPECT_EQ(sticker.ClassNumber(), twinSticker.ClassNumber());
    EXPECT_NE(sticker.ClassNumber(), square.ClassNumber());
}

} // namespace
