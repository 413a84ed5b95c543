/*
 * Checks the raster engine's triangles and its pixel span functions in two ways: against results
 * worked out by hand (coverage counts, exact colours, the hole mask's formula) and by comparing
 * the bytes that different code paths give for the same input. The span tests take the functions
 * in the scalar namespace as the reference, run the dispatching functions with SIMD and wide
 * vectors switched on or off, and compare whole buffers. The drawing tests build a PixelBuffer and
 * a Rasterizer, send quads through Quad, and read the planes back. SetSimdEnabled and
 * SetWideSimdEnabled change state shared by all the tests, so each test that switches a path off
 * switches it on again before it ends. Random input comes from generators with fixed seeds, and
 * paths to be compared must be given the same values.
 */
#include "engine/render/raster/PixelOps.h"
#include "engine/render/raster/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::raster::BlendMode;
using engine::raster::DrawState;
using engine::raster::PixelBuffer;
using engine::raster::PixelRect;
using engine::raster::Rasterizer;
using engine::raster::RasterVertex;

// Sets only position and texture coordinates; depth, colour and the local units keep the defaults
// of RasterVertex. Several tests lean on those defaults: a vertex left alone must draw white and
// opaque, or the expected bytes in the texture and hole mask tests would not hold.
RasterVertex V(float x, float y, float u = 0.0f, float v = 0.0f)
{
    RasterVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// A quad as the UI draws it: (min), (min.x, max.y), (max), (max.x, min.y); triangles 0 1 2 and 2 3 0.
void Quad(Rasterizer& r, const DrawState& s, RasterVertex q0, RasterVertex q1, RasterVertex q2, RasterVertex q3)
{
    // The two triangles share the diagonal q0 to q2 and run along it in opposite directions, so
    // both have the same winding. Passing the four corners in reverse order flips both together,
    // which the culling test uses.
    r.DrawTriangle(s, q0, q1, q2);
    r.DrawTriangle(s, q2, q3, q0);
}

// Additive drawing of one unit per covered pixel: the red channel counts coverage.
DrawState Counting()
{
    // The state adds but does not choose how much: the one unit comes from Unit, so vertices drawn
    // with this state have to pass through it for the count to mean anything.
    DrawState s;
    s.blend = BlendMode::Additive;
    return s;
}

// Red of 1/255 becomes the value 1 in an eight-bit channel, and alpha of 1 keeps that from being
// scaled down. A pixel drawn by two triangles therefore reads 2. Position, depth and texture
// coordinates pass through unchanged.
RasterVertex Unit(RasterVertex v)
{
    v.r = 1.0f / 255.0f;
    v.g = v.b = 0.0f;
    v.a = 1.0f;
    return v;
}

// A pixel counted in twice is counted in covered as well, so covered is the number of distinct
// pixels touched, not the number of writes.
struct CoverageCount {
    int covered = 0;
    int twice = 0;
};

// Needs a target whose red was zero before the counting draws, as a newly made PixelBuffer has;
// any other red already there would be taken for coverage.
CoverageCount CountCoverage(const PixelBuffer& buffer)
{
    CoverageCount count;
    for (const std::uint32_t pixel : buffer.Colors()) {
        const std::uint32_t red = engine::raster::ChannelOf(pixel, 0);
        count.covered += red > 0 ? 1 : 0;
        count.twice += red > 1 ? 1 : 0;
    }
    return count;
}

// A pixel is covered when its centre, at x + 0.5 and y + 0.5, lies inside the shape. A centre
// exactly on an edge must belong to one side only, otherwise neighbouring shapes would overlap or
// leave gaps.
TEST(Raster, CoverageOfRectanglesFollowsPixelCentres)
{
    // The corners are in pixels, and the scissor is given as minimum and maximum corners, not as a
    // size. An empty scissor stands for no limit beyond the target itself.
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        PixelRect scissor;
        int expected;
    };
    // Edges at 10.5 and 110.5 both pass through centres. One of the two edges takes its centres
    // and the other does not, which leaves 100 columns rather than 101 or 99. Moved inwards to
    // 10.51 and 110.49, the first centre is 11.5 and the last 109.5, so 99 remain. From 5.6 to 6.4
    // there is no centre at all, as the nearest are 5.5 and 6.5.
    const Case cases[] = {
        {"whole pixels", 10, 20, 110, 120, {}, 10000},
        {"half-pixel edges round to the centres inside", 10.5f, 20.5f, 110.5f, 120.5f, {}, 10000},
        {"just short of the centres", 10.51f, 20.51f, 110.49f, 120.49f, {}, 99 * 99},
        {"clipped by the target", -50, -50, 50, 50, {}, 2500},
        {"scissor", 0, 0, 200, 200, {30, 40, 80, 60}, 50 * 20},
        {"thinner than a pixel between centres", 5.6f, 0, 6.4f, 10, {}, 0},
    };
    for (const Case& c : cases) {
        // A new target for each case, since additive drawing would pile the counts of one case on
        // top of another's.
        PixelBuffer buffer(160, 160);
        Rasterizer r(buffer);
        DrawState s = Counting();
        s.scissor = c.scissor;
        Quad(r, s, Unit(V(c.x0, c.y0)), Unit(V(c.x0, c.y1)), Unit(V(c.x1, c.y1)), Unit(V(c.x1, c.y0)));
        const CoverageCount count = CountCoverage(buffer);
        EXPECT_EQ(count.covered, c.expected) << c.name;
        // The square cases are the hard ones here: the diagonal from (10, 20) to (110, 120) runs
        // through the centre of every pixel on it, such as (10.5, 20.5), and each must go to just
        // one of the two triangles.
        EXPECT_EQ(count.twice, 0) << c.name;
    }
}

TEST(Raster, RotatedQuadPairsAndFansNeverCoverAPixelTwice)
{
    // The seed fixes the generator's sequence, but the standard leaves the distributions'
    // arithmetic to the library, so another standard library may draw other shapes. The checks
    // hold for any shape in these ranges and do not rely on particular ones.
    std::mt19937 random(7);
    // The range goes beyond the 128-pixel target on both sides, so some quads are cut by its edges
    // and the clipped rows are checked for double cover too.
    std::uniform_real_distribution<float> position(-20.0f, 150.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> size(2.0f, 60.0f);
    for (int round = 0; round < 40; ++round) {
        PixelBuffer buffer(128, 128);
        Rasterizer r(buffer);
        const float cx = position(random);
        const float cy = position(random);
        const float a = angle(random);
        const float w = size(random);
        const float h = size(random);
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        // Turns a corner by the angle a about the quad's centre and then moves it to (cx, cy). The
        // sizes w and h are half extents, so the quad is 2w by 2h.
        auto corner = [&](float x, float y) { return Unit(V(cx + x * ca - y * sa, cy + x * sa + y * ca)); };
        const RasterVertex q[4] = {corner(-w, -h), corner(-w, h), corner(w, h), corner(w, -h)};
        Quad(r, Counting(), q[0], q[1], q[2], q[3]);
        // Only double cover is checked for this quad. How much of it is visible depends on where
        // it falls, so there is no simple area to compare with; the later loop keeps its quads
        // inside the target for that purpose.
        EXPECT_EQ(CountCoverage(buffer).twice, 0) << "quad, round " << round;
        // A fan of six triangles around a centre shares every inner edge.
        PixelBuffer fanBuffer(128, 128);
        Rasterizer fan(fanBuffer);
        const RasterVertex centre = Unit(V(64.3f, 63.7f));
        // The angle 1.0471976 is a sixth of a turn. With a radius of 40 around (64.3, 63.7) the
        // rim stays between about 23 and 105 on both axes, so the fan is never clipped by the
        // 128-pixel target.
        auto rim = [&](int i) {
            const float t = a + static_cast<float>(i) * 1.0471976f;
            return Unit(V(64.3f + 40.0f * std::cos(t), 63.7f + 40.0f * std::sin(t)));
        };
        for (int k = 0; k < 6; ++k) {
            // Taking rim(k + 1) before rim(k) gives the fan's triangles the same winding as those
            // of Quad.
            fan.DrawTriangle(Counting(), centre, rim(k + 1), rim(k));
        }
        const CoverageCount fanCount = CountCoverage(fanBuffer);
        EXPECT_EQ(fanCount.twice, 0) << "fan, round " << round;
        // The fan is a regular hexagon of radius 40, whose area is 1.5 times the root of 3 times
        // 1600, about 4157 pixels. A floor of 4000 leaves room for rounding along the rim but
        // fails if a triangle, about 693 pixels, is lost.
        EXPECT_GT(fanCount.covered, 4000) << "fan, round " << round;
    }
    // The pair alone, checked exactly.
    for (int round = 0; round < 100; ++round) {
        PixelBuffer buffer(96, 96);
        Rasterizer r(buffer);
        const float a = angle(random);
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        // At most 42, so the farthest corner is 42 times the root of 1.25, about 47 pixels, from
        // the centre near (48, 48). The quad thus always fits in the 96-pixel target, and the area
        // check below needs that.
        const float w = size(random) * 0.7f;
        auto corner = [&](float x, float y) { return Unit(V(48.1f + x * ca - y * sa, 47.9f + x * sa + y * ca)); };
        Quad(r, Counting(), corner(-w, -w * 0.5f), corner(-w, w * 0.5f), corner(w, w * 0.5f), corner(w, -w * 0.5f));
        const CoverageCount count = CountCoverage(buffer);
        EXPECT_EQ(count.twice, 0) << "round " << round;
        // The quad measures 2w by w, an area of 2w squared. The pixel count can differ from it
        // only along the outline, which is 6w long, so the tolerance grows with w rather than with
        // the area: for w = 10, 200 pixels give or take 44.
        EXPECT_NEAR(count.covered, 2.0f * w * w, 4.0f * w + 4.0f) << "round " << round;
    }
}

// The draws follow one another on the same target, and each expectation depends on the depth and
// colour the earlier ones left behind. Their order is part of the test.
TEST(Raster, BackFacesAreCulledAndDepthKeepsTheNearest)
{
    PixelBuffer buffer(8, 8);
    Rasterizer r(buffer);
    DrawState s;
    s.blend = BlendMode::Opaque;
    s.cull = engine::raster::CullMode::Back;
    s.depthTest = true;
    s.depthWrite = true;
    // Takes the vertex by value and returns the changed copy, so it can wrap V directly inside the
    // call to Quad.
    auto coloured = [](RasterVertex v, float red, float z) {
        v.r = red;
        v.g = v.b = 0.0f;
        v.z = z;
        return v;
    };
    // Near red drawn first, far green second: red stays.
    Quad(r, s, coloured(V(0, 0), 1, 0.25f), coloured(V(0, 8), 1, 0.25f), coloured(V(8, 8), 1, 0.25f),
         coloured(V(8, 0), 1, 0.25f));
    // Only red and blue are set to zero. Green keeps the vertex's default of full strength, which
    // is where the 0xFF00FF00 expected at the end comes from.
    RasterVertex g[4] = {V(0, 0), V(0, 8), V(8, 8), V(8, 0)};
    for (RasterVertex& v : g) {
        v.r = v.b = 0.0f;
        v.z = 0.75f;
    }
    Quad(r, s, g[0], g[1], g[2], g[3]);
    // Colours are packed with red in the lowest byte and alpha in the highest, so this value is
    // opaque red. The green quad at depth 0.75 failed against the 0.25 already stored.
    EXPECT_EQ(buffer.ColorAt(4, 4), 0xFF0000FFu);
    // The same quad wound the other way faces away and is culled, even in front.
    for (RasterVertex& v : g) {
        v.z = 0.0f;
    }
    // At depth 0 this quad would win the depth test, so only culling can keep the pixel red.
    Quad(r, s, g[3], g[2], g[1], g[0]);
    EXPECT_EQ(buffer.ColorAt(4, 4), 0xFF0000FFu);
    // The counterpart of the check above: the very same vertices now draw, which shows that the
    // winding was what kept them out and not their place or depth.
    s.cull = engine::raster::CullMode::Front;
    Quad(r, s, g[3], g[2], g[1], g[0]);
    EXPECT_EQ(buffer.ColorAt(4, 4), 0xFF00FF00u);
}

// A 4 by 4 texture laid over 4 by 4 pixels puts each pixel centre on a texel centre. Pixel 1, for
// example, has u = 1.5 / 4, which is 1.5 in texels, the centre of texel 1. The neighbours then get
// no weight, and with white vertices and opaque blending the texels must arrive unchanged.
TEST(Raster, BilinearAtTexelCentresGivesTheTexelsExactly)
{
    std::vector<std::uint32_t> texels(16);
    std::mt19937 random(3);
    for (std::uint32_t& t : texels) {
        // The target holds premultiplied colours, where no colour channel exceeds alpha. Raw
        // random numbers would mostly break that rule.
        t = engine::raster::Premultiply(static_cast<std::uint32_t>(random()));
    }
    for (const bool simd : {true, false}) {
        engine::raster::SetSimdEnabled(simd);
        PixelBuffer buffer(4, 4);
        Rasterizer r(buffer);
        DrawState s;
        s.blend = BlendMode::Opaque;
        // The fields are the texels, width, height, bilinear filtering and repeating. The view
        // only points at the texels, so the vector has to stay alive and unresized while it is
        // drawn from.
        s.texture = {texels.data(), 4, 4, true, false};
        Quad(r, s, V(0, 0, 0, 0), V(0, 4, 0, 1), V(4, 4, 1, 1), V(4, 0, 1, 0));
        EXPECT_EQ(buffer.Colors(), texels) << (simd ? "simd" : "scalar");
        // Half way between two texels blends them evenly.
        PixelBuffer wide(8, 1);
        Rasterizer r2(wide);
        // Opaque black beside a grey of 254. Pixel 3 lies 0.375 of the way to the right texel,
        // which is 48 in 128ths, so the value is 254 * 48 + 64 = 12256, shifted right by 7 to give
        // 95. The 64 is half of the divisor and makes the shift round to nearest.
        const std::uint32_t pair[2] = {0xFF000000u, 0xFFFEFEFEu};
        s.texture = {pair, 2, 1, true, false};
        Quad(r2, s, V(0, 0, 0, 0), V(0, 1, 0, 1), V(8, 1, 1, 1), V(8, 0, 1, 0));
        // Pixel 3's centre (3.5 of 8) is texel coordinate 0.875, 0.375 past the left texel's centre.
        EXPECT_EQ(engine::raster::ChannelOf(wide.ColorAt(3, 0), 0), (254u * 48u + 64u) >> 7);
    }
    // The switch outlives the test, so without this the tests after it would run on scalar code
    // and compare the twin with itself.
    engine::raster::SetSimdEnabled(true);
}

// Calls the span functions directly, without a rasterizer, so that coordinates and masks can be
// arbitrary and not just what a triangle would produce.
TEST(Raster, ScalarTwinGivesTheSimdBytesOnRandomInput)
{
    std::mt19937 random(11);
    auto pixel = [&] { return engine::raster::Premultiply(static_cast<std::uint32_t>(random())); };
    // Sides that are neither equal nor powers of two, so that swapping width and height, or
    // wrapping with a bit mask, would show.
    std::vector<std::uint32_t> texels(37 * 23);
    for (std::uint32_t& t : texels) {
        t = pixel();
    }
    // 997 is 124 groups of eight and 5 over, so the loops must also finish with a remainder
    // shorter than a group.
    constexpr int kCount = 997;
    std::vector<std::int32_t> u(kCount);
    std::vector<std::int32_t> v(kCount);
    std::vector<std::uint32_t> colour(kCount);
    std::vector<std::uint32_t> target(kCount);
    std::vector<std::uint8_t> mask(kCount);
    // Coordinates are 16.16 fixed point in texels. The range from -5 to 45 passes both ends of the
    // 37 columns and the 23 rows, so clamping and repeating both have work to do.
    std::uniform_int_distribution<std::int32_t> coordinate(-5 * 65536, 45 * 65536);
    for (int i = 0; i < kCount; ++i) {
        u[i] = coordinate(random);
        v[i] = coordinate(random);
        colour[i] = pixel();
        target[i] = pixel();
        // Zero leaves the pixel alone and one writes it; about a third are zero, spread so that a
        // group of pixels is often only partly written.
        mask[i] = static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : 1);
    }
    // Also runs inside the texture (the wide path's groups), broken by a few points beyond an edge.
    std::vector<std::int32_t> insideU(kCount);
    std::vector<std::int32_t> insideV(kCount);
    // The upper limit is the last fixed-point value short of the far edge. It can still need the
    // neighbour beyond the last texel when filtering, so the edge rule matters even for these
    // points.
    std::uniform_int_distribution<std::int32_t> insideX(0, 37 * 65536 - 1);
    std::uniform_int_distribution<std::int32_t> insideY(0, 23 * 65536 - 1);
    for (int i = 0; i < kCount; ++i) {
        // Every 53rd u and every 71st v comes from the wide range and may lie outside. The two
        // spacings differ so that mostly just one coordinate of a point leaves the texture, and a
        // group otherwise inside has to be handled with care.
        insideU[i] = i % 53 == 0 ? u[i] : insideX(random);
        insideV[i] = i % 71 == 0 ? v[i] : insideY(random);
    }
    for (const bool inside : {false, true}) {
        for (const bool repeat : {false, true}) {
            for (const bool bilinear : {false, true}) {
                const engine::raster::TextureView view{texels.data(), 37, 23, bilinear, repeat};
                const std::int32_t* su = inside ? insideU.data() : u.data();
                const std::int32_t* sv = inside ? insideV.data() : v.data();
                std::vector<std::uint32_t> a(kCount);
                std::vector<std::uint32_t> b(kCount);
                engine::raster::SetSimdEnabled(true);
                // This is the call that obeys the switch; the one below names the scalar code
                // outright and is the reference whatever the switch says.
                engine::raster::SampleSpan(view, su, sv, kCount, a.data());
                engine::raster::scalar::SampleSpan(view, su, sv, kCount, b.data());
                EXPECT_EQ(a, b) << "sample bilinear " << bilinear << " repeat " << repeat << " inside " << inside;
            }
        }
    }
    // Filled element by element: g++ 12 takes the copy of a whole vector here for an overflow
    // (-Wstringop-overflow) in the optimised build.
    std::vector<std::uint32_t> a(kCount);
    std::vector<std::uint32_t> b(kCount);
    // The modulate and blend functions change their target in place, so both copies go back to the
    // same starting pixels before each comparison.
    const auto restart = [&] {
        for (int i = 0; i < kCount; ++i) {
            a[i] = target[i];
            b[i] = target[i];
        }
    };
    restart();
    // The first argument is both source and result: each pixel of it is multiplied by the colour
    // at the same index.
    engine::raster::ModulateSpan(a.data(), colour.data(), kCount);
    engine::raster::scalar::ModulateSpan(b.data(), colour.data(), kCount);
    EXPECT_EQ(a, b) << "modulate";
    for (const BlendMode mode : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
        restart();
        engine::raster::BlendSpan(mode, colour.data(), mask.data(), kCount, a.data());
        engine::raster::scalar::BlendSpan(mode, colour.data(), mask.data(), kCount, b.data());
        EXPECT_EQ(a, b) << "blend " << static_cast<int>(mode);
    }
}

// Linear runs as a span's UVs step (16.16 texels), through every path the fetch and the blend take:
// groups of eight, four, two and one, runs that start or end beyond an edge, both edge rules, the
// smallest texture the wide fetches take, one too narrow for them and one too wide for their 16-bit
// row products; texels and sources of every alpha. Each path, wide vectors on and off, gives the
// scalar twin's bytes.
TEST(Raster, ScalarTwinGivesTheSimdBytesOnATableOfSpans)
{
    struct Texture {
        int width;
        int height;
    };
    // In the order of the comment above: the smallest texture for the wide fetches, the one too
    // narrow for them, an ordinary one, and a width of 32768, one more than the largest signed
    // 16-bit number.
    const Texture textures[] = {{2, 2}, {1, 5}, {37, 23}, {32768, 3}};
    // A run starts at (u0, v0) and moves by (du, dv) for each pixel. Both are kept as doubles in
    // texels to make the table readable, and turned into fixed point just before use.
    struct Span {
        const char* name;
        double u0, v0; // texels
        double du, dv; // texels a pixel
        int count;
    };
    // The names describe the runs on the 37 by 23 texture. Filtering at 35.5 uses columns 35 and
    // 36, the last pair that exists, while 36.6 needs column 37 and so the edge rule. On the other
    // textures the same runs simply fall elsewhere, many of them far outside. The last run ends
    // near 32100.5, which still fits in 16.16 and stays inside the widest texture.
    const Span spans[] = {
        {"one pixel", 1.5, 1.5, 0.0, 0.0, 1},
        {"magnified across", 0.2, 0.7, 0.29, 0.0, 64},
        {"odd length", 0.6, 0.6, 0.37, 0.05, 13},
        {"three", 0.9, 1.1, 0.2, 0.0, 3},
        {"seven", 0.5, 1.0, 0.1, 0.1, 7},
        {"nine", 0.5, 1.0, 0.1, 0.1, 9},
        {"seventeen", 0.5, 1.0, 0.1, 0.1, 17},
        {"into the right edge", 17.3, 5.2, 1.1, 0.0, 33},
        {"from the left edge", -3.1, 2.5, 0.4, 0.0, 31},
        {"down through the bottom", 2.2, 4.0, 0.0, -0.45, 21},
        {"up through the top", 3.7, 20.0, 0.05, 0.6, 19},
        {"on the last inside texel", 35.5, 21.5, 0.0, 0.0, 12},
        {"on the last column", 36.6, 10.2, 0.0, 0.03, 12},
        {"on the top row", 10.2, 22.6, 0.03, 0.0, 12},
        {"past the last inside texel", 36.6, 22.6, 0.01, 0.01, 12},
        {"minified, far beyond", -80.0, -40.0, 3.3, 2.9, 64},
        {"backwards", 30.0, 10.0, -0.7, -0.2, 40},
        {"along the wide texture", 32000.2, 1.8, 1.7, 0.0, 60},
    };
    std::mt19937 random(29);
    for (const Texture& size : textures) {
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
        for (std::size_t i = 0; i < texels.size(); ++i) {
            // Opaque, clear and partly covered texels alike.
            const std::uint32_t alpha = i % 3 == 0   ? 255u
                                        : i % 3 == 1 ? 0u
                                                     : static_cast<std::uint32_t>(random() % 256);
            // An alpha of 0 turns the whole texel into zero after premultiplying, whatever its
            // random colour, so the clear texels are truly empty.
            texels[i] =
                engine::raster::Premultiply((static_cast<std::uint32_t>(random()) & 0x00FFFFFFu) | (alpha << 24));
        }
        for (const Span& span : spans) {
            std::vector<std::int32_t> u(static_cast<std::size_t>(span.count));
            std::vector<std::int32_t> v(u.size());
            for (int i = 0; i < span.count; ++i) {
                // Each coordinate is computed from the start and rounded by itself, not added up
                // pixel by pixel, so rounding errors do not build up along the run.
                u[static_cast<std::size_t>(i)] =
                    static_cast<std::int32_t>(std::lround((span.u0 + span.du * i) * 65536.0));
                v[static_cast<std::size_t>(i)] =
                    static_cast<std::int32_t>(std::lround((span.v0 + span.dv * i) * 65536.0));
            }
            for (const bool repeat : {false, true}) {
                const engine::raster::TextureView view{texels.data(), size.width, size.height, true, repeat};
                std::vector<std::uint32_t> expected(u.size());
                // The reference is taken once, outside the loop over the wide switch, because the
                // twin is called by name and does not depend on it.
                engine::raster::scalar::SampleSpan(view, u.data(), v.data(), span.count, expected.data());
                for (const bool wide : {true, false}) {
                    // A separate switch from SetSimdEnabled: turning it off here keeps SIMD on and
                    // leaves the narrower vectors to do the work.
                    engine::raster::SetWideSimdEnabled(wide);
                    std::vector<std::uint32_t> got(u.size());
                    engine::raster::SampleSpan(view, u.data(), v.data(), span.count, got.data());
                    EXPECT_EQ(got, expected) << span.name << " on " << size.width << " x " << size.height
                                             << (repeat ? " repeated" : " clamped") << (wide ? "" : " without wide");
                }
                engine::raster::SetWideSimdEnabled(true);
                // The fetched pixels as sources over a target, with no mask and with a mask that
                // writes them all: the twin's bytes, and both the same.
                for (const BlendMode mode : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
                    std::vector<std::uint32_t> below(u.size());
                    for (std::uint32_t& p : below) {
                        p = engine::raster::Premultiply(static_cast<std::uint32_t>(random()));
                    }
                    // A mask that writes everything must mean the same as a null mask. The next
                    // lines check this for the twin first, and then check that the fast blend
                    // without a mask agrees.
                    const std::vector<std::uint8_t> all(u.size(), 1);
                    std::vector<std::uint32_t> twin = below;
                    engine::raster::scalar::BlendSpan(mode, expected.data(), all.data(), span.count, twin.data());
                    std::vector<std::uint32_t> twinUnmasked = below;
                    engine::raster::scalar::BlendSpan(mode, expected.data(), nullptr, span.count, twinUnmasked.data());
                    std::vector<std::uint32_t> unmasked = below;
                    // The sources are the twin's fetched pixels and not the fast path's, so a
                    // mismatch here points to the blend alone.
                    engine::raster::BlendSpan(mode, expected.data(), nullptr, span.count, unmasked.data());
                    EXPECT_EQ(twinUnmasked, twin) << span.name << " blend " << static_cast<int>(mode);
                    EXPECT_EQ(unmasked, twin) << span.name << " blend " << static_cast<int>(mode);
                }
            }
        }
    }
}

// Blends eight, four and one pixels a step, masks of every kind (none, all, some, groups with none),
// and modulation: the twin's bytes with wide vectors on and off.
TEST(Raster, BlendsGiveTheTwinsBytesAtEveryWidth)
{
    std::mt19937 random(23);
    // 203 is 25 groups of eight and 3 over, so steps of eight and of one both get used, and a step
    // of four can get no help from the count.
    constexpr int kCount = 203;
    std::vector<std::uint32_t> source(kCount);
    std::vector<std::uint32_t> below(kCount);
    std::vector<std::uint8_t> mask(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Runs of opaque sources (the covering shortcut) among partly covered ones.
        const std::uint32_t alpha = (i / 16) % 2 == 0 ? 255u : static_cast<std::uint32_t>(random() % 256);
        // Opaque runs repeat every 32 pixels and the mask pattern below every 24. Within 96 pixels
        // each kind of mask group therefore meets both opaque and partly covered sources, and the
        // 203 pixels hold that cycle twice.
        source[i] = engine::raster::Premultiply((static_cast<std::uint32_t>(random()) & 0x00FFFFFFu) | (alpha << 24));
        below[i] = engine::raster::Premultiply(static_cast<std::uint32_t>(random()));
        // Groups written whole, not at all, or in part.
        const int group = (i / 8) % 3;
        mask[i] = static_cast<std::uint8_t>(group == 0 ? 1 : group == 1 ? 0 : random() % 2);
    }
    for (const BlendMode mode : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
        for (const bool masked : {false, true}) {
            // A null pointer means that every pixel is written, and it may select different code
            // from a mask, so both are run.
            const std::uint8_t* m = masked ? mask.data() : nullptr;
            std::vector<std::uint32_t> expected = below;
            engine::raster::scalar::BlendSpan(mode, source.data(), m, kCount, expected.data());
            for (const bool wide : {true, false}) {
                engine::raster::SetWideSimdEnabled(wide);
                std::vector<std::uint32_t> got = below;
                engine::raster::BlendSpan(mode, source.data(), m, kCount, got.data());
                EXPECT_EQ(got, expected) << "blend " << static_cast<int>(mode) << (masked ? " masked" : "")
                                         << (wide ? "" : " without wide");
            }
            engine::raster::SetWideSimdEnabled(true);
        }
    }
    // One colour over a run: the blend of (or modulation by) a source of that colour, at lengths
    // every step may leave.
    for (const BlendMode mode : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
        // An opaque colour, a partly covered one, nothing at all, and white at low coverage. In
        // each, no channel is larger than the alpha in the top byte, as premultiplied colours
        // require.
        for (const std::uint32_t colour : {0xFF336699u, 0x80203040u, 0x00000000u, 0x10101010u}) {
            for (const int count : {0, 1, 3, 4, 7, 8, 9, 31, 64, 65, kCount}) {
                // The functions that take one colour are judged by the general ones given a run
                // filled with that colour. A count of zero makes an empty run and must change
                // nothing.
                const std::vector<std::uint32_t> run(static_cast<std::size_t>(count), colour);
                std::vector<std::uint32_t> modulated = below;
                engine::raster::scalar::ModulateSpan(modulated.data(), run.data(), count);
                // A copy of all 203 pixels even when the run is shorter, so the comparisons below
                // also fail if a function writes beyond its count.
                std::vector<std::uint32_t> expected = below;
                engine::raster::scalar::BlendSpan(mode, run.data(), nullptr, count, expected.data());
                for (const bool simd : {true, false}) {
                    for (const bool wide : {true, false}) {
                        engine::raster::SetSimdEnabled(simd);
                        engine::raster::SetWideSimdEnabled(wide);
                        std::vector<std::uint32_t> got = below;
                        engine::raster::BlendColourSpan(mode, colour, count, got.data());
                        EXPECT_EQ(got, expected)
                            << "colour " << colour << " blend " << static_cast<int>(mode) << " over " << count
                            << (simd ? "" : " without SIMD") << (wide ? "" : " without wide");
                        // The blend has just changed the pixels, so modulation needs them fresh.
                        got = below;
                        engine::raster::ModulateColourSpan(got.data(), colour, count);
                        EXPECT_EQ(got, modulated) << "modulate by " << colour << " over " << count
                                                  << (simd ? "" : " without SIMD") << (wide ? "" : " without wide");
                    }
                }
            }
        }
    }
    // Both switches go back on before the last part, which varies only the wide one and needs SIMD
    // enabled to test anything.
    engine::raster::SetSimdEnabled(true);
    engine::raster::SetWideSimdEnabled(true);
    std::vector<std::uint32_t> expected = below;
    engine::raster::scalar::ModulateSpan(expected.data(), source.data(), kCount);
    for (const bool wide : {true, false}) {
        engine::raster::SetWideSimdEnabled(wide);
        std::vector<std::uint32_t> got = below;
        engine::raster::ModulateSpan(got.data(), source.data(), kCount);
        EXPECT_EQ(got, expected) << "modulate" << (wide ? "" : " without wide");
    }
    engine::raster::SetWideSimdEnabled(true);
}

// A fill writes its run and nothing past either end, at every length a step and its masked tail leave.
TEST(Raster, FillsWriteExactlyTheirRun)
{
    for (const bool simd : {true, false}) {
        for (const bool wide : {true, false}) {
            engine::raster::SetSimdEnabled(simd);
            engine::raster::SetWideSimdEnabled(wide);
            for (int count = 0; count <= 41; ++count) {
                // The ten extra elements are guards: one in front of the run and nine behind it.
                // Nine is more than a whole group of eight, so a last step that stored a full
                // vector instead of its masked part would be caught.
                std::vector<std::uint32_t> colours(static_cast<std::size_t>(count) + 10, 7u);
                // Starting at the second element leaves a guard in front and also moves the run
                // off the boundary where the vector's storage begins.
                engine::raster::FillSpan(0xAABBCCDDu, count, colours.data() + 1);
                std::vector<float> depths(static_cast<std::size_t>(count) + 10, 2.0f);
                // The overload for floats, which is the depth plane's element type. The values
                // 0.25 and 2.0 are exact in binary, so comparing them with equality is sound.
                engine::raster::FillSpan(0.25f, count, depths.data() + 1);
                for (int i = 0; i < count + 10; ++i) {
                    // The run occupies elements 1 to count; with a count of zero nothing is inside
                    // and all ten elements must still be guards.
                    const bool inside = i >= 1 && i <= count;
                    EXPECT_EQ(colours[static_cast<std::size_t>(i)], inside ? 0xAABBCCDDu : 7u)
                        << "colour " << i << " of " << count << (simd ? "" : " without SIMD")
                        << (wide ? "" : " without wide");
                    EXPECT_EQ(depths[static_cast<std::size_t>(i)], inside ? 0.25f : 2.0f)
                        << "depth " << i << " of " << count << (simd ? "" : " without SIMD")
                        << (wide ? "" : " without wide");
                }
            }
        }
    }
    engine::raster::SetSimdEnabled(true);
    engine::raster::SetWideSimdEnabled(true);
}

// A span's texel coordinates stepped in 32-bit lanes are the 64-bit sums' (forwards, backwards, from
// below zero, steps too large for a lane's high part times eight, every length a group may leave).
TEST(Raster, SteppedCoordinatesGiveTheTwinsValues)
{
    // Positions and steps have 32 fraction bits and the results have 16, so each value is the
    // 64-bit sum shifted right by 16.
    struct Run {
        std::int64_t start, step;
        int longest; // the values beyond do not fit in 32 bits
    };
    // The first run starts at 5 whole texels and the fraction 0x9ABC, so its first result is 5 *
    // 65536 + 39612 = 367292. The fourth climbs by about 2 to the 29 a pixel from minus 2 to the
    // 30; at index 6 it would reach 2 to the 31, too large for 32 bits. Of the lengths tried, 5 is
    // thus the longest it allows.
    const Run runs[] = {
        {(std::int64_t{5} << 32) + 0x9ABCDEF0, 23456789, 64},
        {(std::int64_t{3000} << 32) + 0x1234, -(std::int64_t{41} << 32) - 0xFFFF, 64},
        {-(std::int64_t{1} << 46) + 77, (std::int64_t{1} << 40) + 0xFFFF, 64},
        {-(std::int64_t{1} << 46), (std::int64_t{1} << 45) + 0x8001, 5},
        {0, 0xFFFF, 64},
        {-1, -1, 64},
    };
    for (const Run& run : runs) {
        for (const int count : {1, 3, 4, 5, 7, 8, 9, 17, 64}) {
            if (count > run.longest) {
                continue;
            }
            std::vector<std::int32_t> expected(static_cast<std::size_t>(count));
            engine::raster::scalar::StepSpan(run.start, run.step, count, expected.data());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                // The twin is itself checked against the plain formula first, with an assertion
                // that ends the test, since the comparisons below mean nothing if the reference is
                // wrong. The shift rounds downwards: a sum of -1 gives -1, not 0, so coordinates
                // just below zero stay below it.
                ASSERT_EQ(expected[i],
                          static_cast<std::int32_t>((run.start + run.step * static_cast<std::int64_t>(i)) >> 16));
            }
            for (const bool wide : {true, false}) {
                engine::raster::SetWideSimdEnabled(wide);
                std::vector<std::int32_t> got(expected.size());
                engine::raster::StepSpan(run.start, run.step, count, got.data());
                EXPECT_EQ(got, expected) << run.start << " by " << run.step << ", " << count
                                         << (wide ? "" : " without wide");
            }
            engine::raster::SetWideSimdEnabled(true);
        }
    }
}

// A picture in its own colours goes from the fetch straight into the target: on a table of spans
// (upright at its size and larger, mirrored, on the last rows the wide reads may reach, across edges,
// turned) and on whole drawn pictures, every path gives the bytes of the twin's fetch then blend (and
// an upright run fetched and kept, the twin's fetch).
TEST(Raster, FetchStraightIntoTheTargetGivesTheTwinsBytes)
{
    std::mt19937 random(41);
    // Three pixels in four are opaque and the fourth has a random alpha, so groups that are not
    // opaque throughout turn up everywhere in the picture.
    auto pixel = [&](std::uint32_t i) {
        const std::uint32_t alpha = i % 4 == 0 ? static_cast<std::uint32_t>(random() % 256) : 255u;
        return engine::raster::Premultiply((static_cast<std::uint32_t>(random()) & 0x00FFFFFFu) | (alpha << 24));
    };
    std::vector<std::uint32_t> texels(37 * 23);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = pixel(static_cast<std::uint32_t>(i));
    }
    // The same kind of run as in the table of spans above: start and step in texels. A dv of zero
    // makes the run upright, which sends it through the extra checks for rows below.
    struct Span {
        const char* name;
        double u0, v0, du, dv;
        int count;
    };
    // All names refer to the 37 by 23 texture. With v at 21.9, filtering uses rows 21 and 22, the
    // last two, so a read that goes past the end of the row would leave the texture's memory. The
    // mirrored run goes from 36.0 down to about 7.65 and never leaves the texture, while the run
    // into the right edge ends at 43.5.
    const Span spans[] = {
        {"upright, magnified", 0.6, 3.3, 0.35, 0.0, 64},
        {"upright, at its size", 0.5, 7.9, 1.0, 0.0, 35},
        {"upright, a little smaller", 0.5, 7.9, 1.1, 0.0, 30},
        {"mirrored", 36.0, 12.4, -0.45, 0.0, 64},
        {"on the last inside row, to the right end", 20.0, 21.9, 0.5, 0.0, 33},
        {"on the last inside row at its size", 4.5, 21.5, 1.0, 0.0, 32},
        {"on the last inside row, reading to the texture's last texel", 13.6, 21.9, 0.5, 0.0, 32},
        {"into the right edge", 30.3, 5.2, 0.6, 0.0, 23},
        {"from the left edge", -2.1, 2.5, 0.3, 0.0, 40},
        {"turned", 3.0, 2.0, 0.3, 0.25, 64},
        {"eleven", 5.0, 5.0, 0.2, 0.0, 11},
    };
    for (const Span& span : spans) {
        std::vector<std::int32_t> u(static_cast<std::size_t>(span.count));
        std::vector<std::int32_t> v(u.size());
        std::vector<std::uint32_t> below(u.size());
        for (std::size_t i = 0; i < u.size(); ++i) {
            u[i] = static_cast<std::int32_t>(std::lround((span.u0 + span.du * static_cast<double>(i)) * 65536.0));
            v[i] = static_cast<std::int32_t>(std::lround((span.v0 + span.dv * static_cast<double>(i)) * 65536.0));
            below[i] = pixel(static_cast<std::uint32_t>(i));
        }
        for (const bool repeat : {false, true}) {
            const engine::raster::TextureView view{texels.data(), 37, 23, true, repeat};
            std::vector<std::uint32_t> fetched(u.size());
            // Fetch and blend done as two steps by the twin. The combined functions, including the
            // twin's own, must match this to the byte, so they may not keep extra precision
            // between the two steps.
            engine::raster::scalar::SampleSpan(view, u.data(), v.data(), span.count, fetched.data());
            for (const BlendMode mode : {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive}) {
                std::vector<std::uint32_t> expected = below;
                engine::raster::scalar::BlendSpan(mode, fetched.data(), nullptr, span.count, expected.data());
                std::vector<std::uint32_t> twin = below;
                // The twin's one-pass version is checked too, because it is separate code that a
                // fault in the two-step reference would not explain.
                engine::raster::scalar::SampleBlendSpan(view, u.data(), v.data(), span.count, mode, twin.data());
                EXPECT_EQ(twin, expected) << span.name << " twin, blend " << static_cast<int>(mode);
                for (const bool simd : {true, false}) {
                    for (const bool wide : {true, false}) {
                        engine::raster::SetSimdEnabled(simd);
                        engine::raster::SetWideSimdEnabled(wide);
                        std::vector<std::uint32_t> got = below;
                        engine::raster::SampleBlendSpan(view, u.data(), v.data(), span.count, mode, got.data());
                        EXPECT_EQ(got, expected)
                            << span.name << (repeat ? " repeated" : " clamped") << ", blend " << static_cast<int>(mode)
                            << (simd ? "" : " without SIMD") << (wide ? "" : " without wide");
                    }
                }
                engine::raster::SetSimdEnabled(true);
                engine::raster::SetWideSimdEnabled(true);
                // Tinted: the fetch times one colour, then blended, in one pass.
                const std::uint32_t tint = engine::raster::PackRgba(150, 40, 99, 180);
                std::vector<std::uint32_t> tinted = fetched;
                // The tint has to be applied before the blend: it lowers the source's alpha as
                // well as its colour, and so changes how much of the target shows through.
                engine::raster::scalar::ModulateColourSpan(tinted.data(), tint, span.count);
                std::vector<std::uint32_t> tintExpected = below;
                engine::raster::scalar::BlendSpan(mode, tinted.data(), nullptr, span.count, tintExpected.data());
                std::vector<std::uint32_t> tintTwin = below;
                engine::raster::scalar::SampleTintBlendSpan(view, u.data(), v.data(), span.count, tint, mode,
                                                            tintTwin.data());
                EXPECT_EQ(tintTwin, tintExpected) << span.name << " tinted twin, blend " << static_cast<int>(mode);
                for (const bool simd : {true, false}) {
                    for (const bool wide : {true, false}) {
                        engine::raster::SetSimdEnabled(simd);
                        engine::raster::SetWideSimdEnabled(wide);
                        std::vector<std::uint32_t> got = below;
                        engine::raster::SampleTintBlendSpan(view, u.data(), v.data(), span.count, tint, mode,
                                                            got.data());
                        EXPECT_EQ(got, tintExpected)
                            << span.name << " tinted" << (repeat ? " repeated" : " clamped") << ", blend "
                            << static_cast<int>(mode) << (simd ? "" : " without SIMD") << (wide ? "" : " without wide");
                    }
                }
                engine::raster::SetSimdEnabled(true);
                engine::raster::SetWideSimdEnabled(true);
                // The row functions take a single v for the whole run, so the turned span cannot
                // be given to them. The continue moves on to the next blend mode; the switches are
                // already back on.
                if (span.dv != 0.0) {
                    continue;
                }
                // Upright: u from its start and step (32 fraction bits), v one value.
                const auto start = static_cast<std::int64_t>(std::llround(span.u0 * 4294967296.0));
                const auto step = static_cast<std::int64_t>(std::llround(span.du * 4294967296.0));
                // These coordinates are made by stepping and are not the rounded ones in u. For a
                // start of 0.6 the rounding above gives 39322, while stepping cuts 39321.6 down to
                // 39321. The row functions therefore need a reference of their own and cannot
                // reuse the fetched pixels.
                std::vector<std::int32_t> rowU(u.size());
                engine::raster::scalar::StepSpan(start, step, span.count, rowU.data());
                // The one v repeated for each pixel, so that the general fetch can serve as the
                // reference for a function that is given v just once.
                const std::vector<std::int32_t> rowV(u.size(), v[0]);
                std::vector<std::uint32_t> rowFetched(u.size());
                engine::raster::scalar::SampleSpan(view, rowU.data(), rowV.data(), span.count, rowFetched.data());
                std::vector<std::uint32_t> rowExpected = below;
                engine::raster::scalar::BlendSpan(mode, rowFetched.data(), nullptr, span.count, rowExpected.data());
                std::vector<std::uint32_t> rowTwin = below;
                // Takes the start and step with 32 fraction bits but v in 16.16, the same form as
                // the elements of the v array.
                engine::raster::scalar::SampleBlendRow(view, start, step, v[0], span.count, mode, rowTwin.data());
                EXPECT_EQ(rowTwin, rowExpected) << span.name << " upright twin, blend " << static_cast<int>(mode);
                for (const bool simd : {true, false}) {
                    for (const bool wide : {true, false}) {
                        engine::raster::SetSimdEnabled(simd);
                        engine::raster::SetWideSimdEnabled(wide);
                        std::vector<std::uint32_t> got = below;
                        engine::raster::SampleBlendRow(view, start, step, v[0], span.count, mode, got.data());
                        EXPECT_EQ(got, rowExpected)
                            << span.name << " upright" << (repeat ? " repeated" : " clamped") << ", blend "
                            << static_cast<int>(mode) << (simd ? "" : " without SIMD") << (wide ? "" : " without wide");
                        std::vector<std::uint32_t> kept(u.size());
                        // Stores the fetched row without blending, so it is compared with the
                        // fetch and does not depend on the blend mode.
                        engine::raster::SampleRow(view, start, step, v[0], span.count, kept.data());
                        EXPECT_EQ(kept, rowFetched) << span.name << " upright, kept" << (simd ? "" : " without SIMD")
                                                    << (wide ? "" : " without wide");
                    }
                }
                // Works on a copy, since tinting is done in place and the untinted row belongs to
                // the checks above.
                std::vector<std::uint32_t> rowTinted = rowFetched;
                engine::raster::scalar::ModulateColourSpan(rowTinted.data(), tint, span.count);
                std::vector<std::uint32_t> rowTintExpected = below;
                engine::raster::scalar::BlendSpan(mode, rowTinted.data(), nullptr, span.count, rowTintExpected.data());
                std::vector<std::uint32_t> rowTintTwin = below;
                // The tinted row differs from the plain one only in the multiplication between
                // fetch and blend, so a failure here without one above points to the tint.
                engine::raster::scalar::SampleTintBlendRow(view, start, step, v[0], span.count, tint, mode,
                                                           rowTintTwin.data());
                EXPECT_EQ(rowTintTwin, rowTintExpected)
                    << span.name << " upright tinted twin, blend " << static_cast<int>(mode);
                for (const bool simd : {true, false}) {
                    for (const bool wide : {true, false}) {
                        engine::raster::SetSimdEnabled(simd);
                        engine::raster::SetWideSimdEnabled(wide);
                        std::vector<std::uint32_t> got = below;
                        engine::raster::SampleTintBlendRow(view, start, step, v[0], span.count, tint, mode, got.data());
                        EXPECT_EQ(got, rowTintExpected)
                            << span.name << " upright tinted" << (repeat ? " repeated" : " clamped") << ", blend "
                            << static_cast<int>(mode) << (simd ? "" : " without SIMD") << (wide ? "" : " without wide");
                    }
                }
                engine::raster::SetSimdEnabled(true);
                engine::raster::SetWideSimdEnabled(true);
            }
        }
    }
    // Whole pictures: upright, mirrored, turned, each over what the one before drew, in their own
    // colours, then tinted (the second round).
    auto draw = [&](bool simd, bool wide) {
        engine::raster::SetSimdEnabled(simd);
        engine::raster::SetWideSimdEnabled(wide);
        PixelBuffer buffer(150, 120);
        Rasterizer r(buffer);
        // An opaque background, so that an error in blending shows against known colours and not
        // against an empty target.
        buffer.ClearColor(engine::raster::PackRgba(10, 20, 30, 255), buffer.Bounds());
        const BlendMode modes[] = {BlendMode::Alpha, BlendMode::Opaque, BlendMode::Additive};
        for (int i = 0; i < 12; ++i) {
            DrawState s;
            // Mode, edge rule and shape all follow from the index with different periods: the mode
            // repeats every 3 draws, the edge rule every 2 and the shape every 6. The second six
            // draws repeat the first six with a tint.
            s.blend = modes[i % 3];
            s.texture = {texels.data(), 37, 23, true, i % 2 == 1};
            const auto x0 = static_cast<float>(3 + 17 * (i % 6));
            const auto y0 = static_cast<float>(2 + 11 * (i % 6));
            RasterVertex q[4];
            if (i % 6 == 4) {
                // The turned picture is a parallelogram, corner 2 being corner 1 plus corner 3, so
                // both triangles have the same texture steps. Along a row both u and v change,
                // which rules out the path for upright rows.
                q[0] = V(x0, y0, 0, 0);
                q[1] = V(x0 + 30, y0 + 60, 0, 1);
                q[2] = V(x0 + 90, y0 + 40, 1, 1);
                q[3] = V(x0 + 60, y0 - 20, 1, 0);
            } else {
                const float mirror = i % 6 == 2 ? -1.0f : 1.0f;
                q[0] = V(x0, y0, 0, 0);
                // The v of 1.2 runs past the picture's end, so the lower rows depend on whether
                // the texture is clamped or repeated.
                q[1] = V(x0, y0 + 70, 0, 1.2f);
                q[2] = V(x0 + 60, y0 + 70, mirror, 1.2f);
                q[3] = V(x0 + 60, y0, mirror, 0);
            }
            if (i >= 6) {
                // Any colour other than white forces the fetched pixels to be multiplied, so these
                // draws cannot take the path for a picture in its own colours. Green is left at
                // its default.
                for (RasterVertex& corner : q) {
                    corner.r = 0.8f;
                    corner.b = 0.35f;
                    corner.a = 0.7f;
                }
                if (i >= 9) {
                    // A tint that changes only from row to row.
                    q[1].r = 0.3f;
                    // Corners 1 and 2 are the lower ones of an upright quad, so red falls from 0.8
                    // at the top to 0.3 at the bottom and is constant along a row.
                    q[2].r = 0.3f;
                }
            }
            Quad(r, s, q[0], q[1], q[2], q[3]);
        }
        engine::raster::SetSimdEnabled(true);
        engine::raster::SetWideSimdEnabled(true);
        return buffer.Colors();
    };
    // The picture drawn with everything switched on is the common reference, and the messages
    // below name what was switched off.
    const std::vector<std::uint32_t> fast = draw(true, true);
    EXPECT_EQ(fast, draw(true, false)) << "without wide";
    EXPECT_EQ(fast, draw(false, false)) << "without SIMD";
}

// Textured, blended, depth-tested triangles over a part written with depth: the same bytes with the
// SIMD paths off, and with every row's depth marked written (no row skips its depth test).
TEST(Raster, TexturedDepthTestedDrawsGiveTheSameBytesOnEveryPath)
{
    std::mt19937 random(5);
    std::vector<std::uint32_t> texels(37 * 23);
    for (std::uint32_t& t : texels) {
        t = engine::raster::Premultiply(static_cast<std::uint32_t>(random()));
    }
    // The triangles are made once and kept, so that each of the four drawings below sees exactly
    // the same list in the same order. Drawing random numbers inside the drawing function would
    // give every path a different picture.
    struct Triangle {
        RasterVertex a, b, c;
        bool repeat;
    };
    std::vector<Triangle> triangles;
    // Corners reach 30 pixels beyond the 140-pixel target, and texture coordinates well beyond 0
    // to 1, so clipping and both edge rules take part.
    std::uniform_real_distribution<float> position(-30.0f, 170.0f);
    std::uniform_real_distribution<float> uv(-1.5f, 2.5f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 60; ++i) {
        auto corner = [&] {
            // Each corner gets its own depth, colour and alpha, so all of them change across the
            // triangle and must be stepped along with the texture coordinates.
            RasterVertex v = V(position(random), position(random), uv(random), uv(random));
            v.z = unit(random);
            v.r = unit(random);
            v.a = 0.3f + 0.7f * unit(random);
            return v;
        };
        triangles.push_back({corner(), corner(), corner(), i % 2 == 0});
    }
    // Facing the view at the wall's own depth: as near passes.
    for (int i = 0; i < 10; ++i) {
        auto corner = [&] {
            RasterVertex v = V(position(random), position(random), uv(random), uv(random));
            // All three corners have the wall's depth of 0.5, so the depth is constant over the
            // triangle and meets an equal stored value wherever the wall was drawn. A path that
            // treated equal as farther would differ there.
            v.z = 0.5f;
            v.a = 0.3f + 0.7f * unit(random);
            return v;
        };
        triangles.push_back({corner(), corner(), corner(), i % 2 == 0});
    }
    // Runs the same scene with two independent choices: which code draws it, and whether the
    // shortcut for rows without written depth is available.
    auto draw = [&](bool simd, bool markAllRows) {
        engine::raster::SetSimdEnabled(simd);
        PixelBuffer buffer(140, 140);
        Rasterizer r(buffer);
        if (markAllRows) {
            // Depth far written everywhere: nothing changes but the rows' marks.
            DrawState far;
            // With colour off and depth at 1.0, the value a cleared row already has, this quad
            // changes no pixel's outcome. It only makes the rows count as written, so that their
            // depth has to be tested.
            far.colorWrite = false;
            far.depthWrite = true;
            RasterVertex q[4] = {V(0, 0), V(0, 140), V(140, 140), V(140, 0)};
            for (RasterVertex& v : q) {
                v.z = 1.0f;
            }
            Quad(r, far, q[0], q[1], q[2], q[3]);
        }
        DrawState wall;
        wall.blend = BlendMode::Opaque;
        wall.depthTest = true;
        wall.depthWrite = true;
        // The wall covers rows 40 to 89 and columns 10 to 129. Triangles crossing it pass from
        // rows with no written depth into rows that have some, and within a row from outside the
        // wall to inside.
        RasterVertex w[4] = {V(10, 40), V(10, 90), V(130, 90), V(130, 40)};
        for (RasterVertex& v : w) {
            v.z = 0.5f;
            v.g = 0.2f;
        }
        Quad(r, wall, w[0], w[1], w[2], w[3]);
        for (const Triangle& t : triangles) {
            DrawState s;
            // The triangles test depth but are not told to write it, so the wall's depth is the
            // one that matters to all of them, and their order affects only the blending.
            s.depthTest = true;
            s.texture = {texels.data(), 37, 23, true, t.repeat};
            r.DrawTriangle(s, t.a, t.b, t.c);
        }
        engine::raster::SetSimdEnabled(true);
        return buffer.Colors();
    };
    // The four drawings cover both choices in every combination, and all are held to the first.
    const std::vector<std::uint32_t> fast = draw(true, false);
    EXPECT_EQ(fast, draw(false, false)) << "without SIMD";
    EXPECT_EQ(fast, draw(true, true)) << "every row's depth tested";
    EXPECT_EQ(fast, draw(false, true)) << "without SIMD, every row's depth tested";
}

// The first quad writes 1 into the stencil for columns and rows 2 to 4, with colour off so that it
// does not count as coverage. The second covers the whole target but passes only where the stencil
// equals 1. That leaves 3 by 3, or 9 pixels, and (6, 6) stays empty.
TEST(Raster, StencilLimitsDrawingToWhereAMaskWrote)
{
    PixelBuffer buffer(10, 10);
    Rasterizer r(buffer);
    DrawState mask;
    mask.colorWrite = false;
    mask.stencil.write = true;
    mask.stencil.writeValue = 1;
    Quad(r, mask, V(2, 2), V(2, 5), V(5, 5), V(5, 2));
    DrawState content = Counting();
    content.stencil.compare = engine::raster::StencilCompare::Equal;
    content.stencil.reference = 1;
    Quad(r, content, Unit(V(0, 0)), Unit(V(0, 10)), Unit(V(10, 10)), Unit(V(10, 0)));
    EXPECT_EQ(CountCoverage(buffer).covered, 9);
    EXPECT_EQ(buffer.ColorAt(3, 3) & 0xFFu, 1u);
    EXPECT_EQ(buffer.ColorAt(6, 6), 0u);
}

// The hole mask's coverage written out in full: the exact root of the offset off a corner everywhere.
std::uint32_t FullHoleCoverage(std::int64_t px, std::int64_t py, const engine::raster::HoleMaskParams& hole)
{
    // Rounds to 24.8 fixed point: 11 units become 2816. The result is 64 bits wide so that the
    // squares further down cannot overflow.
    auto fixed = [](float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 256.0)); };
    const std::int64_t hx = fixed(hole.halfWidth);
    const std::int64_t hy = fixed(hole.halfHeight);
    // The radius is limited to the smaller half extent, because a larger one would make the
    // straight part between the corners negative.
    const std::int64_t radius = std::min({fixed(hole.cornerRadius), hx, hy});
    const std::int64_t softness = fixed(hole.softness);
    // The point is folded into one quarter by taking absolute values, then measured from the
    // centre of the rounded corner. Positive qx or qy means that it lies beyond that centre on the
    // axis; negative means that it lies beside the straight part.
    const std::int64_t qx = std::abs(px - fixed(hole.centerX)) - (hx - radius);
    const std::int64_t qy = std::abs(py - fixed(hole.centerY)) - (hy - radius);
    const std::int64_t ox = std::max<std::int64_t>(qx, 0);
    const std::int64_t oy = std::max<std::int64_t>(qy, 0);
    const std::int64_t square = ox * ox + oy * oy;
    // The double's root is only a first guess. The two loops move it until it is the largest whole
    // number whose square does not exceed the input, so the result is exact and does not depend on
    // how the library rounds.
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(square)));
    while (root * root > square) {
        --root;
    }
    while ((root + 1) * (root + 1) <= square) {
        ++root;
    }
    // The distance to the outline, negative inside the hole. When both offsets are negative the
    // root is zero and the larger offset counts; otherwise the middle term is zero and the root
    // counts. With offsets of 352 each the square is 247808 and the root 497, so a radius of 512
    // gives -15, just inside.
    const std::int64_t distance = root + std::min<std::int64_t>(std::max(qx, qy), 0) - radius;
    // Without softness the outline itself belongs to the hole: a distance of exactly 0 shows
    // nothing, and one unit further out is fully covered.
    if (softness == 0) {
        return distance > 0 ? 255u : 0u;
    }
    // A ramp as wide as the softness and centred on the outline, with half a divisor added for
    // rounding. A distance of -15 with a softness of 512 gives (241 * 255 + 256) / 512 = 120. Half
    // the softness inwards gives 0 and half outwards gives 255; the clamp takes care of everything
    // beyond.
    const std::int64_t t = ((distance + softness / 2) * 255 + softness / 2) / softness;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(t, 0, 255));
}

TEST(Raster, HoleMaskCoverageAroundACornerMatchesTheFullFormula)
{
    // Four pixels a local unit, so a pixel's centre (X + 0.5) / 4 is exact in 24.8: 64 X + 32. The
    // rounded corner's centre is at (11, 9) units, pixels (43.5, 35.5).
    constexpr int kSize = 100;
    struct Point {
        const char* name;
        int x, y;
        std::uint32_t least, most; // what the point must show, whatever the formula
    };
    // For (52, 44) both offsets from the corner's centre are 544. The larger alone puts the point
    // at 544 - 512 = 32, still on the soft edge, but the true root is 769 and the distance 257,
    // past the 256 where full cover begins. A shortcut that looks at the larger offset only may
    // therefore decide when that alone is enough.
    const Point points[] = {
        {"inside, at the centre", 32, 32, 0, 0},
        {"inside, near the corner", 42, 34, 0, 0},
        {"on the soft edge, off the corner", 49, 41, 1, 254},
        {"along the top side, on the soft edge", 32, 44, 1, 254},
        {"past the soft edge where the larger offset alone does not tell", 52, 44, 255, 255},
        {"the larger offset just at the full cover", 56, 36, 255, 255},
        {"far off the corner", 90, 90, 255, 255},
        {"far off the opposite corner", 1, 1, 255, 255},
    };
    for (const float softness : {0.0f, 2.0f}) {
        engine::raster::HoleMaskParams hole;
        hole.centerX = 8.0f;
        hole.centerY = 8.0f;
        hole.halfWidth = 5.0f;
        hole.halfHeight = 3.0f;
        hole.cornerRadius = 2.0f;
        hole.softness = softness;
        PixelBuffer buffer(kSize, kSize);
        Rasterizer r(buffer);
        DrawState s;
        s.shader = engine::raster::SpanShader::HoleMask;
        s.blend = BlendMode::Opaque;
        s.hole = hole;
        // The local units lx and ly carry the position into the shader. They are set to a quarter
        // of the pixel position, so the hole of 10 by 6 units is 40 by 24 pixels on screen.
        auto corner = [](float x, float y) {
            RasterVertex v = V(x, y);
            v.lx = x / 4.0f;
            v.ly = y / 4.0f;
            return v;
        };
        const auto size = static_cast<float>(kSize);
        Quad(r, s, corner(0, 0), corner(0, size), corner(size, size), corner(size, 0));
        // The same centre in fixed point without any rounding: for x = 49, 64 * 49 + 32 = 3168,
        // which is 12.375 units. The formula and the shader thus start from identical positions.
        auto expected = [&](int x, int y) { return FullHoleCoverage(64 * x + 32, 64 * y + 32, hole); };
        for (const Point& point : points) {
            const std::uint32_t shown = engine::raster::ChannelOf(buffer.ColorAt(point.x, point.y), 3);
            EXPECT_EQ(shown, expected(point.x, point.y)) << point.name << ", softness " << softness;
            const bool hard = softness == 0.0f;
            // On a hard edge a point in the soft band falls to one side or the other, so its
            // limits widen to 0 and 255 and only the formula decides. Points whose limits are
            // exactly 0 or 255 keep them.
            const std::uint32_t least = hard && point.least > 0 && point.least < 255 ? 0 : point.least;
            const std::uint32_t most = hard && point.most > 0 && point.most < 255 ? 255 : point.most;
            EXPECT_TRUE(shown >= least && shown <= most) << point.name << ", softness " << softness << ": " << shown;
        }
        // Differences are counted over the 10000 pixels and checked once, so a failure gives a
        // single line with the extent of the damage.
        int differing = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const std::uint32_t pixel = buffer.ColorAt(x, y);
                const std::uint32_t t = expected(x, y);
                // The vertices are white, so in premultiplied form each colour channel equals the
                // coverage, just as alpha does.
                differing += pixel == engine::raster::PackRgba(t, t, t, t) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << "softness " << softness;
    }
}

// Solid opaque rectangles, depth tested and written, at depths that pass on some pixels of a group of
// four and fail on others, straight on and tilted: the same colour and depth with SIMD on and off.
// A draw's colour does not depend on whether it also writes depth and stencil, which send it down
// the general path (a mask over every chunk): without them, the passing runs of a chunk are drawn
// alone, a hole mask's covered runs are one blend of its colour, a picture goes straight into the
// target. Depth stripes of many widths make runs of every length.
TEST(Raster, ColourAloneGivesTheBytesOfTheGeneralPath)
{
    std::mt19937 random(11);
    std::vector<std::uint32_t> texels(29 * 31);
    for (std::uint32_t& t : texels) {
        t = engine::raster::Premultiply(static_cast<std::uint32_t>(random()));
    }
    // Red and alpha below 1 force a tint, while 1 for both leaves the picture in its own colours.
    // The tilted flag makes inputs change along a row that are otherwise constant on it.
    struct Case {
        const char* name;
        engine::raster::SpanShader shader;
        bool textured;
        float red;
        float alpha;
        bool tilted;
    };
    const Case cases[] = {
        {"tinted picture", engine::raster::SpanShader::Textured, true, 0.6f, 0.8f, false},
        {"picture in its own colours", engine::raster::SpanShader::Textured, true, 1.0f, 1.0f, false},
        {"tilted picture in its own colours", engine::raster::SpanShader::Textured, true, 1.0f, 1.0f, true},
        {"grey picture", engine::raster::SpanShader::Grey, true, 0.9f, 0.7f, false},
        {"plain colour", engine::raster::SpanShader::Textured, false, 0.3f, 0.5f, false},
        {"hole mask", engine::raster::SpanShader::HoleMask, false, 0.1f, 0.6f, false},
        {"tilted hole mask", engine::raster::SpanShader::HoleMask, false, 0.1f, 0.6f, true},
        {"text", engine::raster::SpanShader::Text, true, 0.8f, 0.9f, false},
        {"blur", engine::raster::SpanShader::Blur, true, 1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        for (const bool simd : {true, false}) {
            engine::raster::SetSimdEnabled(simd);
            // The flag adds depth and stencil writes that nothing reads afterwards, since only the
            // colours are returned. It changes the route through the rasterizer but must not
            // change the picture.
            auto draw = [&](bool alsoDepthAndStencil) {
                PixelBuffer buffer(150, 120);
                for (std::uint32_t& pixel : buffer.Colors()) {
                    // Setting the top bit keeps the alpha of the background at 128 or more, so
                    // there is always something solid for the blend to work on.
                    pixel = engine::raster::Premultiply(static_cast<std::uint32_t>(random()) | 0x80000000u);
                }
                Rasterizer r(buffer);
                // Nearer stripes of widths 1 to 40 in the lower rows; the upper rows stay far.
                DrawState near;
                near.colorWrite = false;
                near.depthTest = true;
                near.depthWrite = true;
                // The step in x uses the old width before the next is computed, so each gap is as
                // wide as the stripe before it. Stripes begin at 0, 2, 10, 24, 44, 70, 102 and 140
                // with widths 1, 4, 7, 10, 13, 16, 19 and 22, the last cut by the target's edge.
                for (int x = 0, width = 1; x < 150; x += 2 * width, width = width % 40 + 3) {
                    RasterVertex q[4] = {V(static_cast<float>(x), 0), V(static_cast<float>(x), 80),
                                         V(static_cast<float>(x + width), 80), V(static_cast<float>(x + width), 0)};
                    for (RasterVertex& v : q) {
                        // Nearer than the 0.5 of the picture drawn next, which therefore fails on
                        // the stripes and passes between them, in runs of changing length. From
                        // row 80 down it passes everywhere.
                        v.z = 0.25f;
                    }
                    Quad(r, near, q[0], q[1], q[2], q[3]);
                }
                DrawState s;
                s.shader = c.shader;
                s.depthTest = true;
                // This and the stencil write are the only differences between the two drawings
                // that are compared.
                s.depthWrite = alsoDepthAndStencil;
                s.stencil.write = alsoDepthAndStencil;
                s.stencil.writeValue = 3;
                s.hole = {75.0f, 50.0f, 20.0f, 12.0f, 6.0f, 3.0f};
                s.blurOffsetU = 0.03f;
                if (c.textured) {
                    s.texture = {texels.data(), 29, 31, true, false};
                }
                // The quad reaches five pixels past the target on all sides, so each row is
                // covered from end to end and starts with clipped coordinates.
                RasterVertex q[4] = {V(-5, -5, 0, 0), V(-5, 125, 0, 1), V(155, 125, 1, 1), V(155, -5, 1, 0)};
                for (RasterVertex& v : q) {
                    v.z = 0.5f;
                    v.r = c.red;
                    v.a = c.alpha;
                    // Local units equal pixels here, so the hole's numbers above can be read as
                    // pixel positions and sizes.
                    v.lx = v.x;
                    v.ly = v.y;
                }
                if (c.tilted) {
                    // Moving one corner tilts only the triangle 0 1 2: along its bottom edge v now
                    // goes from 0.7 to 1 and ly rises by 9. The other triangle keeps rows of
                    // constant v and ly, so both kinds appear in one picture.
                    q[1].v = 0.7f;
                    q[2].ly += 9.0f;
                }
                Quad(r, s, q[0], q[1], q[2], q[3]);
                return buffer.Colors();
            };
            // The background takes numbers from the shared generator. Putting the saved state back
            // before the second drawing gives both the same background; without it the comparison
            // would fail on correct code.
            std::mt19937 saved = random;
            const std::vector<std::uint32_t> alone = draw(false);
            random = saved;
            EXPECT_EQ(alone, draw(true)) << c.name << (simd ? "" : " without SIMD");
        }
    }
    engine::raster::SetSimdEnabled(true);
}

// Rows through a hole mask's opening skip the pixels it leaves uncovered: the bytes of the general
// path (a stencil write takes it), for every blend, soft edge, corner and direction of the local units.
TEST(Raster, HoleMaskRowsThroughTheOpeningGiveTheBytesOfTheGeneralPath)
{
    // The last two fields have defaults, so a case names them only when it moves or resizes the
    // hole. The centre and half width are in pixels and are converted to local units when the
    // state is set up.
    struct Case {
        const char* name;
        BlendMode blend;
        float softness;
        float radius;
        float unitsPerPixel;
        float centre = 80.0f;
        float halfWidth = 30.0f;
    };
    // In the moved case the left side lies at 80.5 - 30 + 1/256, just right of pixel 50's centre
    // at 50.5. That centre is one unit outside the hole and must be covered in full, so a skipped
    // run that is one pixel too long shows. A softness of 40 reaches 20 units inwards, as far as
    // the half height, and leaves almost no fully open part.
    const Case cases[] = {
        {"blended, soft", BlendMode::Alpha, 3.0f, 6.0f, 1.0f},
        {"blended, hard", BlendMode::Alpha, 0.0f, 0.0f, 1.0f},
        // The hole's sides one fixed-point unit inside a pixel centre, which is then covered fully.
        {"blended, hard, a unit inside a pixel", BlendMode::Alpha, 0.0f, 0.0f, 1.0f, 80.5f, 30.0f - 1.0f / 256.0f},
        {"blended, softer than the hole", BlendMode::Alpha, 40.0f, 6.0f, 1.0f},
        {"added", BlendMode::Additive, 3.0f, 6.0f, 1.0f},
        {"opaque", BlendMode::Opaque, 3.0f, 6.0f, 1.0f},
        {"mirrored units", BlendMode::Alpha, 3.0f, 6.0f, -1.0f},
        {"small units", BlendMode::Alpha, 2.0f, 3.0f, 0.37f},
    };
    // One background is made in advance and copied into each target, so no generator state has to
    // be saved between the two drawings.
    std::mt19937 random(29);
    std::vector<std::uint32_t> below(160 * 90);
    for (std::uint32_t& pixel : below) {
        pixel = engine::raster::Premultiply(static_cast<std::uint32_t>(random()));
    }
    for (const Case& c : cases) {
        for (const bool simd : {true, false}) {
            engine::raster::SetSimdEnabled(simd);
            auto draw = [&](bool general) {
                PixelBuffer buffer(160, 90);
                std::copy(below.begin(), below.end(), buffer.Colors().begin());
                Rasterizer r(buffer);
                DrawState s;
                s.shader = engine::raster::SpanShader::HoleMask;
                s.blend = c.blend;
                // The stencil is written but never compared, so it cannot change which pixels are
                // drawn, only how the rows are processed.
                s.stencil.write = general;
                s.stencil.writeValue = 1;
                // Centre and half width are scaled by the units per pixel, so the hole stays at
                // the same pixels: at 0.37 they become 29.6 and 11.1, which is still 80 and 30 on
                // screen. The half width takes the absolute value, since a size must stay positive
                // when the units run backwards. Radius and softness are not scaled.
                s.hole = {c.centre * c.unitsPerPixel,
                          45.0f,
                          c.halfWidth * std::abs(c.unitsPerPixel),
                          20.0f,
                          c.radius,
                          c.softness};
                RasterVertex q[4] = {V(0, 0), V(0, 90), V(160, 90), V(160, 0)};
                for (RasterVertex& v : q) {
                    v.r = 0.2f;
                    v.g = 0.4f;
                    v.a = 0.75f;
                    // With a negative factor lx falls from left to right, so a row enters the
                    // opening at the side with the larger local coordinate.
                    v.lx = v.x * c.unitsPerPixel;
                    v.ly = v.y;
                }
                Quad(r, s, q[0], q[1], q[2], q[3]);
                return buffer.Colors();
            };
            EXPECT_EQ(draw(false), draw(true)) << c.name << (simd ? "" : " without SIMD");
        }
    }
    engine::raster::SetSimdEnabled(true);
}

// Besides colours this compares the depth plane, as a group of pixels can be stored in the right
// colour and still leave wrong depths for later draws.
TEST(Raster, SolidDepthTestedDrawsGiveTheSameBytesWithSimdOnAndOff)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> position(-5.0f, 70.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The tilt is the change of depth per pixel in x; zero means that the rectangle faces the view
    // and has one depth throughout.
    struct Rectangle {
        float x0, y0, x1, y1, z, tilt;
        float r, g;
    };
    std::vector<Rectangle> rectangles;
    for (int i = 0; i < 40; ++i) {
        // The corners come in random order, so x1 may be smaller than x0, and some rectangles are
        // mirrored and wound the other way.
        rectangles.push_back({position(random), position(random), position(random), position(random), unit(random),
                              i % 4 == 0 ? 0.01f : 0.0f, unit(random), unit(random)});
        if (i % 5 == 1) {
            // Again at the same depth in another colour: as near passes.
            Rectangle again = rectangles.back();
            // Same place, same depth, different red: the second drawing must replace the first
            // wherever that is still in front, so a path that demanded strictly nearer would show
            // in the colours.
            again.r = 1.0f - again.r;
            rectangles.push_back(again);
        }
    }
    auto draw = [&](bool simd, bool wide) {
        engine::raster::SetSimdEnabled(simd);
        engine::raster::SetWideSimdEnabled(wide);
        // Neither 67 nor 61 is a multiple of four or eight, so full rows also end in a partial
        // group.
        PixelBuffer buffer(67, 61);
        Rasterizer r(buffer);
        DrawState s;
        s.blend = BlendMode::Opaque;
        s.depthTest = true;
        s.depthWrite = true;
        for (const Rectangle& rect : rectangles) {
            RasterVertex q[4] = {V(rect.x0, rect.y0), V(rect.x0, rect.y1), V(rect.x1, rect.y1), V(rect.x1, rect.y0)};
            for (RasterVertex& v : q) {
                // A tilt of 0.01 over 70 pixels adds up to 0.7, which could carry the depth past
                // 1; the clamp keeps the corners within the range from 0 to 1.
                v.z = std::clamp(rect.z + rect.tilt * v.x, 0.0f, 1.0f);
                v.r = rect.r;
                v.g = rect.g;
            }
            Quad(r, s, q[0], q[1], q[2], q[3]);
        }
        engine::raster::SetSimdEnabled(true);
        engine::raster::SetWideSimdEnabled(true);
        // The rows are joined into one vector through DepthRow, which gives a row's values whether
        // or not that row was ever written.
        std::vector<float> depth;
        for (int y = 0; y < buffer.Height(); ++y) {
            depth.insert(depth.end(), buffer.DepthRow(y), buffer.DepthRow(y) + buffer.Width());
        }
        return std::make_pair(buffer.Colors(), depth);
    };
    const auto fast = draw(true, true);
    const auto twin = draw(false, false);
    EXPECT_EQ(fast.first, twin.first);
    EXPECT_EQ(fast.second, twin.second);
    // The narrower vectors are compared with the scalar result as well, not with the wide one, so
    // each failure names the path at fault.
    const auto narrow = draw(true, false);
    EXPECT_EQ(narrow.first, twin.first) << "without wide";
    EXPECT_EQ(narrow.second, twin.second) << "without wide";
}

// Clearing whole rows of depth or stencil only marks them; a row is filled when first written. What
// was there before the clear never shows: not through a later draw into part of a row, not through a
// part-row clear on a marked row, not to a test, not to a reader of the planes.
TEST(Raster, ClearedDepthAndStencilRowsNeverShowWhatWasBefore)
{
    PixelBuffer buffer(12, 8);
    Rasterizer r(buffer);
    // Fills both planes with values that must not be seen again: depth 0.25 and stencil 7 over the
    // whole target. Any of them showing up later means that a marked row was used without being
    // filled.
    DrawState near;
    near.colorWrite = false;
    near.depthWrite = true;
    near.stencil.write = true;
    near.stencil.writeValue = 7;
    RasterVertex q[4] = {V(0, 0), V(0, 8), V(12, 8), V(12, 0)};
    for (RasterVertex& v : q) {
        v.z = 0.25f;
    }
    Quad(r, near, q[0], q[1], q[2], q[3]);
    // Clears covering whole rows, so that from here on the old values may still lie in memory
    // beneath the marks.
    buffer.ClearDepth(buffer.Bounds());
    buffer.ClearStencil(buffer.Bounds());
    // A part-row clear on marked rows, then a draw into part of rows 2..5 (x 4..8).
    buffer.ClearDepth({1, 0, 5, 8});
    // Columns 1 to 4 only. Column 0 and the columns from 5 on are not part of this clear and must
    // still read as cleared, not as the 0.25 and 7 from before.
    buffer.ClearStencil({1, 0, 5, 8});
    // Copies the first state, so it writes depth and stencil without testing either. Column 4 lies
    // both in the part-row clear and in this draw, and the later draw must win there.
    DrawState part = near;
    part.stencil.writeValue = 3;
    RasterVertex p[4] = {V(4, 2), V(4, 6), V(8, 6), V(8, 2)};
    for (RasterVertex& v : p) {
        v.z = 0.5f;
    }
    Quad(r, part, p[0], p[1], p[2], p[3]);
    // Counts a pixel where the stencil is 0 and the depth test passes at 0.75.
    DrawState count = Counting();
    // Depth 0.75 passes against a cleared 1.0 but fails against the stale 0.25 and the drawn 0.5.
    // Together with the stencil having to be 0, a pixel is counted only if both planes really act
    // as cleared.
    count.depthTest = true;
    count.stencil.compare = engine::raster::StencilCompare::Equal;
    count.stencil.reference = 0;
    RasterVertex c[4] = {Unit(V(0, 0)), Unit(V(0, 8)), Unit(V(12, 8)), Unit(V(12, 0))};
    for (RasterVertex& v : c) {
        v.z = 0.75f;
    }
    Quad(r, count, c[0], c[1], c[2], c[3]);
    // The colour shows what the tests saw, and the row functions show what a reader of the planes
    // sees. Both must agree on the block of columns 4 to 7 and rows 2 to 5.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool drawn = x >= 4 && x < 8 && y >= 2 && y < 6;
            EXPECT_EQ(buffer.ColorAt(x, y) & 0xFFu, drawn ? 0u : 1u) << x << ", " << y;
            EXPECT_EQ(buffer.DepthRow(y)[x], drawn ? 0.5f : 1.0f) << x << ", " << y;
            EXPECT_EQ(buffer.StencilRow(y)[x], drawn ? 3u : 0u) << x << ", " << y;
        }
    }
    // A copy carries the marks with the planes.
    buffer.ClearDepth(buffer.Bounds());
    buffer.ClearStencil(buffer.Bounds());
    // Copied straight after the clears, before anything fills the rows. The pixel (5, 3) lies in
    // the block just drawn, so a copy that lost the marks would show 0.5 and 3 instead of the
    // cleared values.
    PixelBuffer copy = buffer;
    EXPECT_EQ(copy.DepthRow(3)[5], 1.0f);
    EXPECT_EQ(copy.StencilRow(3)[5], 0u);
}

TEST(Raster, StraightAlphaRoundTripsThroughPremultiplied)
{
    // Starts at 1 because an alpha of 0 turns every colour into zero and leaves nothing to bring
    // back.
    for (std::uint32_t a = 1; a < 256; a += 7) {
        for (std::uint32_t c = 0; c < 256; c += 5) {
            // The three channels get different values, so that swapped channels would show in red
            // or alpha; only those two are checked below.
            const std::uint32_t back = engine::raster::Unpremultiply(
                engine::raster::Premultiply(engine::raster::PackRgba(c, 255 - c, c / 2, a)));
            // With alpha a, a premultiplied channel has only the values 0 to a, which lie 255 / a
            // apart once they are scaled back. With a = 8 a red of 100 is stored as about 3 and
            // returns as about 96, well within the 31.9 allowed. Alpha itself is not scaled and
            // must return exactly.
            EXPECT_NEAR(static_cast<int>(engine::raster::ChannelOf(back, 0)), static_cast<int>(c), 255.0 / a)
                << "alpha " << a;
            EXPECT_EQ(engine::raster::ChannelOf(back, 3), a);
        }
    }
}

} // namespace
