/*
 * Operates toggles, sliders and input fields through simulated taps and typing, and checks both
 * their state and the events they raise. The shared scene supplies a canvas, helpers that place
 * rectangles on it, a driver and a recorder, whose entries read like "Sound(True)", so the order
 * and number of events can be compared as a list. Further tests cover references between objects
 * in a template, the stripping of style tags from text, and images that size themselves from a
 * sprite.
 */
#include "UiTestScene.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::RectTransform;
using engine::Toggle;
using engine::Vector2;

class ControlTest : public uitest::UiScene {
protected:
    // Makes a toggle that starts off, with a child image as its check mark and an optional group,
    // where null means none. The listener is attached last, so nothing done during setup reaches
    // the recorder.
    Toggle& MakeToggle(const std::string& name, Vector2 centre, engine::ToggleGroup* group)
    {
        RectTransform& rect = Box(name, centre, {80, 80});
        rect.GetGameObject().AddComponent<engine::Image>();
        RectTransform& check = Fill("Check", &rect);
        // The check mark takes no part in hit tests, so a tap lands on the box's own image, which
        // is what makes the toggle tappable.
        check.GetGameObject().AddComponent<engine::Image>().SetRaycastTarget(false);
        Toggle& toggle = rect.GetGameObject().AddComponent<Toggle>();
        toggle.SetIsOnWithoutNotify(false);
        toggle.SetGraphic(check.GetGameObject().GetComponent<engine::Image>());
        toggle.SetGroup(group);
        toggle.OnValueChanged().Subscribe(rec.Listener<bool>(name));
        return toggle;
    }
};

TEST_F(ControlTest, ATapFlipsAToggleAndItsCheckMarkFollows)
{
    Toggle& sound = MakeToggle("Sound", {360, 640}, nullptr);
    driver.TapAt({360, 640});
    driver.TapAt({360, 640});
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"Sound(True)", "Sound(False)"}));
    EXPECT_FLOAT_EQ(sound.GetGraphic()->CanvasRendererAlpha(), 0.0f);
    // The silent setter still has to update the check mark: alpha goes to 1 while the recorder
    // keeps its two entries.
    sound.SetIsOnWithoutNotify(true);
    EXPECT_FLOAT_EQ(sound.GetGraphic()->CanvasRendererAlpha(), 1.0f);
    EXPECT_EQ(rec.Entries().size(), 2u) << "set without telling the listeners";
}

TEST_F(ControlTest, AToggleGroupKeepsOneOn)
{
    // The group sits at y 1000, away from the toggles at y 640, so it cannot catch their taps.
    auto& group = Box("Tabs", {360, 1000}, {10, 10}).GetGameObject().AddComponent<engine::ToggleGroup>();
    Toggle& first = MakeToggle("First", {200, 640}, &group);
    Toggle& second = MakeToggle("Second", {400, 640}, &group);
    driver.Step(1); // the group starts with none on and turns the first on
    EXPECT_TRUE(first.IsOn());
    // Drops the event raised when the group turned the first toggle on, so that the next list
    // holds only what the tap caused.
    rec.Clear();

    driver.TapAt({400, 640});
    EXPECT_TRUE(second.IsOn());
    EXPECT_FALSE(first.IsOn());
    // The old toggle reports off before the new one reports on, so a listener never hears of two
    // being on at once.
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"First(False)", "Second(True)"}));

    driver.TapAt({400, 640}); // the last one on cannot be switched off
    EXPECT_TRUE(second.IsOn());
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&second}));

    group.SetAllowSwitchOff(true);
    driver.TapAt({400, 640});
    EXPECT_FALSE(group.AnyTogglesOn());
    // Turned on again first, because the tap left none on and SetAllTogglesOff would otherwise
    // have nothing to do.
    second.SetIsOn(true);
    group.SetAllTogglesOff(false);
    EXPECT_EQ(group.GetFirstActiveToggle(), nullptr);
}

TEST_F(ControlTest, SiblingTogglesInATemplateFindTheGroupOnTheirParent)
{
    // Group paths start at the toggle's own object. ".." is Dots, and "../../Dots" climbs to the
    // canvas and comes down again, which works only if Dots already hangs under the canvas when
    // the path is resolved. "../../../.." climbs past the root; the toggle then gets no group, and
    // the rest of the template is still built.
    const engine::Json description = engine::ParseJson(R"({"name": "Dots", "rect": {"sizeDelta": [300, 40]},
        "components": [{"type": "ToggleGroup"}],
        "children": [{"name": "Dot1", "rect": {"anchoredPosition": [-50, 0], "sizeDelta": [40, 40]},
                      "components": [{"type": "Image"}, {"type": "Toggle", "group": ".."}]},
                     {"name": "Dot2", "rect": {"anchoredPosition": [50, 0], "sizeDelta": [40, 40]},
                      "components": [{"type": "Image"}, {"type": "Toggle", "group": "../../Dots"}]},
                     {"name": "Lost", "rect": {}, "components": [{"type": "Toggle", "group": "../../../.."}]}]})")
                                         .value;
    engine::GameObject* dots = engine::Templates::InstantiateJson(description, &canvas.GetGameObject(), "dots");
    ASSERT_NE(dots, nullptr);
    auto* group = dots->GetComponent<engine::ToggleGroup>();
    EXPECT_EQ(dots->Find("Dot1")->GetComponent<Toggle>()->Group(), group);
    EXPECT_EQ(dots->Find("Dot2")->GetComponent<Toggle>()->Group(), group);
    EXPECT_EQ(dots->Find("Lost")->GetComponent<Toggle>()->Group(), nullptr) << "no object above the root";
}

TEST_F(ControlTest, ASliderClampsItsValueAndMovesItsFillAndHandle)
{
    RectTransform& rect = Box("Slider", {360, 640}, {400, 40});
    rect.GetGameObject().AddComponent<engine::Image>();
    RectTransform& fillArea = Fill("FillArea", &rect);
    RectTransform& fill = Fill("Fill", &fillArea);
    RectTransform& handleArea = Fill("HandleArea", &rect);
    RectTransform& handle = Box("Handle", {0, 20}, {20, 40}, &handleArea);
    auto& slider = rect.GetGameObject().AddComponent<engine::Slider>();
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    // Set before the values, since it is the upper limit they are clamped to.
    slider.SetMaxValue(10);
    slider.OnValueChanged().Subscribe(rec.Listener<float>("value"));

    // 12 is clamped to 10 and raises one event that carries the clamped value. Setting 10 next
    // changes nothing, which is why the list has a single entry.
    slider.SetValue(12);
    slider.SetValue(10); // unchanged: no event
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"value(10)"}));
    slider.SetWholeNumbers(true);
    slider.SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 3.0f);
    // 2.6 becomes 3, which is 3 / 10 of the range. The fill's far edge and the handle are placed
    // by that fraction through their anchors, so they follow the slider's size.
    EXPECT_NEAR(fill.AnchorMax().x, 0.3f, 1e-6f);
    EXPECT_NEAR(handle.AnchorMin().x, 0.3f, 1e-6f);

    // A press three quarters along sets the value there.
    driver.TapAt({160 + 300, 640});
    EXPECT_FLOAT_EQ(slider.Value(), 8.0f); // 7.5 rounded half to even
    slider.SetDirection(engine::Slider::Direction::RightToLeft);
    driver.TapAt({160 + 300, 640});
    // The slider spans x 160 to 560, so the press is 0.75 from the left and, in this direction,
    // 0.25 from the start. That gives 2.5, which rounds to the even 2.
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    // The fill now grows from the right edge, so its left edge stands at 1 - 0.2 = 0.8.
    EXPECT_NEAR(fill.AnchorMin().x, 0.8f, 1e-6f);
}

TEST_F(ControlTest, TypingIntoAnInputFieldUpdatesItsLabelsAndEndsTheEdit)
{
    RectTransform& rect = Box("Name", {360, 640}, {300, 60});
    rect.GetGameObject().AddComponent<engine::Image>();
    auto& text = Fill("Text", &rect).GetGameObject().AddComponent<engine::Label>();
    // Neither label takes raycasts, so a press inside the box reaches the field's own image.
    text.SetRaycastTarget(false);
    auto& placeholder = Fill("Placeholder", &rect).GetGameObject().AddComponent<engine::Label>();
    placeholder.SetRaycastTarget(false);
    auto& field = rect.GetGameObject().AddComponent<engine::InputField>();
    field.SetTextComponent(&text);
    field.SetPlaceholder(&placeholder);
    field.SetCharacterLimit(6);
    field.OnValueChanged().Subscribe(rec.Listener<const std::string&>("changed"));
    field.OnEndEdit().Subscribe(rec.Listener<const std::string&>("ended"));
    EXPECT_TRUE(placeholder.Enabled());

    // Types as a user would and then ends the edit. The whole text arrives as one change, already
    // cut to the limit, followed by one end event, after which the field has lost focus.
    ASSERT_TRUE(driver.TypeText("Canvas/Name", "蚂蚁Ant123"));
    EXPECT_EQ(field.Text(), "蚂蚁Ant1") << "cut to six characters, not bytes";
    EXPECT_EQ(driver.ReadLabel("Canvas/Name/Text"), "蚂蚁Ant1");
    EXPECT_FALSE(placeholder.Enabled());
    EXPECT_EQ(rec.Entries(), (std::vector<std::string>{"changed(蚂蚁Ant1)", "ended(蚂蚁Ant1)"}));
    EXPECT_FALSE(field.IsFocused());

    field.SetContentType(engine::InputField::ContentType::Password);
    // The label shows one mark per character, six here, though the text takes ten bytes in UTF-8.
    // Only the display is masked; the field keeps the real text, as the last check shows.
    EXPECT_EQ(text.Text(), "******");
    field.SetInteractable(false);
    // A field that is not interactable refuses the typing and reports it by returning false, with
    // its text untouched.
    EXPECT_FALSE(driver.TypeText("Canvas/Name", "x"));
    EXPECT_EQ(field.Text(), "蚂蚁Ant1");
}

TEST(Label, RichTextTagsAreStyleNotText)
{
    struct Case {
        const char* text;
        const char* visible;
    };
    // Only known tags are removed, along with their closing forms. An opening tag without its
    // partner still goes, while an unknown tag, a comparison sign, or a "<b" that never reaches
    // its ">" stays as text.
    const Case cases[] = {
        {"<color=#9C49FA><size=40>12</size></color>", "12"},
        {"<b>Bold</b> and <i>italic</i>", "Bold and italic"},
        {"<#FF0000>red</color>", "red"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
        {"<color=red>open", "open"},
        {"a <b", "a <b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::TextGraphic::StripRichTextTags(c.text), c.visible) << c.text;
    }
    engine::testing::Driver driver;
    auto& name = RectTransform::CreateObject("Name").GetGameObject().AddComponent<engine::RichLabel>();
    name.SetText("<b>Player</b>");
    EXPECT_EQ(name.VisibleText(), "Player");
    name.SetRichText(false); // a player's name is shown as typed
    EXPECT_EQ(name.VisibleText(), "<b>Player</b>");
}

TEST_F(ControlTest, AnImageTakesItsSpritesNativeSize)
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "icon_gold";
    sprite->rect = {0, 0, 200, 100};
    engine::Sprites::Register(sprite);
    RectTransform& rect = Box("Icon", {360, 640}, {10, 10});
    auto& image = rect.GetGameObject().AddComponent<engine::Image>();
    // Fetched by name from the registry, which must hold the sprite before this line.
    image.SetSprite(engine::Sprites::Named("icon_gold"));
    image.SetNativeSize();
    EXPECT_TRUE(rect.SizeDelta() == Vector2(200, 100));
    EXPECT_FLOAT_EQ(image.PreferredWidth(), 200.0f);

    // A separate copy, so the registered sprite keeps its own density. At 200 pixels per unit the
    // 200 x 100 picture comes out half as large, 100 x 50.
    auto dense = std::make_shared<engine::Sprite>(*sprite);
    dense->pixelsPerUnit = 200;
    image.SetSprite(dense);
    image.SetNativeSize();
    EXPECT_TRUE(rect.SizeDelta() == Vector2(100, 50));

    // An unknown name still gives a sprite object that carries the name but no size, so callers
    // get no null here.
    image.SetSprite(engine::Sprites::Named("not_in_any_atlas"));
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(image.GetSprite()->name, "not_in_any_atlas");
    image.SetNativeSize();
    EXPECT_TRUE(rect.SizeDelta() == Vector2(100, 50)) << "a sprite without a size leaves the rectangle";
    // Fill amounts are limited to 1 at the top.
    image.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
    // The registry is shared by the whole process, so it is emptied here to keep icon_gold out of
    // later tests.
    engine::Sprites::Clear();
}

} // namespace
