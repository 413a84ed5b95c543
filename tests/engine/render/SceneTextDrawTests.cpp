// A scene label is sized in world units (a box's ant count is half a unit high): its glyphs must still
// be drawn from pictures of a readable size, and its layout must keep to its box in those units.

#include "RenderScene.h"

#include "engine/testing/ScreenChecks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneTextLabel.h"

namespace rendertest {
namespace {

class SceneTextDraw : public RenderScene {
public:
    SceneTextDraw() : RenderScene(200, 200) {}
};

TEST_F(SceneTextDraw, ACountHalfAUnitHighDrawsItsDigitsInsideItsBox)
{
    MakeCamera("Main", 0).SetOrthographicSize(1.0f); // 100 pixels a unit
    engine::RectTransform& rect = engine::RectTransform::CreateObject("Count");
    rect.SetSizeDelta({0.9f, 0.7f});
    auto& label = rect.GetGameObject().AddComponent<engine::SceneTextLabel>();
    label.SetText("10");
    label.SetFontSize(0.5f);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(Color::White());
    driver.Step(1);

    const engine::TextLayout layout = label.Layout();
    ASSERT_EQ(layout.characters.size(), 2u);
    EXPECT_NEAR(layout.fontSize, 0.5f, 1e-4f) << "in the label's own units";
    for (const engine::LaidOutCharacter& c : layout.characters) {
        EXPECT_NE(c.glyph, 0u) << "a digit has ink";
        EXPECT_GT(c.max.y - c.min.y, 0.2f) << "a digit is a good part of the half unit high";
    }
    EXPECT_FALSE(engine::testing::ScreenChecks::TextOverflow(label, 0.01f).has_value());

    // Glyph pictures at one pixel drew nothing; at their size the digits show: about 50 pixels high.
    const engine::Frame& frame = Render();
    const int ink = frame.Count({255, 255, 255, 255}, 60, {55, 65, 145, 135});
    EXPECT_GT(ink, 300);
    EXPECT_EQ(frame.Count({255, 255, 255, 255}, 60, {0, 0, 40, 200}), 0) << "nothing outside its box";
}

} // namespace
} // namespace rendertest
