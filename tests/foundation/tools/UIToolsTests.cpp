/*
 * Checks the screen helpers against a running engine: greying buttons out and back, text looks
 * with a flowing light, child listing, and the small camera, preview-button and skeleton
 * components. Most tests share a fixture that supplies a root canvas object and a driver, and they
 * act through the driver (taps, pointer presses, frame steps) before reading state back from the
 * components. The grey-out tests depend on call order, because the listener's disable flag decides
 * whether a grey-out or a reset does anything. The skeleton test builds its own driver, since it
 * needs another resource folder.
 */
#include "foundation/tools/EditPreviewBtn.h"
#include "foundation/tools/SettingHeadFrame.h"
#include "foundation/tools/SkeletonMatchRect.h"
#include "foundation/tools/TopShowModel.h"
#include "foundation/tools/UITools.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/ButtonEffect.h"
#include "foundation/ui_base/UIEventListener.h"
#include "tests/foundation/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Only the grey-out tests call MakeButton; the others use just the inherited canvas and driver.
// The pointers below stay null or empty until it has run.
class UIToolsTest : public foundation_test::ScreenFixture {
protected:
    /// A button object with an image, a child image, an inactive child image and a press tint.
    GameObject& MakeButton()
    {
        RectTransform& rect = RectTransform::CreateObject("BtnStart", &ui.Root()->GetGameObject());
        rect.SetSizeDelta(Vector2(200, 100));
        GameObject& button = rect.GetGameObject();
        // The button's own image goes in at index 0 and the child icon at index 1; the tests below
        // address them by these positions.
        images.push_back(&button.AddComponent<engine::Image>());
        images.push_back(&GameObject::Create("Icon", &button).AddComponent<engine::Image>());
        // Kept out of the images list, because the inactive child is expected to be skipped when
        // the button is greyed.
        GameObject& hidden = GameObject::Create("Hidden", &button);
        hiddenImage = &hidden.AddComponent<engine::Image>();
        hidden.SetActive(false);
        effect = &button.AddComponent<ButtonEffect>();
        return button;
    }

    // The images a grey-out should reach, that is, the ones on active objects.
    std::vector<engine::Image*> images;
    engine::Image* hiddenImage = nullptr;
    ButtonEffect* effect = nullptr;
};

// ----- grey-out -----

TEST_F(UIToolsTest, GreyOutNeedsAPointerListener)
{
    GameObject& button = MakeButton();
    // MakeButton adds no UIEventListener, so there is no flag to key the grey-out to; neither the
    // materials nor the press tint may change.
    UITools::SetUIGray(button);
    for (engine::Image* image : images) {
        EXPECT_EQ(image->GetMaterial(), nullptr);
    }
    EXPECT_FALSE(effect->disable);
}

TEST_F(UIToolsTest, GreyOutAndResetAreKeyedToTheListenersFlag)
{
    GameObject& button = MakeButton();
    // Get puts the listener on the button, which is what lets the same SetUIGray call take effect
    // here.
    UIEventListener& listener = UIEventListener::Get(button);
    int clicks = 0;
    listener.onClick = [&clicks](GameObject&) { ++clicks; };

    UITools::SetUIGray(button);
    EXPECT_TRUE(listener.disable);
    EXPECT_TRUE(effect->disable);
    // Checked with ASSERT because the next line dereferences the grey material.
    ASSERT_NE(UITools::GetGrayMat(), nullptr);
    EXPECT_EQ(UITools::GetGrayMat()->GetShader()->Name(), "Custom/UI-Gray");
    for (engine::Image* image : images) {
        EXPECT_EQ(image->GetMaterial(), UITools::GetGrayMat());
    }
    EXPECT_EQ(hiddenImage->GetMaterial(), nullptr);
    // The tap lands on a disabled listener, so the click count has to stay at 0; after the reset
    // the same tap brings it to 1.
    driver.Tap(button.Path());
    EXPECT_EQ(clicks, 0);

    // A second grey-out does nothing: a material set meanwhile stays.
    images[0]->SetMaterial(nullptr);
    // The flag is still set from the first call, so this one returns early and images[0] keeps its
    // null material.
    UITools::SetUIGray(button);
    EXPECT_EQ(images[0]->GetMaterial(), nullptr);

    // The reset clears both flags and sets the materials back to null, the state MakeButton left
    // them in.
    UITools::ResetUI(button);
    EXPECT_FALSE(listener.disable);
    EXPECT_FALSE(effect->disable);
    for (engine::Image* image : images) {
        EXPECT_EQ(image->GetMaterial(), nullptr);
    }
    ASSERT_TRUE(driver.Tap(button.Path()));
    EXPECT_EQ(clicks, 1);

    // Plants a grey material by hand while the flag is clear, so that a reset which ignored the
    // flag would be noticed by wiping it.
    images[1]->SetMaterial(UITools::GetGrayMat());
    UITools::ResetUI(button); // not disabled: nothing
    EXPECT_EQ(images[1]->GetMaterial(), UITools::GetGrayMat());

    // Given a single image instead of a button, the pair works without any listener flag: grey
    // goes on and comes off directly.
    UITools::SetUIGray(*images[0]);
    EXPECT_EQ(images[0]->GetMaterial(), UITools::GetGrayMat());
    UITools::ResetUI(*images[0]);
    EXPECT_EQ(images[0]->GetMaterial(), nullptr);
}

// ----- name styles -----

TEST_F(UIToolsTest, NameStyles)
{
    GameObject& object = GameObject::Create("Name");
    engine::Label& name = object.AddComponent<engine::Label>();

    UITools::AddTextFlowEffect(&name);
    EXPECT_EQ(name.GetColor(), Color(1.0f, 210.0f / 255.0f, 0.0f, 1.0f));
    auto* outline = object.GetComponent<engine::Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->EffectColor(), Color(0.44f, 0.16f, 0.03f, 1));
    EXPECT_EQ(outline->EffectDistance(), Vector2(2, 3));
    const auto source = UITools::m_UI_FollowLight();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(name.GetMaterial(), nullptr);
    EXPECT_NE(name.GetMaterial(), source); // a copy per text
    const auto firstCopy = name.GetMaterial();

    // The plain look undoes the flow look by disabling the outline and dropping the material. The
    // outline component stays on the object, which is why the next flow call can reuse it.
    UITools::UserNameDefaultEffect(&name);
    EXPECT_EQ(name.GetColor(), Color(0.2901961f, 0.19607843f, 0.08235294f, 1));
    EXPECT_FALSE(outline->Enabled());
    EXPECT_EQ(name.GetMaterial(), nullptr);

    UITools::AddTextFlowEffect(&name); // the outline there is switched on again, not added twice
    EXPECT_TRUE(outline->Enabled());
    EXPECT_EQ(object.GetComponents<engine::Outline>().size(), 1u);
    EXPECT_NE(name.GetMaterial(), firstCopy);

    // A colour passed in replaces the default brown.
    UITools::UserNameDefaultEffect(&name, Color::White());
    EXPECT_EQ(name.GetColor(), Color::White());

    // Both calls must accept a null label and simply return.
    UITools::AddTextFlowEffect(nullptr);
    UITools::UserNameDefaultEffect(nullptr);
}

TEST_F(UIToolsTest, FlowEffectWithAColourAndASpeed)
{
    engine::Label& name = GameObject::Create("Name").AddComponent<engine::Label>();
    const Color before = name.GetColor();
    const Color glow = UITools::m_UI_FollowLight()->GetColor("_GlowColor");

    // White leaves the source's own glow colour in the copy, while any other colour, as in the
    // second call, replaces it. The speed goes into x of _MaskAnime, so 2.0 gives (2, 0, 0, 0).
    UITools::AddTextFlowEffect(&name, Color::White(), 2.0f);
    EXPECT_EQ(name.GetMaterial()->GetColor("_GlowColor"), glow);
    EXPECT_EQ(name.GetMaterial()->GetVector("_MaskAnime"), engine::Vector4(2, 0, 0, 0));
    // Unlike the call without a colour, this form leaves the label's own colour alone.
    EXPECT_EQ(name.GetColor(), before);

    UITools::AddTextFlowEffect(&name, Color(0.2f, 0.8f, 1.0f, 1.0f), 0.5f);
    EXPECT_EQ(name.GetMaterial()->GetColor("_GlowColor"), Color(0.2f, 0.8f, 1.0f, 1.0f));
    EXPECT_EQ(name.GetMaterial()->GetVector("_MaskAnime"), engine::Vector4(0.5f, 0, 0, 0));
    EXPECT_EQ(UITools::m_UI_FollowLight()->GetColor("_GlowColor"), glow); // the source is untouched
}

TEST_F(UIToolsTest, GetPartAllListsTheDirectChildren)
{
    GameObject& parent = GameObject::Create("Parent");
    GameObject& a = GameObject::Create("A", &parent);
    GameObject& b = GameObject::Create("B", &parent);
    GameObject::Create("Grandchild", &a);
    b.SetActive(false);
    // Children come in creation order, the inactive B included; the grandchild under A is left
    // out.
    EXPECT_EQ(UITools::GetPartAll(parent.GetTransform()), (std::vector<GameObject*>{&a, &b}));
}

// ----- small components -----

TEST_F(UIToolsTest, TopShowModelSwitchesItsCamera)
{
    TopShowModel::Show(); // no instance: nothing
    EXPECT_EQ(TopShowModel::Camera(), nullptr);

    GameObject& object = GameObject::Create("TopCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    // The camera is added first, so it is already on the object when TopShowModel looks for it.
    object.AddComponent<TopShowModel>();
    EXPECT_EQ(TopShowModel::Camera(), &camera);
    // Hiding sets the depth to -1 and deactivates the object; showing sets it to 3 and activates
    // it again.
    TopShowModel::Hide();
    EXPECT_EQ(camera.Depth(), -1.0f);
    EXPECT_FALSE(object.ActiveSelf());
    TopShowModel::Show();
    EXPECT_EQ(camera.Depth(), 3.0f);
    EXPECT_TRUE(object.ActiveSelf());

    engine::Destroy(object);
    // The step lets the destruction go through; after it the static accessor must give null
    // instead of a stale camera, and Hide must do nothing.
    driver.Step();
    EXPECT_EQ(TopShowModel::Camera(), nullptr);
    TopShowModel::Hide();
}

TEST_F(UIToolsTest, EditPreviewBtnSwapsItsLooksWhileHeld)
{
    engine::Templates::ClearCache();
    GameObject* button = engine::Instantiate("UIManager/Test/EditPreviewBtn", &ui.Root()->GetGameObject());
    ASSERT_NE(button, nullptr);
    auto& preview = *button->GetComponent<EditPreviewBtn>();
    std::vector<std::string> calls;
    preview.OnPressDown = [&calls] { calls.push_back("down"); };
    preview.OnPressUp = [&calls] { calls.push_back("up"); };
    // The press and the release use the same point, so both reach this button.
    const Vector2 centre = *driver.ScreenPointOf(button->Path());
    driver.PointerDown(centre);
    // While held, the pressDown object is shown and pressUp hidden; the release swaps them back.
    // Each callback runs once, in that order.
    EXPECT_TRUE(preview.pressDown->ActiveSelf());
    EXPECT_FALSE(preview.pressUp->ActiveSelf());
    driver.PointerUp(centre);
    EXPECT_FALSE(preview.pressDown->ActiveSelf());
    EXPECT_TRUE(preview.pressUp->ActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

TEST(SkeletonMatchRect, FitsTheRectangleToTheSkeletonOnItsFirstFrame)
{
    // The folder has to be set before the driver is built from these options, so that the skeleton
    // data path resolves inside the test fixtures.
    engine::testing::DriverOptions options;
    options.resourcesDir = std::string(ANT_TEST_FIXTURES_DIR) + "/fixtures";
    engine::testing::Driver driver(options);
    RectTransform& rect = RectTransform::CreateObject("Skeleton");
    auto& graphic = rect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    graphic.SetDataPath("Spine/head_frame");
    graphic.Initialize(true);
    rect.GetGameObject().AddComponent<SkeletonMatchRect>();
    auto& holder = rect.GetGameObject().AddComponent<SettingHeadFrame>();
    // SettingHeadFrame picks up the graphic on its own object as soon as it is added, before any
    // frame has run.
    EXPECT_EQ(holder.sk.Get(), &graphic);
    // The fitting happens in a frame, so the size and pivot are read only after this step.
    driver.Step();
    // Bounds x -50, y -50, 100 x 120: the origin sits at (0.5, 50 / 120) of the rectangle.
    EXPECT_EQ(rect.SizeDelta(), Vector2(100, 120));
    EXPECT_EQ(rect.Pivot(), Vector2(0.5f, 50.0f / 120.0f));
}

} // namespace
