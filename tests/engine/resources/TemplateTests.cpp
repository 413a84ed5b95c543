#include "engine/core/Application.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;

std::vector<std::string> g_Awakes;

struct TestProbe : engine::Component {
    void Awake() override { g_Awakes.push_back(GetGameObject().Path()); }
};

struct TestDialog : engine::Component {
    std::string title;
    float speed = 1.0f;
    GameObject* closeButton = nullptr;
    static void ReadTemplate(engine::TemplateReader& r, TestDialog& d) { r("title", d.title)("speed", d.speed); }
    void Awake() override
    {
        // A screen binds its children by name in its creation hook: they exist already.
        closeButton = GetGameObject().Find("Frame/BtnClose");
        g_Awakes.push_back(GetGameObject().Path());
    }
};

class TemplateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine::ComponentRegistry::Register<TestProbe>("TestProbe");
        engine::ComponentRegistry::Register<TestDialog>("TestDialog");
    }
    void SetUp() override { g_Awakes.clear(); }

    engine::testing::Driver driver{ANT_TEST_FIXTURES_DIR "/resources/fixtures"};
};

TEST_F(TemplateTest, BuildsTheTreeWithFieldsPosesAndNestedTemplates)
{
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject* dialog = engine::Instantiate("Templates/Dialog", &canvas);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Name(), "Dialog");
    EXPECT_EQ(dialog->Parent(), &canvas);

    auto* screen = dialog->GetComponent<TestDialog>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title, "商店");
    EXPECT_FLOAT_EQ(screen->speed, 1.5f);
    EXPECT_EQ(screen->TypeName(), "TestDialog");
    EXPECT_EQ(screen->closeButton, dialog->Find("Frame/BtnClose"));

    EXPECT_EQ(dialog->GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(dialog->GetTransform().LocalScale(), engine::Vector3(2, 2, 2));
    EXPECT_NEAR(dialog->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);

    GameObject* award = dialog->Find("Award");
    ASSERT_NE(award, nullptr); // a nested template takes the child's name
    EXPECT_NE(award->Find("Icon"), nullptr);
    EXPECT_EQ(award->GetTransform().LocalPosition(), engine::Vector3(0, -1, 0));

    EXPECT_FALSE(dialog->Find("Frame/BtnClose")->GetComponent<TestProbe>()->Enabled());
    // Creation hooks ran parent first, and not for the inactive child.
    EXPECT_EQ(g_Awakes,
              (std::vector<std::string>{"Canvas/Dialog", "Canvas/Dialog/Frame/BtnClose", "Canvas/Dialog/Award"}));
    g_Awakes.clear();
    dialog->Find("Frame/Hidden")->SetActive(true);
    EXPECT_EQ(g_Awakes, (std::vector<std::string>{"Canvas/Dialog/Frame/Hidden"}));
}

TEST_F(TemplateTest, BrokenTemplatesFailNamingTheTemplateAndTheFieldAndBuildNothing)
{
    const struct {
        const char* path;
        std::vector<std::string> mentions;
    } cases[] = {
        {"Templates/BadType", {"Templates/BadType", "Bad/Frame/Btn", "\"Buton\"", "no such component type"}},
        {"Templates/BadField", {"Templates/BadField", "TestDialog", "unknown field \"colour\""}},
        {"Templates/BadFieldType", {"Templates/BadFieldType", "\"speed\"", "expected a number"}},
        {"Templates/BadKey", {"unknown key \"chlidren\""}},
        {"Templates/Loop", {"includes itself"}},
        {"Templates/Broken", {"not JSON"}},
        {"Templates/Missing", {"not found"}},
        {"../outside", {"not found"}},
    };
    for (const auto& c : cases) {
        engine::ScopedLogCapture capture;
        std::string error;
        EXPECT_EQ(engine::Templates::Instantiate(c.path, nullptr, &error), nullptr) << c.path;
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(error.find(mention), std::string::npos) << c.path << ": " << error;
        }
        EXPECT_TRUE(capture.Contains(error, engine::LogLevel::Warning)) << c.path;
        EXPECT_TRUE(driver.App().RootObjects().empty()) << c.path;
        EXPECT_TRUE(g_Awakes.empty()) << c.path;
    }
}

TEST_F(TemplateTest, AtAWorldPoseUnderAParent)
{
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject* award =
        engine::Instantiate("Templates/Award", engine::Vector3(12, 1, 0), engine::Quaternion::Identity(), &parent);
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->Name(), "award_tip");
    EXPECT_EQ(award->GetTransform().Position(), engine::Vector3(12, 1, 0));
    EXPECT_EQ(award->GetTransform().LocalPosition(), engine::Vector3(2, 1, 0));
}

TEST_F(TemplateTest, ClonesCopyObjectsAndRegisteredComponents)
{
    struct Unregistered : engine::Component {};
    GameObject* dialog = engine::Instantiate("Templates/Dialog");
    ASSERT_NE(dialog, nullptr);
    dialog->GetComponent<TestDialog>()->title = "changed";
    dialog->AddComponent<Unregistered>();
    g_Awakes.clear();

    engine::ScopedLogCapture capture;
    GameObject* copy = engine::Instantiate(*dialog);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, dialog);
    EXPECT_EQ(copy->GetComponent<TestDialog>()->title, "changed");
    EXPECT_EQ(copy->GetComponent<TestDialog>()->closeButton, copy->Find("Frame/BtnClose")); // bound again in Awake
    EXPECT_FALSE(copy->Find("Frame/Hidden")->ActiveSelf());
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(capture.Contains("cannot be copied", engine::LogLevel::Warning));
    EXPECT_EQ(copy->GetTransform().LocalPosition(), dialog->GetTransform().LocalPosition());
}

TEST_F(TemplateTest, AddsComponentsByName)
{
    GameObject& object = GameObject::Create("O");
    EXPECT_NE(engine::ComponentRegistry::AddByName(object, "TestProbe"), nullptr);
    engine::ScopedLogCapture capture;
    EXPECT_EQ(engine::ComponentRegistry::AddByName(object, "Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("Nope"));
}

} // namespace
