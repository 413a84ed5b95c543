/*
 * Checks how templates become object trees and how such trees are copied. Two probe components are
 * registered by name, so the templates can use them, and their creation hooks append object paths
 * to a shared list; that list shows which hooks ran and in what order. Instantiate builds in the
 * scene, while BuildDetached gives a tree outside it that can serve as a prototype for copies.
 * Failures are checked three ways: the returned error, the logged warning, and a scene left empty.
 */
#include "engine/core/Application.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Global because the registry creates the probes, so a test has no chance to hand them a list. It
// must be cleared before each stretch whose hooks are to be checked.
std::vector<std::string> g_Awakes;

struct TestProbe : engine::Component {
    void Awake() override { g_Awakes.push_back(GetGameObject().Path()); }
};

// Stands for a screen with both kinds of member: title and speed come from the template, while
// closeButton is found in Awake. A copy is a new object with children of its own, so its Awake has
// to look the button up again.
struct TestDialog : engine::Component {
    std::string title;
    float speed = 1.0f;
    GameObject* closeButton = nullptr;
    // Names the fields a template may set; any other name for this type, such as "colour" in the
    // BadField fixture, is reported as an unknown field. closeButton is left out, so a template
    // cannot set it.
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
    // Runs once before the first test of the suite, as the registrations serve all its tests; the
    // list of hooks is cleared before each one.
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
    // Holds only if the children were already in place when the dialog's Awake ran, since the
    // pointer is set there and nowhere else.
    EXPECT_EQ(screen->closeButton, dialog->Find("Frame/BtnClose"));

    EXPECT_EQ(dialog->GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(dialog->GetTransform().LocalScale(), engine::Vector3(2, 2, 2));
    // Compared with a tolerance because the angle is worked back from the stored rotation and may
    // be off by rounding.
    EXPECT_NEAR(dialog->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);

    GameObject* award = dialog->Find("Award");
    ASSERT_NE(award, nullptr); // a nested template takes the child's name
    EXPECT_NE(award->Find("Icon"), nullptr);
    EXPECT_EQ(award->GetTransform().LocalPosition(), engine::Vector3(0, -1, 0));

    // The probe is disabled, yet its object is in the list of hooks below: disabling a component
    // does not hold back Awake, while an inactive object does.
    EXPECT_FALSE(dialog->Find("Frame/BtnClose")->GetComponent<TestProbe>()->Enabled());
    // Creation hooks ran parent first, and not for the inactive child.
    EXPECT_EQ(g_Awakes,
              (std::vector<std::string>{"Canvas/Dialog", "Canvas/Dialog/Frame/BtnClose", "Canvas/Dialog/Award"}));
    g_Awakes.clear();
    // First activation runs the hook that was held back, and only that one; the objects already
    // awake do not run theirs again.
    dialog->Find("Frame/Hidden")->SetActive(true);
    EXPECT_EQ(g_Awakes, (std::vector<std::string>{"Canvas/Dialog/Frame/Hidden"}));
}

TEST_F(TemplateTest, BrokenTemplatesFailNamingTheTemplateAndTheFieldAndBuildNothing)
{
    // Each row gives fragments that must all occur in the error text. For BadType these are the
    // template, the path down to the object, and the misspelled type, so the message leads to the
    // exact place.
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
        // The whole error handed back must also be in a warning, so a caller that passes no error
        // string still leaves a trace in the log.
        EXPECT_TRUE(capture.Contains(error, engine::LogLevel::Warning)) << c.path;
        // The build fails as a whole: no half-made tree stays in the scene, and no hook has run
        // for parts built before the faulty one was reached.
        EXPECT_TRUE(driver.App().RootObjects().empty()) << c.path;
        EXPECT_TRUE(g_Awakes.empty()) << c.path;
    }
}

TEST_F(TemplateTest, AtAWorldPoseUnderAParent)
{
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The position given is a world position. Under a parent at x = 10, the world point (12, 1, 0)
    // becomes the local point (2, 1, 0).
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
    // Changed after the build, so the copy's title can only have come from the live object and not
    // from the template.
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
    // An unregistered component is dropped with a warning, and the rest of the tree is still
    // copied.
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(capture.Contains("cannot be copied", engine::LogLevel::Warning));
    EXPECT_EQ(copy->GetTransform().LocalPosition(), dialog->GetTransform().LocalPosition());
}

TEST_F(TemplateTest, ClonesKeepTheEnginesTransformTypesWithoutTheirRegistration)
{
    // A UI object made by hand in a process that may not have registered the UI components.
    engine::RectTransform& panel = engine::RectTransform::CreateObject("Panel");
    // Every pair below differs from the others, so a copy that mixed up two of the rectangle's
    // properties would fail.
    panel.SetAnchorMin({0.1f, 0.2f});
    panel.SetAnchorMax({0.9f, 0.8f});
    panel.SetPivot({0.0f, 1.0f});
    panel.SetSizeDelta({-20.0f, 40.0f});
    panel.SetAnchoredPosition({5.0f, -7.0f});
    engine::RectTransform& label = engine::RectTransform::CreateObject("Label", &panel.GetGameObject());
    label.SetSizeDelta({30.0f, 12.0f});

    engine::ScopedLogCapture capture;
    GameObject* copy = engine::Instantiate(panel.GetGameObject());
    ASSERT_NE(copy, nullptr);
    const engine::RectTransform* copied = engine::RectTransform::Of(*copy);
    ASSERT_NE(copied, nullptr) << "still a RectTransform";
    EXPECT_EQ(copied->AnchorMin(), panel.AnchorMin());
    EXPECT_EQ(copied->AnchorMax(), panel.AnchorMax());
    EXPECT_EQ(copied->Pivot(), panel.Pivot());
    EXPECT_EQ(copied->SizeDelta(), panel.SizeDelta());
    EXPECT_EQ(copied->AnchoredPosition(), panel.AnchoredPosition());
    // The child is checked too, because the transform type has to be kept at each level and not
    // just at the root.
    const engine::RectTransform* copiedLabel = engine::RectTransform::Of(*copy->Find("Label"));
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_EQ(copiedLabel->SizeDelta(), label.SizeDelta());
    EXPECT_FALSE(capture.Contains("cannot be copied"));

    // A transform type of its own that offers no copy is named in a warning, as any other component.
    struct OddTransform : engine::Transform {};
    GameObject& odd = GameObject::Create("Odd");
    odd.ReplaceTransform(std::make_unique<OddTransform>());
    // The copy is still made; only the odd transform type is lost, and the warning names the
    // object it belonged to.
    GameObject* oddCopy = engine::Instantiate(odd);
    ASSERT_NE(oddCopy, nullptr);
    EXPECT_TRUE(capture.Contains("Copy of \"Odd\": transform type", engine::LogLevel::Warning));
}

TEST_F(TemplateTest, ABuiltTreeStaysOutOfTheSceneAndItsCopiesMatchTheTemplateAtAWorldPose)
{
    GameObject& parent = GameObject::Create("Parent");
    // Offset, turn and scale are all set, so each part of a world pose needs converting. By the
    // usual parent arithmetic (12, 1, 0) becomes about (1.12, -0.07, 0): subtract 10, turn by -30
    // degrees, halve. The 45 degree turn becomes 15.
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 30});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // The test owns this tree through the pointer; the scene does not hold it, so the root count
    // below stays at 1, the parent alone.
    std::unique_ptr<GameObject> prototype = engine::Templates::BuildDetached("Templates/Dialog");
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(prototype->IsInScene());
    EXPECT_TRUE(g_Awakes.empty()) << "no creation hook runs on the built tree";
    EXPECT_EQ(driver.App().RootObjects().size(), 1U);
    EXPECT_TRUE(engine::Templates::IsCopyable(*prototype));

    const engine::Vector3 at(12, 1, 0);
    const engine::Quaternion turn = engine::Quaternion::Euler(0, 0, 45);
    // Built from the template as the yardstick: the copy of the prototype must end with the same
    // local pose, so a caller may use either way.
    GameObject* built = engine::Instantiate("Templates/Dialog", at, turn, &parent);
    GameObject* copy = engine::Instantiate(*prototype, at, turn, &parent);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), &parent);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), built->GetTransform().LocalPosition());
    EXPECT_EQ(copy->GetTransform().LocalRotation(), built->GetTransform().LocalRotation());
    EXPECT_EQ(copy->GetTransform().LocalScale(), built->GetTransform().LocalScale());
    EXPECT_EQ(copy->GetComponent<TestDialog>()->title, "商店");
    EXPECT_EQ(copy->GetComponent<TestDialog>()->closeButton, copy->Find("Frame/BtnClose"));
    EXPECT_FALSE(copy->Find("Frame/Hidden")->ActiveSelf());
    // The first three entries come from the instance built from the template, the last three from
    // the copy. The prototype adds none, even though it was copied.
    EXPECT_EQ(g_Awakes,
              (std::vector<std::string>{"Parent/Dialog", "Parent/Dialog/Frame/BtnClose", "Parent/Dialog/Award",
                                        "Parent/Dialog", "Parent/Dialog/Frame/BtnClose", "Parent/Dialog/Award"}))
        << "the copy's hooks run as the template's do";

    // A tree with a component no registered type copies, or a transform of its own type, is not copyable.
    struct Unregistered : engine::Component {};
    struct OddTransform : engine::Transform {};
    // Placed on a child, so the check has to walk the whole tree. It also spoils the prototype for
    // copying, which is why it comes after the copy has been made.
    prototype->Find("Frame")->AddComponent<Unregistered>();
    EXPECT_FALSE(engine::Templates::IsCopyable(*prototype));
    // A fresh tree that is copyable at first, so the replaced transform is the only possible
    // reason for the refusal that follows.
    std::unique_ptr<GameObject> odd = engine::Templates::BuildDetached("Templates/Award");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(engine::Templates::IsCopyable(*odd));
    odd->ReplaceTransform(std::make_unique<OddTransform>());
    EXPECT_FALSE(engine::Templates::IsCopyable(*odd));

    // A template that does not build gives nothing, with the warning an instance would give.
    engine::ScopedLogCapture capture;
    std::string error;
    EXPECT_EQ(engine::Templates::BuildDetached("Templates/BadField", &error), nullptr);
    EXPECT_NE(error.find("unknown field \"colour\""), std::string::npos) << error;
    EXPECT_TRUE(capture.Contains(error, engine::LogLevel::Warning));
    EXPECT_EQ(engine::Templates::BuildDetached("Templates/Missing", &error), nullptr);
    EXPECT_TRUE(capture.Contains(error, engine::LogLevel::Warning));
}

TEST_F(TemplateTest, AddsComponentsByName)
{
    GameObject& object = GameObject::Create("O");
    EXPECT_NE(engine::ComponentRegistry::AddByName(object, "TestProbe"), nullptr);
    engine::ScopedLogCapture capture;
    // An unknown name gives null and a warning that contains the name.
    EXPECT_EQ(engine::ComponentRegistry::AddByName(object, "Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("Nope"));
}

} // namespace
