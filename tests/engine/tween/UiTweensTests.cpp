/*
 * Tweens properties of UI components, such as colours, fades, anchored positions, text and
 * material values, and checks them at chosen frames and at their ends. Objects get a rectangle
 * transform before components are added, the tweens are started, and the driver is stepped at
 * sixty frames a second. Completion callbacks write into one list, which shows whether a killed or
 * orphaned fade stayed silent.
 */
#include "engine/tween/UiTweens.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/testing/Driver.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

class UiTweensTests : public ::testing::Test {
protected:
    UiTweensTests() : driver(testing::DriverOptions{}) {}

    // Swaps the object's transform for a RectTransform before returning it. Tests that cast
    // GetTransform() and dereference the result depend on this, as the cast would otherwise give
    // null.
    GameObject& MakeUi(std::string name)
    {
        GameObject& object = GameObject::Create(std::move(name));
        object.UseTransform<RectTransform>();
        return object;
    }

    // The closure owns its copy of the name but reaches the list through the fixture, so it is
    // only usable during the test.
    std::function<void()> Mark(std::string name)
    {
        return [this, name = std::move(name)] { calls.push_back(name); };
    }

    testing::Driver driver;
    Calls calls;
};

TEST_F(UiTweensTests, ADialogFadesItsMaskAndFrameInThreeTenthsOfASecond)
{
    GameObject& mask = MakeUi("Mask");
    auto& maskImage = mask.AddComponent<Image>();
    maskImage.SetColor(Color(0, 0, 0, 0));
    GameObject& frame = MakeUi("Frame");
    auto& group = frame.AddComponent<FadeGroup>();
    auto& rect = *dynamic_cast<RectTransform*>(&frame.GetTransform());
    rect.SetAnchoredPosition({0, 426});
    group.SetAlpha(0.f);
    Tweens::Fade(maskImage, 0.95f, 0.3f).OnComplete(Mark("mask shown"));
    // OutBack runs past its target before it settles, so the exact (0, 0) below also shows that
    // the last frame writes the end value itself.
    Tweens::AnchorPos(rect, {0, 0}, 0.3f).SetEase(Ease::OutBack);
    Tweens::Fade(group, 1.f, 0.3f).SetEase(Ease::OutCubic);
    // 0.3 s is 18 frames. After 17 the fade stands at about 0.283 s and must not have completed;
    // the one further frame must finish it.
    driver.Step(17);
    EXPECT_TRUE(calls.empty());
    driver.Step(1);
    EXPECT_EQ(calls, (Calls{"mask shown"}));
    EXPECT_FLOAT_EQ(maskImage.GetColor().a, 0.95f);
    // Fade may change alpha only, so the black of the mask has to stay black.
    EXPECT_EQ(maskImage.GetColor().r, 0.f);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(group.Alpha(), 1.f);
}

TEST_F(UiTweensTests, AForcedShowKillsTheClosingFadeSoItsCompletionNeverRuns)
{
    GameObject& mask = MakeUi("Mask");
    auto& maskImage = mask.AddComponent<Image>();
    Tweens::Fade(maskImage, 0.f, 0.3f).OnComplete(Mark("closed"));
    driver.Step(6);
    // Kills through the image, the same object the fade was started on. Since completion is not
    // asked for, "closed" is dropped, and the new fade starts from the alpha reached after 6
    // frames.
    EXPECT_EQ(Tweens::Kill(maskImage), 1);
    Tweens::Fade(maskImage, 0.95f, 0.3f).OnComplete(Mark("shown"));
    // Half a second is enough for both 0.3 s fades, so a closing fade that had survived would have
    // reported by now.
    driver.Step(30);
    EXPECT_EQ(calls, (Calls{"shown"}));
}

TEST_F(UiTweensTests, AFadeOnADestroyedImageEndsQuietly)
{
    GameObject& mask = MakeUi("Mask");
    auto& maskImage = mask.AddComponent<Image>();
    TweenHandle fade = Tweens::Fade(maskImage, 0.f, 0.3f).OnComplete(Mark("closed")).OnKill(Mark("end of life"));
    driver.Step(3);
    // Destroys the object that carries the image, not the image alone. The fade has to notice that
    // its component went with it, and then ends without calling either callback.
    Destroy(mask);
    driver.Step(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(UiTweensTests, ValuesOfTheToolkitReachTheirEnds)
{
    GameObject& bar = MakeUi("Bar");
    auto& fill = bar.AddComponent<Image>();
    fill.SetFillAmount(0.f);
    auto& outline = bar.AddComponent<Outline>();
    auto& rect = *dynamic_cast<RectTransform*>(&bar.GetTransform());
    GameObject& title = MakeUi("Title");
    auto& label = title.AddComponent<Label>();
    label.SetText("");
    // The material is given a null shader, and its float can still be stored, tweened and read
    // back by name.
    auto material = std::make_shared<Material>(std::shared_ptr<const Shader>());
    material->SetFloat("_LerpMax_Z", 0.f);
    Tweens::FillAmount(fill, 0.75f, 0.2f);
    Tweens::ColorTo(outline, Color::Red(), 0.2f);
    Tweens::SizeDelta(rect, {300, 40}, 0.2f);
    Tweens::AnchorPosX(rect, 50.f, 0.2f);
    // Ten characters over 0.6 s show one about every 3.6 frames. Linear easing makes the count
    // follow time, so 18 of the 36 frames give 5.
    Tweens::Text(label, "Your Cards", 0.6f).SetEase(Ease::Linear);
    // A material belongs to no game object, so the tween is given the bar's transform as its
    // target explicitly.
    Tweens::MaterialFloat(material, "_LerpMax_Z", 1.f, 0.3f)
        .SetEase(Ease::OutCubic)
        .SetTarget(Tweens::TargetOf(bar.GetTransform()));
    driver.Step(18);
    // Half way through the typing, about half the characters show.
    EXPECT_EQ(label.Text().size(), 5u);
    driver.Step(30);
    EXPECT_EQ(fill.FillAmount(), 0.75f);
    EXPECT_EQ(outline.EffectColor(), Color::Red());
    EXPECT_EQ(rect.SizeDelta(), Vector2(300, 40));
    EXPECT_EQ(rect.AnchoredPosition().x, 50.f);
    EXPECT_EQ(label.Text(), "Your Cards");
    EXPECT_EQ(material->GetFloat("_LerpMax_Z"), 1.f);
}

TEST_F(UiTweensTests, APunchedOrShakenRectangleComesBackToItsPlace)
{
    auto& rect = *dynamic_cast<RectTransform*>(&MakeUi("Icon").GetTransform());
    rect.SetAnchoredPosition({10, 20});
    // The shake lasts 60 frames. At frame 30 the rectangle must be off its place, and at frame 61
    // exactly back, with no remainder of the offsets left.
    Tweens::ShakeAnchorPos(rect, 1.f, 5.f, 10, 90.f, true);
    driver.Step(30);
    EXPECT_NE(rect.AnchoredPosition(), Vector2(10, 20));
    driver.Step(31);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(10, 20));
    Tweens::PunchAnchorPos(rect, {0, 30}, 0.2f, 2, 0.5f);
    // Punch and jump overlap on the same anchored position. The punch ends after 12 frames and the
    // jump after 18, and the final place must be the jump's target with nothing left over from the
    // punch.
    Tweens::JumpAnchorPos(rect, {100, 20}, -200.f, 1, 0.3f);
    driver.Step(30);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(100, 20));
}

} // namespace
} // namespace engine
