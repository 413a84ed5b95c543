// JPEG out of and into textures: row order against the file's, colours kept within the codec's loss,
// alpha dropped, broken and oversized files refused with the texture unchanged, and PNG still taken.

#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;

using Bytes = std::vector<std::uint8_t>;

/// Top half red, bottom half blue (row 0 at the bottom), half transparent.
Texture2D TwoBands(int width, int height)
{
    Texture2D texture(width, height, "Bands");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.SetPixel(x, y, y >= height / 2 ? Color(1, 0, 0, 0.5f) : Color(0, 0, 1, 0.5f));
        }
    }
    return texture;
}

bool Near(const Color32& a, const Color32& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           a.a == b.a;
}

TEST(TextureJpeg, EncodesTopRowFirstAndDecodesBackWithinTheCodecsLoss)
{
    const Texture2D bands = TwoBands(32, 16);
    const std::optional<Bytes> jpeg = bands.EncodeToJPG();
    ASSERT_TRUE(jpeg);
    ASSERT_GE(jpeg->size(), 3u);
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);

    // stb's own reading, top row first: the file's first row is the texture's top.
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(jpeg->data(), static_cast<int>(jpeg->size()), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    EXPECT_GT(pixels[0], 200); // red on top
    EXPECT_LT(pixels[2], 60);
    EXPECT_GT(pixels[(15 * 32) * 3 + 2], 200); // blue at the bottom
    stbi_image_free(pixels);

    Texture2D back(100, 100);
    ASSERT_TRUE(back.LoadImage(*jpeg));
    EXPECT_EQ(back.Width(), 32);
    EXPECT_EQ(back.Height(), 16);
    EXPECT_TRUE(Near(Color32(back.GetPixel(4, 12)), Color32(255, 0, 0, 255), 16)) << "opaque: JPEG has no alpha";
    EXPECT_TRUE(Near(Color32(back.GetPixel(4, 3)), Color32(0, 0, 255, 255), 16));

    // The quality changes the size, not the picture's shape.
    const std::optional<Bytes> low = bands.EncodeToJPG(10);
    ASSERT_TRUE(low);
    EXPECT_LT(low->size(), bands.EncodeToJPG(100)->size());
}

TEST(TextureJpeg, PngStillLoadsAndAnRgb24TextureDropsItsAlpha)
{
    const std::optional<Bytes> png = TwoBands(8, 8).EncodeToPNG();
    ASSERT_TRUE(png);
    Texture2D rgba(1, 1);
    ASSERT_TRUE(rgba.LoadImage(*png));
    EXPECT_EQ(rgba.GetPixels32()[0].a, 128);
    Texture2D rgb(1, 1, engine::TextureFormat::RGB24, false);
    ASSERT_TRUE(rgb.LoadImage(*png));
    EXPECT_EQ(rgb.GetPixels32()[0], Color32(0, 0, 255, 255));
}

TEST(TextureJpeg, BrokenOrOversizedFilesLeaveTheTextureAsItWas)
{
    const std::optional<Bytes> jpeg = TwoBands(16, 16).EncodeToJPG();
    ASSERT_TRUE(jpeg);
    // The same file claiming 20000 x 20000 in its frame header.
    Bytes huge = *jpeg;
    bool patched = false;
    for (std::size_t i = 2; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            for (std::size_t at : {i + 5, i + 7}) {
                huge[at] = 20000 >> 8;
                huge[at + 1] = 20000 & 0xFF;
            }
            patched = true;
            break;
        }
    }
    ASSERT_TRUE(patched);
    Bytes truncated(jpeg->begin(), jpeg->begin() + 40);
    const Bytes notAPicture{0xFF, 0xD8, 0xFF, 0x00, 0x01};

    for (const Bytes& data : {huge, truncated, notAPicture, Bytes{}}) {
        Texture2D texture(3, 2);
        texture.Fill(Color(0, 1, 0, 1));
        engine::ScopedLogCapture log;
        EXPECT_FALSE(texture.LoadImage(data)) << data.size();
        EXPECT_EQ(texture.Width(), 3);
        EXPECT_EQ(texture.GetPixels32()[0], Color32(0, 255, 0, 255));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << data.size();
    }

    engine::ScopedLogCapture log;
    EXPECT_FALSE(Texture2D(0, 0).EncodeToJPG());
    Texture2D locked(2, 2);
    locked.SetReadable(false);
    EXPECT_FALSE(locked.EncodeToJPG());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

} // namespace
