/*
 * Checks how a screen item is shown, hidden, listed among the open pages and destroyed, and how it
 * finds its reminder children. The objects are built by hand instead of from templates. Showing an
 * item lists it, a plain hide keeps it listed, and a hide with destruction removes it from the
 * list.
 */
#include "foundation/ui_base/ItemBase.h"

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "tests/foundation/support/ScreenFixture.h"

namespace {

using engine::GameObject;

class Panel : public ItemBase {};

class ItemBaseTest : public foundation_test::ScreenFixture {};

TEST_F(ItemBaseTest, ShowListsTheItemAndHideWithDestroyUnlistsAndDestroysIt)
{
    GameObject& object = GameObject::Create("Panel", &ui.Root()->GetGameObject());
    // Inactive from the start, so the item is used before its creation hook has run.
    object.SetActive(false);
    Panel& panel = object.AddComponent<Panel>();
    panel.InitTrans(object.GetTransform()); // used before its creation hook
    EXPECT_EQ(panel.SelfObject.Get(), &object);
    panel.Show();
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(ui.OpenPages(), (std::vector<BaseUI*>{&panel}));
    // Deactivates the object and leaves it among the open pages.
    panel.Hide(false);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(ui.OpenPages().size(), 1u);
    // Unlists and destroys although the item is already hidden.
    panel.Hide(true);
    EXPECT_TRUE(ui.OpenPages().empty());
    EXPECT_TRUE(object.IsDestroying());
}

TEST_F(ItemBaseTest, HideWithDestroyDestroysAnItemThatWasNeverListed)
{
    GameObject& object = GameObject::Create("Panel");
    Panel& panel = object.AddComponent<Panel>();
    panel.Hide(true);
    EXPECT_TRUE(object.IsDestroying());
}

TEST_F(ItemBaseTest, GetReminderFindsTheRedDotAndTheTimeLabel)
{
    GameObject& object = GameObject::Create("Entry");
    GameObject& background = GameObject::Create("background", &object);
    auto& dot = GameObject::Create("remind", &background).AddComponent<engine::Image>();
    GameObject& timeBg = GameObject::Create("time bg", &background);
    GameObject& timeText = GameObject::Create("time text", &timeBg);
    auto& plain = timeText.AddComponent<engine::Label>();
    Panel& panel = object.AddComponent<Panel>();

    engine::Image* image = nullptr;
    engine::Label* label = nullptr;
    panel.GetReminder(image, label);
    EXPECT_EQ(image, &dot);
    EXPECT_EQ(label, &plain);
    engine::RichLabel* rich = nullptr;
    // The label found above is a plain one, so asking for the rich kind yields null.
    panel.GetReminder(image, rich);
    EXPECT_EQ(rich, nullptr);

    GameObject& bare = GameObject::Create("Bare");
    // Both pointers still hold the results of the first call, so the nulls below show that a
    // failed search resets them.
    bare.AddComponent<Panel>().GetReminder(image, label);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(label, nullptr);
}

} // namespace
