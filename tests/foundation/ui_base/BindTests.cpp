/*
 * Builds a small object tree and checks what Bind and Lookup return for it: by bare name, by path,
 * from an object or a transform, and from null. The fixture creates the tree afresh for each test,
 * and SetUp then adds the Image and Label components that the tests ask for.
 */
#include "foundation/ui_base/Bind.h"

#include "engine/testing/Driver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace {

// Root
//   Frame      (rect, Image)
//     Icon     (rect, Image)
//     Title    (rect, Label)
//   Plain      (no rect)
class BindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.GetGameObject().AddComponent<engine::Image>();
        icon.GetGameObject().AddComponent<engine::Image>();
        title.GetGameObject().AddComponent<engine::Label>();
    }

    // Stays the first member: members initialise in declaration order, so the driver exists before
    // the initialisers below create objects.
    engine::testing::Driver m_Driver;
    engine::GameObject& root = engine::GameObject::Create("Root");
    engine::RectTransform& frame = engine::RectTransform::CreateObject("Frame", &root);
    engine::RectTransform& icon = engine::RectTransform::CreateObject("Icon", &frame.GetGameObject());
    engine::RectTransform& title = engine::RectTransform::CreateObject("Title", &frame.GetGameObject());
    engine::GameObject& plain = engine::GameObject::Create("Plain", &root);
};

// The member's kind decides what is taken from the object found; a missing object or one without
// that kind leaves the member empty, even one bound before.
TEST_F(BindTest, TakesTheKindTheMemberHolds)
{
    engine::Ref<engine::Image> image;
    EXPECT_TRUE(Bind<engine::Image>(image, root, "Icon"));
    EXPECT_EQ(image.Get(), icon.GetGameObject().GetComponent<engine::Image>());
    // Title exists but carries a Label and no Image, so the Icon image bound above must be
    // cleared.
    EXPECT_FALSE(Bind<engine::Image>(image, root, "Title"));
    EXPECT_FALSE(image);

    engine::Label* label = nullptr;
    EXPECT_TRUE(Bind<engine::Label>(label, root.GetTransform(), "Frame/Title"));
    EXPECT_EQ(label, title.GetGameObject().GetComponent<engine::Label>());
    EXPECT_FALSE(Bind<engine::Label>(label, root, "Missing"));
    EXPECT_EQ(label, nullptr);

    EXPECT_EQ(Lookup<engine::GameObject>(root, "Icon"), &icon.GetGameObject());
    EXPECT_EQ(Lookup<engine::Transform>(root, "Plain"), &plain.GetTransform());
    EXPECT_EQ(Lookup<engine::RectTransform>(root, "Icon"), &icon);
    // Plain was made without a rect, so the object is found but the kind asked for is not.
    EXPECT_EQ(Lookup<engine::RectTransform>(root, "Plain"), nullptr);
}

TEST_F(BindTest, AtPathTakesOnlyWhatSitsThere)
{
    // Icon sits under Frame, not directly under root, so the exact path from root is "Frame/Icon".
    EXPECT_EQ(Lookup<engine::Image>(root, "Icon", kAtPath), nullptr);
    EXPECT_EQ(Lookup<engine::Image>(root, "Frame/Icon", kAtPath), icon.GetGameObject().GetComponent<engine::Image>());
    EXPECT_EQ(Lookup<engine::GameObject>(frame, "Icon", kAtPath), &icon.GetGameObject());

    // Typed null pointers cover a missing object and a missing transform as the start.
    const engine::GameObject* noObject = nullptr;
    const engine::Transform* noTransform = nullptr;
    EXPECT_EQ(Lookup<engine::GameObject>(noObject, "Icon"), nullptr);
    EXPECT_EQ(Lookup<engine::GameObject>(noTransform, "Icon", kAtPath), nullptr);
}

} // namespace
