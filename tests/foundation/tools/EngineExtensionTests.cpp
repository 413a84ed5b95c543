/*
 * Checks the helpers for transforms, child search, child visibility, layers, lists and greyed-out
 * UI on small object trees built in code. Much of it pins behaviour that callers can't guess from
 * a signature: search order, work put off to the end of the frame, and defaults in place of
 * faults. Tests that depend on deferred destruction must step the driver before they look at the
 * result. The UI test at the end starts its own driver with the resources folder, from which the
 * grey material is loaded.
 */
#include "foundation/tools/EngineExtension.h"
#include "foundation/tools/ObjectExt.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

class EngineExtensionTest : public ::testing::Test {
protected:
    // The test only borrows the returned object. A null parent puts it at the top of the scene.
    engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr)
    {
        return engine::GameObject::Create(name, parent);
    }

    engine::testing::Driver m_Driver;
};

TEST_F(EngineExtensionTest, OneCoordinateSetters)
{
    engine::GameObject& parent = Make("Parent");
    // The offset parent makes world and local x differ, so a setter that mixed up the two spaces
    // would fail.
    parent.GetTransform().SetPosition({10, 0, 0});
    engine::Transform& t = Make("Child", &parent).GetTransform();
    t.SetLocalPosition({1, 2, 3});

    EngineExtension::SetPositionX(t, 4);
    EXPECT_EQ(t.Position(), engine::Vector3(4, 2, 3));
    // World x 4 under a parent at 10 is local -6; y and z keep their values.
    EXPECT_EQ(t.LocalPosition(), engine::Vector3(-6, 2, 3));
    EngineExtension::AddPositionY(t, 1);
    EngineExtension::SetPositionZ(t, 9);
    EXPECT_EQ(t.Position(), engine::Vector3(4, 3, 9));
    EngineExtension::SetLocalPositionX(t, 0);
    EngineExtension::AddLocalPositionZ(t, -9);
    // The parent sits at z 0, so world z 9 is also local 9, and adding -9 gives 0.
    EXPECT_EQ(t.LocalPosition(), engine::Vector3(0, 3, 0));

    EngineExtension::SetLocalScale(t, 2);
    EXPECT_EQ(t.LocalScale(), engine::Vector3(2, 2, 2));
    EngineExtension::SetLocalScaleY(t, 5);
    EngineExtension::AddLocalScaleZ(t, 1);
    // The uniform scale of 2 is the base: y is replaced by 5, z grows from 2 to 3.
    EXPECT_EQ(t.LocalScale(), engine::Vector3(2, 5, 3));
}

TEST_F(EngineExtensionTest, FindChildByChildPrefersTheDirectLookUp)
{
    engine::GameObject& root = Make("Root");
    engine::GameObject& panel = Make("Panel", &root);
    engine::GameObject& deepBtn = Make("Btn", &panel);
    engine::Transform* found = EngineExtension::FindChildByChild(root.GetTransform(), "Btn");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->GetGameObject(), &deepBtn); // a grandchild under a child of another name

    engine::GameObject& directBtn = Make("Btn", &root);
    panel.SetActive(false);
    // A direct child wins even though Panel, which holds another match, comes before it.
    EXPECT_EQ(&EngineExtension::FindChildByChild(root.GetTransform(), "Btn")->GetGameObject(), &directBtn);
    // A name with slashes is a path from the starting object, and it passes through inactive
    // objects.
    EXPECT_EQ(&EngineExtension::FindChildByChild(root.GetTransform(), "Panel/Btn")->GetGameObject(), &deepBtn);
    directBtn.SetName("Other");
    EXPECT_EQ(&EngineExtension::FindChildByChild(root.GetTransform(), "Btn")->GetGameObject(),
              &deepBtn); // inactive too
    EXPECT_EQ(EngineExtension::FindChildByChild(root.GetTransform(), "Missing"), nullptr);
}

// The order over a tree that repeats its names at several depths: node by node ("child, then its
// subtree") or level by level would give other objects for "Row", "Text" and "Row/Text".
TEST_F(EngineExtensionTest, FindChildByChildOrderOverRepeatedNames)
{
    engine::GameObject& root = Make("Root");
    engine::GameObject& panel = Make("Panel", &root);
    engine::GameObject& panelRow = Make("Row", &panel);
    Make("Text", &panelRow);
    Make("Text", &panel);
    engine::GameObject& btn = Make("Btn", &root);
    Make("Text", &btn);
    // Created last and left without children on purpose. It must win for "Row" although Panel's
    // row comes earlier, and it must fail for "Row/Text" so that the search moves on into Panel.
    Make("Row", &root);

    struct Case {
        engine::GameObject* from;
        const char* name;
        const char* found; // its path, "" for none
    };
    // The results follow one rule: try the whole name as a path from the current object, then
    // repeat that for its children in order. For "Text", Root has no such child, so Panel is tried
    // next, and its own Text is found before the one under its Row. The starting object never
    // matches itself, and an empty name finds nothing.
    const Case cases[] = {
        {&root, "Row", "Root/Row"},
        {&root, "Text", "Root/Panel/Text"},
        {&root, "Row/Text", "Root/Panel/Row/Text"},
        {&root, "Btn/Text", "Root/Btn/Text"},
        {&root, "Panel/Row", "Root/Panel/Row"},
        {&panel, "Text", "Root/Panel/Text"},
        {&panelRow, "Text", "Root/Panel/Row/Text"},
        {&btn, "Row", ""},
        {&root, "Root", ""},
        {&root, "", ""},
    };
    for (const Case& c : cases) {
        engine::GameObject* found = EngineExtension::FindChildByChild(*c.from, c.name);
        EXPECT_EQ(found != nullptr ? found->Path() : "", c.found) << c.from->Name() << " / " << c.name;
        engine::Transform* viaTransform = EngineExtension::FindChildByChild(c.from->GetTransform(), c.name);
        // The overloads for objects and for transforms must agree in every row, including those
        // that find nothing.
        EXPECT_EQ(viaTransform != nullptr ? &viaTransform->GetGameObject() : nullptr, found);
    }

    // Only the direct look-up: nothing deeper than the path itself.
    const EngineExtension::ChildSearch direct{.directOnly = true};
    // Without the descent, "Text" fails because it isn't a child of Root, and only the full path
    // reaches the deepest one.
    EXPECT_EQ(EngineExtension::FindChildByChild(root, "Text", direct), nullptr);
    EXPECT_EQ(EngineExtension::FindChildByChild(root, "Row/Text", direct), nullptr);
    EXPECT_EQ(EngineExtension::FindChildByChild(root, "Panel/Row/Text", direct)->Path(), "Root/Panel/Row/Text");

    // Objects destroyed this frame are still listed; the option passes over them and what is below.
    engine::Destroy(panel);
    EXPECT_EQ(EngineExtension::FindChildByChild(root, "Text")->Path(), "Root/Panel/Text");
    const EngineExtension::ChildSearch live{.skipDestroying = true};
    // Panel's subtree is passed over as a whole, so the next match in order is the one under Btn.
    EXPECT_EQ(EngineExtension::FindChildByChild(root, "Text", live)->Path(), "Root/Btn/Text");
    EXPECT_EQ(EngineExtension::FindChildByChild(root, "Panel/Row", live), nullptr);
    EXPECT_EQ(EngineExtension::FindChildByChild(root, "Row", live)->Path(), "Root/Row");
}

TEST_F(EngineExtensionTest, ChildrenAreDestroyedAtTheEndOfTheFrame)
{
    engine::GameObject& list = Make("List");
    for (int i = 0; i < 3; ++i) {
        Make("Cell" + std::to_string(i), &list);
    }
    EngineExtension::DestroyAllChild(&list.GetTransform());
    // Destruction waits for the end of the frame, so code that counts the children in the same
    // frame still sees the old ones.
    EXPECT_EQ(list.ChildCount(), 3u);
    m_Driver.Step();
    EXPECT_EQ(list.ChildCount(), 0u);

    Make("A", &list);
    Make("B", &list);
    EngineExtension::RemoveAllChildren(list.GetTransform());
    m_Driver.Step();
    EXPECT_EQ(list.ChildCount(), 0u);
    // A null parent is accepted and does nothing.
    EngineExtension::DestroyAllChild(nullptr);
}

TEST_F(EngineExtensionTest, ShowingChildren)
{
    engine::GameObject& row = Make("Row");
    for (int i = 0; i < 4; ++i) {
        Make("Star" + std::to_string(i), &row);
    }
    // Counts the children's own flags, which don't depend on whether the parent is active.
    const auto activeCount = [&row] {
        int n = 0;
        for (engine::GameObject* child : row.Children()) {
            n += child->ActiveSelf() ? 1 : 0;
        }
        return n;
    };
    EngineExtension::ShowChildByCount(row.GetTransform(), 2);
    // A count of 2 shows indices 0 and 1 and hides the rest.
    EXPECT_TRUE(row.GetChild(1)->ActiveSelf());
    EXPECT_FALSE(row.GetChild(2)->ActiveSelf());
    EngineExtension::ShowChildByCount(row.GetTransform(), 0);
    EXPECT_EQ(activeCount(), 0);
    // A count above the number of children shows all four, including those hidden by the call
    // before.
    EngineExtension::ShowChildByCount(row.GetTransform(), 9);
    EXPECT_EQ(activeCount(), 4);
    EngineExtension::ShowOrHideAllChild(&row.GetTransform(), false);
    EXPECT_EQ(activeCount(), 0);
    EngineExtension::ShowOrHideAllChild(nullptr, true);
}

TEST_F(EngineExtensionTest, LayersReachInactiveDescendants)
{
    engine::GameObject& block = Make("Block");
    engine::GameObject& rope = Make("Rope", &block);
    engine::GameObject& knot = Make("Knot", &rope);
    // Makes Knot inactive through its parent, so a walk over active objects alone would miss both.
    rope.SetActive(false);
    EngineExtension::SetLayerRecursively(block, 5);
    EXPECT_EQ(block.Layer(), 5);
    EXPECT_EQ(rope.Layer(), 5);
    EXPECT_EQ(knot.Layer(), 5);
    EXPECT_TRUE(EngineExtension::InScene(block));
}

TEST_F(EngineExtensionTest, GroundPlaneConversionsAndFacing)
{
    // The second flat coordinate becomes z, since the ground is the xz plane. Height is 0 unless
    // given, and the way back drops it.
    EXPECT_EQ(EngineExtension::ToVector3(engine::Vector2(3, 4)), engine::Vector3(3, 0, 4));
    EXPECT_EQ(EngineExtension::ToVector3(engine::Vector2(3, 4), 7), engine::Vector3(3, 7, 4));
    EXPECT_EQ(EngineExtension::ToVector2(engine::Vector3(3, 5, 4)), engine::Vector2(3, 4));

    engine::Transform& ant = Make("Ant").GetTransform();
    ant.SetPosition({1, 2, 1});
    // The ant is at height 2, but only the ground offset counts: from (1, 1) to (1, 5) is straight
    // along +z, with no downward tilt.
    EngineExtension::LookAt2D(ant, {1, 5});
    EXPECT_EQ(ant.Forward(), engine::Vector3(0, 0, 1));
    EngineExtension::LookAt2D(ant, {4, 1});
    EXPECT_EQ(ant.Forward(), engine::Vector3(1, 0, 0));
    // The ground offset is zero here and gives no direction, so the previous facing has to stay.
    EngineExtension::LookAt2D(ant, {1, 1}); // straight below: unchanged
    EXPECT_EQ(ant.Forward(), engine::Vector3(1, 0, 0));

    engine::GameObject& parent = Make("P");
    parent.GetTransform().SetPosition({5, 0, 0});
    engine::GameObject& child = Make("C", &parent);
    child.GetTransform().SetLocalPosition({1, 1, 0});
    // The parent has no rotation or scale, so the world position is the plain sum of (5, 0, 0) and
    // (1, 1, 0).
    EXPECT_EQ(EngineExtension::LocalPos2WorldPos(child.GetTransform()), engine::Vector3(6, 1, 0));
}

TEST(SafeAccessors, AbsentValuesInsteadOfFaults)
{
    const std::vector<int> list{4, 5, 6};
    EXPECT_EQ(EngineExtension::Index(list, 1), 5);
    // An index outside the list gives the type's default value, 0 for int and an empty text for
    // strings.
    EXPECT_EQ(EngineExtension::Index(list, -1), 0);
    EXPECT_EQ(EngineExtension::Index(list, 3), 0);
    // The element type must be spelled out, since a null pointer gives the compiler nothing to
    // deduce it from.
    EXPECT_EQ(EngineExtension::Index<int>(nullptr, 0), 0);
    const std::vector<std::string> names{"a"};
    EXPECT_EQ(EngineExtension::Index(names, 2), "");

    const std::map<std::string, int> dict{{"k", 3}};
    EXPECT_EQ(EngineExtension::TryGetKeyValue(dict, std::string("k")), 3);
    EXPECT_EQ(EngineExtension::TryGetKeyValue(dict, std::string("x")), 0);

    // The fixed seed makes the draws repeatable. A hundred draws from three values leave
    // practically no chance of missing one.
    engine::Random::InitState(3);
    std::set<int> drawn;
    for (int i = 0; i < 100; ++i) {
        drawn.insert(EngineExtension::RandonOne(list));
    }
    EXPECT_EQ(drawn, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(EngineExtension::RandonOne(std::vector<int>{}), 0);
    EXPECT_EQ(EngineExtension::RandonOne<int>(nullptr), 0);

    engine::ScopedLogCapture log;
    // The text is wrapped in std::string because std::any keeps the exact type; a bare literal
    // would be stored as a char pointer and not be found as a string.
    const std::vector<std::any> args{std::string("reward"), 7};
    EXPECT_EQ(EngineExtension::GetValue<int>(args, 1), 7);
    EXPECT_EQ(EngineExtension::GetValue<std::string>(args, 0), "reward");
    // Checked before the bad reads, to show that successful ones log nothing.
    EXPECT_EQ(log.Entries().size(), 0u);
    // Two arguments have indices 0 and 1, so index 2 gives the default and a warning.
    EXPECT_EQ(EngineExtension::GetValue<int>(args, 2), 0);
    EXPECT_TRUE(log.Contains(" Param Index is Bigger Than the Length", engine::LogLevel::Warning));
    EXPECT_EQ(EngineExtension::GetValue<int>(nullptr, 0), 0);
    EXPECT_EQ(EngineExtension::GetValue<int>(args, 0), 0); // not an int
}

TEST(ObjectExt, CopiesEveryMember)
{
    // Mixes a plain value, a container and a pointer, which behave differently when copied.
    struct Config {
        int id = 0;
        std::vector<int> rewards;
        const int* shared = nullptr;
    };
    const int target = 5;
    const Config source{3, {1, 2}, &target};
    Config copy;
    // The destination comes first.
    ObjectExt::Copy(&copy, &source);
    EXPECT_EQ(copy.id, 3);
    EXPECT_EQ(copy.rewards, source.rewards);
    // The pointer itself is copied, so both objects refer to the same target; only the vector gets
    // storage of its own.
    EXPECT_EQ(copy.shared, &target);
    ObjectExt::Copy<Config>(&copy, nullptr);
    // A null source leaves the destination as it was.
    EXPECT_EQ(copy.id, 3);
}

} // namespace

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace {

// Builds a button with an image of its own, an active image and label below it, and an inactive
// image, then greys the tree and restores it in two steps.
TEST(GreyOut, ImagesAndLabelsTakeTheGreyMaterialAndGiveItBack)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    engine::GameObject& button = engine::RectTransform::CreateObject("BtnBuy").GetGameObject();
    engine::Image& back = button.AddComponent<engine::Image>();
    engine::GameObject& icon = engine::RectTransform::CreateObject("ImgIcon", &button).GetGameObject();
    engine::Image& iconImage = icon.AddComponent<engine::Image>();
    engine::GameObject& price = engine::RectTransform::CreateObject("TextPrice", &button).GetGameObject();
    engine::Label& label = price.AddComponent<engine::Label>();
    engine::GameObject& hidden = engine::RectTransform::CreateObject("ImgHidden", &button).GetGameObject();
    engine::Image& hiddenImage = hidden.AddComponent<engine::Image>();
    // Has to happen before the greying, as the later check relies on inactive objects being
    // skipped.
    hidden.SetActive(false);

    const auto& grey = EngineExtension::GaryMaterial();
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetShader()->Name(), "Custom/UI-Gray");
    // Repeated calls return the same material, which lets the checks below compare by identity.
    EXPECT_EQ(EngineExtension::GaryMaterial(), grey); // loaded once

    EngineExtension::GrayUi(&button, true);
    EXPECT_EQ(back.GetMaterial(), grey);
    EXPECT_EQ(iconImage.GetMaterial(), grey);
    EXPECT_EQ(label.GetMaterial(), grey);
    EXPECT_EQ(hiddenImage.GetMaterial(), nullptr); // only active ones

    EngineExtension::GrayImages(&button, false);
    // Switching grey off leaves no material set, the same state as an image that was never greyed.
    EXPECT_EQ(back.GetMaterial(), nullptr);
    // Images and labels are restored separately, so the label stays grey until its own call.
    EXPECT_EQ(label.GetMaterial(), grey);
    EngineExtension::GrayTexts(&button, false);
    EXPECT_EQ(label.GetMaterial(), nullptr);

    // Null is accepted by the single-element helpers and the tree-wide one; the test passes if
    // none of them faults.
    EngineExtension::SetImgGary(nullptr, true);
    EngineExtension::SetTxtGary(nullptr, true);
    EngineExtension::GrayUi(nullptr, true);
}

} // namespace
