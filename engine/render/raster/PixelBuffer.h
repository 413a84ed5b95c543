#pragma once
// The planes a frame is drawn into: premultiplied RGBA8 colour, float depth (0 near, 1 far) and an
// 8-bit stencil, row 0 at the bottom (as screen points count).

#include <cstdint>
#include <vector>

namespace engine::raster {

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
};

/// Colour, depth and stencil planes of one size.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, bool withDepth = true);

    /// New size; every plane cleared (colour transparent black, depth far, stencil 0).
    void Resize(int width, int height, bool withDepth = true);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool HasDepth() const { return !m_Depth.empty(); }
    PixelRect Bounds() const { return {0, 0, m_Width, m_Height}; }

    void ClearColor(std::uint32_t premultiplied, const PixelRect& area);
    void ClearDepth(const PixelRect& area);
    void ClearStencil(const PixelRect& area);

    std::uint32_t* ColorRow(int y) { return m_Color.data() + static_cast<std::size_t>(y) * Stride(); }
    const std::uint32_t* ColorRow(int y) const { return m_Color.data() + static_cast<std::size_t>(y) * Stride(); }
    float* DepthRow(int y) { return m_Depth.data() + static_cast<std::size_t>(y) * Stride(); }
    std::uint8_t* StencilRow(int y) { return m_Stencil.data() + static_cast<std::size_t>(y) * Stride(); }

    std::uint32_t ColorAt(int x, int y) const { return ColorRow(y)[x]; }
    const std::vector<std::uint32_t>& Colors() const { return m_Color; }
    std::vector<std::uint32_t>& Colors() { return m_Color; }

private:
    std::size_t Stride() const { return static_cast<std::size_t>(m_Width); }

    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint32_t> m_Color;
    std::vector<float> m_Depth;
    std::vector<std::uint8_t> m_Stencil;
};

} // namespace engine::raster
