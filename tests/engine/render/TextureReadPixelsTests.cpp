// Texture2D::ReadPixels takes what was drawn, in straight alpha, into the texture, leaving out what lies
// outside either picture.

#include "engine/math/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StraightPixels.h"
#include "engine/render/Texture.h"
#include "engine/render/raster/PixelOps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Color32;

// The expected picture is worked out texel by texel from the drawn buffer, with the clipping
// written out as plain comparisons, and then compared with the whole texture. A texel that had to
// stay as it was is therefore checked as strictly as one that had to change.
TEST(TextureReadPixels, CopiesTheAreaInsideBothPicturesPixelForPixel)
{
    // A drawn 7 x 5 picture whose pixels are opaque, clear and in between.
    auto drawn = std::make_shared<engine::RenderTexture>(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const std::uint32_t alphas[] = {255, 0, 128, 37};
            // The step of two per row shifts the cycle: row 0 starts 255, 0, 128, 37 and row 1
            // starts 128, 37, 255, 0, so each alpha turns up in each row.
            const std::uint32_t a = alphas[(x + 2 * y) % 4];
            const std::uint32_t straight = engine::raster::PackRgba(30 * x + 10, 200 - 40 * y, 90, a);
            // The buffer holds premultiplied colours, so a clear pixel loses its colour here and
            // can't come back with it.
            drawn->Buffer().Colors()[static_cast<std::size_t>(y * 7 + x)] = engine::raster::Premultiply(straight);
        }
    }
    struct Case {
        engine::Rect source;
        int destX;
        int destY;
        int width;
        int height;
        engine::TextureFormat format;
    };
    const Case cases[] = {
        {{0, 0, 7, 5}, 0, 0, 7, 5, engine::TextureFormat::RGBA32},             // all of it
        {{0, 0, 7, 5}, 0, 0, 7, 5, engine::TextureFormat::RGB24},              // alpha dropped
        {{2, 1, 3, 2}, 1, 2, 6, 6, engine::TextureFormat::RGBA32},             // a part, placed
        {{-2, -1, 6, 4}, 0, 0, 5, 5, engine::TextureFormat::RGBA32},           // from outside the drawn picture
        {{4, 3, 6, 6}, 2, 1, 6, 4, engine::TextureFormat::RGBA32},             // past both pictures' far edges
        {{0, 0, 7, 5}, -3, -2, 6, 4, engine::TextureFormat::RGBA32},           // placed partly outside the texture
        {{1.4f, 0.6f, 2.5f, 3.4f}, 0, 0, 4, 4, engine::TextureFormat::RGBA32}, // rounded to whole pixels
        {{0, 0, 7, 5}, 9, 0, 4, 4, engine::TextureFormat::RGBA32},             // nothing inside the texture
        {{0, 0, -3, 2}, 0, 0, 4, 4, engine::TextureFormat::RGBA32},            // an empty area
    };
    const Color32 untouched(1, 2, 3, 4);
    // ReadPixels takes no source picture as an argument; it reads the active target, which has to
    // be set first.
    engine::RenderTexture::SetActive(drawn);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        engine::Texture2D texture(c.width, c.height, c.format, false);
        ASSERT_TRUE(texture.SetPixels32(std::vector<Color32>(static_cast<std::size_t>(c.width * c.height), untouched)));
        const std::uint64_t revision = texture.Revision();
        texture.ReadPixels(c.source, c.destX, c.destY);
        // The revision has to grow even in the cases that copy nothing.
        EXPECT_GT(texture.Revision(), revision);
        // Position and size are rounded separately: the area 1.4, 0.6, 2.5, 3.4 becomes a start of
        // 1, 1 and a size of 3, 3.
        const int x0 = static_cast<int>(std::lround(c.source.x));
        const int y0 = static_cast<int>(std::lround(c.source.y));
        for (int ty = 0; ty < c.height; ++ty) {
            for (int tx = 0; tx < c.width; ++tx) {
                // In the third case texel 1, 2 reads column 2 + 1 - 1 = 2 and row 1 + 2 - 2 = 1.
                const int sx = x0 + tx - c.destX;
                const int sy = y0 + ty - c.destY;
                const bool inside = tx - c.destX >= 0 && tx - c.destX < std::lround(c.source.width) &&
                                    ty - c.destY >= 0 && ty - c.destY < std::lround(c.source.height) && sx >= 0 &&
                                    sx < 7 && sy >= 0 && sy < 5;
                Color32 expected = untouched;
                // RGB24 keeps no alpha, so the 4 given to SetPixels32 reads back as 255 even where
                // nothing was copied.
                if (c.format == engine::TextureFormat::RGB24) {
                    expected.a = 255;
                }
                if (inside) {
                    expected = engine::StraightPixel(drawn->Buffer().ColorAt(sx, sy));
                    if (c.format == engine::TextureFormat::RGB24) {
                        expected.a = 255;
                    }
                }
                const Color32 seen = texture.GetPixels32()[static_cast<std::size_t>(ty * c.width + tx)];
                EXPECT_TRUE(seen.r == expected.r && seen.g == expected.g && seen.b == expected.b &&
                            seen.a == expected.a)
                    << "at " << tx << "," << ty;
            }
        }
    }
    // The active target is shared state, so it is put back to none before the next test runs.
    engine::RenderTexture::SetActive(nullptr);
}

} // namespace
