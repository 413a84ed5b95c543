/*
 * Draws the same scripts twice, once straight and once inside a BandedScope, and demands equal
 * bytes from both. Without a scope DrawList::Recording() is null and a draw lands at once; within
 * one, clears and triangles are recorded and wait until something reads or writes the buffer from
 * outside, or the scope closes. The scripts take their random shapes and states from a generator
 * with a fixed seed, so both runs must ask it for numbers in the same order. Two tests also follow
 * the count of hidden work, and the last one runs the worker threads on their own.
 */
#include "engine/render/raster/BandWorkers.h"
#include "engine/render/raster/DrawList.h"
#include "engine/render/raster/PixelBuffer.h"
#include "engine/render/raster/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <vector>

namespace {

using engine::raster::BandedScope;
using engine::raster::BlendMode;
using engine::raster::CullMode;
using engine::raster::DrawList;
using engine::raster::DrawState;
using engine::raster::PixelBuffer;
using engine::raster::PixelRect;
using engine::raster::Rasterizer;
using engine::raster::RasterVertex;
using engine::raster::SpanShader;
using engine::raster::StencilCompare;
using engine::raster::TextureView;

// Two targets and a picture: "scene" is drawn, sampled into "screen", drawn again and sampled again,
// with clears, depth, stencil, scissors, every blend and shader, and a draw that reads its own target.
struct Targets {
    PixelBuffer scene{61, 47};
    PixelBuffer screen{97, 83};
};

// Positions reach 20 pixels past each side, so triangles are also cut by the edges of the target.
// Width and height only scale the spread; nine values are drawn from the generator whatever they
// are.
RasterVertex Corner(std::mt19937& random, int width, int height)
{
    std::uniform_real_distribution<float> x(-20.0f, static_cast<float>(width) + 20.0f);
    std::uniform_real_distribution<float> y(-20.0f, static_cast<float>(height) + 20.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    RasterVertex v;
    v.x = x(random);
    v.y = y(random);
    v.z = unit(random);
    v.r = unit(random);
    v.g = unit(random);
    v.b = unit(random);
    v.a = unit(random);
    v.u = unit(random) * 2.0f - 0.5f;
    v.v = unit(random) * 2.0f - 0.5f;
    v.lx = v.x;
    v.ly = v.y;
    return v;
}

// Rolls a state in which each feature turns up with the chance its threshold gives: under 60 of 0
// to 99 is 60 %. Some branches take further numbers from the generator, but which ones depends on
// the rolls alone, never on the texture handed in, so runs with the same seed stay in step.
DrawState RandomState(std::mt19937& random, const TextureView& texture)
{
    std::uniform_int_distribution<int> pick(0, 99);
    DrawState s;
    // The casts need 0 to 2 to be valid blends and culls, and 0 to 4 to be valid shaders.
    s.blend = static_cast<BlendMode>(pick(random) % 3);
    s.cull = static_cast<CullMode>(pick(random) % 3);
    s.depthTest = pick(random) < 60;
    s.depthWrite = pick(random) < 50;
    s.colorWrite = pick(random) < 90;
    s.shader = static_cast<SpanShader>(pick(random) % 5);
    if (pick(random) < 70) {
        s.texture = texture;
        s.texture.bilinear = pick(random) < 70;
        s.texture.repeat = pick(random) < 30;
    }
    if (pick(random) < 25) {
        s.stencil.compare = StencilCompare::Equal;
        s.stencil.reference = static_cast<std::uint8_t>(pick(random) % 3);
    }
    if (pick(random) < 25) {
        s.stencil.write = true;
        s.stencil.writeValue = static_cast<std::uint8_t>(pick(random) % 3);
    }
    if (pick(random) < 20) {
        // Starts lie in 0 to 29 and ends in 30 to 129, so a scissor is never empty but may reach
        // past the target.
        s.scissor = {pick(random) % 30, pick(random) % 30, 30 + pick(random), 30 + pick(random)};
    }
    s.hole = {40.0f, 40.0f, 12.0f, 9.0f, 4.0f, 3.0f};
    s.blurOffsetU = 0.02f;
    s.blurOffsetV = 0.01f;
    return s;
}

RasterVertex FlatCorner(float x, float y)
{
    RasterVertex v;
    v.x = x;
    v.y = y;
    return v;
}

// The last field names the buffer the pixels belong to, where views of plain pictures give null.
// The view keeps a raw pointer, so the buffer has to outlive it and keep its size.
TextureView ViewOf(const PixelBuffer& buffer)
{
    return {buffer.Colors().data(), buffer.Width(), buffer.Height(), true, false, &buffer};
}

// The seed is fixed, so two calls make the same draws in the same order; any difference in the
// results then comes from how they were carried out.
void DrawScript(Targets& t, const std::vector<std::uint32_t>& picture)
{
    std::mt19937 random(2024);
    const TextureView pictureView{picture.data(), 16, 16, true, false, nullptr};
    Rasterizer scene(t.scene);
    Rasterizer screen(t.screen);
    t.scene.ClearColor(0xFF203040u, t.scene.Bounds());
    t.scene.ClearDepth(t.scene.Bounds());
    t.screen.ClearColor(0xFF000000u, t.screen.Bounds());
    t.screen.ClearStencil({10, 10, 50, 40});
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 120; ++i) {
            const DrawState s = RandomState(random, pictureView);
            scene.DrawTriangle(s, Corner(random, 61, 47), Corner(random, 61, 47), Corner(random, 61, 47));
        }
        // The screen samples what was just drawn into the scene, then the scene is drawn over.
        for (int i = 0; i < 120; ++i) {
            const DrawState s = RandomState(random, i % 2 == 0 ? ViewOf(t.scene) : pictureView);
            screen.DrawTriangle(s, Corner(random, 97, 83), Corner(random, 97, 83), Corner(random, 97, 83));
        }
        t.scene.ClearColor(0xFF000000u + static_cast<std::uint32_t>(round), {5, 5, 40, 30});
        // A draw that reads its own target.
        DrawState self = RandomState(random, ViewOf(t.screen));
        // RandomState leaves the texture out in about 30 % of its rolls, so it is set again here
        // to make sure that the draw reads its target.
        self.texture = ViewOf(t.screen);
        screen.DrawTriangle(self, Corner(random, 97, 83), Corner(random, 97, 83), Corner(random, 97, 83));
    }
}

// Makes valid premultiplied texels: each channel is taken modulo the alpha, so it stays below it.
// For i = 1, v is 37, alpha is 128 + 37 = 165, and the channels are 111, 185 % 165 = 20 and 259 %
// 165 = 94.
std::vector<std::uint32_t> Picture()
{
    std::vector<std::uint32_t> picture(16 * 16);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(i * 37u);
        const std::uint32_t a = 128u + (v & 127u);
        picture[i] = ((v * 3) % a) | (((v * 5) % a) << 8) | (((v * 7) % a) << 16) | (a << 24);
    }
    return picture;
}

TEST(DrawList, BandsOnAnyThreadCountGiveTheBytesOfDrawingStraight)
{
    const std::vector<std::uint32_t> picture = Picture();
    Targets straight;
    DrawScript(straight, picture);
    // One thread is tested too: it still records and plays back, which is not the same path as
    // drawing straight.
    for (const int threads : {1, 2, 3, 4, 8}) {
        Targets banded;
        {
            // The inner block ends the scope, which plays back what still waits; only then is
            // Recording() null again and the pixels compared. The settle count has to be read
            // before that.
            BandedScope scope(threads);
            DrawScript(banded, picture);
            ASSERT_NE(DrawList::Recording(), nullptr);
            EXPECT_GT(DrawList::Recording()->Settles(), 0u) << "reads of drawn targets settle on the way";
        }
        EXPECT_EQ(DrawList::Recording(), nullptr);
        EXPECT_EQ(banded.scene.Colors(), straight.scene.Colors()) << threads << " threads";
        EXPECT_EQ(banded.screen.Colors(), straight.screen.Colors()) << threads << " threads";
    }
}

// A cover over whole rows: what lies below it there is not drawn when the cover hides it, and the
// bytes are those of drawing everything straight, on any number of threads.
TEST(DrawList, AnOpaqueCoverHidesWhatLiesBelowWithTheSameBytes)
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    std::vector<std::uint32_t> opaque(8 * 8);
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        // The largest product, 63 x 0x030507 = 0xBE3CB9, stays below the alpha byte, so every
        // texel is opaque.
        opaque[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x030507u);
    }
    std::vector<std::uint32_t> oneClear = opaque;
    // Index 27 is column 3, row 3 of the 8 x 8 picture, inside the part that the cover samples.
    // Rows that touch this texel let the draws below show through, while the others can still hide
    // them.
    oneClear[27] = 0x00000000u;
    std::vector<std::uint32_t> halfSeen = opaque;
    for (std::size_t i = 0; i < halfSeen.size(); i += 2) {
        halfSeen[i] = 0x80404040u;
    }
    struct Cover {
        const char* name;
        const std::vector<std::uint32_t>* texture;
        BlendMode blend;
        float alpha;
        PixelRect scissor;
        StencilCompare stencil;
        bool depthEverywhere; // depth written over the whole target before the cover
        float y0, y1;
        bool hides;
    };
    const Cover covers[] = {
        {"opaque picture", &opaque, BlendMode::Alpha, 1.0f, {}, StencilCompare::Always, false, 0, 48, true},
        {"plain colour", nullptr, BlendMode::Alpha, 1.0f, {}, StencilCompare::Always, false, 0, 48, true},
        {"opaque blend of a half seen picture",
         &halfSeen,
         BlendMode::Opaque,
         0.5f,
         {},
         StencilCompare::Always,
         false,
         0,
         48,
         true},
        {"a band of rows", &opaque, BlendMode::Alpha, 1.0f, {}, StencilCompare::Always, false, 12.3f, 30.6f, true},
        {"one clear texel: the rows away from it",
         &oneClear,
         BlendMode::Alpha,
         1.0f,
         {},
         StencilCompare::Always,
         false,
         0,
         48,
         true},
        {"half seen picture", &halfSeen, BlendMode::Alpha, 1.0f, {}, StencilCompare::Always, false, 0, 48, false},
        {"almost opaque colour", nullptr, BlendMode::Alpha, 0.99f, {}, StencilCompare::Always, false, 0, 48, false},
        {"additive", &opaque, BlendMode::Additive, 1.0f, {}, StencilCompare::Always, false, 0, 48, false},
        {"narrower scissor",
         &opaque,
         BlendMode::Alpha,
         1.0f,
         {1, 0, 64, 48},
         StencilCompare::Always,
         false,
         0,
         48,
         false},
        {"stencil tested", &opaque, BlendMode::Alpha, 1.0f, {}, StencilCompare::Equal, false, 0, 48, false},
        {"depth tested over nearer depth",
         &opaque,
         BlendMode::Alpha,
         1.0f,
         {},
         StencilCompare::Always,
         true,
         0,
         48,
         false},
    };
    for (const Cover& cover : covers) {
        const TextureView picture{opaque.data(), 8, 8, true, false, nullptr};
        // Draws the part below, the cover and the part above in a fixed order. The generator is
        // seeded afresh on each call, so a straight and a banded target get the same work.
        auto draw = [&](PixelBuffer& target) {
            std::mt19937 random(7);
            Rasterizer raster(target);
            target.ClearColor(0xFF102030u, target.Bounds());
            target.ClearDepth(target.Bounds());
            target.ClearStencil(target.Bounds());
            // Below: colour draws of every kind, a stencil mask and depth written in a few rows.
            for (int i = 0; i < 30; ++i) {
                DrawState s = RandomState(random, picture);
                // Switched off so that only the two draws after this loop write stencil and depth
                // under the cover.
                s.depthWrite = false;
                s.stencil.write = false;
                raster.DrawTriangle(s, Corner(random, kWidth, kHeight), Corner(random, kWidth, kHeight),
                                    Corner(random, kWidth, kHeight));
            }
            DrawState mask;
            mask.colorWrite = false;
            mask.stencil.write = true;
            mask.stencil.writeValue = 1;
            // Stencil 1 is left in a triangle from row 4 to 36 only, short of both sides. A cover
            // that tests for 1 then draws in part of a row at most, so it can't hide a whole one.
            raster.DrawTriangle(mask, FlatCorner(2, 4), FlatCorner(2, 36), FlatCorner(60, 4));
            DrawState near;
            near.depthTest = true;
            near.depthWrite = true;
            RasterVertex n[3] = {Corner(random, kWidth, kHeight), Corner(random, kWidth, kHeight),
                                 Corner(random, kWidth, kHeight)};
            if (cover.depthEverywhere) {
                // The long side runs along x + y = 200, and the target's far corner adds up to 64
                // + 48 = 112, so the triangle covers all of it.
                n[0].x = -100;
                n[0].y = -100;
                n[1].x = -100;
                n[1].y = 300;
                n[2].x = 300;
                n[2].y = -100;
            } else {
                // Here depth is written between y 40.2 and 46.7 only, which leaves the other rows
                // free for the cover to hide what lies below.
                n[0].y = n[1].y = 40.2f;
                n[2].y = 46.7f;
            }
            raster.DrawTriangle(near, n[0], n[1], n[2]);
            DrawState top;
            top.blend = cover.blend;
            top.depthTest = true;
            top.scissor = cover.scissor;
            top.stencil.compare = cover.stencil;
            top.stencil.reference = 1;
            if (cover.texture != nullptr) {
                top.texture = {cover.texture->data(), 8, 8, true, false, nullptr};
            }
            // A cover reaching past the sides, drawn as the UI draws a quad.
            RasterVertex q[4] = {Corner(random, 1, 1), Corner(random, 1, 1), Corner(random, 1, 1),
                                 Corner(random, 1, 1)};
            // -3.5 and 70.25 lie outside 0 to 64, so the cover's rows are filled from edge to
            // edge.
            const float xs[4] = {-3.5f, -3.5f, 70.25f, 70.25f};
            const float ys[4] = {cover.y0, cover.y1, cover.y1, cover.y0};
            const float us[4] = {0.1f, 0.1f, 0.9f, 0.9f};
            const float vs[4] = {0.2f, 0.8f, 0.8f, 0.2f};
            for (int k = 0; k < 4; ++k) {
                q[k].x = xs[k];
                q[k].y = ys[k];
                q[k].z = 0.5f;
                q[k].u = us[k];
                q[k].v = vs[k];
                q[k].a = cover.alpha;
            }
            // The two triangles share the diagonal. In the middle rows neither spans the width
            // alone, so hiding there has to take both into account.
            raster.DrawTriangle(top, q[0], q[1], q[2]);
            raster.DrawTriangle(top, q[2], q[3], q[0]);
            // Above: more colour.
            for (int i = 0; i < 10; ++i) {
                raster.DrawTriangle(RandomState(random, picture), Corner(random, kWidth, kHeight),
                                    Corner(random, kWidth, kHeight), Corner(random, kWidth, kHeight));
            }
        };
        PixelBuffer straight(kWidth, kHeight);
        draw(straight);
        for (const int threads : {1, 3}) {
            PixelBuffer banded(kWidth, kHeight);
            std::uint64_t hidden = 0;
            {
                BandedScope scope(threads);
                const std::uint64_t before = DrawList::Recording()->Hidden();
                draw(banded);
                // The counter is compared with its value at the start, and read while the scope is
                // open because Recording() gives null afterwards.
                hidden = DrawList::Recording()->Hidden() - before;
            }
            EXPECT_EQ(banded.Colors(), straight.Colors()) << cover.name << " on " << threads << " threads";
            EXPECT_EQ(hidden > 0, cover.hides) << cover.name << " on " << threads << " threads";
            // Depth and stencil written below a cover are kept.
            int sameRows = 0;
            for (int y = 0; y < kHeight; ++y) {
                sameRows += std::equal(banded.DepthRow(y), banded.DepthRow(y) + kWidth, straight.DepthRow(y)) &&
                            std::equal(banded.StencilRow(y), banded.StencilRow(y) + kWidth, straight.StencilRow(y));
            }
            EXPECT_EQ(sameRows, kHeight) << cover.name << " on " << threads << " threads";
        }
    }
}

// A colour clear of whole rows (a camera clearing over the frame's clear) hides the colour drawn
// there before it; one narrower than the target hides nothing; depth and stencil below are kept.
TEST(DrawList, AColourClearOfWholeRowsHidesTheColourBeforeIt)
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    const std::vector<std::uint32_t> picture = Picture();
    const TextureView pictureView{picture.data(), 16, 16, true, false, nullptr};
    struct Case {
        const char* name;
        // First column and row, then the column and row just past the end: {0, 10, 64, 31} is rows
        // 10 to 30 over the full width.
        PixelRect area;
        bool hides;
    };
    const Case cases[] = {
        {"whole target", {0, 0, kWidth, kHeight}, true},
        {"a band of rows", {0, 10, kWidth, 31}, true},
        {"short of the right edge", {0, 0, kWidth - 1, kHeight}, false},
    };
    for (const Case& c : cases) {
        auto draw = [&](PixelBuffer& target) {
            std::mt19937 random(3);
            Rasterizer raster(target);
            for (int i = 0; i < 40; ++i) {
                raster.DrawTriangle(RandomState(random, pictureView), Corner(random, kWidth, kHeight),
                                    Corner(random, kWidth, kHeight), Corner(random, kWidth, kHeight));
            }
            // Only colour is cleared, so depth and stencil written by the 40 draws still steer the
            // 10 that follow.
            target.ClearColor(0xFF335577u, c.area);
            for (int i = 0; i < 10; ++i) {
                raster.DrawTriangle(RandomState(random, pictureView), Corner(random, kWidth, kHeight),
                                    Corner(random, kWidth, kHeight), Corner(random, kWidth, kHeight));
            }
        };
        PixelBuffer straight(kWidth, kHeight);
        draw(straight);
        for (const int threads : {1, 3}) {
            PixelBuffer banded(kWidth, kHeight);
            std::uint64_t hidden = 0;
            {
                BandedScope scope(threads);
                const std::uint64_t before = DrawList::Recording()->Hidden();
                draw(banded);
                hidden = DrawList::Recording()->Hidden() - before;
            }
            EXPECT_EQ(banded.Colors(), straight.Colors()) << c.name << " on " << threads << " threads";
            EXPECT_EQ(hidden > 0, c.hides) << c.name << " on " << threads << " threads";
            for (int y = 0; y < kHeight; ++y) {
                EXPECT_TRUE(std::equal(banded.DepthRow(y), banded.DepthRow(y) + kWidth, straight.DepthRow(y)) &&
                            std::equal(banded.StencilRow(y), banded.StencilRow(y) + kWidth, straight.StencilRow(y)))
                    << c.name << " row " << y << " on " << threads << " threads";
            }
        }
    }
}

TEST(DrawList, ABufferTouchedFromOutsideSeesTheDrawsBeforeIt)
{
    PixelBuffer buffer(8, 8);
    Rasterizer raster(buffer);
    DrawState opaque;
    opaque.blend = BlendMode::Opaque;
    RasterVertex a;
    RasterVertex b;
    RasterVertex c;
    // Corners at 0, 0 and 0, 16 and 16, 0 cover the whole 8 x 8 buffer: the far pixel's centre
    // adds up to 15, short of 16.
    b.y = 16;
    c.x = 16;
    {
        BandedScope scope(4);
        buffer.ClearColor(0xFF0000FFu, buffer.Bounds());
        raster.DrawTriangle(opaque, a, b, c);
        EXPECT_EQ(DrawList::Recording()->Size(), 2u) << "recorded, not drawn";
        EXPECT_EQ(buffer.ColorAt(0, 0), 0xFFFFFFFFu) << "a read settles first";
        EXPECT_EQ(DrawList::Recording()->Size(), 0u);
        buffer.ClearColor(0xFF00FF00u, buffer.Bounds());
        // A copy, a write through the rows and a resize all settle as well.
        const PixelBuffer copy = buffer;
        EXPECT_EQ(copy.ColorAt(7, 7), 0xFF00FF00u);
        raster.DrawTriangle(opaque, a, b, c);
        // The row has to be settled before its pointer is handed out. Were the triangle still
        // waiting, it would later paint over the pixel written here.
        buffer.ColorRow(0)[7] = 0xFF123456u;
        EXPECT_EQ(buffer.ColorAt(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(buffer.ColorAt(7, 0), 0xFF123456u) << "the row write lands after the draw";
    }
    {
        // A buffer that dies with draws waiting gets them first, and leaves nothing behind.
        BandedScope scope(2);
        // Declared after the scope, the buffer is destroyed before it, while its draw is still on
        // the list.
        PixelBuffer doomed(4, 4);
        Rasterizer(doomed).DrawTriangle(opaque, a, b, c);
        EXPECT_EQ(DrawList::Recording()->Size(), 1u);
    }
    EXPECT_EQ(DrawList::Recording(), nullptr);
}

TEST(BandWorkers, EveryTaskRunsOnceForAnyThreadCount)
{
    for (const int threads : {1, 2, 5, 8}) {
        // Atomic because several threads may add at once; 37 divides evenly by none of the thread
        // counts above 1.
        std::vector<std::atomic<int>> runs(37);
        engine::raster::BandWorkers::Get().Run(37, threads, [&runs](int i) { runs[static_cast<std::size_t>(i)]++; });
        // The counts are read right after Run, and the task holds a reference to them, so Run must
        // return only when all tasks are done.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].load(), 1) << "task " << i << " on " << threads << " threads";
        }
    }
}

} // namespace
