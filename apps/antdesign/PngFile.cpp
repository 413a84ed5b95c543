/*
 * Converts between PNG bytes and 8-bit RGBA pixels through libpng's simplified API. Reading holds
 * the whole input in memory, parses the header, tests the size and only then allocates and
 * decodes; writing measures first and encodes second. Reading yields the bottom row first while
 * writing expects the top row first, so a picture read here has to be flipped before it is written
 * back.
 */
#include "apps/antdesign/PngFile.h"

#include "apps/antdesign/InputFile.h"

#include <png.h>

#include <cstring>

namespace PngFile {

namespace {

// Frees the reader's state on every path out.
class ImageGuard {
public:
    // Holds a reference, so the guard must be declared after the image it frees.
    explicit ImageGuard(png_image& image) : m_Image(image) {}
    ~ImageGuard() { png_image_free(&m_Image); }
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;

private:
    png_image& m_Image;
};

} // namespace

std::optional<DecodedPicture> ReadBottomUp(const std::string& path, const SizeCheck& checkSize, CommandIo& io,
                                           std::string& error)
{
    const std::optional<std::string> bytes = InputFile::ReadAll(path, MaxFileBytes, "", io, error);
    if (!bytes) {
        return std::nullopt;
    }
    const std::string name = InputFile::DisplayName(path);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard(image);
    if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) {
        error = name + ": not a readable PNG picture (" + image.message + ")";
        return std::nullopt;
    }
    const std::int64_t width = image.width;
    const std::int64_t height = image.height;
    // The product is taken in 64 bits, since libpng's 32-bit sides could wrap: 5000×5000 is
    // exactly 25,000,000 and passes, 5000×5001 is refused.
    if (width * height > MaxPixels) {
        error = name + ": picture of " + std::to_string(width) + "×" + std::to_string(height) +
                " pixels is too large to decode (at most " + std::to_string(MaxPixels) + " pixels)";
        return std::nullopt;
    }
    if (const auto problem = checkSize(width, height)) {
        error = name + ": " + *problem;
        return std::nullopt;
    }

    image.format = PNG_FORMAT_RGBA;
    DecodedPicture picture;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.Pixels.resize(static_cast<std::size_t>(width * height));
    static_assert(sizeof(Color32) == 4, "Color32 must be four packed bytes");
    // A negative stride fills the buffer bottom row first.
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // A picture 3 pixels wide has a stride of 12, passed as -12; the pointer stays at the buffer's
    // start.
    if (!png_image_finish_read(&image, nullptr, picture.Pixels.data(), -stride, nullptr)) {
        error = name + ": broken PNG picture (" + image.message + ")";
        return std::nullopt;
    }
    return picture;
}

std::optional<std::string> EncodeTopDown(int width, int height, const std::vector<Color32>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    ImageGuard guard(image);
    png_alloc_size_t size = 0;
    // With no buffer this call yields just the size. The row stride of 0 means tightly packed
    // rows, so pixels must hold at least width * height entries.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

} // namespace PngFile
