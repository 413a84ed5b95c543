// Texture2D's JPEG encoding and decoding, over stb_image_write and stb_image (compiled in libstb), and
// the choice between PNG and JPEG when a file is loaded. stb keeps the top row first; the texture keeps
// row 0 at the bottom, so rows are flipped here rather than through stb's process-wide flip switches.

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace engine {

namespace {

std::string Describe(const Texture2D& texture)
{
    return texture.Name().empty() ? std::string("a texture") : "texture \"" + texture.Name() + "\"";
}

bool IsJpeg(std::span<const std::uint8_t> data)
{
    // A JPEG starts with the marker FF D8, and the next marker begins with FF. Data shorter than
    // three bytes fails the size test before any byte is read, so empty input goes to the PNG
    // reader, which reports it.
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// stb hands the encoded file over in pieces, so each call adds to the end of the vector that
// EncodeToJPG passes as context.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool Texture2D::LoadImage(std::span<const std::uint8_t> data)
{
    return IsJpeg(data) ? LoadJpeg(data, nullptr) : LoadPng(data, nullptr);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> data, std::string& failure)
{
    return IsJpeg(data) ? LoadJpeg(data, &failure) : LoadPng(data, &failure);
}

// Last step of LoadJpeg and LoadPng, reached once a decode has fully succeeded, so a failed load
// leaves the old size, pixels and revision in place. pixels must hold width * height entries, row
// 0 at the bottom.
void Texture2D::TakeDecoded(int width, int height, std::vector<Color32> pixels)
{
    // An RGB24 texture has no alpha of its own, so whatever alpha a PNG carried is made opaque.
    if (m_Format == TextureFormat::RGB24) {
        for (Color32& pixel : pixels) {
            pixel.a = 255;
        }
    }
    m_Width = width;
    m_Height = height;
    m_Pixels = std::move(pixels);
    ++m_Revision;
}

bool Texture2D::LoadJpeg(std::span<const std::uint8_t> data, std::string* failure)
{
    // With a string to fill, the caller decides what to report; without one the message is logged
    // here. Returning false lets each check end in a single return.
    const auto fail = [failure](const std::string& message) {
        if (failure != nullptr) {
            *failure = message;
        } else {
            Log::Warning(message);
        }
        return false;
    };
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (data.size() > static_cast<std::size_t>(INT_MAX)) {
        return fail("[Texture] the JPEG for " + Describe(*this) + " is too large");
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int length = static_cast<int>(data.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size is checked before anything is decoded, so a forged header cannot ask for a huge buffer.
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
        return fail("[Texture] not a JPEG file for " + Describe(*this) + ": " + stbi_failure_reason());
    }
    if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide) {
        return fail("[Texture] the JPEG for " + Describe(*this) + " is " + std::to_string(width) + " x " +
                    std::to_string(height) + "; at most " + std::to_string(kMaxPngSide) + " a side is read");
    }
    // The 4 asks for RGBA whatever the file holds, so a grey one also comes back with four bytes a
    // pixel; channels still reports the file's own count.
    stbi_uc* decoded = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (decoded == nullptr) {
        return fail("[Texture] the JPEG for " + Describe(*this) + " is broken: " + stbi_failure_reason());
    }
    const std::size_t rowPixels = static_cast<std::size_t>(width);
    std::vector<Color32> pixels(rowPixels * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Decoded rows run top first: in a picture 4 rows high, y = 0 copies decoded row 3 and y =
        // 3 copies row 0.
        const stbi_uc* row = decoded + static_cast<std::size_t>(height - 1 - y) * rowPixels * 4;
        Color32* out = pixels.data() + static_cast<std::size_t>(y) * rowPixels;
        for (std::size_t x = 0; x < rowPixels; ++x) {
            out[x] = Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255);
        }
    }
    stbi_image_free(decoded);
    TakeDecoded(width, height, std::move(pixels));
    return true;
}

std::optional<std::vector<std::uint8_t>> Texture2D::EncodeToJPG(int quality) const
{
    if (m_Pixels.empty() || m_Width <= 0 || m_Height <= 0) {
        Log::Warning("[Texture] " + Describe(*this) + " has no pixels to encode");
        return std::nullopt;
    }
    if (!m_Readable) {
        Log::Warning("[Texture] " + Describe(*this) + " is not readable; it cannot be encoded");
        return std::nullopt;
    }
    const std::size_t rowPixels = static_cast<std::size_t>(m_Width);
    // Three bytes a pixel, top row first: alpha is dropped, not blended. A 4 x 2 texture fills 4 *
    // 2 * 3 = 24 bytes.
    std::vector<std::uint8_t> rgb(rowPixels * static_cast<std::size_t>(m_Height) * 3);
    for (int y = 0; y < m_Height; ++y) {
        const Color32* row = m_Pixels.data() + static_cast<std::size_t>(m_Height - 1 - y) * rowPixels;
        std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * rowPixels * 3;
        for (std::size_t x = 0; x < rowPixels; ++x) {
            out[x * 3] = row[x].r;
            out[x * 3 + 1] = row[x].g;
            out[x * 3 + 2] = row[x].b;
        }
    }
    std::vector<std::uint8_t> bytes;
    // stb returns 0 on failure. A quality outside 1 to 100 is pulled to the nearer end, so 0
    // encodes as 1 and 250 as 100.
    if (stbi_write_jpg_to_func(&AppendBytes, &bytes, m_Width, m_Height, 3, rgb.data(), std::clamp(quality, 1, 100)) ==
            0 ||
        bytes.empty()) {
        Log::Warning("[Texture] " + Describe(*this) + " cannot be encoded as JPEG");
        return std::nullopt;
    }
    return bytes;
}

} // namespace engine
