#include "EffectScene.h"

#include "engine/log/ScopedLogCapture.h"
#include "foundation/components/ExtendImage.h"
#include "foundation/components/ImageEx.h"

namespace effecttest {
namespace {

using ImageEffects = EffectScene;

// A 100 x 40 image whose sprite has left and right borders of 20 pixels each.
ExtendUI::ExtendImage& SlicedBar(engine::GameObject& object, std::shared_ptr<engine::Sprite> sprite)
{
    auto& image = object.AddComponent<ExtendUI::ExtendImage>();
    image.SetSprite(std::move(sprite));
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    image.m_SlicedClipMode = true;
    return image;
}

TEST_F(ImageEffects, ExtendImageCutsTheRightBorderThenShrinksTheCentre)
{
    auto& image = SlicedBar(Element("Bar", {100, 40}), MakeSprite(100, 40, {20, 0, 20, 0}));
    struct Case {
        float fill;
        int quads;
        float right;
        float rightU;
    };
    // The rectangle runs from x = -50 to 50; the centre's texture spans u 0.2 to 0.8.
    const Case cases[] = {
        {0.5f, 6, 0.0f, 0.8f},  // left border and half the centre, the centre's texture whole
        {0.9f, 9, 40.0f, 0.9f}, // the right border to half its width, with half its texture
        {1.0f, 9, 50.0f, 1.0f},
        {0.1f, 3, -40.0f, 0.1f}, // half the left border
    };
    for (const Case& c : cases) {
        image.SetFillAmount(c.fill);
        const engine::VertexHelper mesh = MeshOf(image);
        EXPECT_EQ(mesh.CurrentVertCount(), 4 * c.quads) << c.fill;
        EXPECT_EQ(mesh.CurrentIndexCount(), 6 * c.quads) << c.fill;
        EXPECT_NEAR(MaxPosition(mesh, 0), c.right, 1e-4f) << c.fill;
        EXPECT_NEAR(MaxUv(mesh, 0), c.rightU, 1e-6f) << c.fill;
    }
    // The first quad: lower left, upper left, upper right, lower right, two triangles.
    image.SetFillAmount(1.0f);
    const engine::VertexHelper mesh = MeshOf(image);
    EXPECT_EQ(mesh.Vertices()[0].position, engine::Vector3(-50, -20, 0));
    EXPECT_EQ(mesh.Vertices()[1].position, engine::Vector3(-50, -20, 0)); // the bottom border is empty
    EXPECT_EQ((std::vector<int>(mesh.Indices().begin(), mesh.Indices().begin() + 6)),
              (std::vector<int>{0, 1, 2, 2, 3, 0}));
    // Without fill centre the centre slice is left out.
    image.SetFillCenter(false);
    EXPECT_EQ(MeshOf(image).CurrentVertCount(), 4 * 8);
}

TEST_F(ImageEffects, ExtendImageDrawsAsUsualOutsideItsClipMode)
{
    auto& image = SlicedBar(Element("Bar", {100, 40}), MakeSprite(100, 40, {20, 0, 20, 0}));
    image.SetFillAmount(0.5f);
    const auto ordinary = [&] {
        engine::GameObject& plain = Element("Plain", {100, 40});
        auto& reference = plain.AddComponent<engine::Image>();
        reference.SetSprite(image.GetSprite());
        reference.SetType(image.GetType());
        reference.SetFillMethod(image.GetFillMethod());
        reference.SetFillAmount(image.FillAmount());
        return MeshOf(reference).Vertices();
    };
    const auto positions = [](const std::vector<engine::UIVertex>& vertices) {
        std::vector<engine::Vector3> out;
        for (const auto& v : vertices) {
            out.push_back(v.position);
        }
        return out;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"radial fill", [&] { image.SetFillMethod(engine::Image::FillMethod::Radial360); }},
        {"clip mode off",
         [&] {
             image.SetFillMethod(engine::Image::FillMethod::Horizontal);
             image.m_SlicedClipMode = false;
         }},
        {"no border",
         [&] {
             image.m_SlicedClipMode = true;
             image.SetSprite(MakeSprite(100, 40));
         }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(positions(MeshOf(image).Vertices()), positions(ordinary())) << c.what;
    }
}

TEST_F(ImageEffects, ImageExMirrorsAboutItsCentre)
{
    auto& image = Element("Picture", {100, 40}).AddComponent<ImageEx>();
    image.SetSprite(MakeSprite(100, 40));
    const std::vector<engine::UIVertex> plain = MeshOf(image).Vertices();
    ASSERT_EQ(plain.size(), 4u);
    const int dirty = image.VerticesDirtyCount();

    struct Case {
        bool horizontal;
        bool vertical;
        engine::Vector3 firstCorner;
    };
    for (const Case& c :
         {Case{true, false, {50, -20, 0}}, Case{false, true, {-50, 20, 0}}, Case{true, true, {50, 20, 0}}}) {
        image.FlipHorizontal(c.horizontal);
        image.FlipVertical(c.vertical);
        const std::vector<engine::UIVertex> flipped = MeshOf(image).Vertices();
        EXPECT_EQ(flipped[0].position, c.firstCorner);
        EXPECT_EQ(flipped[0].uv0, plain[0].uv0);
    }
    // Both flips turn every corner by half a turn about the centre.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(MeshOf(image).Vertices()[i].position, -plain[i].position);
    }
    EXPECT_GT(image.VerticesDirtyCount(), dirty);
}

TEST_F(ImageEffects, ImageExTakesTapsOnlyOnOpaquePixels)
{
    engine::GameObject& object = Element("Picture", {100, 100});
    auto& image = object.AddComponent<ImageEx>();
    auto sprite = MakeSprite(4, 4);
    auto texture = std::static_pointer_cast<engine::Texture2D>(sprite->texture);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            texture->SetPixel(x, y, engine::Color(1, 1, 1, x < 2 ? 0.0f : 1.0f));
        }
    }
    image.SetSprite(sprite);
    const engine::Vector2 left{320.0f, 640.0f};
    const engine::Vector2 right{400.0f, 640.0f};
    struct Case {
        float threshold;
        bool leftHit;
        bool rightHit;
    };
    for (const Case& c :
         {Case{0.0f, true, true}, Case{0.5f, false, true}, Case{1.0f, false, true}, Case{1.5f, false, false}}) {
        image.SetAlphaHitTestMinimumThreshold(c.threshold);
        EXPECT_EQ(driver.ObjectAt(left) == &object, c.leftHit) << c.threshold;
        EXPECT_EQ(driver.ObjectAt(right) == &object, c.rightHit) << c.threshold;
    }

    // A texture that cannot be read counts as a hit, with an error; so does an image without a sprite.
    image.SetAlphaHitTestMinimumThreshold(0.5f);
    texture->SetReadable(false);
    {
        engine::ScopedLogCapture log;
        EXPECT_EQ(driver.ObjectAt(left), &object);
        EXPECT_TRUE(log.Contains("not readable", engine::LogLevel::Error));
    }
    image.SetSprite(nullptr);
    EXPECT_EQ(driver.ObjectAt(left), &object);
}

TEST_F(ImageEffects, ImageExTapTestFollowsTheSlices)
{
    // A 40 x 40 sprite with 10-pixel borders whose centre is transparent, stretched over 200 x 40 as a
    // sliced image: the borders take taps, the centre does not.
    engine::GameObject& object = Element("Frame", {200, 40});
    auto& image = object.AddComponent<ImageEx>();
    auto sprite = MakeSprite(40, 40, {10, 10, 10, 10});
    auto texture = std::static_pointer_cast<engine::Texture2D>(sprite->texture);
    texture->Fill(engine::Color(1, 1, 1, 1));
    for (int x = 8; x < 32; ++x) {
        for (int y = 0; y < 40; ++y) {
            texture->SetPixel(x, y, engine::Color(1, 1, 1, 0));
        }
    }
    image.SetSprite(sprite);
    image.SetType(engine::Image::Type::Sliced);
    image.SetAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_EQ(driver.ObjectAt({265.0f, 640.0f}), &object); // 5 into the left border
    EXPECT_EQ(driver.ObjectAt({455.0f, 640.0f}), &object); // 5 into the right border
    EXPECT_NE(driver.ObjectAt({360.0f, 640.0f}), &object); // the centre
    EXPECT_NE(driver.ObjectAt({300.0f, 640.0f}), &object);
}

} // namespace
} // namespace effecttest
