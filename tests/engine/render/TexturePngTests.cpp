/*
 * Checks PNG encoding and loading of textures against libpng's own simplified API, so that a
 * mistake made the same way in both directions cannot hide. Textures keep row 0 at the bottom
 * while the files and the helpers' byte arrays start with the top row, and much of the checking is
 * about that flip. Refused input must leave the texture's size and pixels unchanged and log one
 * warning. Log captures are opened just before the calls they watch, so that setup does not add to
 * their counts.
 */
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Color32;
using engine::Texture2D;

using Bytes = std::vector<std::uint8_t>;

// libpng's own reading and writing, top row first, to check the texture against the file's row order.
png_image Image(int width, int height, png_uint_32 format)
{
    png_image image;
    // libpng needs the opaque pointer to be null and the version to be set before the struct is
    // used; the zeroing covers the first, along with the flags and the message.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    return image;
}

// Writes twice: the first call has no buffer and only reports the size needed, the second fills a
// buffer of that size. Failures use EXPECT because ASSERT can only be used in functions returning
// void.
Bytes WritePng(int width, int height, png_uint_32 format, const Bytes& topRowFirst)
{
    png_image image = Image(width, height, format);
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, topRowFirst.data(), 0, nullptr)) << image.message;
    Bytes file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, topRowFirst.data(), 0, nullptr))
        << image.message;
    // The second call sets size to the bytes really written, so any slack is cut off.
    file.resize(size);
    return file;
}

Bytes ReadRgbaTopRowFirst(const Bytes& file, int& width, int& height)
{
    png_image image = Image(0, 0, 0);
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
    // Starting the read filled in the file's own format. Overwriting it asks libpng to convert to
    // four bytes a pixel, and it must happen before PNG_IMAGE_SIZE, which depends on the format.
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    Bytes pixels(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    return pixels;
}

// The six pixels all differ, so a swapped row, column or channel shows. The alphas include 0 and
// partial values, which would expose colours being multiplied by alpha or cleared.
Texture2D Sample()
{
    Texture2D texture(3, 2, "sample");
    const Color32 pixels[] = {{255, 0, 0, 255}, {0, 255, 0, 128},     {0, 0, 255, 0},  // bottom row
                              {10, 20, 30, 40}, {255, 255, 255, 255}, {1, 2, 3, 254}}; // top row
    EXPECT_TRUE(texture.SetPixels32(std::vector<Color32>(std::begin(pixels), std::end(pixels))));
    return texture;
}

TEST(TexturePng, EncodesAnRgbaFileTopRowFirstAndReadsItBackExactly)
{
    const Texture2D texture = Sample();
    const std::optional<Bytes> file = texture.EncodeToPNG();
    ASSERT_TRUE(file);
    ASSERT_GE(file->size(), 8u);
    EXPECT_EQ(Bytes(file->begin(), file->begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));

    int width = 0;
    int height = 0;
    const Bytes top = ReadRgbaTopRowFirst(*file, width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The file's first row is the texture's top row (y = 1); colours under any alpha are kept.
    EXPECT_EQ(Bytes(top.begin(), top.begin() + 4), (Bytes{10, 20, 30, 40}));
    // A row is 3 x 4 = 12 bytes, so the bottom row starts at byte 12. Bytes 16 to 23 are its
    // second and third pixels, the half transparent green and the fully transparent blue.
    EXPECT_EQ(Bytes(top.begin() + 16, top.begin() + 24), (Bytes{0, 255, 0, 128, 0, 0, 255, 0}));

    // Starts at another size, so the load has to resize the texture to the file's 3 x 2.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(*file));
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(back.GetPixels32(), texture.GetPixels32());
}

TEST(TexturePng, LoadsOtherColourTypesAsRgbaWithTheFilesTopRowAtTheTop)
{
    // A grey picture one pixel wide: a dark top row over a light bottom row.
    const Bytes grey = WritePng(1, 2, PNG_FORMAT_GRAY, Bytes{20, 200});
    Texture2D texture(4, 4);
    ASSERT_TRUE(texture.LoadImage(grey));
    ASSERT_EQ(texture.Width(), 1);
    ASSERT_EQ(texture.Height(), 2);
    // Index 0 is the bottom row, so it holds the file's second value, 200. Grey is copied into all
    // three colour channels, and alpha becomes 255 as the file has none.
    EXPECT_EQ(texture.GetPixels32()[0], Color32(200, 200, 200, 255));
    EXPECT_EQ(texture.GetPixels32()[1], Color32(20, 20, 20, 255));
}

TEST(TexturePng, BrokenOrHugeFilesLeaveTheTextureAsItWas)
{
    const Bytes whole = *Sample().EncodeToPNG();
    // The cases fail at different depths: nothing at all, a wrong signature, a signature with
    // nothing after it, a file cut in half, and a complete file that is one pixel too wide. The
    // last is well formed, so only the size limit can refuse it.
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"no data", {}},
        {"not a PNG", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"only the signature", Bytes(whole.begin(), whole.begin() + 8)},
        {"cut short", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2))},
        {"wider than the limit",
         WritePng(Texture2D::kMaxPngSide + 1, 1, PNG_FORMAT_GRAY, Bytes(Texture2D::kMaxPngSide + 1, 7))},
    };
    for (const auto& c : cases) {
        Texture2D texture(2, 1);
        texture.Fill(engine::Color::Red());
        const std::vector<Color32> before = texture.GetPixels32();
        // A new capture for each case, so the count of one warning belongs to this load alone.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(texture.LoadImage(c.data)) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << c.name;
        EXPECT_EQ(texture.Width(), 2) << c.name;
        EXPECT_EQ(texture.Height(), 1) << c.name;
        EXPECT_EQ(texture.GetPixels32(), before) << c.name;
    }
}

TEST(TexturePng, NothingToEncodeWithoutReadablePixels)
{
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Texture2D(0, 0, "empty").EncodeToPNG());
    Texture2D packed(2, 2, "packed");
    // This texture does have pixels, so it is refused for being unreadable and not for being
    // empty; the two messages below tell the reasons apart.
    packed.SetReadable(false);
    EXPECT_FALSE(packed.EncodeToPNG());
    EXPECT_TRUE(log.Contains("\"empty\" has no pixels", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("\"packed\" is not readable", engine::LogLevel::Warning));
}

} // namespace
