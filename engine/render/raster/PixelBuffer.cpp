#include "engine/render/raster/PixelBuffer.h"

#include <algorithm>

namespace engine::raster {

PixelRect PixelRect::Intersect(const PixelRect& o) const
{
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelBuffer::PixelBuffer(int width, int height, bool withDepth) { Resize(width, height, withDepth); }

void PixelBuffer::Resize(int width, int height, bool withDepth)
{
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    const std::size_t count = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height);
    m_Color.assign(count, 0u);
    m_Stencil.assign(count, 0u);
    if (withDepth) {
        m_Depth.assign(count, 1.0f);
    } else {
        m_Depth.clear();
    }
}

void PixelBuffer::ClearColor(std::uint32_t premultiplied, const PixelRect& area)
{
    const PixelRect r = area.Intersect(Bounds());
    for (int y = r.y0; y < r.y1; ++y) {
        std::fill(ColorRow(y) + r.x0, ColorRow(y) + r.x1, premultiplied);
    }
}

void PixelBuffer::ClearDepth(const PixelRect& area)
{
    if (!HasDepth()) {
        return;
    }
    const PixelRect r = area.Intersect(Bounds());
    for (int y = r.y0; y < r.y1; ++y) {
        std::fill(DepthRow(y) + r.x0, DepthRow(y) + r.x1, 1.0f);
    }
}

void PixelBuffer::ClearStencil(const PixelRect& area)
{
    const PixelRect r = area.Intersect(Bounds());
    for (int y = r.y0; y < r.y1; ++y) {
        std::fill(StencilRow(y) + r.x0, StencilRow(y) + r.x1, std::uint8_t{0});
    }
}

} // namespace engine::raster
