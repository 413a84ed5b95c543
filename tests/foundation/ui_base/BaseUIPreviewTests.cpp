/*
 * Checks the reward tip that a screen shows next to a target object, from the reward text down to
 * the displayed items and the tip's position. The fixture builds a panel filling the root, puts a
 * screen on it and a target box inside it; each test then creates a tip, and one refills it. The
 * results are read back from the tip's item objects and its local position.
 */
#include "foundation/ui_base/BaseUI.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "rewards/AwardTip.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Adds nothing to BaseUI; it gives the fixture a concrete screen type to attach.
class PreviewScreen : public BaseUI {};

class PreviewTest : public foundation_test::ScreenFixture {
protected:
    PreviewTest()
    {
        RectTransform& panel = RectTransform::CreateObject("Panel", &ui.Root()->GetGameObject());
        // Anchors at both corners with no extra size stretch the panel over the whole root.
        panel.SetAnchorMin(Vector2(0, 0));
        panel.SetAnchorMax(Vector2(1, 1));
        panel.SetSizeDelta(Vector2(0, 0));
        parent = &panel.GetGameObject();
        screen = &parent->AddComponent<PreviewScreen>();
        RectTransform& box = RectTransform::CreateObject("BtnBox", parent);
        box.SetAnchoredPosition(Vector2(100, 200));
        box.SetSizeDelta(Vector2(80, 80));
        target = &box.GetGameObject();
        // One frame passes before a test creates its tip.
        driver.Step();
    }

    // Gives one text per item, made of the object's name, which is the reward id, and the text of
    // its Num label.
    static std::vector<std::string> Items(const AwardTip& tip)
    {
        std::vector<std::string> items;
        for (GameObject* item : tip.ItemRoot()->GetGameObject().Children()) {
            items.push_back(item->Name() + " " + item->Find("Num")->GetComponent<engine::Label>()->Text());
        }
        return items;
    }

    GameObject* parent = nullptr;
    GameObject* target = nullptr;
    PreviewScreen* screen = nullptr;
};

TEST_F(PreviewTest, TheTipSitsBelowItsTargetWithOneItemPerReward)
{
    AwardTip* tip = screen->CreatePreviewRewards(*parent, *target, "99991,200;20111,1800", 10.0f, 25.0f);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetGameObject().Parent(), parent);
    EXPECT_EQ(tip->GetFixType(), AwardTip::FixType::ThreeOneRow);
    EXPECT_TRUE(tip->GetGameObject().ActiveSelf());
    // A plain reward shows its count, while this timed one shows a duration: 1800 / 60 = 30
    // minutes.
    EXPECT_EQ(Items(*tip), (std::vector<std::string>{"99991 200", "20111 30m"}));
    // The last argument moves the item root sideways inside the tip; the one before it moves the
    // tip itself vertically.
    EXPECT_EQ(tip->ItemRoot()->LocalPosition().x, 25.0f);
    // 30 below the target and half the item height of 150, then the offset.
    const engine::Vector3 at = tip->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, 100.0f, 1e-2f);
    EXPECT_NEAR(at.y, 200.0f - 30.0f - 75.0f + 10.0f, 1e-2f);
    EXPECT_EQ(at.z, 0.0f);
}

TEST_F(PreviewTest, AnExistingTipIsRefilledAndMoved)
{
    AwardTip* tip = screen->CreatePreviewRewards(*parent, *target, "99991,1", 0.0f, 0.0f);
    ASSERT_NE(tip, nullptr);
    target->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(-50, 0));
    // Refilling replaces the items, so three are listed and not four, and it places the tip anew
    // from the target's current position.
    screen->ShowPreviewRewards(tip, *parent, *target, "20112,120;22222,3660;500001,1", 0.0f, 0.0f);
    // 120 is 2 minutes and 3660 is one hour and one minute; a count of 1 of id 500001 reads as 2
    // Cards.
    EXPECT_EQ(Items(*tip), (std::vector<std::string>{"20112 2m", "22222 1H1m", "500001 2 Cards"}));
    EXPECT_NEAR(tip->GetTransform().LocalPosition().x, -50.0f, 1e-2f);
    // The target is now at y = 0 and the offset is 0, which leaves -30 - 75 = -105.
    EXPECT_NEAR(tip->GetTransform().LocalPosition().y, -105.0f, 1e-2f);
    screen->ShowPreviewRewards(nullptr, *parent, *target, "99991,1", 0.0f, 0.0f); // nothing
}

TEST_F(PreviewTest, EachMalformedPartOfTheRewardTextShowsAnEmptyItem)
{
    // A part without a comma, or with a number that does not read, is id 0 with count 0.
    AwardTip* tip = screen->CreatePreviewRewards(*parent, *target, "99991;x,y", 0.0f, 0.0f);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(Items(*tip), (std::vector<std::string>{"0 x0", "0 x0"}));
}

} // namespace
