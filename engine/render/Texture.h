#pragma once
// Textures as data: a named picture of a size, and Texture2D with pixels the code can write and read,
// encode to or decode from PNG, and read back from what the renderer drew (ReadPixels). A plain
// Texture named by a resource path draws with the pixels of the ".png" there.

#include "engine/math/Color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A picture by name and size.
class Texture {
public:
    explicit Texture(std::string name = {}, int width = 0, int height = 0);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    virtual ~Texture() = default;

    /// Unique per texture object (a copy gets its own), so caches never mistake one for another.
    std::uint64_t InstanceId() const { return m_InstanceId; }
    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

protected:
    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;

private:
    std::uint64_t m_InstanceId;
};

/// Channels a Texture2D keeps: RGB24 textures have no alpha (every pixel reads opaque).
enum class TextureFormat { RGBA32, RGB24 };

struct Rect;

/// A texture with RGBA pixels, row 0 at the bottom.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, std::string name = {});
    Texture2D(int width, int height, TextureFormat format, bool mipChain, std::string name = {});

    TextureFormat Format() const { return m_Format; }
    /// The pixel (clamped to the edges; clear for an empty texture).
    Color GetPixel(int x, int y) const;
    /// Sets a pixel; outside the texture nothing happens.
    void SetPixel(int x, int y, const Color& color);
    const std::vector<Color32>& GetPixels32() const { return m_Pixels; }
    /// Replaces every pixel; false when the count does not match the size.
    bool SetPixels32(std::vector<Color32> pixels);
    /// Fills every pixel with one colour.
    void Fill(const Color& color);
    /// New size, pixels cleared.
    void Reinitialize(int width, int height);
    /// Marks the pixels as final (counted, for tests of code that must apply its writes).
    void Apply()
    {
        ++m_ApplyCount;
        ++m_Revision;
    }
    /// Grows on every change of the pixels, so that the renderer knows when to take them again.
    std::uint64_t Revision() const { return m_Revision; }
    /// Copies the pixels of source (origin bottom left) from the active render texture, or from the
    /// screen as last drawn when none is active, to (destX, destY) here, in straight alpha; parts
    /// outside either picture are left out.
    void ReadPixels(const Rect& source, int destX, int destY);
    int ApplyCount() const { return m_ApplyCount; }
    /// Whether code may read the pixels (textures packed for drawing only may not).
    bool IsReadable() const { return m_Readable; }
    void SetReadable(bool readable) { m_Readable = readable; }
    /// The colour at texture coordinates (u, v), blending the four nearest pixels (edges clamped);
    /// nothing for a texture that cannot be read or has no pixels.
    std::optional<Color> GetPixelBilinear(float u, float v) const;
    /// The pixels as an 8-bit RGBA PNG file (top row first, as PNG stores it); nothing, with a
    /// warning, for a texture without pixels or one that cannot be read.
    std::optional<std::vector<std::uint8_t>> EncodeToPNG() const;
    /// The pixels as a baseline JPEG of that quality (1 to 100; alpha dropped, top row first); nothing,
    /// with a warning, for a texture without pixels or one that cannot be read.
    std::optional<std::vector<std::uint8_t>> EncodeToJPG(int quality = 75) const;
    /// Takes the size and pixels of a PNG file (any colour type and depth becomes 8-bit RGBA) or of a
    /// JPEG file (opaque); an RGB24 texture drops the alpha. False, with a warning and the texture
    /// unchanged, for data that is neither a whole PNG nor a whole JPEG, or a picture wider or taller
    /// than kMaxPngSide.
    bool LoadImage(std::span<const std::uint8_t> data);
    /// The same, but a failure's reason goes to failure instead of the log (a picture read on another
    /// thread is reported by the thread that asked for it).
    bool LoadImage(std::span<const std::uint8_t> data, std::string& failure);
    /// The largest width and height LoadImage accepts.
    static constexpr int kMaxPngSide = 16384;

private:
    /// A failure is logged, or written to failure when given.
    bool LoadPng(std::span<const std::uint8_t> data, std::string* failure);
    bool LoadJpeg(std::span<const std::uint8_t> data, std::string* failure);
    /// Takes decoded pixels (row 0 at the bottom) as the texture's.
    void TakeDecoded(int width, int height, std::vector<Color32> pixels);

    std::vector<Color32> m_Pixels;
    TextureFormat m_Format = TextureFormat::RGBA32;
    std::uint64_t m_Revision = 0;
    int m_ApplyCount = 0;
    bool m_Readable = true;
};

} // namespace engine
