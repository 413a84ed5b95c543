/*
 * Holds a buffer's colour, depth and stencil planes and clears them, putting off whole-row depth
 * and stencil clears. Such a clear only sets a per-row owed flag; the settle-row functions write
 * the real values later, so a row's depth or stencil must be settled before it is used. Clears are
 * clipped, then either recorded in the thread's open draw list or applied at once. Copying,
 * moving, resizing and destroying first settle the waiting commands that involve the buffer, since
 * those refer to it by pointer.
 */
#include "engine/render/raster/PixelBuffer.h"

#include "engine/render/raster/DrawList.h"
#include "engine/render/raster/PixelOps.h"

#include <algorithm>
#include <utility>

namespace engine::raster {

// Rectangles that don't overlap give an inverted result: x ranges 0..10 and 20..30 yield x0 = 20,
// x1 = 10. Test Empty() before using it.
PixelRect PixelRect::Intersect(const PixelRect& o) const
{
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Pays a put-off clear by filling the whole row with far (1.0). The flag drops afterwards, so a
// second call leaves depth drawn since then alone.
void PixelPlanes::SettleDepthRow(int y) const
{
    if (depthOwed != nullptr && depthOwed[y] != 0) {
        FillSpan(1.0f, width, DepthRow(y));
        depthOwed[y] = 0;
    }
}

void PixelPlanes::SettleStencilRow(int y) const
{
    if (stencilOwed != nullptr && stencilOwed[y] != 0) {
        std::fill(StencilRow(y), StencilRow(y) + width, std::uint8_t{0});
        stencilOwed[y] = 0;
    }
}

void FillPlane(const PixelPlanes& planes, PlaneKind plane, std::uint32_t colour, const PixelRect& area)
{
    // Only a clear spanning the full width can be owed, as the flag speaks for a whole row: at
    // width 640, 0..640 qualifies and 0..639 is filled directly.
    const bool wholeRows = area.x0 == 0 && area.x1 == planes.width;
    for (int y = area.y0; y < area.y1; ++y) {
        switch (plane) {
        case PlaneKind::Color: FillSpan(colour, area.x1 - area.x0, planes.ColorRow(y) + area.x0); break;
        case PlaneKind::Depth:
            if (planes.depth == nullptr) {
                break;
            }
            if (wholeRows && planes.depthWritten != nullptr && planes.depthOwed != nullptr) {
                planes.depthWritten[y] = 0;
                planes.depthOwed[y] = 1;
            } else if (planes.depthOwed == nullptr || planes.depthOwed[y] == 0) {
                // A row owed its clear is far already.
                FillSpan(1.0f, area.x1 - area.x0, planes.DepthRow(y) + area.x0);
                // After a partial clear the rest of the row may still hold nearer depth, so the
                // mark is reset only for whole rows.
                if (wholeRows && planes.depthWritten != nullptr) {
                    planes.depthWritten[y] = 0;
                }
            }
            break;
        case PlaneKind::Stencil:
            // As with depth, a partial clear of an owed row needs no work: the row becomes zero
            // when settled.
            if (wholeRows && planes.stencilOwed != nullptr) {
                planes.stencilOwed[y] = 1;
            } else if (planes.stencilOwed == nullptr || planes.stencilOwed[y] == 0) {
                std::fill(planes.StencilRow(y) + area.x0, planes.StencilRow(y) + area.x1, std::uint8_t{0});
            }
            break;
        }
    }
}

PixelBuffer::PixelBuffer(int width, int height, bool withDepth) { Resize(width, height, withDepth); }

PixelBuffer::PixelBuffer(const PixelBuffer& other)
{
    other.SettleForRead();
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_Color = other.m_Color;
    m_Depth = other.m_Depth;
    m_Stencil = other.m_Stencil;
    // The owed flags must travel with the planes, because an owed row still holds its old values
    // here.
    m_DepthWritten = other.m_DepthWritten;
    m_DepthOwed = other.m_DepthOwed;
    m_StencilOwed = other.m_StencilOwed;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
{
    // Waiting draws name the buffer they write: they finish on the old one before its planes move.
    other.SettleForWrite();
    // The source's size drops to zero to match its emptied planes.
    m_Width = std::exchange(other.m_Width, 0);
    m_Height = std::exchange(other.m_Height, 0);
    m_Color = std::move(other.m_Color);
    m_Depth = std::move(other.m_Depth);
    m_Stencil = std::move(other.m_Stencil);
    m_DepthWritten = std::move(other.m_DepthWritten);
    m_DepthOwed = std::move(other.m_DepthOwed);
    m_StencilOwed = std::move(other.m_StencilOwed);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other)
{
    if (this != &other) {
        other.SettleForRead();
        // This buffer's planes are about to be replaced, so commands that read or write them must
        // finish first.
        SettleForWrite();
        m_Width = other.m_Width;
        m_Height = other.m_Height;
        m_Color = other.m_Color;
        m_Depth = other.m_Depth;
        m_Stencil = other.m_Stencil;
        m_DepthWritten = other.m_DepthWritten;
        m_DepthOwed = other.m_DepthOwed;
        m_StencilOwed = other.m_StencilOwed;
    }
    return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
    // Moving a vector onto itself would leave its contents unspecified.
    if (this != &other) {
        other.SettleForWrite();
        SettleForWrite();
        m_Width = std::exchange(other.m_Width, 0);
        m_Height = std::exchange(other.m_Height, 0);
        m_Color = std::move(other.m_Color);
        m_Depth = std::move(other.m_Depth);
        m_Stencil = std::move(other.m_Stencil);
        m_DepthWritten = std::move(other.m_DepthWritten);
        m_DepthOwed = std::move(other.m_DepthOwed);
        m_StencilOwed = std::move(other.m_StencilOwed);
    }
    return *this;
}

// Waiting commands keep a raw pointer to their target, so they must be drawn before it goes.
PixelBuffer::~PixelBuffer() { SettleForWrite(); }

// Requires at least one of the two list pointers to be set; it is dereferenced unchecked.
void PixelBuffer::Settle() const
{
    // Both point at the one recording list when set.
    DrawList* list = m_WrittenBy != nullptr ? m_WrittenBy : m_ReadBy;
    list->Settle();
}

void PixelBuffer::Resize(int width, int height, bool withDepth)
{
    SettleForWrite();
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    // Widened before multiplying: 50000 by 50000 would overflow an int.
    const std::size_t count = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height);
    m_Color.assign(count, 0u);
    m_Stencil.assign(count, 0u);
    if (withDepth) {
        m_Depth.assign(count, 1.0f);
    } else {
        m_Depth.clear();
    }
    m_DepthWritten.assign(static_cast<std::size_t>(m_Height), 0);
    // Nothing is owed after a resize, as the planes were just filled with their cleared values. A
    // zero-sized buffer counts as having no depth even when withDepth is true.
    m_DepthOwed.assign(m_Depth.empty() ? 0 : static_cast<std::size_t>(m_Height), 0);
    m_StencilOwed.assign(static_cast<std::size_t>(m_Height), 0);
}

// The pointers last only until the planes are reallocated or moved. Without depth, all three depth
// pointers are null, which FillPlane checks for.
PixelPlanes PixelBuffer::Planes()
{
    PixelPlanes planes;
    planes.color = m_Color.data();
    planes.depth = m_Depth.empty() ? nullptr : m_Depth.data();
    planes.stencil = m_Stencil.data();
    planes.width = m_Width;
    planes.height = m_Height;
    planes.depthWritten = m_Depth.empty() ? nullptr : m_DepthWritten.data();
    planes.depthOwed = m_Depth.empty() ? nullptr : m_DepthOwed.data();
    planes.stencilOwed = m_StencilOwed.data();
    return planes;
}

namespace {

void Clear(PixelBuffer& buffer, PlaneKind plane, std::uint32_t colour, const PixelRect& area)
{
    // Clipping comes first because AddClear expects an area inside the target and FillPlane does
    // no bounds checks.
    const PixelRect r = area.Intersect(buffer.Bounds());
    if (r.Empty()) {
        return;
    }
    if (DrawList* list = DrawList::Recording()) {
        list->AddClear(buffer, plane, colour, r);
        return;
    }
    FillPlane(buffer.Planes(), plane, colour, r);
}

} // namespace

void PixelBuffer::ClearColor(std::uint32_t premultiplied, const PixelRect& area)
{
    Clear(*this, PlaneKind::Color, premultiplied, area);
}

void PixelBuffer::ClearDepth(const PixelRect& area)
{
    if (HasDepth()) {
        Clear(*this, PlaneKind::Depth, 0, area);
    }
}

void PixelBuffer::ClearStencil(const PixelRect& area) { Clear(*this, PlaneKind::Stencil, 0, area); }

} // namespace engine::raster
