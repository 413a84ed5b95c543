#pragma once
// Frame: a drawn picture in straight alpha, with what tests ask of it: the colour at a pixel (origin
// bottom left, as screen points count), how many pixels have a colour, where the ink is, and which
// raycast target owns a pixel (the rectangles taps land on, drawn in tap order with the same masks).
// It writes itself as PNG (zlib level 3, no filters: fast for many frames).

#include "engine/math/Color.h"
#include "engine/render/CanvasPainter.h"
#include "engine/render/raster/PixelBuffer.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Texture2D;

/// A drawn picture.
class Frame {
public:
    Frame() = default;
    /// The pixels of a buffer (and the owners drawn with it).
    explicit Frame(const raster::PixelBuffer& buffer, OwnerBuffer owners = {});
    /// A frame's picture and owner map are kept for the next capture when it goes (or is replaced).
    ~Frame();
    Frame(const Frame&) = default;
    Frame& operator=(const Frame&) = default;
    Frame(Frame&&) noexcept = default;
    Frame& operator=(Frame&& other) noexcept;
    /// Draws the frame now, with its owner buffer (the screen picture is updated too).
    static Frame Capture();
    /// Makes the storage of one captured frame of that size now (fresh memory written once), which
    /// the next capture takes instead of allocating its own.
    static void ReserveStorage(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<Color32>& Pixels() const { return m_Pixels; }
    /// The pixel's colour (transparent black outside).
    Color32 At(int x, int y) const;
    /// Pixels within tolerance (per channel) of a colour, inside area (empty: the whole frame).
    int Count(const Color32& color, int tolerance = 0, const raster::PixelRect& area = {}) const;
    /// The smallest rectangle holding every pixel farther than tolerance from the background (empty:
    /// none).
    raster::PixelRect InkBounds(const Color32& background, int tolerance = 0) const;
    /// The raycast target whose rectangle is on top at the centre of a pixel, or null.
    GameObject* OwnerAt(int x, int y) const { return m_Owners.At(x, y); }
    /// A readable texture of the picture.
    std::shared_ptr<Texture2D> ToTexture() const;
    /// Writes the picture as an RGBA PNG (top row first); false with a warning when it cannot.
    bool WritePng(const std::filesystem::path& path) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<Color32> m_Pixels;
    OwnerBuffer m_Owners;
};

} // namespace engine
