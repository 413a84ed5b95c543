// The screen walk's measures: contrast ratios of known colours and the large-text threshold, the median
// pixel of a known frame, and on a drawn screen the contrast of labels with the frame drawn without
// them, a text that runs out of its rectangle and the tappable buttons that overlap.

#include "engine/testing/ScreenChecks.h"

#include "engine/core/GameObject.h"
#include "engine/render/Frame.h"
#include "engine/render/RenderCounters.h"
#include "engine/render/raster/PixelOps.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

namespace Checks = engine::testing::ScreenChecks;
using engine::Color;

// A string that does not parse turns into black, so a mistyped colour shows up as a wrong ratio in
// the test that uses it and not as a parse error.
Color Hex(const char* text) { return engine::ColorUtility::ParseHtmlString(text).value_or(Color::Black()); }

TEST(ScreenChecks, ContrastRatiosOfKnownColoursAndTheLargeTextThreshold)
{
    struct Row {
        const char* fill;
        const char* background;
        double ratio;
    };
    // White on black is the upper end of the scale: (1.0 + 0.05) / (0.0 + 0.05) = 21. The two
    // greys on white differ by one step per channel and lie on either side of 4.5, so a small
    // error in the luminance curve would show.
    for (const Row row :
         {Row{"#FFFFFF", "#000000", 21.0}, Row{"#777777", "#FFFFFF", 4.4781}, Row{"#767676", "#FFFFFF", 4.5422},
          Row{"#4A3426", "#FFF3E0", 10.5773}, Row{"#FFFFFF", "#4CAF50", 2.7796}}) {
        SCOPED_TRACE(std::string(row.fill) + " on " + row.background);
        const double a = Checks::RelativeLuminance(Hex(row.fill));
        const double b = Checks::RelativeLuminance(Hex(row.background));
        EXPECT_NEAR(Checks::ContrastRatio(a, b), row.ratio, 1e-3);
        EXPECT_NEAR(Checks::ContrastRatio(b, a), row.ratio, 1e-3) << "the lighter goes on top either way";
    }
    // An outline counts when it stands out more than the fill; a faded fill stands out less.
    EXPECT_NEAR(Checks::ContrastOver(Hex("#FFFFFF"), Hex("#3A2A1A"), Hex("#4CAF50")), 4.9509, 1e-3);
    // Without an outline the fill alone counts, which gives the same 2.7796 as the last row of the
    // table. With the dark outline above, the result is the outline's own contrast with the green,
    // since 4.95 beats 2.78.
    EXPECT_NEAR(Checks::ContrastOver(Hex("#FFFFFF"), std::nullopt, Hex("#4CAF50")), 2.7796, 1e-3);
    // The fill is blended over the background by its alpha before it is measured. Opaque black on
    // this green would score about 7.56 (21 / 2.7796); at alpha 0 nothing but the green is left,
    // so the ratio is 1.
    EXPECT_NEAR(Checks::ContrastOver(Color(0, 0, 0, 0), std::nullopt, Hex("#4CAF50")), 1.0, 1e-9);

    struct Size {
        float pixels;
        bool bold;
        double required;
    };
    // The limits are inclusive: regular text counts as large from 24 pixels and bold text from 19.
    // Just below them, at 23.9 and 18.9, the stricter 4.5 still holds.
    for (const Size size :
         {Size{23.9f, false, 4.5}, Size{24.0f, false, 3.0}, Size{18.9f, true, 4.5}, Size{19.0f, true, 3.0}}) {
        EXPECT_EQ(Checks::RequiredContrast(size.pixels, size.bold), size.required) << size.pixels;
    }
}

TEST(ScreenChecks, WordsOfEveryScriptHoldALetterAndSignsDoNot)
{
    struct Case {
        const char* text;
        bool letter;
    };
    // The signs are picked to sit close to letters. The multiplication sign in "×3" lies among the
    // accented Latin letters in Unicode, and the full-width "！" shares a block with "ＡＢ", so a
    // test by code range alone would take them for letters. An empty text holds no letter.
    for (const Case& c :
         {Case{"Claim", true}, Case{"x2", true}, Case{"Lv 3", true}, Case{"Zurück", true}, Case{"é", true},
          Case{"Продолжить", true}, Case{"続ける", true}, Case{"계속", true}, Case{"ＡＢ", true}, Case{"", false},
          Case{"0/5", false}, Case{"+1", false}, Case{"12:30", false}, Case{"✕", false}, Case{"❚❚", false},
          Case{"↻", false}, Case{"…", false}, Case{"×3", false}, Case{"。！", false}}) {
        EXPECT_EQ(Checks::HoldsALetter(c.text), c.letter) << c.text;
    }
}

TEST(ScreenChecks, TheMedianPixelOfAKnownFrame)
{
    // Ten columns: six blue, then four white; one black pixel in the corner.
    engine::raster::PixelBuffer buffer(10, 10, false);
    // Rectangles are left, top or bottom, right, and the opposite edge, with the end excluded: 0
    // to 6 is six columns. The black pixel is painted last because it replaces a blue one, leaving
    // 59 blue, 40 white and 1 black. The median is then a colour that is really in the frame,
    // where an average would be a blend of them.
    buffer.ClearColor(engine::raster::Premultiply(engine::raster::PackRgba(32, 64, 160, 255)), {0, 0, 6, 10});
    buffer.ClearColor(engine::raster::Premultiply(engine::raster::PackRgba(255, 255, 255, 255)), {6, 0, 10, 10});
    buffer.ClearColor(engine::raster::Premultiply(engine::raster::PackRgba(0, 0, 0, 255)), {0, 0, 1, 1});
    const engine::Frame frame(buffer);
    EXPECT_EQ(engine::Color32(*Checks::MedianPixel(frame, {0, 0, 10, 10})), engine::Color32(32, 64, 160, 255));
    EXPECT_EQ(engine::Color32(*Checks::MedianPixel(frame, {5, 0, 10, 10})), engine::Color32(255, 255, 255, 255))
        << "four white columns of five";
    // The rectangle runs past the 10 by 10 frame, so the four white pixels from 8 to 10 are what
    // is left to measure. The next rectangle lies wholly outside and has no pixel, hence the empty
    // result.
    EXPECT_EQ(engine::Color32(*Checks::MedianPixel(frame, {8, 8, 40, 40})), engine::Color32(255, 255, 255, 255))
        << "clipped to the frame";
    EXPECT_FALSE(Checks::MedianPixel(frame, {20, 20, 30, 30}).has_value());
}

// Builds a canvas whose reference resolution equals the screen size, 720 by 1280, so one canvas
// unit is one pixel and the positions in the tests can be read as pixels. The helpers add objects
// under it; a test then steps the driver once before it measures.
class ScreenChecksOnAScreen : public ::testing::Test {
protected:
    ScreenChecksOnAScreen() : driver(ANT_RESOURCES_DIR)
    {
        driver.SetScreenSize(720, 1280);
        engine::RectTransform& rect = engine::RectTransform::CreateObject("Canvas");
        rect.GetGameObject().AddComponent<engine::Canvas>();
        auto& scaler = rect.GetGameObject().AddComponent<engine::CanvasScaler>();
        scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({720, 1280});
        rect.GetGameObject().AddComponent<engine::GraphicRaycaster>();
        canvas = &rect.GetGameObject();
    }

    // Both anchors sit in the parent's lower left corner, so the size delta is the full size and
    // the position is the centre counted from that corner, with y upwards. A box at {200, 600}
    // sized {200, 100} covers x 100 to 300 and y 550 to 650.
    engine::GameObject& Box(const std::string& name, engine::GameObject& parent, engine::Vector2 centre,
                            engine::Vector2 size)
    {
        engine::RectTransform& rect = engine::RectTransform::CreateObject(name, &parent);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return rect.GetGameObject();
    }
    engine::Image& Panel(const std::string& name, engine::GameObject& parent, engine::Vector2 centre,
                         engine::Vector2 size, const char* colour)
    {
        auto& image = Box(name, parent, centre, size).AddComponent<engine::Image>();
        image.SetColor(Hex(colour));
        return image;
    }
    // The label is anchored to the middle of its parent and takes no raycasts, so a text laid over
    // a button does not catch its taps. The default 28 pixels is above the large-text limit, so
    // such a label needs a ratio of 3.0.
    engine::Label& Text(const std::string& name, engine::GameObject& parent, const std::string& text,
                        const char* colour, float fontSize = 28.0f, engine::Vector2 size = {200, 60})
    {
        engine::RectTransform& rect = engine::RectTransform::CreateObject(name, &parent);
        rect.SetAnchorMin({0.5f, 0.5f});
        rect.SetAnchorMax({0.5f, 0.5f});
        rect.SetSizeDelta(size);
        auto& label = rect.GetGameObject().AddComponent<engine::Label>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        label.SetColor(Hex(colour));
        label.SetAlignment(engine::TextAnchor::MiddleCenter);
        label.SetRaycastTarget(false);
        return label;
    }
    // The button goes on whatever Find returns for the name, so names must be unique under the
    // canvas. Panel returns the image and not the object, which is why it is looked up again.
    engine::Button& Tappable(const std::string& name, engine::Vector2 centre, engine::Vector2 size)
    {
        Panel(name, *canvas, centre, size, "#5BC0DE");
        return canvas->Find(name)->AddComponent<engine::Button>();
    }
    // The label's contrast against the frame drawn without any label.
    Checks::TextContrast Measure(const engine::Label& label)
    {
        // The switch is static and outlasts this call, so it is turned back right after the one
        // render that needs it. With the labels drawn, the glyphs' own pixels would enter the
        // median and shift the background.
        engine::RenderCounters::SetLabelsHidden(true);
        const engine::Frame under = driver.Render();
        engine::RenderCounters::SetLabelsHidden(false);
        const auto area = Checks::ScreenArea(*label.GetRectTransform());
        EXPECT_TRUE(area.has_value());
        // The helper returns a value, so it cannot use ASSERT, which returns from the function
        // without one. Missing areas and backgrounds are reported as failures and replaced by
        // defaults to carry on.
        const auto background = Checks::MedianPixel(under, area.value_or(engine::raster::PixelRect{}));
        EXPECT_TRUE(background.has_value());
        return Checks::LabelContrast(label, background.value_or(Color::Black()));
    }

    engine::testing::Driver driver;
    engine::GameObject* canvas = nullptr;
};

TEST_F(ScreenChecksOnAScreen, ALabelIsMeasuredAgainstTheFrameDrawnWithoutIt)
{
    engine::Image& cream = Panel("Cream", *canvas, {200, 1000}, {300, 120}, "#FFF3E0");
    engine::Image& green = Panel("Green", *canvas, {520, 1000}, {300, 120}, "#4CAF50");
    engine::Label& dark = Text("Dark", cream.GetGameObject(), "Settings", "#4A3426");
    engine::Label& white = Text("White", green.GetGameObject(), "Claim", "#FFFFFF");
    driver.Step(1);

    const Checks::TextContrast onCream = Measure(dark);
    EXPECT_NEAR(onCream.ratio, 10.5773, 0.01);
    EXPECT_NEAR(onCream.fontPixels, 28.0f, 0.5f);
    // At 28 pixels the label is large text even without bold, so 3.0 is enough. The white label's
    // 2.78 stays below even that.
    EXPECT_EQ(onCream.required, 3.0);
    const Checks::TextContrast plain = Measure(white);
    EXPECT_NEAR(plain.ratio, 2.7796, 0.01);
    EXPECT_LT(plain.ratio, plain.required) << "white on green fails even as large text";

    auto& outline = white.GetGameObject().AddComponent<engine::Outline>();
    outline.SetEffectColor(Hex("#3A2A1A"));
    EXPECT_NEAR(Measure(white).ratio, 4.9509, 0.01) << "a dark outline carries it";
    white.GetGameObject().AddComponent<engine::FadeGroup>().SetAlpha(0.0f);
    // The outline from the step before is still attached, so a ratio of 1 means the fade group's
    // alpha weakens the outline as well as the fill.
    EXPECT_NEAR(Measure(white).ratio, 1.0, 1e-6) << "a faded label does not stand out at all";

    // Twice the screen: the same text is twice as many pixels high, 28 of a 720-wide screen.
    driver.SetScreenSize(1440, 2560);
    driver.Step(1);
    EXPECT_NEAR(Measure(dark).fontPixels, 28.0f, 0.5f);
    dark.SetFontSize(20.0f);
    // The font is judged at the 720-wide size, where 20 is below 24. On this screen it is drawn 40
    // pixels high and would pass for large text if the raw height were used.
    EXPECT_EQ(Measure(dark).required, 4.5);
}

TEST_F(ScreenChecksOnAScreen, ATextThatWrapsPastItsRectangleOverflowsAndAShortOneFits)
{
    engine::GameObject& holder = Box("Holder", *canvas, {360, 640}, {400, 400});
    // The three labels lie on top of one another in the holder, which does no harm here because
    // the overflow check is asked about one label at a time.
    engine::Label& fits = Text("Fits", holder, "Claim", "#000000", 28, {200, 60});
    engine::Label& wraps = Text("Wraps", holder, "Collect the badge in the card collection", "#000000", 28, {200, 60});
    engine::Label& word = Text("Word", holder, "Unbelievablylongword", "#000000", 28, {120, 60});
    driver.Step(1);
    EXPECT_FALSE(Checks::TextOverflow(fits).has_value());
    const std::optional<std::string> down = Checks::TextOverflow(wraps);
    ASSERT_TRUE(down.has_value());
    // Text is centred vertically, so extra lines spill out at both ends of the rectangle and both
    // edges must be named.
    EXPECT_NE(down->find("past the top"), std::string::npos) << *down;
    EXPECT_NE(down->find("past the bottom"), std::string::npos) << *down;
    EXPECT_TRUE(Checks::TextOverflow(word).has_value()) << "a word longer than the line breaks into more lines";
}

TEST_F(ScreenChecksOnAScreen, OnlyButtonsATapReachesCountAndOneInsideAnotherIsNoOverlap)
{
    engine::Button& a = Tappable("A", {200, 600}, {200, 100});
    engine::Button& b = Tappable("B", {330, 600}, {200, 100});       // overlaps A by 70
    engine::Button& inner = Tappable("Inner", {150, 600}, {60, 40}); // inside A
    engine::Button& hidden = Tappable("Hidden", {200, 400}, {200, 100});
    engine::Button& under = Tappable("Under", {300, 400}, {200, 100});       // overlaps Hidden
    Panel("Cover", *canvas, {200, 400}, {120, 120}, "#000000");              // on top of Hidden's centre
    engine::Button& disabled = Tappable("Disabled", {400, 650}, {100, 100}); // overlaps B
    disabled.SetInteractable(false);
    driver.Step(1);

    EXPECT_TRUE(Checks::TapReaches(a.GetGameObject()));
    EXPECT_FALSE(Checks::TapReaches(hidden.GetGameObject())) << "the cover takes the tap";
    // A pair keeps the order of the list passed in, A before B, while the set makes the order
    // between pairs irrelevant. Three overlaps are left out: Inner lies wholly within A, Hidden
    // has its centre covered, and Disabled is not interactable although it shares 80 by 50 pixels
    // with B.
    std::set<std::pair<std::string, std::string>> found;
    for (const Checks::ButtonOverlap& overlap :
         Checks::OverlappingButtons({&a, &b, &inner, &hidden, &under, &disabled})) {
        found.emplace(overlap.first->Name(), overlap.second->Name());
    }
    EXPECT_EQ(found, (std::set<std::pair<std::string, std::string>>{{"A", "B"}}));
}

TEST_F(ScreenChecksOnAScreen, AButtonHalfUnderAMasksEdgeOverlapsOnlyWithItsShownPart)
{
    // A list's viewport whose last row reaches 20 past its bottom edge, over a button below the list.
    engine::GameObject& viewport = Box("Viewport", *canvas, {360, 900}, {400, 200});
    viewport.AddComponent<engine::RectMask2D>();
    // The viewport covers y 800 to 1000, and the row, placed from its lower left corner, covers
    // 780 to 880. The button below ends at 790, so the two share 10 pixels that lie entirely in
    // the part the mask cuts off.
    Panel("Row", viewport, {200, 30}, {200, 100}, "#5BC0DE");
    engine::Button& row = viewport.Find("Row")->AddComponent<engine::Button>();
    engine::Button& below = Tappable("Below", {360, 765}, {200, 50});
    driver.Step(1);

    ASSERT_TRUE(Checks::TapReaches(row.GetGameObject()));
    ASSERT_TRUE(Checks::TapReaches(below.GetGameObject()));
    EXPECT_TRUE(Checks::OverlappingButtons({&row, &below}).empty()) << "the row's hidden part takes no tap";

    // Disabling the mask brings back the row's lower 20 pixels and with them the shared strip from
    // 780 to 790. No frame is stepped in between, so the check must read the mask's present state.
    viewport.GetComponent<engine::RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(Checks::OverlappingButtons({&row, &below}).size(), 1u) << "without the mask the rows overlap";
}

} // namespace
