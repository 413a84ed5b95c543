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

std::vector<std::string> g_Events;

struct Probe : engine::Component {
    void Awake() override { g_Events.push_back(Name() + ".Awake"); }
    void OnDestroy() override { g_Events.push_back(Name() + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Events.clear();
        engine::ComponentRegistry::Register<Probe>("SceneProbe");
        driver.App().RegisterScene("HomeScene", [] { GameObject::Create("Home").AddComponent<Probe>(); });
        driver.App().RegisterScene("AntGameScene", [] { GameObject::Create("Game").AddComponent<Probe>(); });
    }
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

    const engine::AsyncOperation load = driver.App().LoadScene("HomeScene");
    EXPECT_FALSE(load.IsDone());
    EXPECT_TRUE(g_Events.empty());
    driver.Step();
    EXPECT_TRUE(load.IsDone());
    EXPECT_TRUE(load.Succeeded());
    EXPECT_EQ(driver.App().ActiveSceneName(), "HomeScene");
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Loose.OnDestroy", "Home.Awake"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"HomeScene"}));
    EXPECT_NE(driver.Find("AppMain"), nullptr);
    EXPECT_NE(driver.Find("Home"), nullptr);
    EXPECT_EQ(driver.Find("Loose"), nullptr);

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
    driver.Step(10, 0.1f);
    EXPECT_TRUE(driver.App().HasScene("TestScene"));
    ASSERT_TRUE(driver.LoadScene("TestScene"));
    EXPECT_NE(driver.Find("SceneRoot"), nullptr);
    EXPECT_NE(driver.Find("Second"), nullptr);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"SceneRoot.Awake"}));
    driver.Step(3, 0.1f);
    EXPECT_NEAR(engine::Time::TimeSinceLevelLoad(), 0.3, 1e-5);
}

} // namespace
