// Texture2D's PNG encoding and decoding, over libpng's simplified API. Rows are handed to libpng with
// a negative stride because the texture keeps row 0 at the bottom and PNG keeps the top row first.

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

#include <png.h>

#include <cstring>
#include <string>
#include <utility>

namespace engine {

namespace {

static_assert(sizeof(Color32) == 4, "Color32 is packed RGBA bytes, the layout PNG_FORMAT_RGBA reads and writes");

// libpng's simplified API needs a zeroed struct with the version filled in before its first call.
// Zeroing also leaves the internal pointer null, so png_image_free has nothing to release if no
// read or write has begun.
png_image NewImage()
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

std::string Describe(const Texture2D& texture)
{
    return texture.Name().empty() ? std::string("a texture") : "texture \"" + texture.Name() + "\"";
}

} // namespace

// Runs the writer twice: with no buffer it only reports the size needed, then it fills a vector of
// that size.
std::optional<std::vector<std::uint8_t>> Texture2D::EncodeToPNG() const
{
    if (m_Pixels.empty()) {
        Log::Warning("[Texture] " + Describe(*this) + " has no pixels to encode");
        return std::nullopt;
    }
    if (!m_Readable) {
        Log::Warning("[Texture] " + Describe(*this) + " is not readable; it cannot be encoded");
        return std::nullopt;
    }
    png_image image = NewImage();
    image.width = static_cast<png_uint_32>(m_Width);
    image.height = static_cast<png_uint_32>(m_Height);
    image.format = PNG_FORMAT_RGBA;
    // Counted in bytes here, as a channel is one byte: a width of 4 gives -16. The sign tells
    // libpng that the first row in memory is the bottom one; the pointer passed is still the start
    // of the buffer.
    const png_int_32 stride = -static_cast<png_int_32>(m_Width * 4);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, m_Pixels.data(), stride, nullptr)) {
        Log::Warning("[Texture] " + Describe(*this) + " cannot be encoded: " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, m_Pixels.data(), stride, nullptr)) {
        Log::Warning("[Texture] " + Describe(*this) + " cannot be encoded: " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // The second call sets size to the bytes it wrote, so the vector is cut to that.
    bytes.resize(size);
    return bytes;
}

bool Texture2D::LoadPng(std::span<const std::uint8_t> data, std::string* failure)
{
    png_image image = NewImage();
    // Freeing matters when the size is refused: by then the begin call has succeeded and holds its
    // reading state, which the finish call would otherwise have released.
    const auto fail = [failure, &image](const std::string& message) {
        if (failure != nullptr) {
            *failure = message;
        } else {
            Log::Warning(message);
        }
        png_image_free(&image);
        return false;
    };
    // Reads the header only, enough to check the size before the pixel buffer is allocated. libpng
    // is not called for empty data, so image.message is blank then and the text is supplied below.
    if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        return fail("[Texture] not a PNG file for " + Describe(*this) +
                    (data.empty() ? ": no data" : std::string(": ") + image.message));
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxPngSide) ||
        image.height > static_cast<png_uint_32>(kMaxPngSide)) {
        return fail("[Texture] the PNG for " + Describe(*this) + " is " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + "; at most " + std::to_string(kMaxPngSide) + " a side is read");
    }
    // Set between the begin and finish calls, since the finish call converts to it: grey or
    // palette files come out as RGBA too, matching Color32.
    image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), -static_cast<png_int_32>(width * 4), nullptr)) {
        return fail("[Texture] the PNG for " + Describe(*this) + " is broken: " + image.message);
    }
    TakeDecoded(width, height, std::move(pixels));
    return true;
}

} // namespace engine
