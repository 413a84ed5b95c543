/*
 * Draws small canvases through the full driver and checks the resulting pixels, often by counting
 * those of one colour. Each test builds its images under the fixture's canvas, calls Draw, which
 * steps the driver once and then renders, and reads the returned frame. Expected counts come from
 * plain geometry, with slack where an edge runs across pixels. Tests that go through several cases
 * in one canvas destroy what a case made before the next one, since anything left over would be
 * counted again.
 */
#include "RenderScene.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Material.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Mask.h"

#include <cmath>
#include <functional>
#include <vector>

namespace rendertest {
namespace {

// An overlay canvas on a 200 x 200 screen: canvas units are pixels.
class UiDraw : public RenderScene {
public:
    UiDraw() : RenderScene(200, 200), canvas(MakeCanvas("Canvas").GetGameObject()) {}

    // Without a parent the image goes on the canvas. The centre is measured from a corner of the
    // parent's rectangle, so {25, 25} is the middle of a 50 x 50 parent.
    engine::Image& Square(const std::string& name, const Color& color, Vector2 centre = {100, 100},
                          Vector2 size = {100, 100}, engine::GameObject* parent = nullptr)
    {
        return MakeImage(name, parent != nullptr ? *parent : canvas, color, centre, size);
    }

    // The step comes first so that what was added, changed or destroyed since the last picture is
    // taken up before rendering.
    const engine::Frame& Draw()
    {
        driver.Step(1);
        return Render();
    }

    engine::GameObject& canvas;
};

TEST_F(UiDraw, ImageTypesCoverTheirShareOfTheRectangle)
{
    struct Case {
        const char* name;
        std::function<void(engine::Image&)> setup;
        int expected;
        int slack;
    };
    const std::vector<Case> cases = {
        {"simple on whole pixels", [](engine::Image&) {}, 10000, 0},
        {"horizontal fill of a quarter",
         [](engine::Image& i) {
             i.SetType(engine::Image::Type::Filled);
             i.SetFillMethod(engine::Image::FillMethod::Horizontal);
             i.SetFillAmount(0.25f);
         },
         2500, 0},
        {"vertical fill from the top",
         [](engine::Image& i) {
             i.SetType(engine::Image::Type::Filled);
             i.SetFillMethod(engine::Image::FillMethod::Vertical);
             i.SetFillOrigin(1);
             i.SetFillAmount(0.5f);
         },
         5000, 0},
        {"radial half",
         [](engine::Image& i) {
             i.SetType(engine::Image::Type::Filled);
             i.SetFillMethod(engine::Image::FillMethod::Radial360);
             i.SetFillAmount(0.5f);
         },
         5000, 100},
        {"radial eighth, counter-clockwise",
         [](engine::Image& i) {
             i.SetType(engine::Image::Type::Filled);
             i.SetFillMethod(engine::Image::FillMethod::Radial360);
             i.SetFillClockwise(false);
             // An eighth of the square about its centre is a triangle with two legs of 50: 50 x 50
             // / 2 = 1250.
             i.SetFillAmount(0.125f);
         },
         1250, 50},
        {"radial 90 about a corner, a third",
         [](engine::Image& i) {
             i.SetType(engine::Image::Type::Filled);
             i.SetFillMethod(engine::Image::FillMethod::Radial90);
             // A third of 90 degrees is 30, so the edge meets the far side at 57.7 and the area is
             // 100 x 57.7 / 2, about 2887.
             i.SetFillAmount(1.0f / 3.0f);
         },
         // A third of the right angle from the top edge: a triangle of 100 x 100 tan(30).
         static_cast<int>(std::lround(5000.0 * std::tan(3.14159265 / 6.0))), 60},
        {"nothing at zero",
         [](engine::Image& i) {
             i.SetType(engine::Image::Type::Filled);
             i.SetFillAmount(0.0f);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        engine::Image& image = Square("Image", Color::Red());
        image.SetSprite(engine::Sprites::Find("TestWhite")); // without a sprite an image ignores its type
        c.setup(image);
        const engine::Frame& frame = Draw();
        EXPECT_NEAR(frame.Count(kRed, 2), c.expected, c.slack) << c.name;
        engine::Destroy(image.GetGameObject());
    }
}

// A count can't tell one quarter from another, so single pixels are looked at, each 40 from the
// centre both ways. Rows count upwards: y 140 is in the upper half.
TEST_F(UiDraw, RadialFillsTurnFromTheirOrigin)
{
    engine::Image& image = Square("Image", Color::Red());
    image.SetSprite(engine::Sprites::Find("TestWhite"));
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Radial360);
    image.SetFillOrigin(2); // from the top, clockwise: the right half first
    image.SetFillAmount(0.25f);
    const engine::Frame& frame = Draw();
    EXPECT_TRUE(Same(frame.At(140, 140), kRed)) << "upper right quarter";
    EXPECT_TRUE(Same(frame.At(60, 140), kBlack)) << "upper left stays empty";
    EXPECT_TRUE(Same(frame.At(140, 60), kBlack)) << "lower right stays empty";
}

TEST_F(UiDraw, TiledImagesRepeatTheirCentreAtItsOwnSize)
{
    // A 4 x 2 picture, left half red, right half green, 1 pixel per unit... drawn 4 x 2 units a tile.
    auto texture = std::make_shared<engine::Texture2D>(4, 2, "Halves");
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            texture->SetPixel(x, y, x < 2 ? Color::Red() : Color::Green());
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "Halves";
    sprite->texture = texture;
    sprite->rect = engine::Rect(0, 0, 4, 2);
    sprite->pixelsPerUnit = 10.0f; // canvas reference 100 per unit: 10 canvas units per sprite pixel
    // 120 x 20 units hold three whole tiles of 40 x 20, with the left edge at 100 - 60 = 40.
    engine::Image& image = Square("Tiles", Color::White(), {100, 100}, {120, 20});
    image.SetSprite(sprite);
    image.SetType(engine::Image::Type::Tiled);
    const engine::Frame& frame = Draw();
    // 40-unit tiles from x 40: red on [40, 60), green on [60, 80), red again on [80, 100), ...
    const int xs[] = {45, 65, 85, 105, 125, 145};
    for (int i = 0; i < 6; ++i) {
        // Each probe sits 5 pixels into a 20-pixel stripe, away from the seams, where filtering
        // could mix the colours.
        EXPECT_TRUE(Same(frame.At(xs[i], 100), i % 2 == 0 ? kRed : kGreen, 2)) << "x " << xs[i];
    }
    const engine::raster::PixelRect ink = frame.InkBounds(kBlack);
    EXPECT_EQ(ink.x0, 40);
    EXPECT_EQ(ink.x1, 160);
    EXPECT_EQ(ink.y1 - ink.y0, 20);
}

TEST_F(UiDraw, MasksClipTheirChildren)
{
    struct Case {
        const char* name;
        std::function<engine::GameObject&(UiDraw&)> setup; // gives the parent of the red content
        int expected;
        int slack;
    };
    const std::vector<Case> cases = {
        {"a rect mask cuts to its rectangle",
         [](UiDraw& t) -> engine::GameObject& {
             // The viewport's own image is clear, and still the content is cut to 60 x 40 = 2400,
             // so a rect mask doesn't need ink.
             engine::Image& frame = t.Square("Viewport", Color::Clear(), {100, 100}, {60, 40});
             frame.GetGameObject().AddComponent<engine::RectMask2D>();
             return frame.GetGameObject();
         },
         2400, 0},
        {"a turned rect mask cuts by stencil",
         [](UiDraw& t) -> engine::GameObject& {
             engine::Image& frame = t.Square("Viewport", Color::Clear(), {100, 100}, {60, 60});
             frame.GetGameObject().AddComponent<engine::RectMask2D>();
             // Turning keeps the area at 60 x 60 = 3600, but its edges now cross pixels at a
             // slant, hence the slack.
             frame.GetTransform().SetLocalEulerAngles({0, 0, 45});
             return frame.GetGameObject();
         },
         3600, 60},
        {"a circle mask cuts to its ink",
         [](UiDraw& t) -> engine::GameObject& {
             // An 80-wide circle has a radius of 40, and half a pixel more for its rim gives pi x
             // 40.5 x 40.5, about 5153.
             engine::Image& frame = t.Square("Round", Color::White(), {100, 100}, {80, 80});
             frame.SetSprite(engine::Sprites::Find("Shapes/Circle"));
             frame.GetGameObject().AddComponent<engine::Mask>().SetShowMaskGraphic(false);
             return frame.GetGameObject();
         },
         // Every pixel the circle inks at all masks: its anti-aliased rim counts too.
         static_cast<int>(std::lround(3.14159265 * 40.5 * 40.5)), 150},
        {"nested masks cut to both",
         [](UiDraw& t) -> engine::GameObject& {
             engine::Image& outer = t.Square("Outer", Color::White(), {100, 100}, {100, 100});
             outer.GetGameObject().AddComponent<engine::Mask>().SetShowMaskGraphic(false);
             // The inner mask is 200 tall but the outer only 100, so the overlap is 50 x 100.
             // Content under it has to pass both masks.
             engine::Image& inner = t.Square("Inner", Color::White(), {50, 50}, {50, 200}, &outer.GetGameObject());
             inner.GetGameObject().AddComponent<engine::Mask>().SetShowMaskGraphic(false);
             return inner.GetGameObject();
         },
         50 * 100, 0},
    };
    for (const Case& c : cases) {
        engine::GameObject& parent = c.setup(*this);
        // Content far larger than any mask.
        engine::RectTransform& content = engine::RectTransform::CreateObject("Content", &parent);
        content.SetSizeDelta({400, 400});
        content.GetGameObject().AddComponent<engine::Image>().SetColor(Color::Red());
        const engine::Frame& frame = Draw();
        EXPECT_NEAR(frame.Count(kRed, 2), c.expected, c.slack) << c.name;
        // The Mask graphics are white and the content red, so a single white pixel would mean that
        // a mask's own picture was drawn.
        EXPECT_EQ(frame.Count(Color32{255, 255, 255, 255}), 0) << c.name << ": hidden mask graphics stay hidden";
        for (engine::GameObject* child : canvas.Children()) {
            engine::Destroy(*child);
        }
    }
}

// SetShowMaskGraphic isn't called here, so the graphic shows by default. The 20 x 20 child covers
// 400 of the 2500 blue pixels, which also shows the order of drawing.
TEST_F(UiDraw, AShownMaskGraphicDrawsUnderItsChildren)
{
    engine::Image& frame = Square("Frame", Color::Blue(), {100, 100}, {50, 50});
    frame.GetGameObject().AddComponent<engine::Mask>();
    Square("Inner", Color::Red(), {25, 25}, {20, 20}, &frame.GetGameObject());
    const engine::Frame& picture = Draw();
    EXPECT_EQ(picture.Count(kBlue), 2500 - 400);
    EXPECT_EQ(picture.Count(kRed), 400);
}

TEST_F(UiDraw, FadeGroupsAndRendererAlphaMultiply)
{
    engine::Image& image = Square("Image", Color(1, 1, 1, 0.8f));
    image.GetGameObject().AddComponent<engine::FadeGroup>().SetAlpha(0.5f);
    canvas.AddComponent<engine::FadeGroup>().SetAlpha(0.5f);
    image.SetCanvasRendererAlpha(0.5f);
    // 0.1 x 255 = 25.5, which a tolerance of 1 around 26 accepts on either side of the rounding.
    const engine::Frame& frame = Draw();
    // 0.8 x 0.5 x 0.5 x 0.5 = 0.1 of white over black.
    EXPECT_NEAR(frame.Count(Color32{26, 26, 26, 255}, 1), 10000, 0);
}

TEST_F(UiDraw, MaterialsShadeByTheirShaderName)
{
    Square("Under", Color::Red(), {100, 100}, {200, 200});
    engine::Image& image = Square("Top", Color::White(), {100, 100}, {200, 200});

    // The guide's hole: the colour everywhere but a rounded rectangle at the centre, in local units.
    auto hole = std::make_shared<engine::Material>(engine::Shader::Find("Ant/Shader/GuideHoleMask"));
    hole->SetColor({0, 0, 0, 0.6f});
    // Both squares fill the screen, so the hole's centre 0, 0 is pixel 100, 100, and half sizes of
    // 40 and 20 span x 60 to 140 and y 80 to 120.
    hole->SetVector("_HoleCenter", {0, 0, 0, 0});
    hole->SetVector("_HoleHalfSize", {40, 20, 0, 0});
    hole->SetFloat("_CornerRadius", 10);
    hole->SetFloat("_Softness", 2);
    image.SetMaterial(hole);
    const engine::Frame& masked = Draw();
    EXPECT_TRUE(Same(masked.At(100, 100), kRed)) << "inside the hole";
    EXPECT_TRUE(Same(masked.At(135, 100), kRed)) << "inside, near the side";
    EXPECT_TRUE(Same(masked.At(100, 150), Color32{102, 0, 0, 255}, 1)) << "outside: 60 % black over red";
    // The corner's arc is centred 30, 10 from the middle. This pixel lies about 9 further both
    // ways, some 13 from the arc's centre, beyond the radius of 10 and the softness of 2.
    EXPECT_TRUE(Same(masked.At(139, 119), Color32{102, 0, 0, 255}, 1)) << "the rounded corner is cut off";

    image.SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Custom/UI-Gray")));
    image.SetColor(Color::Green());
    // All three channels are equal although the tint is green, so the tint is applied before the
    // greying.
    EXPECT_TRUE(Same(Draw().At(100, 100), Color32{149, 149, 149, 255}, 1)) << "grey of green";

    // The capture has to be open before the material is made and first drawn, or the one warning
    // could be missed. The second Draw shows that a later frame doesn't repeat it.
    engine::ScopedLogCapture log;
    image.SetMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Nobody/Knows")));
    EXPECT_TRUE(Same(Draw().At(100, 100), kGreen)) << "an unknown shader draws as the default";
    Draw();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "warned once";
}

TEST_F(UiDraw, ASkeletonGraphicDrawsNothing)
{
    // Its rectangle still takes taps; with no art there is nothing to see, not even a white quad.
    Square("Under", Color::Red());
    engine::RectTransform& rect = engine::RectTransform::CreateObject("Spine", &canvas);
    rect.SetSizeDelta({100, 100});
    rect.GetGameObject().AddComponent<engine::SkeletonGraphic>();
    EXPECT_EQ(Draw().Count(kRed), 10000);
}

} // namespace
} // namespace rendertest
