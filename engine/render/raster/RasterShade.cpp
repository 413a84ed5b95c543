#include "engine/render/raster/RasterSpans.h"

// The shaders: a texture times the vertex colour (or its grey), the hole mask, text in face and
// outline colours, the five-tap blur.

namespace engine::raster::detail {

namespace {

std::int64_t ISqrt(std::int64_t n)
{
    if (n <= 0) {
        return 0;
    }
    std::uint64_t value = static_cast<std::uint64_t>(n);
    std::uint64_t result = 0;
    std::uint64_t bit = std::uint64_t{1} << 62;
    while (bit > value) {
        bit >>= 2;
    }
    while (bit != 0) {
        if (value >= result + bit) {
            value -= result + bit;
            result = (result >> 1) + bit;
        } else {
            result >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<std::int64_t>(result);
}

// 0 inside the hole, 255 well outside it.
std::uint32_t HoleCoverage(const HoleFixed& h, std::int64_t px, std::int64_t py)
{
    const std::int64_t qx = std::abs(px - h.cx) - (h.hx - h.radius);
    const std::int64_t qy = std::abs(py - h.cy) - (h.hy - h.radius);
    const std::int64_t ox = std::max<std::int64_t>(qx, 0);
    const std::int64_t oy = std::max<std::int64_t>(qy, 0);
    // Outside the rectangle the distance is at least the larger offset (off a corner) or exactly it
    // (beside a side): a pixel already fully covered by that needs no root and no division (a mask
    // over the screen has nearly every pixel there).
    if (std::max(ox, oy) - h.radius >= h.opaqueFrom) {
        return 255u;
    }
    std::int64_t outside = ox + oy;
    if (ox != 0 && oy != 0) {
        outside = ISqrt(ox * ox + oy * oy);
    }
    return CoverageAt(outside + std::min<std::int64_t>(std::max(qx, qy), 0) - h.radius, h.softness);
}

} // namespace

void ComputeUv(const Planes& p, int x, int y, int n, std::int32_t* u, std::int32_t* v)
{
    std::int64_t uu = p.u.At(x, y);
    std::int64_t vv = p.v.At(x, y);
    // Both ends of a linear run inside the limits: so is every value between, and none needs clamping.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 2;
    const std::int64_t lastU = uu + p.u.dx * (n - 1);
    const std::int64_t lastV = vv + p.v.dx * (n - 1);
    auto inside = [](std::int64_t value) { return (value >> 16) >= -kLimit && (value >> 16) <= kLimit; };
    if (n > 0 && inside(uu) && inside(vv) && inside(lastU) && inside(lastV)) {
        StepSpan(uu, p.u.dx, n, u);
        if (p.v.dx == 0) {
            // An upright picture: one texel row along the run.
            std::fill(v, v + n, static_cast<std::int32_t>(vv >> 16));
        } else {
            StepSpan(vv, p.v.dx, n, v);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        u[i] = ToInt32(uu >> 16);
        v[i] = ToInt32(vv >> 16);
        uu += p.u.dx;
        vv += p.v.dx;
    }
}

// Whether the hole mask is fully covered over the n pixels from (x, y): the colour, unchanged.
bool HoleRunCovered(const SpanContext& ctx, int x, int y, int n)
{
    const Planes& p = ctx.planes;
    const HoleFixed& h = ctx.hole;
    // A run at one local height already beyond full cover along y (most rows of a mask over the
    // screen) covers fully whatever x is: the distance is at least that offset.
    if (p.ly.dx == 0) {
        const std::int64_t qy = std::abs((p.ly.At(x, y) >> 16) - h.cy) - (h.hy - h.radius);
        if (qy > 0 && qy - h.radius >= h.opaqueFrom) {
            return true;
        }
    }
    // Likewise a run whose ends lie on one side of the hole, both beyond full cover along x: x is
    // linear along the run, so every pixel between is too (most of a row through the hole).
    const auto beyondAlongX = [&](std::int64_t localX) {
        const std::int64_t dx = (localX >> 16) - h.cx;
        return std::abs(dx) - h.hx >= h.opaqueFrom ? (dx > 0 ? 1 : -1) : 0;
    };
    const std::int64_t lx = p.lx.At(x, y);
    const int firstSide = beyondAlongX(lx);
    return firstSide != 0 && firstSide == beyondAlongX(lx + p.lx.dx * (n - 1));
}

bool HoleRunOpening(const SpanContext& ctx, int x, int y, int n, int& begin, int& end)
{
    const Planes& p = ctx.planes;
    const HoleFixed& h = ctx.hole;
    if (p.ly.dx != 0 || n <= 0) {
        return false;
    }
    // Beside the straight sides (qy < 0) the distance is max(qx, qy) - radius, with no root: no
    // cover where it is at most clearTo, that is where qy allows it and |px - cx| <= clearTo + hx.
    const std::int64_t qy = std::abs((p.ly.At(x, y) >> 16) - h.cy) - (h.hy - h.radius);
    if (qy >= 0) {
        return false;
    }
    begin = 0;
    end = 0;
    const std::int64_t reach = h.clearTo + h.hx;
    if (qy - h.radius > h.clearTo || reach < 0) {
        return true;
    }
    const std::int64_t lx = p.lx.At(x, y);
    const std::int64_t dx = p.lx.dx;
    // The pixels' local x is monotonic along the run: the opening is one stretch of it, found by halving.
    auto firstWhere = [&](auto&& holds) {
        int lo = 0;
        int hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (holds((lx + dx * mid) >> 16)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    };
    if (dx >= 0) {
        begin = firstWhere([&](std::int64_t px) { return px >= h.cx - reach; });
        end = firstWhere([&](std::int64_t px) { return px > h.cx + reach; });
    } else {
        begin = firstWhere([&](std::int64_t px) { return px <= h.cx + reach; });
        end = firstWhere([&](std::int64_t px) { return px < h.cx - reach; });
    }
    end = std::max(begin, end);
    return true;
}

// The colour of a row where it does not change along x, premultiplied (as Shade takes it).
std::uint32_t RowColour(const Planes& p, int x, int y)
{
    return Premultiply(PackRgba(ColourChannel(p.colour[0].At(x, y)), ColourChannel(p.colour[1].At(x, y)),
                                ColourChannel(p.colour[2].At(x, y)), ColourChannel(p.colour[3].At(x, y))));
}

namespace {

// The vertex colour of n pixels from (x, y), premultiplied, into tint; only tint[0] where it is
// flat along the row and a texture is to be modulated by it (read as one colour).
void TintOf(const SpanContext& ctx, int x, int y, int n, bool flat, bool one, std::uint32_t* tint)
{
    const Planes& p = ctx.planes;
    std::array<std::int64_t, 4> c{};
    for (int k = 0; k < 4; ++k) {
        c[static_cast<std::size_t>(k)] = p.colour[static_cast<std::size_t>(k)].At(x, y);
    }
    if (flat) {
        const std::uint32_t colour =
            Premultiply(PackRgba(ColourChannel(c[0]), ColourChannel(c[1]), ColourChannel(c[2]), ColourChannel(c[3])));
        std::fill(tint, tint + (one ? 1 : n), colour);
        return;
    }
    for (int i = 0; i < n; ++i) {
        tint[i] =
            Premultiply(PackRgba(ColourChannel(c[0]), ColourChannel(c[1]), ColourChannel(c[2]), ColourChannel(c[3])));
        for (int k = 0; k < 4; ++k) {
            c[static_cast<std::size_t>(k)] += p.colour[static_cast<std::size_t>(k)].dx;
        }
    }
}

// Textured and Grey: the texture (when there is one) times the tint, then the grey of it.
void ShadeTextured(const SpanContext& ctx, int x, int y, int n, bool plain, bool flat, const std::uint32_t* tint,
                   std::uint32_t* out)
{
    const DrawState& state = ctx.state;
    const Planes& p = ctx.planes;
    if (!plain) {
        std::int64_t uStart = 0;
        std::int32_t vRow = 0;
        if (UprightRun(p, x, y, n, uStart, vRow)) {
            SampleRow(state.texture, uStart, p.u.dx, vRow, n, out);
        } else {
            std::int32_t u[kChunk];
            std::int32_t v[kChunk];
            ComputeUv(p, x, y, n, u, v);
            SampleSpan(state.texture, u, v, n, out);
        }
        // A white tint is never read: the fetch is the colour.
        if (flat && tint[0] != 0xFFFFFFFFu) {
            ModulateColourSpan(out, tint[0], n);
        } else if (!flat) {
            ModulateSpan(out, tint, n);
        }
    }
    if (state.shader == SpanShader::Grey) {
        for (int i = 0; i < n; ++i) {
            const std::uint32_t grey =
                (ChannelOf(out[i], 0) * 77 + ChannelOf(out[i], 1) * 150 + ChannelOf(out[i], 2) * 29 + 128) >> 8;
            out[i] = PackRgba(grey, grey, grey, ChannelOf(out[i], 3));
        }
    }
}

void ShadeHoleMask(const SpanContext& ctx, int x, int y, int n, const std::uint32_t* tint, std::uint32_t* out)
{
    if (HoleRunCovered(ctx, x, y, n)) {
        std::copy(tint, tint + n, out);
        return;
    }
    const Planes& p = ctx.planes;
    const HoleFixed& h = ctx.hole;
    std::int64_t lx = p.lx.At(x, y);
    std::int64_t ly = p.ly.At(x, y);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t t = HoleCoverage(h, lx >> 16, ly >> 16);
        const std::uint32_t c = tint[i];
        // Div255(255 c) is c: full cover passes the colour through.
        out[i] = t == 255u ? c
                 : t == 0u ? 0u
                           : PackRgba(Div255(ChannelOf(c, 0) * t), Div255(ChannelOf(c, 1) * t),
                                      Div255(ChannelOf(c, 2) * t), Div255(ChannelOf(c, 3) * t));
        lx += p.lx.dx;
        ly += p.ly.dx;
    }
}

void ShadeText(const SpanContext& ctx, int x, int y, int n, const std::uint32_t* tint, std::uint32_t* out)
{
    const DrawState& state = ctx.state;
    std::uint32_t coverage[kChunk];
    if (state.texture.Empty()) {
        std::fill(coverage, coverage + n, PackRgba(255, 0, 0, 255));
    } else {
        std::int32_t u[kChunk];
        std::int32_t v[kChunk];
        ComputeUv(ctx.planes, x, y, n, u, v);
        SampleSpan(state.texture, u, v, n, coverage);
    }
    std::uint32_t face[kChunk];
    std::fill(face, face + n, state.faceColor);
    ModulateSpan(face, tint, n);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t f = ChannelOf(coverage[i], 0);
        const std::uint32_t o = ChannelOf(coverage[i], 1);
        const std::uint32_t outlineScale = Div255(ChannelOf(tint[i], 3) * o);
        const std::uint32_t faceAlpha = Div255(ChannelOf(face[i], 3) * f);
        std::uint32_t result = 0;
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t fc = Div255(ChannelOf(face[i], c) * f);
            const std::uint32_t oc = Div255(ChannelOf(state.outlineColor, c) * outlineScale);
            result |= std::min<std::uint32_t>(255u, fc + Div255(oc * (255u - faceAlpha))) << (8 * c);
        }
        out[i] = result;
    }
}

void ShadeBlur(const SpanContext& ctx, int x, int y, int n, const std::uint32_t* tint, std::uint32_t* out)
{
    const DrawState& state = ctx.state;
    if (state.texture.Empty()) {
        std::copy(tint, tint + n, out);
        return;
    }
    std::int32_t u[kChunk];
    std::int32_t v[kChunk];
    ComputeUv(ctx.planes, x, y, n, u, v);
    std::uint32_t sum[kChunk][4] = {};
    static constexpr std::uint32_t kWeights[5] = {1, 4, 6, 4, 1};
    std::int32_t tu[kChunk];
    std::int32_t tv[kChunk];
    std::uint32_t tap[kChunk];
    for (int k = -2; k <= 2; ++k) {
        for (int i = 0; i < n; ++i) {
            tu[i] = u[i] + k * ctx.blurU;
            tv[i] = v[i] + k * ctx.blurV;
        }
        SampleSpan(state.texture, tu, tv, n, tap);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 4; ++c) {
                sum[i][c] += ChannelOf(tap[i], c) * kWeights[k + 2];
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        out[i] = PackRgba((sum[i][0] + 8) >> 4, (sum[i][1] + 8) >> 4, (sum[i][2] + 8) >> 4, (sum[i][3] + 8) >> 4);
    }
    ModulateSpan(out, tint, n);
}

} // namespace

void Shade(const SpanContext& ctx, int x, int y, int n, std::uint32_t* out)
{
    const DrawState& state = ctx.state;
    const Planes& p = ctx.planes;
    const bool textured = state.shader == SpanShader::Textured || state.shader == SpanShader::Grey;
    // Untextured draws shade straight into the output.
    std::uint32_t tintBuffer[kChunk];
    const bool plain = textured && state.texture.Empty();
    std::uint32_t* tint = plain ? out : tintBuffer;
    // A colour that does not change along the row (most draws) is premultiplied once.
    const bool flat = p.colour[0].dx == 0 && p.colour[1].dx == 0 && p.colour[2].dx == 0 && p.colour[3].dx == 0;
    TintOf(ctx, x, y, n, flat, textured && !plain, tint);
    switch (state.shader) {
    case SpanShader::Textured:
    case SpanShader::Grey: ShadeTextured(ctx, x, y, n, plain, flat, tint, out); break;
    case SpanShader::HoleMask: ShadeHoleMask(ctx, x, y, n, tint, out); break;
    case SpanShader::Text: ShadeText(ctx, x, y, n, tint, out); break;
    case SpanShader::Blur: ShadeBlur(ctx, x, y, n, tint, out); break;
    }
}

} // namespace engine::raster::detail
