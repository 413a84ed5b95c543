// The exchange store's bar on its shipped template: a gain writes "+N", slides the bar out after half a
// second and back in after a second more; the gain effect grows over the text's centre and goes.
#include "tests/shop/support/OfferEventsFixture.h"

#include "shop/ConvertStoreBar.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"

#include <gtest/gtest.h>

namespace convert_store_bar_tests {

using shop_test::OfferEventsTest;

// Plays the two animations of the exchange store's bar on simulated time and looks at the result
// between steps. The constructor puts a bar from its template under the UI root, and the tests
// then call PlayExpAni or PlayAddEffect and advance the driver past the known moments of the
// animation. A change to a delay or a slide time in the bar means changing the step lengths here.
class ConvertStoreBarTest : public OfferEventsTest {
protected:
    ConvertStoreBarTest()
    {
        engine::GameObject* made = engine::Templates::Instantiate("UIManager/ConvertStore/ConvertStoreBar",
                                                                  &UIManager::Instance().Root()->GetGameObject());
        // GoogleTest's fatal assertions cannot be used in a constructor, so a failed template
        // leaves bar null and each test asserts on it first.
        bar = made != nullptr ? made->GetComponent<ConvertStoreBar>() : nullptr;
        driver->Step(1);
    }
    bool Shown() const { return bar->barRt->GetGameObject().ActiveSelf(); }
    float X() const { return bar->barRt->AnchoredPosition().x; }

    ConvertStoreBar* bar = nullptr;
};

TEST_F(ConvertStoreBarTest, AGainSlidesTheBarOutWithItsCountAndBackIn)
{
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->barRt && bar->barText && bar->_addEffect);
    // Shown beforehand, so that the hidden state checked after the call is the work of PlayExpAni
    // and not of the template.
    bar->barRt->GetGameObject().SetActive(true);
    bar->PlayExpAni(5);
    EXPECT_FALSE(Shown()) << "hidden at once";
    EXPECT_EQ(bar->barText->Text(), "+5");
    // Counted from the call, the checks fall at 0.4 s (still waiting), 0.6 s (shown), 1.1 s (out
    // at -55), 1.9 s (still out) and 2.5 s (hidden at -255, a slide of 200 units).
    driver->StepSeconds(0.4f);
    EXPECT_FALSE(Shown());
    driver->StepSeconds(0.2f);
    EXPECT_TRUE(Shown());
    driver->StepSeconds(0.5f);
    EXPECT_NEAR(X(), -55.0f, 0.5f) << "out";
    driver->StepSeconds(0.8f);
    EXPECT_TRUE(Shown()) << "it stays out a second";
    EXPECT_NEAR(X(), -55.0f, 0.5f);
    driver->StepSeconds(0.6f);
    EXPECT_FALSE(Shown()) << "back in, hidden";
    EXPECT_NEAR(X(), -255.0f, 0.5f);
}

TEST_F(ConvertStoreBarTest, TheGainEffectGrowsOverTheTextsCentreAndGoes)
{
    ASSERT_NE(bar, nullptr);
    engine::GameObject& root = bar->GetGameObject();
    const std::size_t children = root.ChildCount();
    bar->barRt->GetGameObject().SetActive(true);
    bar->PlayAddEffect();
    ASSERT_EQ(root.ChildCount(), children + 1);
    // The effect is added as the last child, so its index equals the child count taken before the
    // call.
    engine::GameObject& effect = *root.GetChild(children);
    EXPECT_TRUE(effect.ActiveSelf());
    const engine::Vector3 centre = root.Find("barRt/barText/centre")->GetTransform().Position();
    EXPECT_NEAR(effect.GetTransform().Position().x, centre.x, 0.01f);
    EXPECT_NEAR(effect.GetTransform().Position().y, centre.y, 0.01f);
    driver->StepSeconds(1.0f);
    EXPECT_GT(effect.GetTransform().LocalScale().x, 0.5f);
    driver->StepSeconds(1.2f);
    EXPECT_EQ(root.ChildCount(), children) << "gone after its 2 s";
}

} // namespace convert_store_bar_tests
