#include "engine/render/raster/PixelOps.h"
#include "engine/render/raster/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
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
    r.DrawTriangle(s, q0, q1, q2);
    r.DrawTriangle(s, q2, q3, q0);
}

// Additive drawing of one unit per covered pixel: the red channel counts coverage.
DrawState Counting()
{
    DrawState s;
    s.blend = BlendMode::Additive;
    return s;
}

RasterVertex Unit(RasterVertex v)
{
    v.r = 1.0f / 255.0f;
    v.g = v.b = 0.0f;
    v.a = 1.0f;
    return v;
}

struct CoverageCount {
    int covered = 0;
    int twice = 0;
};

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

TEST(Raster, CoverageOfRectanglesFollowsPixelCentres)
{
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        PixelRect scissor;
        int expected;
    };
    const Case cases[] = {
        {"whole pixels", 10, 20, 110, 120, {}, 10000},
        {"half-pixel edges round to the centres inside", 10.5f, 20.5f, 110.5f, 120.5f, {}, 10000},
        {"just short of the centres", 10.51f, 20.51f, 110.49f, 120.49f, {}, 99 * 99},
        {"clipped by the target", -50, -50, 50, 50, {}, 2500},
        {"scissor", 0, 0, 200, 200, {30, 40, 80, 60}, 50 * 20},
        {"thinner than a pixel between centres", 5.6f, 0, 6.4f, 10, {}, 0},
    };
    for (const Case& c : cases) {
        PixelBuffer buffer(160, 160);
        Rasterizer r(buffer);
        DrawState s = Counting();
        s.scissor = c.scissor;
        Quad(r, s, Unit(V(c.x0, c.y0)), Unit(V(c.x0, c.y1)), Unit(V(c.x1, c.y1)), Unit(V(c.x1, c.y0)));
        const CoverageCount count = CountCoverage(buffer);
        EXPECT_EQ(count.covered, c.expected) << c.name;
        EXPECT_EQ(count.twice, 0) << c.name;
    }
}

TEST(Raster, RotatedQuadPairsAndFansNeverCoverAPixelTwice)
{
    std::mt19937 random(7);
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
        auto corner = [&](float x, float y) { return Unit(V(cx + x * ca - y * sa, cy + x * sa + y * ca)); };
        const RasterVertex q[4] = {corner(-w, -h), corner(-w, h), corner(w, h), corner(w, -h)};
        Quad(r, Counting(), q[0], q[1], q[2], q[3]);
        EXPECT_EQ(CountCoverage(buffer).twice, 0) << "quad, round " << round;
        // A fan of six triangles around a centre shares every inner edge.
        PixelBuffer fanBuffer(128, 128);
        Rasterizer fan(fanBuffer);
        const RasterVertex centre = Unit(V(64.3f, 63.7f));
        auto rim = [&](int i) {
            const float t = a + static_cast<float>(i) * 1.0471976f;
            return Unit(V(64.3f + 40.0f * std::cos(t), 63.7f + 40.0f * std::sin(t)));
        };
        for (int k = 0; k < 6; ++k) {
            fan.DrawTriangle(Counting(), centre, rim(k + 1), rim(k));
        }
        const CoverageCount fanCount = CountCoverage(fanBuffer);
        EXPECT_EQ(fanCount.twice, 0) << "fan, round " << round;
        EXPECT_GT(fanCount.covered, 4000) << "fan, round " << round;
    }
    // The pair alone, checked exactly.
    for (int round = 0; round < 100; ++round) {
        PixelBuffer buffer(96, 96);
        Rasterizer r(buffer);
        const float a = angle(random);
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        const float w = size(random) * 0.7f;
        auto corner = [&](float x, float y) { return Unit(V(48.1f + x * ca - y * sa, 47.9f + x * sa + y * ca)); };
        Quad(r, Counting(), corner(-w, -w * 0.5f), corner(-w, w * 0.5f), corner(w, w * 0.5f), corner(w, -w * 0.5f));
        const CoverageCount count = CountCoverage(buffer);
        EXPECT_EQ(count.twice, 0) << "round " << round;
        EXPECT_NEAR(count.covered, 2.0f * w * w, 4.0f * w + 4.0f) << "round " << round;
    }
}

TEST(Raster, BackFacesAreCulledAndDepthKeepsTheNearest)
{
    PixelBuffer buffer(8, 8);
    Rasterizer r(buffer);
    DrawState s;
    s.blend = BlendMode::Opaque;
    s.cull = engine::raster::CullMode::Back;
    s.depthTest = true;
    s.depthWrite = true;
    auto coloured = [](RasterVertex v, float red, float z) {
        v.r = red;
        v.g = v.b = 0.0f;
        v.z = z;
        return v;
    };
    // Near red drawn first, far green second: red stays.
    Quad(r, s, coloured(V(0, 0), 1, 0.25f), coloured(V(0, 8), 1, 0.25f), coloured(V(8, 8), 1, 0.25f),
         coloured(V(8, 0), 1, 0.25f));
    RasterVertex g[4] = {V(0, 0), V(0, 8), V(8, 8), V(8, 0)};
    for (RasterVertex& v : g) {
        v.r = v.b = 0.0f;
        v.z = 0.75f;
    }
    Quad(r, s, g[0], g[1], g[2], g[3]);
    EXPECT_EQ(buffer.ColorAt(4, 4), 0xFF0000FFu);
    // The same quad wound the other way faces away and is culled, even in front.
    for (RasterVertex& v : g) {
        v.z = 0.0f;
    }
    Quad(r, s, g[3], g[2], g[1], g[0]);
    EXPECT_EQ(buffer.ColorAt(4, 4), 0xFF0000FFu);
    s.cull = engine::raster::CullMode::Front;
    Quad(r, s, g[3], g[2], g[1], g[0]);
    EXPECT_EQ(buffer.ColorAt(4, 4), 0xFF00FF00u);
}

TEST(Raster, BilinearAtTexelCentresGivesTheTexelsExactly)
{
    std::vector<std::uint32_t> texels(16);
    std::mt19937 random(3);
    for (std::uint32_t& t : texels) {
        t = engine::raster::Premultiply(static_cast<std::uint32_t>(random()));
    }
    for (const bool simd : {true, false}) {
        engine::raster::SetSimdEnabled(simd);
        PixelBuffer buffer(4, 4);
        Rasterizer r(buffer);
        DrawState s;
        s.blend = BlendMode::Opaque;
        s.texture = {texels.data(), 4, 4, true, false};
        Quad(r, s, V(0, 0, 0, 0), V(0, 4, 0, 1), V(4, 4, 1, 1), V(4, 0, 1, 0));
        EXPECT_EQ(buffer.Colors(), texels) << (simd ? "simd" : "scalar");
        // Half way between two texels blends them evenly.
        PixelBuffer wide(8, 1);
        Rasterizer r2(wide);
        const std::uint32_t pair[2] = {0xFF000000u, 0xFFFEFEFEu};
        s.texture = {pair, 2, 1, true, false};
        Quad(r2, s, V(0, 0, 0, 0), V(0, 1, 0, 1), V(8, 1, 1, 1), V(8, 0, 1, 0));
        // Pixel 3's centre (3.5 of 8) is texel coordinate 0.875, 0.375 past the left texel's centre.
        EXPECT_EQ(engine::raster::ChannelOf(wide.ColorAt(3, 0), 0), (254u * 48u + 64u) >> 7);
    }
    engine::raster::SetSimdEnabled(true);
}

TEST(Raster, ScalarTwinGivesTheSimdBytesOnRandomInput)
{
    std::mt19937 random(11);
    auto pixel = [&] { return engine::raster::Premultiply(static_cast<std::uint32_t>(random())); };
    std::vector<std::uint32_t> texels(37 * 23);
    for (std::uint32_t& t : texels) {
        t = pixel();
    }
    constexpr int kCount = 997;
    std::vector<std::int32_t> u(kCount);
    std::vector<std::int32_t> v(kCount);
    std::vector<std::uint32_t> colour(kCount);
    std::vector<std::uint32_t> target(kCount);
    std::vector<std::uint8_t> mask(kCount);
    std::uniform_int_distribution<std::int32_t> coordinate(-5 * 65536, 45 * 65536);
    for (int i = 0; i < kCount; ++i) {
        u[i] = coordinate(random);
        v[i] = coordinate(random);
        colour[i] = pixel();
        target[i] = pixel();
        mask[i] = static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : 1);
    }
    for (const bool repeat : {false, true}) {
        for (const bool bilinear : {false, true}) {
            const engine::raster::TextureView view{texels.data(), 37, 23, bilinear, repeat};
            std::vector<std::uint32_t> a(kCount);
            std::vector<std::uint32_t> b(kCount);
            engine::raster::SetSimdEnabled(true);
            engine::raster::SampleSpan(view, u.data(), v.data(), kCount, a.data());
            engine::raster::scalar::SampleSpan(view, u.data(), v.data(), kCount, b.data());
            EXPECT_EQ(a, b) << "sample bilinear " << bilinear << " repeat " << repeat;
        }
    }
    // Filled element by element: g++ 12 takes the copy of a whole vector here for an overflow
    // (-Wstringop-overflow) in the optimised build.
    std::vector<std::uint32_t> a(kCount);
    std::vector<std::uint32_t> b(kCount);
    const auto restart = [&] {
        for (int i = 0; i < kCount; ++i) {
            a[i] = target[i];
            b[i] = target[i];
        }
    };
    restart();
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

TEST(Raster, StraightAlphaRoundTripsThroughPremultiplied)
{
    for (std::uint32_t a = 1; a < 256; a += 7) {
        for (std::uint32_t c = 0; c < 256; c += 5) {
            const std::uint32_t back = engine::raster::Unpremultiply(
                engine::raster::Premultiply(engine::raster::PackRgba(c, 255 - c, c / 2, a)));
            EXPECT_NEAR(static_cast<int>(engine::raster::ChannelOf(back, 0)), static_cast<int>(c), 255.0 / a)
                << "alpha " << a;
            EXPECT_EQ(engine::raster::ChannelOf(back, 3), a);
        }
    }
}

} // namespace
