/*
 * Checks the flying reward icon: which picture it shows, where it starts, how it travels and when
 * it reports landing. Each test takes icons from the pool through the fixture, starts an animation
 * and then either reads the state at once or steps the driver frame by frame until the callback
 * runs. Scene, banner, language and task state live outside the icon, so tests that depend on them
 * set them before the animation starts.
 */
#include "rewards/StarAni.h"
#include "rewards/UIParticalHelper.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "home/I18n.h"
#include "home/TaskManager.h"
#include "tests/ads_analytics/support/BannerState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vector3;

class StarAniTest : public rewards_test::RewardFixture {
protected:
    // Gives a pooled icon the state a test needs: parented under the UI root and active. The null
    // check is an EXPECT because gtest's ASSERT macros only work in functions returning void.
    StarAni& Icon()
    {
        StarAni* icon = StarAni::FromPool();
        EXPECT_NE(icon, nullptr);
        icon->GetGameObject().SetParent(&UIManager::Instance().Root()->GetGameObject(), false);
        icon->GetGameObject().SetActive(true);
        return *icon;
    }
    // A picture that is not bound counts as not shown. Only the object's own active flag is read,
    // not its parents'.
    static bool Shown(const engine::Ref<engine::Transform>& picture)
    {
        return picture && picture->GetGameObject().ActiveSelf();
    }
};

TEST_F(StarAniTest, TheTemplateBindsItsSixPictures)
{
    StarAni& icon = Icon();
    EXPECT_TRUE(icon.starTrans && icon.coinTrans && icon.flowerImg && icon.energyImg && icon.itemImg && icon.popTip);
}

TEST_F(StarAniTest, ACoinLandsAboutOneAndAHalfSecondsLaterAndGoesBackToThePool)
{
    StarAni& icon = Icon();
    // Lets the test ask after landing whether the icon still exists before it reads the active
    // flag.
    const engine::Ref<StarAni> kept(icon);
    float landedAt = -1.0f;
    float elapsed = 0.0f;
    // The callback copies elapsed before the loop adds the current step, so landing during step 91
    // records 90 / 60 = 1.5 seconds.
    icon.ShowStarGetAni(Vector3(0, 0, 0), Vector3(2, 3, 0), StarAniShowType::Coin, [&] { landedAt = elapsed; });
    EXPECT_TRUE(Shown(icon.coinTrans));
    EXPECT_FALSE(Shown(icon.starTrans));
    const Vector3 start = icon.GetTransform().Position();
    // A coin's start is scattered by up to 0.2 on each axis around the given point, so only a
    // range can be checked.
    EXPECT_LE(std::abs(start.x), 0.2f);
    EXPECT_LE(std::abs(start.y), 0.2f);
    // Gives up after 120 steps, two seconds, and landedAt then stays at -1 and fails the check
    // below.
    for (int i = 0; i < 120 && landedAt < 0.0f; ++i) {
        driver->Step(1);
        elapsed += 1.0f / 60.0f;
    }
    EXPECT_NEAR(landedAt, 1.5f, 0.05f);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->GetGameObject().ActiveSelf()) << "back in the pool";
}

TEST_F(StarAniTest, WithABannerCoinsStartHigherAndFlowersHigherStill)
{
    // Set before the icons are shown, because their start height is read right after the call with
    // no step between.
    ads_test::SetBannerLoaded(true);
    StarAni& coin = Icon();
    coin.ShowStarGetAni(Vector3(0, 0, 0), Vector3(0, 5, 0), StarAniShowType::Coin, nullptr);
    // 0.6 is the raised height and 0.2 the coin's scatter; the flower below has no such scatter
    // and must start at 1.0.
    EXPECT_NEAR(coin.GetTransform().Position().y, 0.6f, 0.2f + 1e-4f);
    StarAni& flower = Icon();
    flower.ShowStarGetAni(Vector3(0, 0, 0), Vector3(0, 5, 0), StarAniShowType::Flower, nullptr);
    EXPECT_NEAR(flower.GetTransform().Position().y, 1.0f, 1e-4f);
}

TEST_F(StarAniTest, TheFlowerBurstsThenCurvesRightOfItsFlightAndLandsTurned)
{
    GameData::CurScene = GameScene::Home;
    StarAni& icon = Icon();
    bool landed = false;
    Vector3 landedAt;
    // The position is taken inside the callback, at the moment of landing, so later changes to the
    // icon cannot alter it.
    icon.ShowStarGetAni(Vector3(0, 0, 0), Vector3(0, 4, 0), StarAniShowType::Flower, [&] {
        landed = true;
        landedAt = icon.GetTransform().Position();
    });
    driver->StepSeconds(0.25f);
    EXPECT_EQ(UIParticalHelper::LastSortOrder(), 5) << "Ef_Flower at 5 on the home scene";
    // Starts far left of the path, so the first sample always replaces it.
    float maxX = -10.0f;
    Vector3 before;
    for (int i = 0; i < 60 && !landed; ++i) {
        before = icon.GetTransform().Position();
        maxX = std::max(maxX, before.x);
        driver->Step(1);
    }
    EXPECT_TRUE(landed);
    // The path bends through a point 1 right of and 0.5 below its mid point (-0.3 + 0) / 2 + 1.
    EXPECT_GT(maxX, 0.5f);
    // The bend point has x = -0.15 + 1 = 0.85, while a straight flight from -0.3 to 0 would never
    // pass x = 0, so the 0.5 above tells the two apart.
    EXPECT_NEAR(landedAt.x, 0.0f, 1e-3f);
    EXPECT_NEAR(landedAt.y, 4.0f, 1e-3f);
    EXPECT_NEAR(icon.GetTransform().LocalEulerAngles().z, 90.0f, 10.0f) << "it lands turned, as the rotation left it";
}

TEST_F(StarAniTest, NoneShowsNothingAndNeverCallsBack)
{
    StarAni& icon = Icon();
    bool called = false;
    icon.ShowStarGetAni(Vector3(0, 0, 0), Vector3(1, 1, 0), StarAniShowType::None, [&called] { called = true; });
    // Longer than a coin's flight of about 1.5 seconds, so a callback on that timing would have
    // come.
    driver->StepSeconds(2.0f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Shown(icon.coinTrans) || Shown(icon.starTrans) || Shown(icon.flowerImg) || Shown(icon.energyImg));
    EXPECT_FALSE(icon.itemImg->GetGameObject().ActiveSelf() || icon.popTip->GetGameObject().ActiveSelf());
}

TEST_F(StarAniTest, ThePopTipFallsBackToEnglishWhenTheTableHasNoText)
{
    StarAni& icon = Icon();
    icon.ShowPopTipAni(Vector3(3, 1, 0), Vector3(0, 0, 0), nullptr);
    EXPECT_EQ(icon.popTip->Text(), StarAni::kPopTipFallback);
    // The x of 3 passed in is dropped.
    EXPECT_EQ(icon.GetTransform().Position().x, 0.0f) << "centred";
    I18n::SetLanguage(LanguageType::DE);
    StarAni& german = Icon();
    // A second icon is shown after the language change, and its text must be the table's and also
    // differ from the fallback.
    german.ShowPopTipAni(Vector3(0, 1, 0), Vector3(0, 0, 0), nullptr);
    EXPECT_EQ(german.popTip->Text(), I18n::GetValue("Star_PopTip"));
    EXPECT_NE(german.popTip->Text(), StarAni::kPopTipFallback);
}

TEST_F(StarAniTest, TheTaskItemShowsItsMarkerAndTimedItemsTheirBadge)
{
    TaskManager::Instance().InitTaskFromLocal();
    struct Case {
        int id;
        bool badge;
        bool marker;
        const char* sprite;
    };
    // The sprite does not always follow the id: 22222 shows Task_Flower, and 20111 shows the
    // picture of 20011 with a badge on top.
    for (const Case c : {Case{22222, false, true, "Task_Flower"}, Case{20111, true, false, "Items_20011"},
                         Case{10011, false, false, "Items_10011"}}) {
        SCOPED_TRACE(c.id);
        StarAni& icon = Icon();
        icon.ShowStarGetAni(Vector3(0, 0, 0), Vector3(0, 0, 0), StarAniShowType::UseItem, nullptr, c.id, false);
        engine::GameObject& item = icon.itemImg->GetGameObject();
        EXPECT_TRUE(item.ActiveSelf());
        // Badge and marker are found by position, child 0 and child 1, so reordering the item's
        // children in the template breaks these checks.
        EXPECT_EQ(item.GetChild(0)->ActiveSelf(), c.badge);
        EXPECT_EQ(item.GetChild(1)->ActiveSelf(), c.marker);
        ASSERT_NE(icon.itemImg->GetSprite(), nullptr);
        EXPECT_EQ(icon.itemImg->GetSprite()->name, c.sprite);
    }
}

} // namespace
