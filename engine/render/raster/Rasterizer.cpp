#include "engine/render/raster/Rasterizer.h"

#include "engine/render/raster/DrawList.h"
#include "engine/render/raster/RasterCoverage.h"
#include "engine/render/raster/RasterSpans.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {

using namespace detail;

namespace {

// Whether no entry of a mask is set, sixteen a step.
bool NoneSet(const std::uint8_t* mask, int n)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) != 0xFFFF) {
            return false;
        }
    }
#endif
    return std::none_of(mask + i, mask + n, [](std::uint8_t m) { return m != 0; });
}

// Whether StepSpan may step start by step for n values: both ends' 16.16 values fit in 32 bits.
bool StepsIn32Bits(std::int64_t start, std::int64_t step, int n)
{
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 2;
    auto inside = [](std::int64_t value) { return (value >> 16) >= -kLimit && (value >> 16) <= kLimit; };
    return n > 0 && inside(start) && inside(start + step * (n - 1));
}

// Depths from stepped 24-bit values: clamped to [0, 1 << 24] and scaled, as the scalar loop has it (the
// values convert to float exactly).
void DepthsOf(const std::int32_t* steps, int n, float* depth)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i top = _mm_set1_epi32(1 << 24);
    const __m128 unit = _mm_set1_ps(kDepthUnit);
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(steps + i));
        v = _mm_and_si128(v, _mm_cmpgt_epi32(v, _mm_set1_epi32(-1)));
        const __m128i over = _mm_cmpgt_epi32(v, top);
        v = _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, top));
        _mm_storeu_ps(depth + i, _mm_mul_ps(_mm_cvtepi32_ps(v), unit));
    }
#endif
    for (; i < n; ++i) {
        depth[i] = static_cast<float>(std::clamp<std::int32_t>(steps[i], 0, 1 << 24)) * kDepthUnit;
    }
}

// The commonest span of a level's picture: one opaque colour, depth tested and written, no stencil.
// The same bytes as the general path, in one loop.
bool IsSolidOpaque(const DrawState& state, const Planes& p, bool hasDepth)
{
    return hasDepth && state.depthTest && state.depthWrite && state.colorWrite && state.blend == BlendMode::Opaque &&
           state.stencil.compare == StencilCompare::Always && !state.stencil.write &&
           (state.shader == SpanShader::Textured || state.shader == SpanShader::Grey) && state.texture.Empty() &&
           p.colour[0].dx == 0 && p.colour[1].dx == 0 && p.colour[2].dx == 0 && p.colour[3].dx == 0 &&
           p.colour[0].dy == 0 && p.colour[1].dy == 0 && p.colour[2].dy == 0 && p.colour[3].dy == 0;
}

void DrawSolidOpaqueSpan(const PixelPlanes& target, const SpanContext& ctx, std::uint32_t colour, int y, int x0, int x1)
{
    const Plane& plane = ctx.planes.z;
    std::uint32_t* row = target.ColorRow(y);
    float* depthRow = target.DepthRow(y);
    std::int64_t z = plane.At(x0, y);
    if (target.DepthAllFar(y)) {
        // Nothing nearer in the row yet: every pixel passes (depths are clamped to [0, 1]).
        target.MarkDepthWritten(y);
        FillSpan(colour, x1 - x0, row + x0);
        if (plane.dx == 0) {
            FillSpan(static_cast<float>(std::clamp<std::int64_t>(z >> 16, 0, 1 << 24)) * kDepthUnit, x1 - x0,
                     depthRow + x0);
            return;
        }
        for (int x = x0; x < x1; ++x, z += plane.dx) {
            depthRow[x] = static_cast<float>(std::clamp<std::int64_t>(z >> 16, 0, 1 << 24)) * kDepthUnit;
        }
        return;
    }
    target.MarkDepthWritten(y);
    if (plane.dx == 0) {
        // Facing the view straight on: one depth along the row.
        const float depth = static_cast<float>(std::clamp<std::int64_t>(z >> 16, 0, 1 << 24)) * kDepthUnit;
        FillNearerSpan(depth, colour, x1 - x0, depthRow + x0, row + x0);
        return;
    }
    for (int x = x0; x < x1; ++x, z += plane.dx) {
        const float depth = static_cast<float>(std::clamp<std::int64_t>(z >> 16, 0, 1 << 24)) * kDepthUnit;
        if (depth <= depthRow[x]) {
            depthRow[x] = depth;
            row[x] = colour;
        }
    }
}

std::uint32_t FlatColour(const SpanContext& ctx)
{
    const Planes& p = ctx.planes;
    std::uint32_t c = Premultiply(PackRgba(ColourChannel(p.colour[0].c), ColourChannel(p.colour[1].c),
                                           ColourChannel(p.colour[2].c), ColourChannel(p.colour[3].c)));
    if (ctx.state.shader == SpanShader::Grey) {
        const std::uint32_t grey = (ChannelOf(c, 0) * 77 + ChannelOf(c, 1) * 150 + ChannelOf(c, 2) * 29 + 128) >> 8;
        c = PackRgba(grey, grey, grey, ChannelOf(c, 3));
    }
    return c;
}

// Runs of passing pixels in a chunk that are shaded alone rather than the whole chunk under a mask.
constexpr int kMaxPassRuns = 3;

// Bit i set where mask[i] is not 0, for n <= 64 (kept apart: inlined into a chunk, the compiler
// takes the loop's tail for a read past the mask).
[[gnu::noinline]] std::uint64_t MaskBits(const std::uint8_t* mask, int n)
{
    std::uint64_t bits = 0;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const auto zero = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        bits |= static_cast<std::uint64_t>(~zero & 0xFFFFu) << i;
    }
#endif
    for (; i < n; ++i) {
        bits |= static_cast<std::uint64_t>(mask[i] != 0) << i;
    }
    return bits;
}

// Calls run(start, length) for each run of set bits.
template <class RunFn>
void ForEachRun(std::uint64_t bits, RunFn&& run)
{
    while (bits != 0) {
        const int start = std::countr_zero(bits);
        const std::uint64_t from = bits >> start;
        const int length = ~from == 0 ? 64 - start : std::countr_zero(~from);
        run(start, length);
        bits = start + length >= 64 ? 0 : bits & (~std::uint64_t{0} << (start + length));
    }
}

// The colour of n pixels from (x, y) of a span with nothing to test there and no stencil to write
// (its depth written by the caller): the fetch straight into the target where it can.
void DrawUntestedRun(const PixelPlanes& target, const SpanContext& ctx, int x, int y, int n)
{
    const DrawState& state = ctx.state;
    const Planes& p = ctx.planes;
    if (ctx.flatPlain || (ctx.flatHole && HoleRunCovered(ctx, x, y, n))) {
        BlendColourSpan(state.blend, RunColour(ctx, x, y), n, target.ColorRow(y) + x);
        return;
    }
    std::int64_t uStart = 0;
    std::int32_t vRow = 0;
    if (ctx.sampleBlend && UprightRun(p, x, y, n, uStart, vRow)) {
        SampleBlendRow(state.texture, uStart, p.u.dx, vRow, n, state.blend, target.ColorRow(y) + x);
    } else if (ctx.sampleBlend) {
        std::int32_t u[kChunk];
        std::int32_t v[kChunk];
        ComputeUv(p, x, y, n, u, v);
        SampleBlendSpan(state.texture, u, v, n, state.blend, target.ColorRow(y) + x);
    } else if (ctx.tintedSample && UprightRun(p, x, y, n, uStart, vRow)) {
        SampleTintBlendRow(state.texture, uStart, p.u.dx, vRow, n, RunColour(ctx, x, y), state.blend,
                           target.ColorRow(y) + x);
    } else if (ctx.tintedSample) {
        std::int32_t u[kChunk];
        std::int32_t v[kChunk];
        ComputeUv(p, x, y, n, u, v);
        SampleTintBlendSpan(state.texture, u, v, n, RunColour(ctx, x, y), state.blend, target.ColorRow(y) + x);
    } else {
        std::uint32_t source[kChunk];
        Shade(ctx, x, y, n, source);
        if (state.colorWrite) {
            BlendSpan(state.blend, source, nullptr, n, target.ColorRow(y) + x);
        }
    }
}

// A span with nothing kept per pixel but the colour, of a picture in its own colours or tinted by
// one colour along the row: the whole run in one go, upright runs a step at a time.
void DrawSampledRow(const PixelPlanes& target, const SpanContext& ctx, int y, int x0, int x1)
{
    const DrawState& state = ctx.state;
    const Planes& p = ctx.planes;
    const std::uint32_t tint = ctx.sampleBlend ? 0xFFFFFFFFu : RunColour(ctx, x0, y);
    std::int64_t uStart = 0;
    std::int32_t vRow = 0;
    for (int x = x0, n = 0; x < x1; x += n) {
        n = std::min(kLongRun, x1 - x);
        if (UprightRun(p, x, y, n, uStart, vRow)) {
            SampleTintBlendRow(state.texture, uStart, p.u.dx, vRow, n, tint, state.blend, target.ColorRow(y) + x);
            continue;
        }
        n = std::min(kChunk, n);
        std::int32_t u[kChunk];
        std::int32_t v[kChunk];
        ComputeUv(p, x, y, n, u, v);
        SampleTintBlendSpan(state.texture, u, v, n, tint, state.blend, target.ColorRow(y) + x);
    }
}

// The depths of n pixels from (x, y).
void ChunkDepths(const Planes& p, int x, int y, int n, float* depth)
{
    std::int64_t z = p.z.At(x, y);
    if (p.z.dx == 0) {
        // Facing the view straight on: one depth along the row.
        FillSpan(static_cast<float>(std::clamp<std::int64_t>(z >> 16, 0, 1 << 24)) * kDepthUnit, n, depth);
    } else if (SimdEnabled() && StepsIn32Bits(z, p.z.dx, n)) {
        std::int32_t steps[kChunk];
        StepSpan(z, p.z.dx, n, steps);
        DepthsOf(steps, n, depth);
    } else {
        for (int i = 0; i < n; ++i) {
            depth[i] = static_cast<float>(std::clamp<std::int64_t>(z >> 16, 0, 1 << 24)) * kDepthUnit;
            z += p.z.dx;
        }
    }
}

// mask[i] = 1 where depth[i] passes the test against depthRow[i], else 0.
void DepthTest(const float* depth, const float* depthRow, int n, std::uint8_t* mask)
{
    int i = 0;
#if defined(__SSE2__)
    if (SimdEnabled()) {
        // Sixteen tests a step, their lane masks packed down to one byte each (0 or 1).
        auto passes = [&](int k) {
            return _mm_castps_si128(_mm_cmple_ps(_mm_loadu_ps(depth + k), _mm_loadu_ps(depthRow + k)));
        };
        for (; i + 16 <= n; i += 16) {
            const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(passes(i), passes(i + 4)),
                                                  _mm_packs_epi32(passes(i + 8), passes(i + 12)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + i), _mm_and_si128(bytes, _mm_set1_epi8(1)));
        }
    }
    for (; i + 4 <= n; i += 4) {
        const int passed = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(depth + i), _mm_loadu_ps(depthRow + i)));
        mask[i] = static_cast<std::uint8_t>(passed & 1);
        mask[i + 1] = static_cast<std::uint8_t>((passed >> 1) & 1);
        mask[i + 2] = static_cast<std::uint8_t>((passed >> 2) & 1);
        mask[i + 3] = static_cast<std::uint8_t>((passed >> 3) & 1);
    }
#endif
    for (; i < n; ++i) {
        mask[i] = depth[i] <= depthRow[i] ? 1 : 0;
    }
}

// DepthTest of one depth for every pixel.
void DepthTestOne(float depth, const float* depthRow, int n, std::uint8_t* mask)
{
    int i = 0;
#if defined(__SSE2__)
    if (SimdEnabled()) {
        const __m128 near = _mm_set1_ps(depth);
        auto passes = [&](int k) { return _mm_castps_si128(_mm_cmple_ps(near, _mm_loadu_ps(depthRow + k))); };
        for (; i + 16 <= n; i += 16) {
            const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(passes(i), passes(i + 4)),
                                                  _mm_packs_epi32(passes(i + 8), passes(i + 12)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + i), _mm_and_si128(bytes, _mm_set1_epi8(1)));
        }
    }
#endif
    for (; i < n; ++i) {
        mask[i] = depth <= depthRow[i] ? 1 : 0;
    }
}

// After a chunk's colour: its depths where they passed (a null mask: all), and the stencil where the
// shaded source shows ink (masks write only there).
void WriteDepthAndStencil(const PixelPlanes& target, const DrawState& state, bool depthWrite, int y, int n,
                          const std::uint8_t* mask, const float* depth, float* depthRow, std::uint8_t* stencilRow,
                          const std::uint32_t* source)
{
    if (depthWrite) {
        target.MarkDepthWritten(y);
        if (mask == nullptr) {
            std::copy(depth, depth + n, depthRow);
        } else {
            for (int i = 0; i < n; ++i) {
                if (mask[i] != 0) {
                    depthRow[i] = depth[i];
                }
            }
        }
    }
    if (state.stencil.write) {
        for (int i = 0; i < n; ++i) {
            if ((mask == nullptr || mask[i] != 0) && ChannelOf(source[i], 3) != 0) {
                stencilRow[i] = state.stencil.writeValue;
            }
        }
    }
}

// A run of a hole mask's span with nothing tested or written but colour: what DrawSpan draws of it
// (kept apart, so that the span drawing stays inline in the row walk).
[[gnu::noinline]] void DrawHoleRun(const PixelPlanes& target, const SpanContext& ctx, int y, int x0, int x1)
{
    if (HoleRunCovered(ctx, x0, y, x1 - x0)) {
        BlendColourSpan(ctx.state.blend, RunColour(ctx, x0, y), x1 - x0, target.ColorRow(y) + x0);
        return;
    }
    for (int x = x0; x < x1; x += kChunk) {
        DrawUntestedRun(target, ctx, x, y, std::min(kChunk, x1 - x));
    }
}

void DrawSpan(const PixelPlanes& target, const SpanContext& ctx, int y, int x0, int x1)
{
    const DrawState& state = ctx.state;
    const Planes& p = ctx.planes;
    const bool hasDepth = target.depth != nullptr;
    // A row with nothing nearer than far passes every depth (clamped to [0, 1]): no test to make.
    const bool depthTest = state.depthTest && hasDepth && !target.DepthAllFar(y);
    const bool depthWrite = state.depthWrite && hasDepth;
    if (ctx.solidOpaque) {
        DrawSolidOpaqueSpan(target, ctx, ctx.solidColour, y, x0, x1);
        return;
    }
    if (state.stencil.compare == StencilCompare::Equal || state.stencil.write) {
        target.SettleStencilRow(y);
    }
    const bool tested = depthTest || state.stencil.compare == StencilCompare::Equal;
    // A hole mask's runs beyond the hole's soft edge are its colour over the target: blended a
    // whole row (or a chunk of one through the hole) at once, with nothing shaded.
    if (ctx.flatHole && !tested && !depthWrite && HoleRunCovered(ctx, x0, y, x1 - x0)) {
        BlendColourSpan(state.blend, RunColour(ctx, x0, y), x1 - x0, target.ColorRow(y) + x0);
        return;
    }
    // A row through the hole: where the mask covers nothing, a blend or an addition leaves what is
    // below, so only the runs either side are drawn.
    int openBegin = 0;
    int openEnd = 0;
    if (ctx.flatHole && !tested && !depthWrite &&
        (state.blend == BlendMode::Alpha || state.blend == BlendMode::Additive) &&
        HoleRunOpening(ctx, x0, y, x1 - x0, openBegin, openEnd) && openBegin < openEnd) {
        if (openBegin > 0) {
            DrawHoleRun(target, ctx, y, x0, x0 + openBegin);
        }
        if (x0 + openEnd < x1) {
            DrawHoleRun(target, ctx, y, x0 + openEnd, x1);
        }
        return;
    }
    if ((ctx.sampleBlend || ctx.tintedSample) && !tested && !depthWrite) {
        DrawSampledRow(target, ctx, y, x0, x1);
        return;
    }
    for (int x = x0; x < x1; x += kChunk) {
        const int n = std::min(kChunk, x1 - x);
        // Nothing tested, nothing masked: every pixel is written, with no mask to make or read.
        std::uint8_t maskBuffer[kChunk];
        std::uint8_t* mask = tested ? maskBuffer : nullptr;
        if (tested && !depthTest) {
            // The depth test writes every entry itself.
            std::fill(mask, mask + n, std::uint8_t{1});
        }
        float depth[kChunk];
        // Facing the view straight on with no depth to write: one depth to test, none kept per pixel.
        const bool oneDepth = p.z.dx == 0 && !depthWrite;
        float flatDepth = 0.0f;
        if (p.needsZ && (depthTest || depthWrite)) {
            if (oneDepth) {
                flatDepth = static_cast<float>(std::clamp<std::int64_t>(p.z.At(x, y) >> 16, 0, 1 << 24)) * kDepthUnit;
            } else {
                ChunkDepths(p, x, y, n, depth);
            }
        }
        float* depthRow = hasDepth ? target.DepthRow(y) + x : nullptr;
        if (depthTest && oneDepth) {
            DepthTestOne(flatDepth, depthRow, n, mask);
        } else if (depthTest) {
            DepthTest(depth, depthRow, n, mask);
        }
        std::uint8_t* stencilRow = target.StencilRow(y) + x;
        if (state.stencil.compare == StencilCompare::Equal) {
            for (int i = 0; i < n; ++i) {
                mask[i] &= stencilRow[i] == state.stencil.reference ? 1 : 0;
            }
        }
        if (tested && NoneSet(mask, n)) {
            continue;
        }
        if (mask != nullptr && !depthWrite && !state.stencil.write && state.colorWrite) {
            // Colour alone to write: only the runs that pass are shaded (a picture behind nearer
            // cells), each as a run with nothing to test, when there are few.
            const std::uint64_t bits = MaskBits(mask, n);
            if (std::popcount(bits & ~(bits << 1)) <= kMaxPassRuns) {
                ForEachRun(bits, [&](int start, int length) { DrawUntestedRun(target, ctx, x + start, y, length); });
                continue;
            }
        }
        std::uint32_t source[kChunk];
        if (mask == nullptr && !state.stencil.write) {
            DrawUntestedRun(target, ctx, x, y, n);
        } else {
            Shade(ctx, x, y, n, source);
            if (state.colorWrite) {
                BlendSpan(state.blend, source, mask, n, target.ColorRow(y) + x);
            }
        }
        WriteDepthAndStencil(target, state, depthWrite, y, n, mask, depth, depthRow, stencilRow, source);
    }
}

} // namespace

namespace {

// The checks before any set-up: finite corners, a clip, an area, the facing kept.
bool Accepts(const PixelRect& bounds, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
             const RasterVertex& c, const PlaneBuilder& builder, PixelRect& clip)
{
    if (!Finite(a) || !Finite(b) || !Finite(c)) {
        return false;
    }
    clip = ClipOf(state.scissor, bounds);
    if (clip.Empty() || builder.det == 0.0 || !std::isfinite(builder.det)) {
        return false;
    }
    // Clockwise on screen (y up) faces the viewer.
    const bool front = builder.det < 0.0;
    return !((state.cull == CullMode::Back && !front) || (state.cull == CullMode::Front && front));
}

} // namespace

void Rasterizer::DrawTriangle(const DrawState& state, const RasterVertex& a, const RasterVertex& b,
                              const RasterVertex& c)
{
    if (DrawList* list = DrawList::Recording()) {
        list->AddTriangle(m_Target, state, a, b, c);
        return;
    }
    DrawTriangleRows(m_Target.Planes(), state, a, b, c, std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max());
}

bool Rasterizer::Touches(const PixelRect& bounds, const DrawState& state, const RasterVertex& a, const RasterVertex& b,
                         const RasterVertex& c, int& rowBegin, int& rowEnd)
{
    const PlaneBuilder builder(a, b, c);
    PixelRect clip;
    if (!Accepts(bounds, state, a, b, c, builder, clip)) {
        return false;
    }
    // A row past the corners on each side: coverage never reaches beyond them.
    const double yMin = std::min({double(a.y), double(b.y), double(c.y)});
    const double yMax = std::max({double(a.y), double(b.y), double(c.y)});
    rowBegin = static_cast<int>(std::clamp(std::floor(yMin) - 1.0, double(clip.y0), double(clip.y1)));
    rowEnd = static_cast<int>(std::clamp(std::ceil(yMax) + 1.0, double(clip.y0), double(clip.y1)));
    return rowBegin < rowEnd;
}

void Rasterizer::DrawTriangleRows(const PixelPlanes& target, const DrawState& state, const RasterVertex& a,
                                  const RasterVertex& b, const RasterVertex& c, int rowBegin, int rowEnd)
{
    const RowRange rows{rowBegin, rowEnd};
    DrawTriangleRowRanges(target, state, a, b, c, &rows, 1);
}

void Rasterizer::DrawTriangleRowRanges(const PixelPlanes& target, const DrawState& state, const RasterVertex& a,
                                       const RasterVertex& b, const RasterVertex& c, const RowRange* ranges,
                                       int rangeCount)
{
    const PlaneBuilder builder(a, b, c);
    PixelRect clip;
    if (!Accepts({0, 0, target.width, target.height}, state, a, b, c, builder, clip)) {
        return;
    }
    Planes planes;
    if (a.r == b.r && a.r == c.r && a.g == b.g && a.g == c.g && a.b == b.b && a.b == c.b && a.a == b.a && a.a == c.a) {
        // One colour over the triangle: flat planes, the same values the general set-up gives.
        const float flat[4] = {a.r, a.g, a.b, a.a};
        for (std::size_t k = 0; k < 4; ++k) {
            planes.colour[k] = {ToFixed(static_cast<double>(flat[k]) * kColourScale), 0, 0};
        }
    } else {
        planes.colour[0] = builder.Make(a.r, b.r, c.r, kColourScale);
        planes.colour[1] = builder.Make(a.g, b.g, c.g, kColourScale);
        planes.colour[2] = builder.Make(a.b, b.b, c.b, kColourScale);
        planes.colour[3] = builder.Make(a.a, b.a, c.a, kColourScale);
    }
    planes.needsZ = state.depthTest || state.depthWrite;
    if (planes.needsZ) {
        planes.z = builder.Make(a.z, b.z, c.z, kDepthScale);
    }
    planes.needsUv = !state.texture.Empty();
    if (planes.needsUv) {
        const double su = kTexelScale * state.texture.width;
        const double sv = kTexelScale * state.texture.height;
        planes.u = builder.Make(a.u, b.u, c.u, su);
        planes.v = builder.Make(a.v, b.v, c.v, sv);
    }
    planes.needsLocal = state.shader == SpanShader::HoleMask;
    if (planes.needsLocal) {
        planes.lx = builder.Make(a.lx, b.lx, c.lx, kLocalScale);
        planes.ly = builder.Make(a.ly, b.ly, c.ly, kLocalScale);
    }
    // Only the hole mask reads its rounded rectangle.
    SpanContext ctx{state, planes, state.shader == SpanShader::HoleMask ? ToHoleFixed(state.hole) : HoleFixed{}};
    ctx.solidOpaque = IsSolidOpaque(state, planes, target.depth != nullptr);
    if (ctx.solidOpaque) {
        ctx.solidColour = FlatColour(ctx);
    }
    const bool constantColour = std::all_of(planes.colour.begin(), planes.colour.end(),
                                            [](const Plane& plane) { return plane.dx == 0 && plane.dy == 0; });
    ctx.constantColour = constantColour;
    if (constantColour) {
        ctx.colour = RowColour(planes, 0, 0);
    }
    ctx.sampleBlend = state.shader == SpanShader::Textured && !state.texture.Empty() && state.colorWrite &&
                      !state.stencil.write && constantColour && FlatColour(ctx) == 0xFFFFFFFFu;
    const bool flatAlongRows =
        std::all_of(planes.colour.begin(), planes.colour.end(), [](const Plane& plane) { return plane.dx == 0; });
    ctx.tintedSample = !ctx.sampleBlend && state.shader == SpanShader::Textured && !state.texture.Empty() &&
                       state.colorWrite && !state.stencil.write && flatAlongRows;
    ctx.flatPlain = state.shader == SpanShader::Textured && state.texture.Empty() && state.colorWrite && flatAlongRows;
    ctx.flatHole = state.shader == SpanShader::HoleMask && state.colorWrite && !state.stencil.write && flatAlongRows;
    if (state.shader == SpanShader::Blur && !state.texture.Empty()) {
        ctx.blurU = ToInt32(ToFixed(static_cast<double>(state.blurOffsetU) * state.texture.width * 65536.0));
        ctx.blurV = ToInt32(ToFixed(static_cast<double>(state.blurOffsetV) * state.texture.height * 65536.0));
    }
    CoverTriangle(clip, a, b, c, ranges, rangeCount, [&](int y, int x0, int x1) { DrawSpan(target, ctx, y, x0, x1); });
}

void Rasterizer::ForEachSpan(const PixelRect& clip, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                             const std::function<void(int, int, int)>& span)
{
    if (clip.Empty() || !Finite(a) || !Finite(b) || !Finite(c)) {
        return;
    }
    CoverTriangle(clip, a, b, c, &kEveryRow, 1, span);
}

} // namespace engine::raster
