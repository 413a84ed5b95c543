/*
 * Flies an icon from one point to another and checks its path, timing and final state. The short
 * flight pops, hops and flies in 1.25 s and leaves the icon alive. The long one, chosen by two
 * extra arguments, takes 1.2 s, fades in an image if there is one, and destroys the icon. Tests
 * step the driver by fixed frame times and learn of the landing through the callback.
 */
#include "foundation/components/ItemFlyAniHelper.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "rewards/UIParticalHelper.h"
#include "services/GameData.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <optional>

namespace {

using engine::GameObject;
using engine::Vector3;

class ItemFlyTest : public foundation_test::ScreenFixture {
protected:
    // The banner state and the current scene outlive a test, so they are put back here even when
    // an assertion ends the test early.
    ~ItemFlyTest() override
    {
        AdMediationManager::Instance().OnBannerLoad(false);
        GameData::CurScene = GameScene::None;
    }

    /// Steps 0.05 s frames until done, returning the seconds it took (or nothing after max seconds).
    std::optional<float> StepUntilDone(const bool& done, float maxSeconds)
    {
        float seconds = 0.0f;
        // done is a reference that the flight's callback sets during a step, so it is read afresh
        // each round; maxSeconds ends the loop if the flight never lands.
        while (!done && seconds < maxSeconds) {
            driver.Step(1, 0.05f);
            seconds += 0.05f;
        }
        return done ? std::optional<float>(seconds) : std::nullopt;
    }
};

TEST_F(ItemFlyTest, TheShortFlightPopsHopsAndFliesInAboutASecondAndAQuarter)
{
    for (const bool banner : {false, true}) {
        AdMediationManager::Instance().OnBannerLoad(banner);
        GameObject& icon = GameObject::Create("Icon");
        icon.SetActive(false);
        const Vector3 from(1, 2, 0);
        const Vector3 to(-3, 5, 0);
        bool done = false;
        ItemFlyAniHelper::ItemFlyAni(icon.GetTransform(), from, to, [&done] { done = true; });
        EXPECT_TRUE(icon.ActiveSelf());
        EXPECT_EQ(icon.GetTransform().LocalScale(), Vector3(0, 0, 0));
        // A loaded banner raises the start by 1, here from (1, 2, 0) to (1, 3, 0); the destination
        // stays the same.
        const Vector3 start = from + (banner ? Vector3(0, 1, 0) : Vector3(0, 0, 0));
        EXPECT_EQ(icon.GetTransform().Position(), start);

        // 0.8 s pop, then the 0.2 s hop: at 1.0 s it stands at the hop position.
        driver.Step(20, 0.05f);
        EXPECT_EQ(icon.GetTransform().Position(), start + Vector3(-1.2f, 1.0f, 0)) << banner;
        const std::optional<float> rest = StepUntilDone(done, 2.0f);
        ASSERT_TRUE(rest.has_value()) << banner;
        // The landing is seen only at the end of a 0.05 s frame, so the tolerance is just over one
        // frame.
        EXPECT_NEAR(1.0f + *rest, 1.25f, 0.051f) << banner;
        EXPECT_EQ(icon.GetTransform().Position(), to);
        EXPECT_EQ(icon.GetTransform().LocalScale(), Vector3(1, 1, 1));
        EXPECT_TRUE(icon.ActiveSelf());
        EXPECT_FALSE(icon.IsDestroying());
    }
}

TEST_F(ItemFlyTest, TheShortFlightLandsInTheFrameThatReachesItsEnd)
{
    // Each part starts with the time its predecessor left in the frame: 1.25 s in all.
    const struct {
        float dt;
        // The fewest frames that cover 1.25 s: 18 x 0.07 = 1.26 while 17 give 1.19, 75 / 60 =
        // 1.25, and a single 5 s frame runs through every part.
        int frames;
    } cases[] = {{0.07f, 18}, {1.0f / 60.0f, 75}, {5.0f, 1}};
    for (const auto& c : cases) {
        GameObject& icon = GameObject::Create("Icon");
        int landedAt = 0;
        ItemFlyAniHelper::ItemFlyAni(icon.GetTransform(), Vector3(1, 2, 0), Vector3(-3, 5, 0),
                                     [&landedAt] { landedAt = static_cast<int>(engine::Time::FrameCount()); });
        const std::int64_t before = engine::Time::FrameCount();
        // Two spare frames let a late landing be recorded and reported as a wrong count.
        driver.Step(c.frames + 2, c.dt);
        EXPECT_EQ(landedAt - before, c.frames) << c.dt;
        engine::Destroy(icon);
        driver.Step(1);
    }
}

TEST_F(ItemFlyTest, TheFlowerBurstsWithTheSceneSortOrder)
{
    for (const auto& [scene, order] : {std::pair{GameScene::Home, 5}, std::pair{GameScene::Game, 20}}) {
        GameData::CurScene = scene;
        GameObject& icon = GameObject::Create("Icon");
        bool done = false;
        ItemFlyAniHelper::ItemFlyAni(icon.GetTransform(), Vector3(0, 0, 0), Vector3(1, 1, 0), [&done] { done = true; });
        // 17 frames make 0.85 s, just past the 0.8 s pop.
        driver.Step(17, 0.05f);
        EXPECT_EQ(UIParticalHelper::LastSortOrder(), order);
        // Lets the flight finish while done is still in scope, because the callback writes to it
        // by reference.
        StepUntilDone(done, 2.0f);
    }
}

TEST_F(ItemFlyTest, TheLongFlightFadesInAndDestroysTheIconAtTheEnd)
{
    GameObject& icon = GameObject::Create("Icon");
    // Tells whether the icon still exists, which the plain reference cannot.
    const engine::Ref<GameObject> alive(icon);
    auto& image = icon.AddComponent<engine::Image>();
    bool done = false;
    ItemFlyAniHelper::ItemFlyAni(
        icon.GetTransform(), Vector3(0, 0, 0), Vector3(2, 3, 0), [&done] { done = true; }, 0.3f, 99.0f);
    EXPECT_EQ(image.GetColor().a, 0.0f);
    // Six frames make 0.3 s, by which time the fade must be complete.
    driver.Step(6, 0.05f);
    EXPECT_NEAR(image.GetColor().a, 1.0f, 1e-5f);
    const std::optional<float> rest = StepUntilDone(done, 3.0f);
    ASSERT_TRUE(rest.has_value());
    EXPECT_NEAR(0.3f + *rest, 1.2f, 0.051f);
    EXPECT_FALSE(alive); // destroyed at the end of the frame it landed in

    // Without an image it skips the fade and flies the same.
    GameObject& plain = GameObject::Create("Plain");
    // Still true from the first flight; without the reset the wait below would end at once.
    done = false;
    ItemFlyAniHelper::ItemFlyAni(
        plain.GetTransform(), Vector3(0, 0, 0), Vector3(2, 3, 0), [&done] { done = true; }, 0.3f, 0.0f);
    ASSERT_TRUE(StepUntilDone(done, 3.0f).has_value());
}

} // namespace
