/*
 * Generates the meshes of images and labels and compares vertices, colours and texture coordinates
 * with values worked out by hand. Each test sets up a graphic, calls GenerateMesh on the fixture's
 * one VertexHelper and reads it back; each call replaces the earlier contents, so a test can
 * change a setting and generate again. Positions are in the graphic's own space with the origin at
 * its centre. The last test needs no scene and checks the sprite and texture arithmetic that the
 * expected coordinates rest on.
 */
#include "UiTestScene.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "engine/ui/VertexHelper.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Image;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::VertexHelper;

// Lifts every vertex by one unit, as a text effect would.
class Lift : public engine::BaseMeshEffect {
public:
    // PopulateUIVertex hands back a vertex to edit, and nothing reaches the mesh until SetUIVertex
    // writes it to the same index. The vertex count stays the same, so the loop bound holds.
    void ModifyMesh(VertexHelper& vertices) override
    {
        for (int i = 0; i < vertices.CurrentVertCount(); ++i) {
            engine::UIVertex v = vertices.PopulateUIVertex(i);
            v.position.y += 1.0f;
            vertices.SetUIVertex(v, i);
        }
    }
};

// The sprite takes x 50 to 150 of a 200 x 100 texture, so u runs from 0.25 to 0.75 and v from 0 to
// 1. Its border of 20 is 0.1 of the texture's width but 0.2 of its height.
std::shared_ptr<engine::Sprite> BorderedSprite()
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "panel";
    sprite->texture = std::make_shared<engine::Texture>("atlas", 200, 100);
    sprite->rect = {50, 0, 100, 100};
    sprite->border = {20, 20, 20, 20};
    return sprite;
}

class MeshEffectTest : public uitest::UiScene {
protected:
    Image& MakeImage(Vector2 size)
    {
        engine::RectTransform& rect = Box("Image", {360, 640}, size);
        return rect.GetGameObject().AddComponent<Image>();
    }
    VertexHelper mesh;
};

TEST_F(MeshEffectTest, ASimpleImageIsOneQuadOverItsRectangle)
{
    Image& image = MakeImage({200, 100});
    image.SetColor({1, 0, 0, 0.5f});
    image.GenerateMesh(mesh);
    ASSERT_EQ(mesh.CurrentVertCount(), 4);
    // Two triangles share the diagonal from vertex 0, the lower left, to vertex 2, the upper
    // right. The tests below read these two corners to get a quad's extent.
    EXPECT_EQ(mesh.Indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_TRUE(mesh.Vertices()[0].position == Vector3(-100, -50, 0));
    EXPECT_TRUE(mesh.Vertices()[2].position == Vector3(100, 50, 0));
    EXPECT_EQ(mesh.Vertices()[0].color.r, 255);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(mesh.Vertices()[0].color.a, 128);
    // The stream has one vertex per index, so the two shared corners appear twice: 6 instead of 4.
    EXPECT_EQ(mesh.GetUIVertexStream().size(), 6u);

    // A square sprite with its aspect kept sits in the middle of the wide rectangle.
    auto sprite = BorderedSprite();
    sprite->padding = {10, 0, 0, 0};
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    image.GenerateMesh(mesh);
    ASSERT_EQ(mesh.CurrentVertCount(), 4);
    EXPECT_TRUE(mesh.Vertices()[0].position == Vector3(-40, -50, 0))
        << "square of 100 from x -50, less a tenth of padding";
    EXPECT_TRUE(mesh.Vertices()[2].position == Vector3(50, 50, 0));
    // Padding moves the quad's left edge but not its texture coordinates, which still cover the
    // sprite's whole rectangle.
    EXPECT_TRUE(mesh.Vertices()[0].uv0 == Vector4(0.25f, 0, 0, 0));
    EXPECT_TRUE(mesh.Vertices()[2].uv0 == Vector4(0.75f, 1, 0, 0));
}

TEST_F(MeshEffectTest, ASlicedImageKeepsItsBordersAndCanLeaveOutItsCentre)
{
    Image& image = MakeImage({300, 60});
    image.SetSprite(BorderedSprite());
    image.SetType(Image::Type::Sliced);
    image.GenerateMesh(mesh);
    // Nine slices of four vertices each; no vertices are shared between neighbours.
    ASSERT_EQ(mesh.CurrentVertCount(), 36);
    // First column, first row: the lower-left corner slice, 20 x 20 units.
    EXPECT_TRUE(mesh.Vertices()[0].position == Vector3(-150, -30, 0));
    EXPECT_TRUE(mesh.Vertices()[2].position == Vector3(-130, -10, 0));
    // The inner corner of the border: 0.25 + 20 / 200 = 0.35 across and 20 / 100 = 0.2 up.
    EXPECT_TRUE(mesh.Vertices()[2].uv0 == Vector4(0.35f, 0.2f, 0, 0));
    // Last slice: the upper-right corner.
    EXPECT_TRUE(mesh.Vertices()[34].position == Vector3(150, 30, 0));
    EXPECT_TRUE(mesh.Vertices()[32].position == Vector3(130, 10, 0));

    image.SetFillCenter(false);
    image.GenerateMesh(mesh);
    // Eight slices are left once the centre is dropped.
    EXPECT_EQ(mesh.CurrentVertCount(), 32);

    // A rectangle smaller than both borders squeezes them to fit.
    image.GetRectTransform()->SetSizeDelta({20, 60});
    image.GenerateMesh(mesh);
    // Borders of 20 + 20 don't fit in a width of 20, so each shrinks to 10 and the left one ends
    // at -10 + 10 = 0. The height of 60 has room for both, so the lower border still ends at -30 +
    // 20 = -10.
    EXPECT_TRUE(mesh.Vertices()[2].position == Vector3(0, -10, 0));
}

TEST_F(MeshEffectTest, AFilledImageIsCutAtItsFillAmountFromItsOrigin)
{
    Image& image = MakeImage({200, 100});
    image.SetSprite(BorderedSprite());
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(0.25f);
    image.GenerateMesh(mesh);
    ASSERT_EQ(mesh.CurrentVertCount(), 4);
    // A quarter of 200 is 50, so the quad ends at -100 + 50 = -50, and the texture is cut by the
    // same share instead of being squeezed.
    EXPECT_TRUE(mesh.Vertices()[2].position == Vector3(-50, 50, 0));
    EXPECT_NEAR(mesh.Vertices()[2].uv0.x, 0.25f + 0.5f * 0.25f, 1e-6f);

    image.SetFillOrigin(1);
    image.GenerateMesh(mesh);
    EXPECT_TRUE(mesh.Vertices()[0].position == Vector3(50, -50, 0)) << "filled from the right";

    image.SetFillMethod(Image::FillMethod::Vertical);
    image.SetFillOrigin(0);
    // Origin 0 means the bottom for a vertical fill: half of the 100 height, from -50 up to 0.
    image.SetFillAmount(0.5f);
    image.GenerateMesh(mesh);
    EXPECT_TRUE(mesh.Vertices()[2].position == Vector3(100, 0, 0));

    image.SetFillAmount(0.0f);
    image.GenerateMesh(mesh);
    // An empty fill gives no vertices at all, not a quad without area.
    EXPECT_EQ(mesh.CurrentVertCount(), 0);
}

TEST_F(MeshEffectTest, TextHasAQuadPerCharacterAndEffectsRewriteIt)
{
    engine::RectTransform& rect = Box("Label", {360, 640}, {200, 100});
    auto& label = rect.GetGameObject().AddComponent<engine::Label>();
    label.SetFontSize(20);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetText("<b>ab</b>\n蚂");
    label.GenerateMesh(mesh);
    // Only a, b and the character on the second line get quads; the tags and the line break add
    // none.
    ASSERT_EQ(mesh.CurrentVertCount(), 12);
    // Two lines of 20 in a 100-high box: the first line's top is 20 above the middle.
    EXPECT_TRUE(mesh.Vertices()[0].position == Vector3(-10, 0, 0));
    EXPECT_TRUE(mesh.Vertices()[2].position == Vector3(0, 20, 0));
    EXPECT_TRUE(mesh.Vertices()[8].position == Vector3(-5, -20, 0)) << "the one-character line is centred too";

    // The base mesh is built afresh on each call, so the lift shows once, as a y of 1, however
    // often the label is generated.
    rect.GetGameObject().AddComponent<Lift>();
    label.GenerateMesh(mesh);
    EXPECT_TRUE(mesh.Vertices()[0].position == Vector3(-10, 1, 0));

    auto& outline = rect.GetGameObject().AddComponent<engine::Outline>();
    outline.SetEffectColor({0, 0, 1, 1});
    outline.SetEffectDistance({2, -2});
    label.SetColor({1, 1, 1, 0.5f});
    label.GenerateMesh(mesh);
    // The outline works on the expanded stream, where three characters are 18 vertices. It puts
    // four shifted copies in front of the text itself, making 90.
    ASSERT_EQ(mesh.CurrentVertCount(), 5 * 18);
    const engine::UIVertex shadow = mesh.PopulateUIVertex(0);
    // Both effects show in the first copy: x is -10 + 2, and y is 0 + 1 from the lift - 2 from the
    // outline.
    EXPECT_TRUE(shadow.position == Vector3(-8, -1, 0));
    EXPECT_EQ(shadow.color.b, 255);
    EXPECT_EQ(shadow.color.a, 128) << "the outline takes the graphic's alpha";
    EXPECT_EQ(mesh.PopulateUIVertex(4 * 18).color.r, 255) << "the text itself comes last, on top";
    outline.SetEnabled(false);
    label.GenerateMesh(mesh);
    EXPECT_EQ(mesh.CurrentVertCount(), 12);
}

TEST(SpriteAndTexture, TextureCoordinatesAndBilinearReads)
{
    const auto sprite = BorderedSprite();
    EXPECT_TRUE(sprite->OuterUV() == Vector4(0.25f, 0, 0.75f, 1));
    EXPECT_TRUE(sprite->InnerUV() == Vector4(0.35f, 0.2f, 0.65f, 0.8f));
    engine::Sprite loose;
    loose.rect = {0, 0, 50, 50};
    loose.border = {5, 0, 0, 10};
    // Without a texture the coordinates are relative to the sprite's own 50 x 50 rectangle. The
    // border reads left, bottom, right, top: 5 / 50 gives 0.1 and 1 - 10 / 50 gives 0.8.
    EXPECT_TRUE(loose.OuterUV() == Vector4(0, 0, 1, 1));
    EXPECT_TRUE(loose.InnerUV() == Vector4(0.1f, 0, 1, 0.8f));

    engine::Texture2D texture(2, 1);
    texture.SetPixel(0, 0, engine::Color::Black());
    texture.SetPixel(1, 0, engine::Color::White());
    // The pixel centres lie at u 0.25 and 0.75, so 0.5 is an even mix of black and white.
    EXPECT_TRUE(*texture.GetPixelBilinear(0.5f, 0.5f) == engine::Color(0.5f, 0.5f, 0.5f, 1));
    // Left of the first centre there is nothing to blend with, and the white pixel at the other
    // end must not wrap round.
    EXPECT_TRUE(*texture.GetPixelBilinear(0.0f, 0.0f) == engine::Color::Black()) << "edges clamp";
    texture.SetReadable(false);
    EXPECT_FALSE(texture.GetPixelBilinear(0.5f, 0.5f).has_value());
}

} // namespace
