#pragma once
// The planes a frame is drawn into: premultiplied RGBA8 colour, float depth (0 near, 1 far) and an
// 8-bit stencil, row 0 at the bottom (as screen points count).
//
// While draws are recorded for row bands (DrawList), a buffer may have draws waiting that write it or
// read it. Every access from outside the rasteriser settles them first: reading pixels settles the
// draws into the buffer, writing, resizing or destroying it also settles the draws that read it, so
// callers always see (and leave) the pixels in drawing order.

#include <cstdint>
#include <vector>

namespace engine::raster {

class DrawList;

/// A pixel rectangle [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

/// The raw planes as the rasteriser writes them (null depth when the buffer has none).
struct PixelPlanes {
    std::uint32_t* color = nullptr;
    float* depth = nullptr;
    std::uint8_t* stencil = nullptr;
    int width = 0;
    int height = 0;
    /// Per row, 0 while every depth in it is far (cleared across the row, nothing written since): a
    /// depth test there cannot fail. Null: any row may hold nearer depths.
    std::uint8_t* depthWritten = nullptr;
    /// Per row, 1 while a clear is owed to it: a cleared row is only marked, and filled when first
    /// written (most depth and stencil rows of a frame never are). A depth row owed its clear is all far.
    std::uint8_t* depthOwed = nullptr;
    std::uint8_t* stencilOwed = nullptr;

    bool DepthAllFar(int y) const { return depthWritten != nullptr && depthWritten[y] == 0; }
    /// Before writing depths into row y.
    void MarkDepthWritten(int y) const
    {
        if (depthWritten != nullptr) {
            SettleDepthRow(y);
            depthWritten[y] = 1;
        }
    }
    /// Fills a row its owed clear (the depth row's far, the stencil row's 0).
    void SettleDepthRow(int y) const;
    void SettleStencilRow(int y) const;

    std::uint32_t* ColorRow(int y) const
    {
        return color + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    float* DepthRow(int y) const { return depth + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
    std::uint8_t* StencilRow(int y) const
    {
        return stencil + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

/// One of a buffer's planes.
enum class PlaneKind { Color, Depth, Stencil };

/// Fills a rectangle (inside the planes) of one plane without settling: colour with a premultiplied
/// value, depth with far, stencil with 0. Depth is skipped when the planes have none.
void FillPlane(const PixelPlanes& planes, PlaneKind plane, std::uint32_t colour, const PixelRect& area);

/// Colour, depth and stencil planes of one size.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, bool withDepth = true);
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    /// New size; every plane cleared (colour transparent black, depth far, stencil 0).
    void Resize(int width, int height, bool withDepth = true);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool HasDepth() const { return !m_Depth.empty(); }
    PixelRect Bounds() const { return {0, 0, m_Width, m_Height}; }

    /// Clears (recorded like a draw while a DrawList records).
    void ClearColor(std::uint32_t premultiplied, const PixelRect& area);
    void ClearDepth(const PixelRect& area);
    void ClearStencil(const PixelRect& area);

    std::uint32_t* ColorRow(int y)
    {
        SettleForWrite();
        return m_Color.data() + static_cast<std::size_t>(y) * Stride();
    }
    const std::uint32_t* ColorRow(int y) const
    {
        SettleForRead();
        return m_Color.data() + static_cast<std::size_t>(y) * Stride();
    }
    float* DepthRow(int y)
    {
        SettleForWrite();
        Planes().MarkDepthWritten(y);
        return m_Depth.data() + static_cast<std::size_t>(y) * Stride();
    }
    std::uint8_t* StencilRow(int y)
    {
        SettleForWrite();
        Planes().SettleStencilRow(y);
        return m_Stencil.data() + static_cast<std::size_t>(y) * Stride();
    }

    std::uint32_t ColorAt(int x, int y) const { return ColorRow(y)[x]; }
    const std::vector<std::uint32_t>& Colors() const
    {
        SettleForRead();
        return m_Color;
    }
    std::vector<std::uint32_t>& Colors()
    {
        SettleForWrite();
        return m_Color;
    }

    /// The planes for the rasteriser and its band workers: no settling, so only for drawing itself.
    PixelPlanes Planes();

private:
    friend class DrawList;

    std::size_t Stride() const { return static_cast<std::size_t>(m_Width); }
    void SettleForRead() const
    {
        if (m_WrittenBy != nullptr) {
            Settle();
        }
    }
    void SettleForWrite() const
    {
        if (m_WrittenBy != nullptr || m_ReadBy != nullptr) {
            Settle();
        }
    }
    void Settle() const;

    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint32_t> m_Color;
    std::vector<float> m_Depth;
    std::vector<std::uint8_t> m_Stencil;
    // Rows whose depth may be nearer than far (see PixelPlanes::depthWritten).
    std::vector<std::uint8_t> m_DepthWritten;
    // Rows whose clear is owed (see PixelPlanes::depthOwed).
    std::vector<std::uint8_t> m_DepthOwed;
    std::vector<std::uint8_t> m_StencilOwed;
    // The list holding draws into this buffer, and the one holding draws that sample it.
    mutable DrawList* m_WrittenBy = nullptr;
    mutable DrawList* m_ReadBy = nullptr;
};

} // namespace engine::raster
