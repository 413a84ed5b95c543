/*
 * Checks the maths that fits a nine-slice mesh to a block measured in cells. Every vertex carries
 * a width tag and a height tag of -1, 0 or +1 for near end, middle and far end. The remap
 * validates the arrays and tags, finds for each tag the axis on which it forms thin end bands,
 * then moves the vertices so that the bands keep their thickness and the middle stretches. The
 * tests cover these steps singly and then together on a generated slab with known results.
 */
#include "ant_logic/pixel/MeshRemapMath.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace M = MeshRemapMath;

// A slab 10 wide (x), 10 high (y) and 1 thick (z) with vertices on a 5 x 5 lattice at 0, 2, 5, 8, 10 on
// both axes: the outer two lines of each side are the end bands (thickness 2, so 0.2 of the extent).
struct Model {
    std::vector<float> verts;
    std::vector<float> tags;
};

// Fits the lattice values only: 0 and 2 give -1, 5 gives 0, and 8 and 10 give +1.
float TagAt(float coord) { return coord < 3 ? -1.0f : (coord > 7 ? 1.0f : 0.0f); }

// Vertices are written with y outermost, then x, then z, so vertex v has x line (v / 2) % 5 and y
// line v / 10. The remap test relies on this order. Flipping negates the width tags and leaves the
// positions alone.
Model Slab(bool flipWidth = false)
{
    const float lattice[] = {0, 2, 5, 8, 10};
    Model m;
    for (const float y : lattice) {
        for (const float x : lattice) {
            for (const float z : {0.0f, 1.0f}) {
                m.verts.insert(m.verts.end(), {x, y, z});
                const float tx = TagAt(x);
                m.tags.insert(m.tags.end(), {flipWidth ? -tx : tx, TagAt(y)});
            }
        }
    }
    return m;
}

TEST(MeshRemapMath, RecognisesTagChannels)
{
    struct Case {
        std::vector<float> xy;
        bool expected;
    };
    // At least one -1 is required, because ordinary texture coordinates made of 0 and 1 would
    // otherwise pass as tags.
    const Case cases[] = {
        {{}, false},
        {{-1, 0, 1}, false},                 // odd length
        {{0, 1, 1, 0}, false},               // no -1 anywhere
        {{-1, 0, 0.99995f, 1}, true},        // within 1e-4 of +1
        {{-0.99995f, 0.00005f, 1, 1}, true}, // within 1e-4 of -1 and of 0
        {{-1, 0, 0.9f, 1}, false},           // 0.9 is no tag
        {{-1, 0.5f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M::IsTagChannel(c.xy), c.expected) << "size " << c.xy.size();
    }
}

TEST(MeshRemapMath, ExactTagSetsNegativeFlagOnlyForMinusOne)
{
    bool hasNeg = false;
    EXPECT_TRUE(M::IsExactTag(1.0f, hasNeg));
    EXPECT_TRUE(M::IsExactTag(0.0f, hasNeg));
    EXPECT_FALSE(hasNeg);
    // A value slightly past -1 still counts as the tag, so the tolerance applies on both sides.
    EXPECT_TRUE(M::IsExactTag(-1.00005f, hasNeg));
    EXPECT_TRUE(hasNeg);
    EXPECT_FALSE(M::IsExactTag(0.5f, hasNeg));
}

TEST(MeshRemapMath, SmallHelpers)
{
    // The upper limit stays below one half so that two bands always leave some middle: 1 - 2 *
    // 0.49 = 0.02.
    EXPECT_FLOAT_EQ(M::ClampBand(0.6f), 0.49f);
    EXPECT_FLOAT_EQ(M::ClampBand(0.001f), 0.01f);
    EXPECT_FLOAT_EQ(M::ClampBand(0.25f), 0.25f);
    // Halves round away from zero, and a value too large for an int gives the largest int.
    EXPECT_EQ(M::RoundToInt(0.5f), 1);
    EXPECT_EQ(M::RoundToInt(-0.5f), -1);
    EXPECT_EQ(M::RoundToInt(1.49f), 1);
    EXPECT_EQ(M::RoundToInt(-1.6f), -2);
    EXPECT_EQ(M::RoundToInt(1e20f), 2147483647);
    EXPECT_EQ(M::AxisName(0), "X");
    EXPECT_EQ(M::AxisName(1), "Y");
    EXPECT_EQ(M::AxisName(2), "Z");
    EXPECT_EQ(M::AxisName(7), "Z");
    // With width on axis 0 and height on axis 2, the thickness is the axis left over, 1.
    EXPECT_EQ(M::DetectedAxes(0, 2, 0, 0, false, false).ThicknessAxis(), 1);
}

TEST(MeshRemapMath, RemapAxisKeepsBandsAndStretchesTheMiddle)
{
    struct Case {
        float vN;
        int tag;
        float bN;
        int cells;
        float expected;
    };
    // With 4 cells the result runs from -2 to 2. A near vertex at 0.1 lands at -2 + 0.1 = -1.9,
    // its distance from the end unscaled. The middle is stretched by (4 - 0.4) / (1 - 0.4) = 6, so
    // 0.5 gives -1.8 + 0.3 * 6 = 0.
    const Case cases[] = {
        {0.1f, -1, 0.2f, 4, -1.9f}, {0.5f, 0, 0.2f, 4, 0.0f},
        {1.0f, 1, 0.2f, 4, 2.0f},   {0.2f, 0, 0.2f, 4, -1.8f},  // the middle starts where the near band ends
        {0.8f, 0, 0.2f, 4, 1.8f},   {0.3f, -1, 0.0f, 4, -2.0f}, // no band: the near end collapses onto -half
        {0.7f, 1, 0.0f, 4, 2.0f},   {0.9f, 0, 0.5f, 4, -1.5f},  // no middle left: factor 0
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(M::RemapAxis(c.vN, c.tag, c.bN, c.cells), c.expected, 1e-5f)
            << "vN " << c.vN << " tag " << c.tag << " bN " << c.bN;
    }
}

TEST(MeshRemapMath, RemapsASlabOntoTheBlockSize)
{
    const Model m = Slab();
    // The two trailing zeros are the band overrides, and zero means that the detected bands are
    // used.
    const auto result = M::TryRemap(m.verts, m.tags, 4, 2, 0, 0);
    ASSERT_TRUE(result.Ok) << result.FailReason;
    EXPECT_EQ(result.Axes.WidthAxis, 0);
    EXPECT_EQ(result.Axes.HeightAxis, 1);
    EXPECT_EQ(result.Axes.ThicknessAxis(), 2);
    EXPECT_FLOAT_EQ(result.Axes.BxN, 0.2f);
    EXPECT_FLOAT_EQ(result.Axes.ByN, 0.2f);
    EXPECT_FALSE(result.Axes.FlipWidth);
    EXPECT_FLOAT_EQ(result.EffectiveBx, 0.2f);
    // 5 x 5 lattice points, two vertices each: the bands hold 2 of the 5 lines per side.
    EXPECT_EQ(result.TagGroups, (std::vector<int>{8, 4, 8, 4, 2, 4, 8, 4, 8}));
    ASSERT_EQ(result.Verts.size(), m.verts.size());

    const float expectedX[] = {-2.0f, -1.8f, 0.0f, 1.8f, 2.0f};
    const float expectedY[] = {-1.0f, -0.8f, 0.0f, 0.8f, 1.0f};
    for (std::size_t v = 0; v < m.verts.size() / 3; ++v) {
        const std::size_t lx = (v / 2) % 5;
        const std::size_t ly = v / 10;
        EXPECT_NEAR(result.Verts[v * 3], expectedX[lx], 1e-5f) << "vertex " << v;
        EXPECT_NEAR(result.Verts[v * 3 + 1], expectedY[ly], 1e-5f) << "vertex " << v;
        EXPECT_EQ(result.Verts[v * 3 + 2], m.verts[v * 3 + 2]) << "the thickness axis keeps its coordinates";
    }
}

TEST(MeshRemapMath, FlippedTagsKeepEachVertexOnItsSide)
{
    const Model m = Slab(true);
    const auto flipped = M::TryRemap(m.verts, m.tags, 4, 2, 0, 0);
    const auto plain = M::TryRemap(Slab().verts, Slab().tags, 4, 2, 0, 0);
    ASSERT_TRUE(flipped.Ok) << flipped.FailReason;
    EXPECT_TRUE(flipped.Axes.FlipWidth);
    EXPECT_FALSE(flipped.Axes.FlipHeight);
    ASSERT_EQ(flipped.Verts.size(), plain.Verts.size());
    // Here the vertices at x = 10 carry the tag -1. Without the flip they would be sent to the
    // near end and the mesh would be mirrored or folded.
    for (std::size_t i = 0; i < plain.Verts.size(); ++i) {
        EXPECT_NEAR(flipped.Verts[i], plain.Verts[i], 1e-5f) << "value " << i;
    }
}

TEST(MeshRemapMath, OverridesReplaceTheDetectedBandClamped)
{
    const Model m = Slab();
    struct Case {
        float overrideX;
        float expectedBx;
    };
    // Positive overrides are clamped to 0.01 through 0.49, while zero and negative ones keep the
    // detected 0.2.
    const Case cases[] = {{0.6f, 0.49f}, {0.001f, 0.01f}, {0.3f, 0.3f}, {0.0f, 0.2f}, {-1.0f, 0.2f}};
    for (const auto& c : cases) {
        const auto result = M::TryRemap(m.verts, m.tags, 4, 2, c.overrideX, 0);
        ASSERT_TRUE(result.Ok);
        EXPECT_FLOAT_EQ(result.EffectiveBx, c.expectedBx) << "override " << c.overrideX;
        EXPECT_FLOAT_EQ(result.Axes.BxN, 0.2f) << "the detected band is reported as detected";
        EXPECT_FLOAT_EQ(result.EffectiveBy, 0.2f);
    }
}

TEST(MeshRemapMath, RejectsBadShapesAndTags)
{
    const char* shape = "顶点/标记数组形状不匹配(顶点须 xyz 三元组、标记须逐顶点 xy 对)";
    struct Case {
        std::vector<float> verts;
        std::vector<float> tags;
        std::string reason;
    };
    // The first four cases break the shape rule: no data, an incomplete vertex, a stray fourth
    // float, and two tag pairs for one vertex. The last two have valid shapes but a tag of 2 or
    // -1.75, and the message names the vertex counted from 0. Texts are compared in full, so any
    // change of wording must be made here too.
    const std::vector<Case> cases = {
        {{}, {}, shape},
        {{0, 1}, {-1, 0}, shape},
        {{0, 1, 2, 3}, {-1, 0}, shape},
        {{0, 0, 0}, {-1, 0, 1, 0}, shape},
        {{0, 0, 0, 1, 1, 1}, {-1, 0, 2, 0}, "uv 标记值超出 {−1,0,+1} 编码(顶点#1: (2,0))——美术侧标记异常"},
        {{0, 0, 0, 1, 1, 1}, {-1, -1.75f, 1, 0}, "uv 标记值超出 {−1,0,+1} 编码(顶点#0: (-1,-1.75))——美术侧标记异常"},
    };
    for (const auto& c : cases) {
        const auto result = M::TryRemap(c.verts, c.tags, 3, 3, 0, 0);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.FailReason, c.reason);
        // A failed remap leaves the result at its defaults, with no partly moved vertices.
        EXPECT_TRUE(result.Verts.empty());
        EXPECT_TRUE(result.TagGroups.empty());
        EXPECT_EQ(result.Axes.WidthAxis, 0);
        EXPECT_EQ(result.EffectiveBx, 0);
    }
}

TEST(MeshRemapMath, BandsOnOneAxisOrMissingFail)
{
    // Height tags copied from the width tags: both bands sit on X.
    Model same = Slab();
    // Width and height must resolve to different axes, so finding X for both is a failure even
    // though each band is valid by itself.
    for (std::size_t v = 0; v < same.tags.size() / 2; ++v) {
        same.tags[v * 2 + 1] = same.tags[v * 2];
    }
    EXPECT_EQ(M::TryRemap(same.verts, same.tags, 4, 2, 0, 0).FailReason,
              "9-slice 带结构检测失败(tagX→X, tagY→X)——标记组未在任一轴形成贴端窄带,或两标记轴重合");

    // No height tag is ever non-zero: no height band anywhere.
    Model flat = Slab();
    for (std::size_t v = 0; v < flat.tags.size() / 2; ++v) {
        flat.tags[v * 2 + 1] = 0;
    }
    EXPECT_EQ(M::TryRemap(flat.verts, flat.tags, 4, 2, 0, 0).FailReason,
              "9-slice 带结构检测失败(tagX→X, tagY→?)——标记组未在任一轴形成贴端窄带,或两标记轴重合");
}

TEST(MeshRemapMath, BandDetectionPrefersTheThinnestSeparateAxis)
{
    // Four vertices: the width tags split them on x (span 0 each side) and on y (span 1 each side).
    const std::vector<float> verts = {0, 0, 0, 0, 1, 0, 10, 2, 0, 10, 3, 0};
    // On x both groups have span 0 out of 10, and on y each has span 1 out of 3, so x wins as the
    // thinner. The z extent is 0 and offers no band.
    const std::vector<float> tags = {-1, 0, -1, 0, 1, 0, 1, 0};
    const std::array<float, 3> min{0, 0, 0};
    const std::array<float, 3> max{10, 3, 0};
    // The outputs start with wrong values so that the checks prove they are written. A band of 0
    // is a valid find, while -1 marks a failed search.
    int axis = 5;
    float bN = 5;
    bool flipped = true;
    ASSERT_TRUE(M::TryDetectBand(verts, tags, false, min, max, axis, bN, flipped));
    EXPECT_EQ(axis, 0);
    EXPECT_FLOAT_EQ(bN, 0.0f);
    EXPECT_FALSE(flipped);

    // Height tags are all 0: nothing found, outputs reset.
    EXPECT_FALSE(M::TryDetectBand(verts, tags, true, min, max, axis, bN, flipped));
    EXPECT_EQ(axis, -1);
    EXPECT_FLOAT_EQ(bN, -1.0f);
}

} // namespace
