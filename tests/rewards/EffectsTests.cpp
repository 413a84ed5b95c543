/*
 * Checks three kinds of reward effect on stepped time: the component that removes an effect after
 * its measured length, the UI effects that come from a pool with a given sorting order and scale,
 * and the icons that pop and hop onto a button. The first two end by the length of their particle
 * systems, the one by destroying the object and the other by switching it off for reuse. The icons
 * share the static PopIconUtil::Delay, which grows with each pop, so a batch starts by setting it
 * to zero.
 */
#include "rewards/AutoRemoveOnFinish.h"
#include "rewards/PopIconUtil.h"
#include "rewards/UIParticalHelper.h"
#include "tests/rewards/support/RewardFixture.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ConfigConstants.h"
#include "shell/AppArchitecture.h"
#include "shell/ui/effects/ParticleEffects.h"
#include "shop/PurchaseShop.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::GameObject;
using engine::Vector3;

class EffectsTest : public rewards_test::RewardFixture {};

TEST_F(EffectsTest, AnEffectIsRemovedAfterItsMeasuredLengthAndALoopingOneNever)
{
    struct Case {
        const char* name;
        float rate;
        float duration;
        float lifetime;
        float delay;
        bool loop;
        float length;
    };
    // The first case gives 0.5 + max(1, 2) = 2.5 s. With a rate of zero the duration of 3 does not
    // count, so the burst gives 0.5 + 2 = 2.5 s as well. A loop has no end and is measured as -1.
    const std::vector<Case> cases = {{"emitting: delay + max(duration, lifetime)", 10, 1, 2, 0.5f, false, 2.5f},
                                     {"a burst: delay + lifetime", 0, 3, 2, 0.5f, false, 2.5f},
                                     {"looping", 10, 1, 2, 0.0f, true, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& effect = GameObject::Create("Effect");
        auto& system = effect.AddComponent<engine::ParticleSystem>();
        system.SetRateOverTime(c.rate);
        system.SetDuration(c.duration);
        system.SetStartLifetime(c.lifetime);
        system.SetStartDelay(c.delay);
        system.SetLoop(c.loop);
        // A child whose emission is off is not measured.
        GameObject& quiet = GameObject::Create("Quiet", &effect);
        auto& off = quiet.AddComponent<engine::ParticleSystem>();
        off.SetEmissionEnabled(false);
        // If it were counted, this lifetime would raise the measured length to nine seconds.
        off.SetStartLifetime(9.0f);
        // The Ref turns false once the object is destroyed, so it can be tested after the removal,
        // when the plain reference can no longer be used.
        const engine::Ref<GameObject> alive(effect);
        auto& remover = effect.AddComponent<AutoRemoveOnFinish>();
        int removed = 0;
        remover.Init([&removed] { ++removed; });
        // With recycling off the effect is destroyed at its end, which the Ref can show. An effect
        // that goes back to a pool stays alive and is merely inactive, as in the next test.
        remover.AutoRecycle = false;
        EXPECT_FLOAT_EQ(remover.time, c.length);
        // The two steps lie on either side of the expected 2.5 s: 2.4 s is still before it and 2.6
        // s is past it.
        driver->StepSeconds(2.4f);
        EXPECT_TRUE(alive);
        driver->StepSeconds(0.2f);
        EXPECT_EQ(static_cast<bool>(alive), c.loop);
        EXPECT_EQ(removed, c.loop ? 0 : 1);
        // The looping effect does not end by itself, so it is destroyed here and a frame is
        // stepped to let that take effect.
        if (alive) {
            engine::Destroy(effect);
            driver->Step(1);
        }
    }
}

TEST_F(EffectsTest, UIEffectsComeFromTheirPoolAndDrawAboveTheUI)
{
    GameObject* gold = UIParticalHelper::ShowUIParticleEffect("Ef_Gold", Vector3(1, 2, 0), 5);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->GetTransform().Position(), Vector3(1, 2, 0));
    EXPECT_EQ(gold->GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(gold->Layer(), LayerMaskConfig::UI());
    auto* renderer = gold->GetComponent<engine::ParticleSystemRenderer>();
    EXPECT_EQ(renderer->SortingOrder(), 5);
    EXPECT_EQ(renderer->SortingLayerName(), "Default");
    GameObject* spark = gold->FindChild("Spark");
    // The order and the scale are set on the child too, not just on the root of the effect.
    EXPECT_EQ(spark->GetComponent<engine::ParticleSystemRenderer>()->SortingOrder(), 5);
    EXPECT_EQ(spark->GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    const engine::Ref<GameObject> kept(*gold);
    // Measured at 0.8 s (the longer lifetime): back in the pool after it, not destroyed.
    driver->StepSeconds(0.85f);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->ActiveSelf());
    // This variant takes the scale as its last argument, where the call above came out at 0.5.
    GameObject* again = UIParticalHelper::ShowUIParticleEffect1("Ef_Button_ptc", Vector3(0, 0, 0), 20, 1.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<engine::ParticleSystemRenderer>()->SortingOrder(), 20);
    EXPECT_EQ(again->GetTransform().LocalScale(), Vector3(1, 1, 1));

    // While the shop dialog is open every UI effect draws at 21; "Snow" keeps its own set-up.
    GameObject& shop = GameObject::Create("PurchaseShop");
    shop.AddComponent<PurchaseShop>();
    GameObject* onShop = UIParticalHelper::ShowUIParticleEffect("Ef_Gold", Vector3(0, 0, 0), 5);
    EXPECT_EQ(onShop->GetComponent<engine::ParticleSystemRenderer>()->SortingOrder(), 21);
    GameObject& snow = GameObject::Create("Snow");
    auto& snowRenderer = snow.AddComponent<engine::ParticleSystemRenderer>();
    snowRenderer.SetSortingOrder(3);
    snowRenderer.SetSortingLayerName("Weather");
    // Neither the 7 asked for nor the 21 of the open shop reaches this renderer, and its sorting
    // layer stays too. The scale of 2 is still applied.
    UIParticalHelper::SetUpParticle(snow, 7, 2.0f);
    EXPECT_EQ(snowRenderer.SortingOrder(), 3);
    EXPECT_EQ(snowRenderer.SortingLayerName(), "Weather");
    EXPECT_EQ(snow.GetTransform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(EffectsTest, PopsOfABatchStartTwoTenthsApartAndHopOntoTheirButton)
{
    std::vector<Vector3> effects;
    AppArchitecture::Interface().RegisterEvent<EvtEffectParticle>([&effects](const EvtEffectParticle& e) {
        if (e.Type == ParticleEffects::PopAniEffect) {
            effects.push_back(e.Pos);
        }
    });
    GameObject& canvas = UIManager::Instance().Root()->GetGameObject();
    std::vector<engine::Ref<engine::Transform>> icons;
    std::vector<float> ends;
    std::vector<int> landed(3, 0);
    // The delay is shared by all callers, so a value left over from earlier pops would shift each
    // time expected below.
    PopIconUtil::Delay = 0.0f;
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform& button = engine::RectTransform::CreateObject("Button" + std::to_string(i), &canvas);
        // One button lies left of the middle and two lie right of it, so both starting sides of
        // the icon are covered.
        button.SetAnchoredPosition(engine::Vector2(i == 0 ? -200.0f : 200.0f, 0.0f));
        engine::RectTransform& icon = engine::RectTransform::CreateObject("Icon", &button.GetGameObject());
        icon.GetGameObject().AddComponent<engine::Image>();
        icons.emplace_back(icon);
        // The result is the time from the call to the end of the animation, with the shared delay
        // included: 1.2 s, then 0.2 s more for each pop before it. Three pops leave the delay at
        // 0.6.
        ends.push_back(PopIconUtil::PlayPopAni(&icon, [&landed, i] { ++landed[i]; }));
    }
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_NEAR(ends[0], 1.2f, 1e-5f);
    EXPECT_NEAR(ends[1], 1.4f, 1e-5f);
    EXPECT_NEAR(ends[2], 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(PopIconUtil::Delay, 0.6f);
    EXPECT_EQ(icons[0]->LocalPosition(), Vector3(110, 0, 0)) << "left of the middle: starts to its right";
    EXPECT_EQ(icons[1]->LocalPosition(), Vector3(-110, 0, 0));
    EXPECT_EQ(icons[0]->LocalScale().x, 1.7f);
    EXPECT_EQ(PopIconUtil::PlayPopAni(nullptr, nullptr), 0.0f);

    // The landings fall at about 0.95, 1.15 and 1.35 s, ahead of the returned ends. None has
    // happened at 0.9 s, one at 1.0 s and all three at 1.5 s.
    driver->StepSeconds(0.9f);
    EXPECT_EQ(landed, (std::vector<int>{0, 0, 0}));
    driver->StepSeconds(0.1f);
    EXPECT_EQ(landed, (std::vector<int>{1, 0, 0})) << "the first lands about 0.95 s after the call";
    EXPECT_FALSE(icons[0]->GetGameObject().ActiveSelf());
    driver->StepSeconds(0.5f);
    EXPECT_EQ(landed, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(effects.size(), 3u);
    // Without this the next batch would start 0.6 s late.
    PopIconUtil::Delay = 0.0f;
}

} // namespace
