/*
 * Draws UI text on a small black screen and checks the resulting pixels against what the layout
 * code reports. The rendering tests build labels under the fixture's canvas, step the driver once
 * after setting them up, then render and count pixels by colour. Character quads come from the
 * label's layout and are moved to screen pixels by adding half the screen size. The tests on
 * fitting and word breaking ask for the layout alone, without a frame. The font library and the
 * renderer's thread count are shared state, so the tests that touch them reset them at the end.
 */
#include "RenderScene.h"

#include "engine/render/Font/FontLibrary.h"
#include "engine/render/Font/TextLayout.h"
#include "engine/render/FrameRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/SceneTextLabel.h"

#include <string>

namespace rendertest {
namespace {

// White text on an overlay canvas of a 320 x 120 screen.
class TextDraw : public RenderScene {
public:
    // The base class is built before the members, so the scene already exists when MakeCanvas
    // runs.
    TextDraw() : RenderScene(320, 120), canvas(MakeCanvas("Canvas").GetGameObject()) {}

    template <class L = engine::Label>
    L& MakeLabel(const std::string& text, Vector2 size = {300, 100}, float fontSize = 24)
    {
        // The position is left at its default, which puts the box in the middle of the canvas: 300
        // x 100 on 320 x 120 leaves a margin of 10 on all sides.
        engine::RectTransform& rect = engine::RectTransform::CreateObject("Label", &canvas);
        rect.SetSizeDelta(size);
        auto& label = rect.GetGameObject().template AddComponent<L>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        return label;
    }

    // Ink inside a laid-out character's quad, in screen pixels (the canvas is centred on the screen).
    int InkIn(const engine::Frame& frame, const engine::LaidOutCharacter& c) const
    {
        // 160 and 60 are half of the 320 x 120 screen and must change with it. The casts cut
        // toward zero before the shift, so a quad edge at -149.5 becomes -149 and then pixel 11.
        const engine::raster::PixelRect area{static_cast<int>(c.min.x) + 160, static_cast<int>(c.min.y) + 60,
                                             static_cast<int>(c.max.x) + 160, static_cast<int>(c.max.y) + 60};
        // Ink is counted as whatever is not exactly black, so antialiased edges count and the text
        // colour does not matter.
        return area.Width() * area.Height() - frame.Count(kBlack, 0, area);
    }

    engine::GameObject& canvas;
};

TEST_F(TextDraw, EveryCharacterOfMixedScriptsShowsInk)
{
    // Latin, CJK, kana, Hangul and Cyrillic in one label: each comes from a face that has it.
    const std::string text = "Ant蚂蚁かなカナ한글Юя";
    engine::Label& label = MakeLabel(text);
    driver.Step(1);
    const engine::Frame& frame = Render();
    const engine::TextLayout layout = label.Layout();
    // Characters, not bytes: 3 Latin, 2 CJK, 4 kana, 2 Hangul and 2 Cyrillic make 13, while the
    // UTF-8 string is 31 bytes long.
    ASSERT_EQ(layout.characters.size(), 13u);
    for (std::size_t i = 0; i < layout.characters.size(); ++i) {
        const engine::LaidOutCharacter& c = layout.characters[i];
        const engine::Glyph* glyph = engine::FontLibrary::Get().GlyphOf(c.glyph);
        // Must stop the test here, as the pointer is dereferenced on the next line.
        ASSERT_NE(glyph, nullptr) << "character " << i;
        EXPECT_FALSE(glyph->missing) << "character " << i << " has no face";
        EXPECT_GT(InkIn(frame, c), 0) << "character " << i << " shows no ink";
    }
}

TEST_F(TextDraw, AlignmentPlacesTheInkInTheBox)
{
    struct Case {
        engine::TextAnchor anchor;
        const char* name;
    };
    for (const Case& c :
         {Case{engine::TextAnchor::MiddleLeft, "left"}, Case{engine::TextAnchor::MiddleCenter, "centre"},
          Case{engine::TextAnchor::MiddleRight, "right"}, Case{engine::TextAnchor::UpperLeft, "top"},
          Case{engine::TextAnchor::LowerLeft, "bottom"}}) {
        engine::Label& label = MakeLabel("Hello");
        label.SetAlignment(c.anchor);
        driver.Step(1);
        const engine::raster::PixelRect ink = Render().InkBounds(kBlack);
        // The box spans x 10..310 and y 10..110 on the screen.
        const float middle = (ink.x0 + ink.x1) * 0.5f;
        // Despite its name this is the y of the ink's centre, not its extent.
        const float height = (ink.y0 + ink.y1) * 0.5f;
        // Screen y grows upward here, so the top anchor is checked against y1 near 110 and the
        // bottom one against y0 near 10. The vertical tolerances are wider because ink does not
        // fill its line: "Hello" has no descender, which leaves a gap below it.
        switch (c.anchor) {
        case engine::TextAnchor::MiddleLeft: EXPECT_NEAR(ink.x0, 10, 3) << c.name; break;
        case engine::TextAnchor::MiddleCenter: EXPECT_NEAR(middle, 160, 2) << c.name; break;
        case engine::TextAnchor::MiddleRight: EXPECT_NEAR(ink.x1, 310, 3) << c.name; break;
        case engine::TextAnchor::UpperLeft: EXPECT_NEAR(ink.y1, 110, 6) << c.name; break;
        default: EXPECT_NEAR(ink.y0, 10, 8) << c.name; break;
        }
        // The left anchor also stands for the vertical middle: (10 + 110) / 2 = 60.
        if (c.anchor == engine::TextAnchor::MiddleLeft) {
            EXPECT_NEAR(height, 60, 4) << c.name;
        }
        // InkBounds looks at the whole frame, so a label left over from this case would widen the
        // bounds measured in the next one.
        engine::Destroy(label.GetGameObject());
    }
}

TEST_F(TextDraw, WrappingAddsALineOfInkAndThePreferredSizeFollowsTheLayout)
{
    engine::Label& label = MakeLabel("Hello Hello", {300, 100});
    driver.Step(1);
    const engine::raster::PixelRect one = Render().InkBounds(kBlack);
    // Read before the box is narrowed, because the later height is compared with this one.
    const float oneLine = label.PreferredHeight();
    // 80 is wide enough for one "Hello" at size 24 but not for two, so the text breaks at the
    // space.
    engine::RectTransform::Of(label.GetGameObject())->SetSizeDelta({80, 100});
    driver.Step(1);
    const engine::raster::PixelRect two = Render().InkBounds(kBlack);
    // Sizes are passed in 64ths of a pixel, and the 24 has to match MakeLabel's default font size.
    // Dividing lineHeight64 by 64 as integers drops the fraction, giving a whole-pixel line step.
    const engine::FontMetrics metrics = engine::FontLibrary::Get().Metrics("", 24 * 64);
    // The same word twice: the second line's ink is the first's, one line height lower.
    EXPECT_EQ(two.Height(), one.Height() + metrics.lineHeight64 / 64);
    EXPECT_LT(two.Width(), one.Width());
    EXPECT_FLOAT_EQ(label.PreferredHeight(), oneLine + static_cast<float>(metrics.lineHeight64 / 64));
    EXPECT_GT(label.PreferredWidth(), 80.0f) << "the preferred width is the unwrapped line's";
}

TEST_F(TextDraw, AColourTagColoursItsRunOnly)
{
    engine::Label& label = MakeLabel("<color=#FF0000>RRR</color>BBB");
    label.SetColor(Color::Blue());
    driver.Step(1);
    const engine::Frame& frame = Render();
    const engine::TextLayout layout = label.Layout();
    // The tags take up no characters: only RRR and BBB are laid out, so indices 0 to 2 are red and
    // 3 to 5 keep the label's blue.
    ASSERT_EQ(layout.characters.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const engine::LaidOutCharacter& c = layout.characters[i];
        const engine::raster::PixelRect area{static_cast<int>(c.min.x) + 160, static_cast<int>(c.min.y) + 60,
                                             static_cast<int>(c.max.x) + 160, static_cast<int>(c.max.y) + 60};
        const bool red = i < 3;
        EXPECT_GT(frame.Count(red ? kRed : kBlue, 0, area), 0) << "character " << i;
        // The opposite colour must be wholly absent, which catches a run that starts or ends one
        // character off.
        EXPECT_EQ(frame.Count(red ? kBlue : kRed, 0, area), 0) << "character " << i;
    }
}

TEST_F(TextDraw, OutlineAndDilateThickenTheInk)
{
    engine::RichLabel& plain = MakeLabel<engine::RichLabel>("Ant", {300, 100}, 40);
    plain.SetAlignment(engine::TextAnchor::MiddleCenter);
    driver.Step(1);
    // All 38400 pixels minus the black ones gives the inked area of the plain face, the baseline
    // for the dilated one.
    const int face = 320 * 120 - Render().Count(kBlack);
    plain.SetFaceDilate(0.5f);
    driver.Step(1);
    const int dilated = 320 * 120 - Render().Count(kBlack);
    EXPECT_GT(dilated, face);
    // Dilation goes back to zero so that the outline is the only effect in the next frame.
    plain.SetFaceDilate(0.0f);
    plain.SetOutlineWidth(0.2f);
    plain.SetOutlineColor(Color::Red());
    driver.Step(1);
    const engine::Frame& outlined = Render();
    EXPECT_GT(outlined.Count(kRed, 8), 100) << "an outline in its colour around the face";
    EXPECT_GT(outlined.Count(Color32{255, 255, 255, 255}), 100) << "the face stays white inside it";
}

TEST_F(TextDraw, AutoSizingTakesTheLargestSizeThatFits)
{
    engine::RichLabel& label = MakeLabel<engine::RichLabel>("Autosize me", {150, 40}, 60);
    label.SetEnableAutoSizing(true);
    label.SetFontSizeMin(10);
    label.SetFontSizeMax(60);
    const engine::TextLayout fitted = label.Layout();
    EXPECT_LT(fitted.fontSize, 60.0f);
    EXPECT_LE(fitted.width, 150.0f);
    EXPECT_LE(fitted.height, 40.0f);
    // Proves the chosen size is the largest, not merely one that fits: the same settings with
    // fitting off and the size one higher must overflow the 150 x 40 box in at least one
    // direction. Had 20 been chosen, 21 would have to be too big.
    engine::TextLayoutSettings bigger =
        label.LayoutSettings(engine::RectTransform::Of(label.GetGameObject())->GetRect());
    bigger.autoSize = false;
    bigger.fontSize = fitted.fontSize + 1;
    const engine::TextLayout over = engine::LayOutText(label.Text(), bigger);
    EXPECT_TRUE(over.width > 150.0f || over.height > 40.0f) << "one size up no longer fits";
}

TEST_F(TextDraw, AWordTooLongForItsLineCountsBrokenAndBestFitKeepsItWhole)
{
    // A tall box: the broken word fits by height, so only the broken word can tell the fit to shrink.
    engine::Label& label = MakeLabel("Kostenlos", {90, 100}, 24);
    EXPECT_EQ(label.Layout().wordsBroken, 1);
    // At size 24 the word is wider than 90, so it is split once and takes two lines.
    EXPECT_EQ(label.Layout().lines, 2);
    label.SetText("Free now");
    EXPECT_EQ(label.Layout().wordsBroken, 0) << "a break after a space splits no word";
    EXPECT_EQ(label.Layout().lines, 2);
    label.SetText("Kostenlos");
    label.SetResizeTextForBestFit(true);
    const engine::TextLayout fitted = label.Layout();
    EXPECT_EQ(fitted.wordsBroken, 0);
    // Two lines would still fit the height of 100, so a single line shows that the size shrank to
    // keep the word whole.
    EXPECT_EQ(fitted.lines, 1);
    EXPECT_LT(fitted.fontSize, 24.0f);
    EXPECT_LE(fitted.width, 90.0f);
}

TEST(TextLayoutWithoutFaces, EstimatesSizes)
{
    // An empty resources folder has no App/Fonts: no faces, the estimate (half the size a character).
    engine::testing::Driver driver;
    // The library is one shared instance, so faces found by earlier tests must not reach this one.
    // The reset at the end does the same for later tests.
    engine::FontLibrary::Get().Reset();
    engine::TextLayoutSettings settings;
    settings.fontSize = 20;
    const engine::TextLayout layout = engine::LayOutText("abcd\nef", settings);
    EXPECT_TRUE(layout.estimated);
    // Half of size 20 is 10 a character, so the longer line "abcd" is 40 wide. Two lines of 20
    // make the height 40, and the line break is not counted among the 6 characters.
    EXPECT_FLOAT_EQ(layout.width, 40.0f);
    EXPECT_FLOAT_EQ(layout.height, 40.0f);
    EXPECT_EQ(layout.characters.size(), 6u);
    engine::FontLibrary::Get().Reset();
}

TEST_F(TextDraw, ASceneLabelDrawsInItsFontMaterialsFaceColour)
{
    engine::SceneTextLabel& label = MakeLabel<engine::SceneTextLabel>("HHH", {300, 100}, 40);
    label.SetFaceColor(Color::Green());
    driver.Step(1);
    const int white = Render().Count(Color32{255, 255, 255, 255});
    const int green = last.Count(kGreen);
    EXPECT_GT(green, 0);
    EXPECT_EQ(white, 0) << "no longer painted white";
    // A copy, so the single-threaded pixels survive the next Render.
    const std::vector<Color32> oneThread = last.Pixels();
    engine::FrameRenderer::SetThreads(4);
    EXPECT_EQ(Render().Pixels(), oneThread) << "the same bytes on four threads";
    // The thread count is static and would otherwise carry over into later tests. A failed EXPECT
    // does not leave the test, so this line is still reached.
    engine::FrameRenderer::SetThreads(1);
}

} // namespace
} // namespace rendertest
