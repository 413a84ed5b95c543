#include "engine/render/raster/DrawList.h"

#include "engine/render/raster/BandWorkers.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {

namespace {

// Bands per thread: many more bands than threads, interleaved, even out the parts of a frame that
// cost more (a board in the middle rows, a bar along the top); a command set up once per band it
// touches is the price.
constexpr int kBandsPerThread = 16;

thread_local DrawList t_List;
thread_local int t_Depth = 0;

// Blocks a list may hold before it settles by itself (a million commands).
constexpr std::size_t kMaxBlocks = 1024;
// Commands the band threads stay behind the recording, so that a cover recorded soon after what it
// hides finds it not drawn yet.
constexpr std::size_t kPublishLag = 32;

std::uint64_t PackRows(int begin, int end)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(begin)) << 32) | static_cast<std::uint32_t>(end);
}

// The texels (one axis) that fetches at coordinates in [lo, hi] (0..1 across size texels) may read:
// nearest, or both of a bilinear pair, with room for the planes' rounding. False when unknown.
bool TexelRange(double lo, double hi, int size, bool repeat, int& first, int& last)
{
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        return false;
    }
    constexpr double kRoom = 1.0 / 64.0;
    const double a = std::floor(lo * size - 0.5 - kRoom);
    const double b = std::floor(hi * size - 0.5 + kRoom) + 1.0;
    const double top = size - 1;
    if (repeat && (a < 0.0 || b > top)) {
        // A repeated fetch beyond the texture may read any texel.
        first = 0;
        last = size - 1;
        return true;
    }
    // A clamped one reads the edge.
    first = static_cast<int>(std::clamp(a, 0.0, top));
    last = static_cast<int>(std::clamp(b, 0.0, top));
    return true;
}

} // namespace

DrawList* DrawList::Recording() { return t_Depth > 0 ? &t_List : nullptr; }

DrawList::DrawList()
{
    m_Commands.reserve(kMaxBlocks);
    m_States.reserve(kMaxBlocks);
    m_StreamTask = [this](int worker) { Stream(worker); };
}

DrawList::~DrawList() { Settle(); }

void DrawList::MarkWritten(PixelBuffer& target)
{
    if (target.m_WrittenBy == nullptr && target.m_ReadBy == nullptr) {
        m_Marked.push_back(&target);
    }
    if (target.m_WrittenBy != this) {
        // Nothing of this list draws into it yet: its rows are as drawn so far.
        m_Rows.push_back({&target, target.m_DepthWritten});
    }
    target.m_WrittenBy = this;
}

DrawList::TargetRows& DrawList::RowsOf(PixelBuffer& target)
{
    for (TargetRows& rows : m_Rows) {
        if (rows.target == &target) {
            return rows;
        }
    }
    // Marked written before any command into it is recorded.
    m_Rows.push_back({&target, target.m_DepthWritten});
    return m_Rows.back();
}

namespace {

// Whether a draw in this state comes out opaque wherever it draws, whatever lies below, and writes
// every pixel it covers (the texture and the vertex alpha aside).
bool MayCover(const DrawState& state, bool hasDepth)
{
    return state.colorWrite && state.stencil.compare == StencilCompare::Always && state.blend != BlendMode::Additive &&
           (state.shader == SpanShader::Textured || state.shader == SpanShader::Grey) &&
           !(hasDepth && state.depthTest && state.depthWrite);
}

// The affine map of one attribute over a triangle's screen (pixel centres at .5).
struct AttributePlane {
    double a0, gx, gy, x0, y0;

    double At(double x, double y) const { return a0 + gx * (x - x0) + gy * (y - y0); }
};

AttributePlane PlaneOf(const RasterVertex* t, float RasterVertex::* field)
{
    const double e1x = double(t[1].x) - t[0].x;
    const double e1y = double(t[1].y) - t[0].y;
    const double e2x = double(t[2].x) - t[0].x;
    const double e2y = double(t[2].y) - t[0].y;
    const double det = e1x * e2y - e2x * e1y;
    const double a0 = t[0].*field;
    const double d1 = double(t[1].*field) - a0;
    const double d2 = double(t[2].*field) - a0;
    return {a0, (d1 * e2y - d2 * e1y) / det, (d2 * e1x - d1 * e2x) / det, t[0].x, t[0].y};
}

// Whether every texel of row[x0..x1] is opaque, four a step, stopping at the first that is not.
bool RowOpaque(const std::uint32_t* row, int x0, int x1)
{
    int x = x0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= x1 + 1; x += 4) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(texels, alpha), alpha)) != 0xFFFF) {
            return false;
        }
    }
#endif
    for (; x <= x1; ++x) {
        if ((row[x] & 0xFF000000u) != 0xFF000000u) {
            return false;
        }
    }
    return true;
}

// Whether two triangles are an upright rectangle split along a diagonal (as the UI draws a quad),
// and the rectangle's bottom and top.
bool UprightRectangle(const RasterVertex* corners, int count, double& yLow, double& yHigh)
{
    if (count != 6) {
        return false;
    }
    float xs[2] = {corners[0].x, corners[0].x};
    float ys[2] = {corners[0].y, corners[0].y};
    for (int k = 1; k < count; ++k) {
        xs[0] = std::min(xs[0], corners[k].x);
        xs[1] = std::max(xs[1], corners[k].x);
        ys[0] = std::min(ys[0], corners[k].y);
        ys[1] = std::max(ys[1], corners[k].y);
    }
    if (!(xs[0] < xs[1] && ys[0] < ys[1])) {
        return false;
    }
    // The corner of the four each triangle leaves out: opposite ones make the whole rectangle.
    int missing[2][2] = {};
    for (int t = 0; t < 2; ++t) {
        bool seen[2][2] = {};
        for (int k = 0; k < 3; ++k) {
            const RasterVertex& v = corners[3 * t + k];
            if ((v.x != xs[0] && v.x != xs[1]) || (v.y != ys[0] && v.y != ys[1])) {
                return false;
            }
            seen[v.x == xs[1] ? 1 : 0][v.y == ys[1] ? 1 : 0] = true;
        }
        int unseen = 0;
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                if (!seen[a][b]) {
                    missing[t][0] = a;
                    missing[t][1] = b;
                    ++unseen;
                }
            }
        }
        if (unseen != 1) {
            return false;
        }
    }
    if (missing[0][0] == missing[1][0] || missing[0][1] == missing[1][1]) {
        return false;
    }
    yLow = ys[0];
    yHigh = ys[1];
    return true;
}

} // namespace

bool DrawList::FullRows(const PixelBuffer& target, const DrawState& state, const RasterVertex* corners, int count,
                        std::vector<std::uint8_t>& full)
{
    const int width = target.Width();
    const int height = target.Height();
    const PixelRect clip = state.scissor.Empty() ? target.Bounds() : state.scissor.Intersect(target.Bounds());
    const TargetRows& rows = RowsOf(const_cast<PixelBuffer&>(target));
    // Rows covered edge to edge, where a depth test passes everywhere (rows still at far).
    const bool needFar = target.HasDepth() && state.depthTest;
    auto passes = [&](int y) {
        return !(needFar && (rows.depthWritten.empty() || rows.depthWritten[static_cast<std::size_t>(y)] != 0));
    };
    for (int t = 0; t < count; t += 3) {
        int rowBegin = 0;
        int rowEnd = 0;
        if (!Rasterizer::Touches(target.Bounds(), state, corners[t], corners[t + 1], corners[t + 2], rowBegin,
                                 rowEnd)) {
            return false;
        }
    }
    double yLow = 0.0;
    double yHigh = 0.0;
    if (UprightRectangle(corners, count, yLow, yHigh)) {
        // Every pixel centre inside it by more than the snapping is covered (the caller has it reach
        // past both sides).
        constexpr double kMargin = 1.0 / 128.0;
        full.assign(static_cast<std::size_t>(height), 0);
        for (int y = clip.y0; y < clip.y1; ++y) {
            const double centre = y + 0.5;
            full[static_cast<std::size_t>(y)] = centre > yLow + kMargin && centre < yHigh - kMargin && passes(y);
        }
        return true;
    }
    std::vector<std::array<int, 3>>& spans = m_ScratchSpans;
    spans.clear();
    for (int t = 0; t < count; t += 3) {
        const std::size_t before = spans.size();
        Rasterizer::ForEachSpan(clip, corners[t], corners[t + 1], corners[t + 2],
                                [&spans](int y, int x0, int x1) { spans.push_back({y, x0, x1}); });
        // A triangle's spans come a row at a time, rows ascending (but for one cut into pieces far off
        // the target): merging keeps the whole list sorted.
        const auto added = spans.begin() + static_cast<std::ptrdiff_t>(before);
        if (!std::is_sorted(added, spans.end())) {
            std::sort(added, spans.end());
        }
        std::inplace_merge(spans.begin(), added, spans.end());
    }
    full.assign(static_cast<std::size_t>(height), 0);
    for (std::size_t k = 0; k < spans.size();) {
        const int y = spans[k][0];
        int reach = 0;
        bool gap = false;
        for (; k < spans.size() && spans[k][0] == y; ++k) {
            gap = gap || spans[k][1] > reach;
            reach = std::max(reach, spans[k][2]);
        }
        full[static_cast<std::size_t>(y)] = !gap && reach >= width && passes(y);
    }
    return true;
}

bool DrawList::KeepOpaqueTexelRows(const TextureView& texture, const RasterVertex* corners, int count, int width,
                                   std::vector<std::uint8_t>& full)
{
    const auto firstRow = static_cast<int>(std::find(full.begin(), full.end(), 1) - full.begin());
    const auto lastRow = static_cast<int>(full.rend() - std::find(full.rbegin(), full.rend(), 1)) - 1;
    if (firstRow > lastRow) {
        return false;
    }
    AttributePlane u[2];
    AttributePlane v[2];
    for (int t = 0; t < count; t += 3) {
        u[t / 3] = PlaneOf(corners + t, &RasterVertex::u);
        v[t / 3] = PlaneOf(corners + t, &RasterVertex::v);
    }
    // The UVs at the pixel centres of the box (0.5, y0) .. (width - 0.5, y1): the map is affine, so
    // the box's corners bound it (the coverage does not matter).
    auto rangeOf = [&](const AttributePlane* planes, double y0, double y1, double& lo, double& hi) {
        lo = std::numeric_limits<double>::infinity();
        hi = -lo;
        const double x0 = 0.5;
        const double x1 = width - 0.5;
        for (int t = 0; t < count / 3; ++t) {
            const AttributePlane& p = planes[t];
            const double c[4] = {p.At(x0, y0), p.At(x0, y1), p.At(x1, y0), p.At(x1, y1)};
            lo = std::min({lo, c[0], c[1], c[2], c[3]});
            hi = std::max({hi, c[0], c[1], c[2], c[3]});
        }
    };
    double uMin = 0.0;
    double uMax = 0.0;
    double vMin = 0.0;
    double vMax = 0.0;
    rangeOf(u, firstRow + 0.5, lastRow + 1 - 0.5, uMin, uMax);
    rangeOf(v, firstRow + 0.5, lastRow + 1 - 0.5, vMin, vMax);
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    if (!TexelRange(uMin, uMax, texture.width, texture.repeat, x0, x1) ||
        !TexelRange(vMin, vMax, texture.height, texture.repeat, y0, y1)) {
        return false;
    }
    // Per texel row, whether its texels in those columns are all opaque (2: not looked at yet).
    std::vector<std::uint8_t>& opaque = m_ScratchOpaque;
    opaque.assign(static_cast<std::size_t>(texture.height), 2);
    auto opaqueRow = [&](int y) {
        std::uint8_t& known = opaque[static_cast<std::size_t>(y)];
        if (known == 2) {
            known = RowOpaque(texture.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width),
                              x0, x1);
        }
        return known != 0;
    };
    // Every texel row the full rows may read is opaque (an opaque picture): so are each row's (a row
    // more each way for the rounding of the row's own range).
    const int top = texture.height - 1;
    if (!texture.repeat || (y0 > 0 && y1 < top)) {
        bool allOpaque = true;
        for (int y = std::max(0, y0 - 1); allOpaque && y <= std::min(top, y1 + 1); ++y) {
            allOpaque = opaqueRow(y);
        }
        if (allOpaque) {
            return true;
        }
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        if (full[static_cast<std::size_t>(r)] == 0) {
            continue;
        }
        rangeOf(v, r + 0.5, r + 1 - 0.5, vMin, vMax);
        int a = 0;
        int b = 0;
        bool seen = TexelRange(vMin, vMax, texture.height, texture.repeat, a, b);
        for (int y = a; seen && y <= b; ++y) {
            seen = opaqueRow(y);
        }
        full[static_cast<std::size_t>(r)] = seen;
    }
    return true;
}

void DrawList::HideRows(std::size_t first, const PixelBuffer* target, int begin, int end)
{
    for (std::size_t j = first; j-- > 0;) {
        Command& hidden = m_Commands[j / kBlock]->commands[j % kBlock];
        if (hidden.target != target || !hidden.colourOnly) {
            continue;
        }
        const std::uint64_t old = hidden.hidden.load(std::memory_order_relaxed);
        const int oldBegin = static_cast<int>(old >> 32);
        const int oldEnd = static_cast<int>(old & 0xFFFFFFFFu);
        int from = begin;
        int to = end;
        if (oldBegin < oldEnd) {
            if (oldBegin <= end && begin <= oldEnd) {
                from = std::min(from, oldBegin);
                to = std::max(to, oldEnd);
            } else if (oldEnd - oldBegin >= to - from) {
                continue;
            }
        }
        if (from != oldBegin || to != oldEnd) {
            hidden.hidden.store(PackRows(from, to), std::memory_order_relaxed);
            ++m_Hidden;
        }
    }
}

void DrawList::HideUnder(std::size_t i)
{
    const Command& command = CommandAt(i);
    const DrawState& state = StateAt(command.value);
    const PixelBuffer& target = *command.target;
    // The cover's own pixels must come out opaque whatever lies below, and all be written.
    if (!MayCover(state, target.HasDepth())) {
        return;
    }
    const int width = target.Width();
    RasterVertex corners[6];
    int count = 0;
    auto add = [&](const Command& c) {
        for (const RasterVertex& v : c.corners) {
            corners[count++] = v;
        }
    };
    add(command);
    // A quad is two triangles in one state, recorded one after the other.
    std::size_t first = i;
    if (i > 0) {
        const Command& before = CommandAt(i - 1);
        if (!before.clear && before.target == command.target && before.value == command.value) {
            add(before);
            first = i - 1;
        }
    }
    float xMin = corners[0].x;
    float xMax = corners[0].x;
    for (int k = 0; k < count; ++k) {
        xMin = std::min(xMin, corners[k].x);
        xMax = std::max(xMax, corners[k].x);
    }
    const PixelRect clip = state.scissor.Empty() ? target.Bounds() : state.scissor.Intersect(target.Bounds());
    if (!(xMin <= 0.0f && xMax >= static_cast<float>(width)) || clip.x0 != 0 || clip.x1 != width || clip.Empty()) {
        return;
    }
    if (state.blend == BlendMode::Alpha) {
        for (int t = 0; t < count; t += 3) {
            const float a = corners[t].a;
            if (!(a >= 1.0f && corners[t + 1].a == a && corners[t + 2].a == a)) {
                return;
            }
        }
    }
    std::vector<std::uint8_t>& full = m_ScratchFull;
    if (!FullRows(target, state, corners, count, full)) {
        return;
    }
    // Rows whose pixels may fetch a texel that is not opaque do not hide what is below.
    if (state.blend == BlendMode::Alpha && !state.texture.Empty() &&
        !KeepOpaqueTexelRows(state.texture, corners, count, width, full)) {
        return;
    }
    const int height = target.Height();
    int bestBegin = 0;
    int bestEnd = 0;
    for (int y = 0; y < height;) {
        if (full[static_cast<std::size_t>(y)] == 0) {
            ++y;
            continue;
        }
        const int begin = y;
        while (y < height && full[static_cast<std::size_t>(y)] != 0) {
            ++y;
        }
        if (y - begin > bestEnd - bestBegin) {
            bestBegin = begin;
            bestEnd = y;
        }
    }
    if (bestBegin < bestEnd) {
        HideRows(first, command.target, bestBegin, bestEnd);
    }
}

void DrawList::MarkRead(const PixelBuffer& source)
{
    if (source.m_WrittenBy == nullptr && source.m_ReadBy == nullptr) {
        m_Marked.push_back(&source);
    }
    source.m_ReadBy = this;
}

DrawList::Command& DrawList::Append()
{
    if (m_Count == kMaxBlocks * kBlock || m_StateCount == kMaxBlocks * kBlock) {
        Settle();
    }
    if (m_Count / kBlock == m_Commands.size()) {
        m_Commands.push_back(std::make_unique<CommandBlock>());
    }
    Command& command = m_Commands[m_Count / kBlock]->commands[m_Count % kBlock];
    command.target = nullptr;
    command.value = 0;
    command.clear = false;
    command.plane = PlaneKind::Color;
    command.colourOnly = false;
    command.rowBegin = 0;
    command.rowEnd = 0;
    command.area = {};
    command.hidden.store(0, std::memory_order_relaxed);
    return command;
}

std::uint32_t DrawList::Intern(const DrawState& state)
{
    if (m_StateCount == 0 || !(StateAt(m_StateCount - 1) == state)) {
        if (m_StateCount / kBlock == m_States.size()) {
            m_States.push_back(std::make_unique<StateBlock>());
        }
        m_States[m_StateCount / kBlock]->states[m_StateCount % kBlock] = state;
        ++m_StateCount;
    }
    return static_cast<std::uint32_t>(m_StateCount - 1);
}

void DrawList::Publish()
{
    ++m_Count;
    if (m_Threads <= 1) {
        return;
    }
    m_Published.store(m_Count > kPublishLag ? m_Count - kPublishLag : 0, std::memory_order_release);
    if (!m_Streaming) {
        m_Streaming = true;
        m_Closing.store(false, std::memory_order_relaxed);
        BandWorkers::Get().Start(m_Threads, m_Threads, m_StreamTask);
    }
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
        Settle();
        Rasterizer::DrawTriangleRows(target.Planes(), state, a, b, c, rowBegin, rowEnd);
        return;
    }
    Command& command = Append();
    command.target = &target;
    command.value = Intern(state);
    command.rowBegin = rowBegin;
    command.rowEnd = rowEnd;
    command.corners[0] = a;
    command.corners[1] = b;
    command.corners[2] = c;
    command.colourOnly = (!state.depthWrite || !target.HasDepth()) && !state.stencil.write;
    MarkWritten(target);
    if (source != nullptr) {
        MarkRead(*source);
    }
    HideUnder(m_Count);
    std::vector<std::uint8_t>& written = RowsOf(target).depthWritten;
    if (state.depthWrite && written.size() == static_cast<std::size_t>(target.Height())) {
        std::fill(written.begin() + rowBegin, written.begin() + rowEnd, std::uint8_t{1});
    }
    Publish();
}

void DrawList::AddClear(PixelBuffer& target, PlaneKind plane, std::uint32_t colour, const PixelRect& area)
{
    if (area.Empty()) {
        return;
    }
    if (target.m_ReadBy != nullptr) {
        Settle();
    }
    Command& command = Append();
    command.target = &target;
    command.value = colour;
    command.clear = true;
    command.plane = plane;
    command.area = area;
    command.rowBegin = area.y0;
    command.rowEnd = area.y1;
    command.colourOnly = plane == PlaneKind::Color;
    MarkWritten(target);
    if (plane == PlaneKind::Color && area.x0 == 0 && area.x1 == target.Width()) {
        // A colour clear of whole rows hides the colour drawn there before it (a camera's clear
        // over the frame's).
        HideRows(m_Count, &target, area.y0, area.y1);
    }
    std::vector<std::uint8_t>& written = RowsOf(target).depthWritten;
    if (plane == PlaneKind::Depth && written.size() == static_cast<std::size_t>(target.Height()) && area.x0 == 0 &&
        area.x1 == target.Width()) {
        std::fill(written.begin() + area.y0, written.begin() + area.y1, std::uint8_t{0});
    }
    Publish();
}

void DrawList::DrawCommand(std::size_t i, int first, int step, int bands) const
{
    const Command& command = CommandAt(i);
    const int height = command.target->Height();
    auto bandStart = [&](int band) { return static_cast<int>(static_cast<std::int64_t>(height) * band / bands); };
    const std::uint64_t hidden = command.hidden.load(std::memory_order_relaxed);
    const int hiddenBegin = static_cast<int>(hidden >> 32);
    const int hiddenEnd = static_cast<int>(hidden & 0xFFFFFFFFu);
    // This thread's rows of the command: its bands that reach them, less the hidden rows, so that a
    // triangle is set up once for all of them.
    thread_local std::vector<RowRange> ranges;
    ranges.clear();
    auto keep = [&](int lo, int hi) {
        lo = std::max(lo, command.rowBegin);
        hi = std::min(hi, command.rowEnd);
        if (lo < hi) {
            ranges.push_back({lo, hi});
        }
    };
    int band = height > 0 ? static_cast<int>(static_cast<std::int64_t>(std::max(0, command.rowBegin)) * bands / height)
                          : bands;
    while (band > 0 && bandStart(band) > command.rowBegin) {
        --band;
    }
    band += ((first - band) % step + step) % step;
    for (; band < bands && bandStart(band) < command.rowEnd; band += step) {
        const int lo = bandStart(band);
        const int hi = bandStart(band + 1);
        if (hiddenBegin < hiddenEnd) {
            // The band's rows below the hidden ones, then those above.
            keep(lo, std::min(hi, hiddenBegin));
            keep(std::max(lo, hiddenEnd), hi);
        } else {
            keep(lo, hi);
        }
    }
    if (ranges.empty()) {
        return;
    }
    const PixelPlanes planes = command.target->Planes();
    if (!command.clear) {
        Rasterizer::DrawTriangleRowRanges(planes, StateAt(command.value), command.corners[0], command.corners[1],
                                          command.corners[2], ranges.data(), static_cast<int>(ranges.size()));
        return;
    }
    for (const RowRange& part : ranges) {
        PixelRect rows = command.area;
        rows.y0 = std::max(rows.y0, part.begin);
        rows.y1 = std::min(rows.y1, part.end);
        if (!rows.Empty()) {
            FillPlane(planes, command.plane, command.value, rows);
        }
    }
}

void DrawList::Stream(int worker)
{
    // Worker w draws the bands w, w + threads, ...: interleaved, so the costly parts of a frame are
    // shared out.
    const int bands = m_Threads * kBandsPerThread;
    std::size_t done = 0;
    int idle = 0;
    for (;;) {
        const std::size_t published = m_Published.load(std::memory_order_acquire);
        if (done < published) {
            for (; done < published; ++done) {
                DrawCommand(done, worker, m_Threads, bands);
            }
            idle = 0;
            continue;
        }
        if (m_Closing.load(std::memory_order_acquire) && done == m_Published.load(std::memory_order_acquire)) {
            return;
        }
        // Caught up with the recording: wait for it, politely once it takes a while.
        if (++idle < 256) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
}

void DrawList::Settle()
{
    if (m_Settling) {
        return;
    }
    m_Settling = true;
    if (m_Count > 0) {
        ++m_Settles;
        if (m_Streaming) {
            m_Published.store(m_Count, std::memory_order_release);
            m_Closing.store(true, std::memory_order_release);
            BandWorkers::Get().Wait();
            m_Streaming = false;
        } else {
            for (std::size_t i = 0; i < m_Count; ++i) {
                DrawCommand(i, 0, 1, 1);
            }
        }
    }
    for (const PixelBuffer* buffer : m_Marked) {
        buffer->m_WrittenBy = nullptr;
        buffer->m_ReadBy = nullptr;
    }
    m_Marked.clear();
    m_Rows.clear();
    m_Count = 0;
    m_StateCount = 0;
    m_Published.store(0, std::memory_order_relaxed);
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
