/*
 * Each test builds one widget under a shared canvas, then passes a name and a pixel rectangle to
 * ExpectGolden as its last act. That method steps the driver, renders, cuts out the rectangle and
 * either stores it or compares it with the kept PNG of that name. The rectangles are fitted to the
 * widgets' sizes and positions, so moving or resizing a widget means changing its rectangle and
 * its picture together.
 */
#include "RenderScene.h"

#include "engine/ui/Label.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace rendertest {
namespace {

// Small crops compared exactly with pictures kept beside the tests: the pipeline is integer and the
// fonts are the distribution's, so any difference is a change to look at. On a mismatch the actual
// crop and a difference picture go into the test output folder; ANT_BLESS_GOLDENS=1 rewrites the
// kept pictures from the current drawing.
class GoldenCrop : public RenderScene {
public:
    // The base is constructed before the member, so MakeCanvas can already be used to bind the
    // reference. On 200 x 160 the middle is (100, 80), where the button and the ring are placed.
    GoldenCrop() : RenderScene(200, 160), canvas(MakeCanvas("Canvas").GetGameObject()) {}

    // The rectangle is half open: x1 and y1 are left out, so {38, 56, 162, 104} gives 124 x 48
    // pixels. Nothing is clamped here, so it has to lie within the frame.
    engine::Texture2D Crop(const engine::Frame& frame, const engine::raster::PixelRect& r) const
    {
        engine::Texture2D crop(r.Width(), r.Height());
        for (int y = r.y0; y < r.y1; ++y) {
            for (int x = r.x0; x < r.x1; ++x) {
                crop.SetPixel(x - r.x0, y - r.y0, Color(frame.At(x, y)));
            }
        }
        return crop;
    }

    // Returns void because the ASSERT macros leave the function with a plain return. They end this
    // method only, not the test that called it.
    void ExpectGolden(const std::string& name, const engine::raster::PixelRect& area)
    {
        driver.Step(1);
        const engine::Texture2D actual = Crop(Render(), area);
        const std::filesystem::path kept =
            std::filesystem::path(ANT_TEST_FIXTURES_DIR) / "render/fixtures/golden" / (name + ".png");
        // Only the exact value "1" counts. The early return means that a blessing run compares
        // nothing.
        if (const char* bless = std::getenv("ANT_BLESS_GOLDENS"); bless != nullptr && std::string(bless) == "1") {
            const auto bytes = actual.EncodeToPNG();
            std::ofstream(kept, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
            return;
        }
        std::ifstream file(kept, std::ios::binary);
        // A file that cannot be opened reads as no bytes, which the LoadImage check then reports
        // with the path. The extra parentheses keep the line from being parsed as a function
        // declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        engine::Texture2D expected(0, 0);
        ASSERT_TRUE(expected.LoadImage(bytes)) << "no kept picture " << kept;
        // Both sizes must agree before the loops, which index the kept picture by the size of the
        // actual one.
        ASSERT_EQ(expected.Width(), actual.Width());
        ASSERT_EQ(expected.Height(), actual.Height());
        int differing = 0;
        engine::Texture2D difference(actual.Width(), actual.Height());
        for (int y = 0; y < actual.Height(); ++y) {
            for (int x = 0; x < actual.Width(); ++x) {
                // Compared as Color32, the form a PNG can hold, so float noise below one colour
                // step does not count as a difference.
                const bool same = Color32(actual.GetPixel(x, y)) == Color32(expected.GetPixel(x, y));
                differing += same ? 0 : 1;
                difference.SetPixel(x, y, same ? Color::Black() : Color::Magenta());
            }
        }
        // An EXPECT lets the method go on after a failure, so that the two pictures below are
        // still written.
        EXPECT_EQ(differing, 0) << name << ": pixels differ from " << kept;
        if (differing > 0) {
            std::filesystem::create_directories("test-output");
            // The list holds pointers so that the textures are not copied into it.
            for (const auto& [suffix, picture] :
                 {std::pair<const char*, const engine::Texture2D*>{".actual.png", &actual},
                  {".difference.png", &difference}}) {
                const auto encoded = picture->EncodeToPNG();
                std::ofstream(std::filesystem::path("test-output") / (name + suffix), std::ios::binary)
                    .write(reinterpret_cast<const char*>(encoded->data()),
                           static_cast<std::streamsize>(encoded->size()));
            }
        }
    }

    engine::GameObject& canvas;
};

TEST_F(GoldenCrop, ANineSlicedButtonWithItsLabel)
{
    engine::Image& button = MakeImage("Button", canvas, Color(0.2f, 0.5f, 0.9f, 1), {100, 80}, {120, 44});
    button.SetSprite(engine::Sprites::Find("Shapes/RoundedRect"));
    button.SetType(engine::Image::Type::Sliced);
    engine::RectTransform& text = engine::RectTransform::CreateObject("Text", &button.GetGameObject());
    // Anchors at the parent's corners with a zero size delta stretch the text over the whole
    // button, so centring the label centres it in the button.
    text.SetAnchorMin({0, 0});
    text.SetAnchorMax({1, 1});
    text.SetSizeDelta({0, 0});
    auto& label = text.GetGameObject().AddComponent<engine::Label>();
    label.SetText("OK");
    label.SetFontSize(24);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    // The button covers x 40 to 160 and y 58 to 102. The crop adds two pixels on each side, so a
    // spill over the edge shows too.
    ExpectGolden("button", {38, 56, 162, 104});
}

TEST_F(GoldenCrop, ARunOfGlyphs)
{
    engine::RectTransform& text = engine::RectTransform::CreateObject("Text", &canvas);
    text.SetSizeDelta({190, 30});
    auto& label = text.GetGameObject().AddComponent<engine::Label>();
    label.SetText("Ant 蚂蚁 123 Юя");
    label.SetFontSize(20);
    label.SetColor({1, 0.9f, 0.2f, 1});
    // Exactly the 190 x 30 text box around the screen's middle: 100 ± 95 and 80 ± 15.
    ExpectGolden("glyphs", {5, 65, 195, 95});
}

TEST_F(GoldenCrop, ARadialRing)
{
    engine::Image& ring = MakeImage("Ring", canvas, Color(1, 0.5f, 0, 1), {100, 80}, {60, 60});
    ring.SetSprite(engine::Sprites::Find("Shapes/Ring"));
    ring.SetType(engine::Image::Type::Filled);
    ring.SetFillMethod(engine::Image::FillMethod::Radial360);
    ring.SetFillOrigin(2);
    // 0.7 of the turn is 252 degrees, so the crop shows both ends of the arc and a gap of 108
    // degrees.
    ring.SetFillAmount(0.7f);
    ExpectGolden("ring", {68, 48, 132, 112});
}

} // namespace
} // namespace rendertest
