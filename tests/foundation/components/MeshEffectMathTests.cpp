#include "foundation/components/MeshEffectMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace MeshEffectMath;

// A 100 x 40 sprite (texture coordinates 0..1) with left and right borders of 20 each, drawn at its
// own size at the origin.
SliceLines HorizontalBordersAtNativeSize()
{
    return ComputeSliceLines({0, 0, 1, 1}, {0.2f, 0, 0.8f, 1}, {}, {20, 0, 20, 0}, {0, 0, 100, 40}, {100, 40});
}

TEST(MeshEffectMath, SliceLinesFollowPaddingBordersAndTheRectangle)
{
    const SliceLines lines = ComputeSliceLines({0, 0, 1, 1}, {0.25f, 0.1f, 0.75f, 0.9f}, {2, 3, 4, 5}, {10, 6, 10, 6},
                                               {-50, -20, 100, 40}, {100, 40});
    EXPECT_EQ(lines.position[0], (std::array<float, 4>{-48, -40, 40, 46}));
    EXPECT_EQ(lines.position[1], (std::array<float, 4>{-17, -14, 14, 15}));
    EXPECT_EQ(lines.uv[0], (std::array<float, 4>{0, 0.25f, 0.75f, 1}));
    EXPECT_EQ(lines.uv[1], (std::array<float, 4>{0, 0.1f, 0.9f, 1}));
}

TEST(MeshEffectMath, BordersFollowTheRectangleAndShrinkToFit)
{
    // Drawn at half the element's width: borders halve.
    EXPECT_EQ(AdjustBorders({20, 5, 20, 5}, {0, 0, 50, 40}, {100, 40}), engine::Vector4(10, 5, 10, 5));
    // Borders wider than the rectangle shrink to share it.
    EXPECT_EQ(AdjustBorders({30, 0, 10, 0}, {0, 0, 20, 40}, {0, 40}), engine::Vector4(15, 0, 5, 0));
}

TEST(MeshEffectMath, HorizontalFillCutsTheBordersAndShrinksTheCentre)
{
    struct Case {
        float fill;
        int kept;
        std::array<float, 4> position;
        std::array<float, 4> uv;
    };
    const Case cases[] = {
        // Half: the left border and the first half of the centre (whose texture range stays whole).
        {0.5f, 2, {0, 20, 50, 100}, {0, 0.2f, 0.8f, 1}},
        // 0.9: the right border up to half its width, with half its texture.
        {0.9f, 3, {0, 20, 80, 90}, {0, 0.2f, 0.8f, 0.9f}},
        {1.0f, 3, {0, 20, 80, 100}, {0, 0.2f, 0.8f, 1}},
        // 0.1: half of the left border, with half its texture.
        {0.1f, 1, {0, 10, 80, 100}, {0, 0.1f, 0.8f, 1}},
        {0.0f, 1, {0, 0, 80, 100}, {0, 0, 0.8f, 1}},
    };
    for (const Case& c : cases) {
        SliceLines lines = HorizontalBordersAtNativeSize();
        ClipByFill(lines, 0, c.fill);
        EXPECT_EQ(lines.kept[0], c.kept) << c.fill;
        EXPECT_EQ(lines.kept[1], 3) << c.fill;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(lines.position[0][k], c.position[k], 1e-4f) << c.fill << " line " << k;
            EXPECT_NEAR(lines.uv[0][k], c.uv[k], 1e-6f) << c.fill << " line " << k;
        }
    }
}

TEST(MeshEffectMath, FullFillWithoutALastBorderStaysFinite)
{
    SliceLines lines = ComputeSliceLines({0, 0, 1, 1}, {0.2f, 0, 1, 1}, {}, {20, 0, 0, 0}, {0, 0, 100, 40}, {100, 40});
    ClipByFill(lines, 0, 1.0f);
    EXPECT_FLOAT_EQ(lines.position[0][3], 100.0f);
    EXPECT_FLOAT_EQ(lines.uv[0][3], 1.0f);

    SliceLines empty = ComputeSliceLines({0, 0, 1, 1}, {0.2f, 0, 0.8f, 1}, {}, {20, 0, 20, 0}, {0, 0, 0, 0}, {0, 0});
    ClipByFill(empty, 0, 0.5f);
    for (const float line : empty.position[0]) {
        EXPECT_TRUE(std::isfinite(line));
    }
}

TEST(MeshEffectMath, QuadsGoColumnByColumnAndSkipAnUnfilledCentre)
{
    SliceLines lines = HorizontalBordersAtNativeSize();
    const std::vector<SliceQuad> all = SliceQuads(lines, true);
    ASSERT_EQ(all.size(), 9u);
    // Column 0 first, rows bottom to top.
    EXPECT_EQ(all[0].positionMin, engine::Vector2(0, 0));
    EXPECT_EQ(all[0].positionMax, engine::Vector2(20, 0));
    EXPECT_EQ(all[3].positionMin, engine::Vector2(20, 0));
    EXPECT_EQ(all[4].uvMin, engine::Vector2(0.2f, 0));
    EXPECT_EQ(all[4].uvMax, engine::Vector2(0.8f, 1));
    EXPECT_EQ(SliceQuads(lines, false).size(), 8u);

    ClipByFill(lines, 0, 0.5f);
    const std::vector<SliceQuad> half = SliceQuads(lines, true);
    ASSERT_EQ(half.size(), 6u);
    EXPECT_FLOAT_EQ(half.back().positionMax.x, 50.0f);
}

TEST(MeshEffectMath, MirroringBothAxesTurnsByHalfATurn)
{
    const engine::Rect rect(-50, -20, 100, 40);
    const engine::Vector3 p(-40, 15, 3);
    EXPECT_EQ(Mirror(p, rect, true, false), engine::Vector3(40, 15, 3));
    EXPECT_EQ(Mirror(p, rect, false, true), engine::Vector3(-40, -15, 3));
    EXPECT_EQ(Mirror(p, rect, true, true), engine::Vector3(40, -15, 3));
    EXPECT_EQ(Mirror(p, {0, 0, 100, 40}, true, true), engine::Vector3(140, 25, 3));
}

TEST(MeshEffectMath, TapPointsMapIntoSpritePixels)
{
    // A 40 x 40 sprite with 10-pixel borders drawn 100 x 40 (the borders stay 10 wide).
    const engine::Vector2 rect(100, 40);
    const engine::Vector2 sprite(40, 40);
    const engine::Vector4 border(10, 10, 10, 10);
    struct Case {
        SpriteSpread spread;
        engine::Vector2 local;
        engine::Vector2 expected;
    };
    const Case cases[] = {
        {SpriteSpread::Stretched, {50, 20}, {20, 20}},
        {SpriteSpread::Stretched, {100, 40}, {40, 40}},
        {SpriteSpread::Sliced, {5, 5}, {5, 5}},     // first border
        {SpriteSpread::Sliced, {95, 35}, {35, 35}}, // last border
        {SpriteSpread::Sliced, {50, 20}, {20, 20}}, // centre, by its share
        {SpriteSpread::Sliced, {30, 20}, {15, 20}},
        {SpriteSpread::Tiled, {35, 20}, {15, 20}}, // 25 into the centre wraps to 5
        {SpriteSpread::Tiled, {15, 20}, {15, 20}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 mapped = MapToSpritePixels(c.local, rect, sprite, c.spread, border, border);
        EXPECT_EQ(mapped, c.expected) << static_cast<int>(c.spread) << " at " << c.local.x << ", " << c.local.y
                                      << " got " << mapped.x << ", " << mapped.y;
    }
}

std::array<engine::Vector3, 4> Glyph(float left, float width, float bottom, float height)
{
    return {engine::Vector3(left, bottom, 0), engine::Vector3(left, bottom + height, 0),
            engine::Vector3(left + width, bottom + height, 0), engine::Vector3(left + width, bottom, 0)};
}

TEST(MeshEffectMath, GlyphsBendOntoTheCircle)
{
    // A glyph centred at x = 0 stays where it was, upright.
    auto centred = Glyph(-5, 10, 0, 20);
    const auto before = centred;
    BendQuadOntoCircle(centred, 100.0f, 1.0f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(centred[k].x, before[k].x, 1e-4f);
        EXPECT_NEAR(centred[k].y, before[k].y, 1e-4f);
    }

    // A glyph a quarter of the circle to the right has its centre on the circle's right side and is
    // turned by a quarter clockwise: its height then runs along +x.
    const float quarter = 100.0f * 3.14159265f / 2.0f;
    auto right = Glyph(quarter - 5, 10, 0, 20);
    BendQuadOntoCircle(right, 100.0f, 1.0f);
    EXPECT_NEAR(right[0].x, 90.0f, 1e-3f);  // lower left: 10 inside the circle
    EXPECT_NEAR(right[1].x, 110.0f, 1e-3f); // upper left: 10 outside
    EXPECT_NEAR(right[0].y - right[3].y, 10.0f, 1e-3f);
    EXPECT_NEAR(right[0].y, 10.0f - 100.0f + 5.0f, 1e-3f);

    // Twice the spacing coefficient carries the same glyph twice as far round.
    auto far = Glyph(quarter / 2 - 5, 10, 0, 20);
    BendQuadOntoCircle(far, 100.0f, 2.0f);
    EXPECT_NEAR(far[0].x, 90.0f, 1e-3f);
}

} // namespace
