// Images take taps only where their sprite's alpha reaches the threshold, reading the pixels the renderer
// draws with: here an atlas sprite whose texture only names a PNG under the resources (a round picture
// in the shipped garden atlas, opaque inside its circle, clear in its corners).

#include "RenderScene.h"

#include "engine/render/SpriteAtlas.h"

namespace rendertest {
namespace {

class ImageAlphaHit : public RenderScene {};

TEST_F(ImageAlphaHit, TapsPassThroughClearPixelsOfAPictureNamedByItsAtlas)
{
    const std::shared_ptr<const engine::SpriteAtlas> atlas =
        engine::SpriteAtlas::Load("SpriteAtlas/DecorateAtlas/Garden");
    ASSERT_TRUE(atlas);
    engine::Canvas& canvas = MakeCanvas("Canvas");
    engine::Image& image = MakeImage("Tulips", canvas.GetGameObject(), Color::White(), {60, 40}, {60, 60});
    image.SetSprite(atlas->GetSprite("Tulips"));
    ASSERT_TRUE(image.GetSprite() && image.GetSprite()->texture);
    driver.Step(1);
    engine::GameObject* tulips = &image.GetGameObject();
    const engine::Vector2 centre{60, 40};
    const engine::Vector2 corner{32, 12};
    struct Row {
        float threshold;
        bool centreHit;
        bool cornerHit;
    };
    for (const Row row : {Row{0.0f, true, true}, Row{0.5f, true, false}, Row{1.5f, false, false}}) {
        image.SetAlphaHitTestMinimumThreshold(row.threshold);
        EXPECT_EQ(driver.ObjectAt(centre) == tulips, row.centreHit) << row.threshold;
        EXPECT_EQ(driver.ObjectAt(corner) == tulips, row.cornerHit) << row.threshold;
    }
    // A sprite with no pixels anywhere draws as its tint: it takes the tap.
    image.SetAlphaHitTestMinimumThreshold(0.5f);
    image.SetSprite(engine::Sprites::Named("NoPictureHere"));
    EXPECT_EQ(driver.ObjectAt(corner), tulips);
}

} // namespace
} // namespace rendertest
