// What the renderer records for the screen checks: the named sprites drawn without a picture, and a
// frame drawn with its labels left out.

#include "RenderScene.h"

#include "engine/render/RenderCounters.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"

namespace rendertest {
namespace {

using RenderCounters = RenderScene;

// Renders the same scene twice, with and without labels, and reads the missing pictures after the
// first pass. The four sprite cases are an image naming none, an image whose sprite has a picture,
// and an image and a world sprite whose names lead to no picture.
TEST_F(RenderCounters, OnlyNamedSpritesWithoutAPictureAreCountedAndLabelsCanBeLeftOut)
{
    MakeCamera("Main", 0);
    engine::Canvas& canvas = MakeCanvas("Canvas");
    engine::GameObject& root = canvas.GetGameObject();
    MakeImage("Panel", root, Color::Blue(), {30, 40}, {40, 40}); // names no sprite: a plain panel
    engine::Image& pictured = MakeImage("Pictured", root, Color::White(), {60, 40}, {10, 10});
    pictured.SetSprite(engine::Sprites::Find("TestWhite"));
    engine::Image& missing = MakeImage("Coin", root, Color::White(), {90, 40}, {10, 10});
    missing.SetSprite(engine::Sprites::Named("icon_gold_nowhere"));
    engine::SpriteRenderer& ant = MakeSquare("Ant", {0, 3, 0}, 1, Color::White());
    ant.SetSprite(engine::Sprites::Named("ant_walk_nowhere"));
    engine::RectTransform& text = engine::RectTransform::CreateObject("Text", &root);
    text.SetAnchorMin({0, 0});
    text.SetAnchorMax({0, 0});
    text.SetSizeDelta({40, 40});
    // The label's 40 x 40 box lies on the panel, which covers x 10 to 50 and y 20 to 60, the area
    // counted below.
    text.SetAnchoredPosition({30, 40});
    auto& label = text.GetGameObject().AddComponent<engine::Label>();
    label.SetText("WWW");
    label.SetFontSize(30);
    label.SetColor(Color::White());
    label.SetAlignment(engine::TextAnchor::MiddleCenter);

    // Clears what earlier drawing recorded, so the set compared below comes from the next render
    // alone.
    engine::RenderCounters::Reset();
    const engine::Frame& withText = Render();
    // The white "Pictured" image starts at x = 55, outside this area, so white found here can only
    // be the label. The count is taken now because the next Render replaces the fixture's frame.
    const int ink = withText.Count({255, 255, 255, 255}, 40, {10, 20, 50, 60});
    EXPECT_GT(ink, 20) << "the label is drawn over the panel";
    const auto drawn = engine::RenderCounters::MissingPictures();
    // Pairs of sprite name and object path. Comparing whole sets also proves that "Panel" and
    // "Pictured" were not recorded.
    const std::set<std::pair<std::string, std::string>> expected{{"ant_walk_nowhere", "Ant"},
                                                                 {"icon_gold_nowhere", "Canvas/Coin"}};
    EXPECT_EQ(drawn, expected);

    engine::RenderCounters::SetLabelsHidden(true);
    const engine::Frame& without = Render();
    // The switch is static and would outlast this test, so it is turned back right after the one
    // render that needs it.
    engine::RenderCounters::SetLabelsHidden(false);
    EXPECT_EQ(without.Count({255, 255, 255, 255}, 40, {10, 20, 50, 60}), 0) << "only the blue panel is left";
    EXPECT_TRUE(Same(without.At(30, 40), {0, 0, 255, 255}));

    engine::RenderCounters::Reset();
    EXPECT_TRUE(engine::RenderCounters::MissingPictures().empty());
}

} // namespace
} // namespace rendertest
