#include "engine/render/raster/DrawList.h"

#include "engine/render/raster/BandWorkers.h"

#include <algorithm>

namespace engine::raster {

namespace {

// Bands per thread: a few more bands than threads even out the parts of a frame that cost more.
constexpr int kBandsPerThread = 2;

thread_local DrawList t_List;
thread_local int t_Depth = 0;

} // namespace

DrawList* DrawList::Recording() { return t_Depth > 0 ? &t_List : nullptr; }

void DrawList::MarkWritten(PixelBuffer& target)
{
    if (target.m_WrittenBy == nullptr && target.m_ReadBy == nullptr) {
        m_Marked.push_back(&target);
    }
    target.m_WrittenBy = this;
}

void DrawList::MarkRead(const PixelBuffer& source)
{
    if (source.m_WrittenBy == nullptr && source.m_ReadBy == nullptr) {
        m_Marked.push_back(&source);
    }
    source.m_ReadBy = this;
}

void DrawList::AddTriangle(PixelBuffer& target, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
                           const RasterVertex& c)
{
    int rowBegin = 0;
    int rowEnd = 0;
    if (!Rasterizer::Touches(target.Bounds(), state, a, b, c, rowBegin, rowEnd)) {
        return;
    }
    const PixelBuffer* source = state.texture.Empty() ? nullptr : state.texture.owner;
    if ((source != nullptr && source->m_WrittenBy != nullptr) || target.m_ReadBy != nullptr) {
        Settle();
    }
    if (source == &target) {
        // A draw that samples its own target reads rows other bands would be writing: drawn alone.
        Rasterizer::DrawTriangleRows(target.Planes(), state, a, b, c, rowBegin, rowEnd);
        return;
    }
    if (m_States.empty() || !(m_States.back() == state)) {
        m_States.push_back(state);
    }
    MarkWritten(target);
    if (source != nullptr) {
        MarkRead(*source);
    }
    Command& command = m_Commands.emplace_back();
    command.target = &target;
    command.value = static_cast<std::uint32_t>(m_States.size() - 1);
    command.corners[0] = a;
    command.corners[1] = b;
    command.corners[2] = c;
    m_Rows.emplace_back(rowBegin, rowEnd);
}

void DrawList::AddClear(PixelBuffer& target, PlaneKind plane, std::uint32_t colour, const PixelRect& area)
{
    if (area.Empty()) {
        return;
    }
    if (target.m_ReadBy != nullptr) {
        Settle();
    }
    MarkWritten(target);
    Command& command = m_Commands.emplace_back();
    command.target = &target;
    command.value = colour;
    command.clear = true;
    command.plane = plane;
    command.area = area;
    m_Rows.emplace_back(area.y0, area.y1);
}

void DrawList::DrawBand(int band, int bands) const
{
    for (std::size_t i = 0; i < m_Commands.size(); ++i) {
        const Command& command = m_Commands[i];
        const int height = command.target->Height();
        const int lo = static_cast<int>(static_cast<std::int64_t>(height) * band / bands);
        const int hi = static_cast<int>(static_cast<std::int64_t>(height) * (band + 1) / bands);
        if (m_Rows[i].second <= lo || m_Rows[i].first >= hi) {
            continue;
        }
        const PixelPlanes planes = command.target->Planes();
        if (command.clear) {
            PixelRect rows = command.area;
            rows.y0 = std::max(rows.y0, lo);
            rows.y1 = std::min(rows.y1, hi);
            FillPlane(planes, command.plane, command.value, rows);
        } else {
            Rasterizer::DrawTriangleRows(planes, m_States[command.value], command.corners[0], command.corners[1],
                                         command.corners[2], lo, hi);
        }
    }
}

void DrawList::Settle()
{
    if (m_Settling) {
        return;
    }
    m_Settling = true;
    if (!m_Commands.empty()) {
        ++m_Settles;
        const int threads = std::max(1, m_Threads);
        const int bands = threads == 1 ? 1 : threads * kBandsPerThread;
        BandWorkers::Get().Run(bands, threads, [this, bands](int band) { DrawBand(band, bands); });
    }
    for (const PixelBuffer* buffer : m_Marked) {
        buffer->m_WrittenBy = nullptr;
        buffer->m_ReadBy = nullptr;
    }
    m_Marked.clear();
    m_Commands.clear();
    m_Rows.clear();
    m_States.clear();
    m_Settling = false;
}

BandedScope::BandedScope(int threads)
{
    if (t_Depth++ == 0) {
        t_List.m_Threads = std::max(1, threads);
    }
}

BandedScope::~BandedScope()
{
    if (t_Depth == 1) {
        t_List.Settle();
    }
    --t_Depth;
}

DrawList& BandedScope::List() { return t_List; }

} // namespace engine::raster
