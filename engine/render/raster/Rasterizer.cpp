#include "engine/render/raster/Rasterizer.h"

#include "engine/render/raster/DrawList.h"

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

namespace {

// Pixels beyond the clip rectangle that fixed point covers directly; triangles reaching further are
// cut to this band first, so edge products stay far inside 64 bits.
constexpr double kGuard = 4096.0;
constexpr int kChunk = 64;
// The longest run handed to the span functions at once where they keep nothing per pixel.
constexpr int kLongRun = 4096;
constexpr std::int64_t kSubPixel = 256;

// ----- coverage -----

struct FixedPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// One edge a -> b of a counter-clockwise triangle: inside where dx*(py-ay) - dy*(px-ax) + bias >= 0.
struct Edge {
    std::int64_t ax = 0;
    std::int64_t ay = 0;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t bias = 0;
};

Edge MakeEdge(const FixedPoint& a, const FixedPoint& b)
{
    Edge e;
    e.ax = a.x;
    e.ay = a.y;
    e.dx = b.x - a.x;
    e.dy = b.y - a.y;
    // Top-left rule (y up, counter-clockwise): left edges run downwards, top edges run leftwards; a
    // pixel centre on any other edge belongs to the neighbour.
    const bool inclusive = e.dy < 0 || (e.dy == 0 && e.dx < 0);
    e.bias = inclusive ? 0 : -1;
    return e;
}

// Rows and per-row spans of one snapped triangle.
class Coverage {
public:
    // False for a triangle without area.
    bool Setup(FixedPoint p0, FixedPoint p1, FixedPoint p2)
    {
        const std::int64_t area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        if (area == 0) {
            return false;
        }
        if (area < 0) {
            std::swap(p1, p2);
        }
        m_Edges = {MakeEdge(p0, p1), MakeEdge(p1, p2), MakeEdge(p2, p0)};
        const std::int64_t yMin = std::min({p0.y, p1.y, p2.y});
        const std::int64_t yMax = std::max({p0.y, p1.y, p2.y});
        m_RowBegin = static_cast<int>(CeilDiv(yMin - kSubPixel / 2, kSubPixel));
        m_RowEnd = static_cast<int>(FloorDiv(yMax - kSubPixel / 2, kSubPixel)) + 1;
        return true;
    }

    int RowBegin() const { return m_RowBegin; }
    int RowEnd() const { return m_RowEnd; }

    // Starts the row walk at row y: the bounds of each edge come from one division here and are then
    // stepped row by row with a remainder (the same integers the division would give).
    void Begin(int y)
    {
        const std::int64_t py = static_cast<std::int64_t>(y) * kSubPixel + kSubPixel / 2;
        for (std::size_t i = 0; i < 3; ++i) {
            const Edge& e = m_Edges[i];
            Bound& b = m_Bounds[i];
            const std::int64_t k = -e.dy;
            // Inside where k * (256 X + 128) + c >= 0, c = dx (py - ay) + dy ax + bias; c grows by 256 dx a row.
            const std::int64_t c = e.dx * (py - e.ay) + e.dy * e.ax + e.bias;
            const std::int64_t step = e.dx * kSubPixel;
            if (k == 0) {
                b.kind = Bound::Kind::Flat;
                b.value = c;
                b.step = step;
            } else if (k > 0) {
                // X >= ceil((-c - 128 k) / 256 k) = -floor((c + 128 k) / 256 k).
                b.kind = Bound::Kind::Lower;
                b.Init(c + k * (kSubPixel / 2), step, k * kSubPixel);
            } else {
                // X <= floor((c - 128 m) / 256 m), m = -k.
                b.kind = Bound::Kind::Upper;
                b.Init(c + k * (kSubPixel / 2), step, -k * kSubPixel);
            }
        }
    }

    // The covered pixels [x0, x1) of the current row inside [clipX0, clipX1); false when none.
    bool Row(int clipX0, int clipX1, int& x0, int& x1) const
    {
        std::int64_t lo = clipX0;
        std::int64_t hi = static_cast<std::int64_t>(clipX1) - 1;
        for (const Bound& b : m_Bounds) {
            switch (b.kind) {
            case Bound::Kind::Flat:
                if (b.value < 0) {
                    return false;
                }
                break;
            case Bound::Kind::Lower: lo = std::max(lo, -b.quotient); break;
            case Bound::Kind::Upper: hi = std::min(hi, b.quotient); break;
            }
        }
        if (lo > hi) {
            return false;
        }
        x0 = static_cast<int>(lo);
        x1 = static_cast<int>(hi) + 1;
        return true;
    }

    void Advance()
    {
        for (Bound& b : m_Bounds) {
            b.Next();
        }
    }

private:
    // floor(n / d) of a numerator that grows by a fixed step a row, kept with its remainder.
    struct Bound {
        enum class Kind { Flat, Lower, Upper };
        Kind kind = Kind::Flat;
        std::int64_t value = 0; // flat edges: c
        std::int64_t step = 0;
        std::int64_t quotient = 0;
        std::int64_t remainder = 0;
        std::int64_t divisor = 1;
        std::int64_t stepQuotient = 0;
        std::int64_t stepRemainder = 0;

        void Init(std::int64_t numerator, std::int64_t rowStep, std::int64_t d)
        {
            divisor = d;
            quotient = FloorDiv(numerator, d);
            remainder = numerator - quotient * d;
            stepQuotient = FloorDiv(rowStep, d);
            stepRemainder = rowStep - stepQuotient * d;
        }

        void Next()
        {
            if (kind == Kind::Flat) {
                value += step;
                return;
            }
            quotient += stepQuotient;
            remainder += stepRemainder;
            if (remainder >= divisor) {
                remainder -= divisor;
                ++quotient;
            }
        }
    };

    std::array<Edge, 3> m_Edges;
    std::array<Bound, 3> m_Bounds;
    int m_RowBegin = 0;
    int m_RowEnd = 0;
};

FixedPoint Snap(double x, double y)
{
    return {static_cast<std::int64_t>(std::llround(x * static_cast<double>(kSubPixel))),
            static_cast<std::int64_t>(std::llround(y * static_cast<double>(kSubPixel)))};
}

struct Point2 {
    double x;
    double y;
};

// A convex polygon of at most a triangle cut by four lines.
struct Polygon {
    std::array<Point2, 8> points;
    int count = 0;
};

// Cuts a convex polygon to x >= bound or x <= bound (axis 0), likewise y (axis 1).
Polygon ClipAxis(const Polygon& in, int axis, double bound, bool keepAbove)
{
    Polygon out;
    auto coord = [axis](const Point2& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const Point2& p) { return keepAbove ? coord(p) >= bound : coord(p) <= bound; };
    for (int i = 0; i < in.count; ++i) {
        const Point2& a = in.points[static_cast<std::size_t>(i)];
        const Point2& b = in.points[static_cast<std::size_t>((i + 1) % in.count)];
        const bool ia = inside(a);
        if (ia) {
            out.points[static_cast<std::size_t>(out.count++)] = a;
        }
        if (ia != inside(b)) {
            const double t = (bound - coord(a)) / (coord(b) - coord(a));
            out.points[static_cast<std::size_t>(out.count++)] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return out;
}

// The snapped triangles covering a triangle inside the guard band around clip.
struct Pieces {
    std::array<std::array<FixedPoint, 3>, 6> triangles;
    int count = 0;
};

Pieces CoverPieces(const PixelRect& clip, const Point2 (&p)[3])
{
    const double lx = clip.x0 - kGuard;
    const double hx = clip.x1 + kGuard;
    const double ly = clip.y0 - kGuard;
    const double hy = clip.y1 + kGuard;
    Pieces pieces;
    const bool inBand = std::all_of(std::begin(p), std::end(p),
                                    [&](const Point2& q) { return q.x >= lx && q.x <= hx && q.y >= ly && q.y <= hy; });
    if (inBand) {
        pieces.triangles[0] = {Snap(p[0].x, p[0].y), Snap(p[1].x, p[1].y), Snap(p[2].x, p[2].y)};
        pieces.count = 1;
        return pieces;
    }
    Polygon poly;
    poly.points = {p[0], p[1], p[2]};
    poly.count = 3;
    poly = ClipAxis(poly, 0, lx, true);
    poly = ClipAxis(poly, 0, hx, false);
    poly = ClipAxis(poly, 1, ly, true);
    poly = ClipAxis(poly, 1, hy, false);
    for (int i = 2; i < poly.count && pieces.count < 6; ++i) {
        const Point2& a = poly.points[0];
        const Point2& b = poly.points[static_cast<std::size_t>(i - 1)];
        const Point2& c = poly.points[static_cast<std::size_t>(i)];
        pieces.triangles[static_cast<std::size_t>(pieces.count++)] = {Snap(a.x, a.y), Snap(b.x, b.y), Snap(c.x, c.y)};
    }
    return pieces;
}

bool Finite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Calls span(y, x0, x1) for every covered run of pixels inside clip.
// The guard band comes from the whole clip, so limiting the rows never changes a triangle's pieces.
// Only the rows of the given ranges (ascending, apart) are walked.
template <class SpanFn>
void CoverTriangle(const PixelRect& clip, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                   const RowRange* ranges, int rangeCount, SpanFn&& span)
{
    const Point2 points[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    const Pieces pieces = CoverPieces(clip, points);
    for (int k = 0; k < pieces.count; ++k) {
        const auto& piece = pieces.triangles[static_cast<std::size_t>(k)];
        Coverage coverage;
        if (!coverage.Setup(piece[0], piece[1], piece[2])) {
            continue;
        }
        for (int r = 0; r < rangeCount; ++r) {
            const int yBegin = std::max({coverage.RowBegin(), clip.y0, ranges[r].begin});
            const int yEnd = std::min({coverage.RowEnd(), clip.y1, ranges[r].end});
            if (yBegin >= yEnd) {
                continue;
            }
            coverage.Begin(yBegin);
            for (int y = yBegin; y < yEnd; ++y, coverage.Advance()) {
                int x0 = 0;
                int x1 = 0;
                if (coverage.Row(clip.x0, clip.x1, x0, x1)) {
                    span(y, x0, x1);
                }
            }
        }
    }
}

constexpr RowRange kEveryRow{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

PixelRect ClipOf(const PixelRect& scissor, const PixelRect& bounds)
{
    return scissor.Empty() ? bounds : scissor.Intersect(bounds);
}

// ----- attribute planes -----

// value(X, Y) = c + dx X + dy Y at the centre of pixel (X, Y), in fixed point.
struct Plane {
    std::int64_t c = 0;
    std::int64_t dx = 0;
    std::int64_t dy = 0;

    std::int64_t At(int x, int y) const { return c + dx * x + dy * y; }
};

std::int64_t ToFixed(double value)
{
    constexpr double kLimit = 1.0e15;
    return static_cast<std::int64_t>(std::llround(std::clamp(value, -kLimit, kLimit)));
}

struct PlaneBuilder {
    double x0, y0, e1x, e1y, e2x, e2y, det;

    PlaneBuilder(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
        : x0(a.x),
          y0(a.y),
          e1x(double(b.x) - a.x),
          e1y(double(b.y) - a.y),
          e2x(double(c.x) - a.x),
          e2y(double(c.y) - a.y),
          det(e1x * e2y - e2x * e1y)
    {}

    Plane Make(double a0, double a1, double a2, double scale) const
    {
        const double d1 = a1 - a0;
        const double d2 = a2 - a0;
        const double gx = (d1 * e2y - d2 * e1y) / det;
        const double gy = (d2 * e1x - d1 * e2x) / det;
        const double at = a0 + gx * (0.5 - x0) + gy * (0.5 - y0);
        return {ToFixed(at * scale), ToFixed(gx * scale), ToFixed(gy * scale)};
    }
};

constexpr double kColourScale = 255.0 * 16777216.0;  // 0..255 with 24 fraction bits
constexpr double kDepthScale = 16777216.0 * 65536.0; // 24 bits, 16 more for the steps
constexpr double kTexelScale = 65536.0 * 65536.0;    // 16.16 texels, 16 more for the steps
constexpr double kLocalScale = 256.0 * 65536.0;      // 24.8 units, 16 more for the steps
constexpr float kDepthUnit = 1.0f / 16777216.0f;

struct Planes {
    std::array<Plane, 4> colour;
    Plane z;
    Plane u;
    Plane v;
    Plane lx;
    Plane ly;
    bool needsZ = false;
    bool needsUv = false;
    bool needsLocal = false;
};

std::uint32_t ColourChannel(std::int64_t fixed)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>((fixed + (1 << 23)) >> 24, 0, 255));
}

std::int32_t ToInt32(std::int64_t value)
{
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 2;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -kLimit, kLimit));
}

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

// The hole mask's parameters in 24.8 local units.
struct HoleFixed {
    std::int64_t cx, cy, hx, hy, radius, softness;
    // The least signed distance from the rounded rectangle that already covers fully.
    std::int64_t opaqueFrom;
};

// Coverage of a pixel at a signed distance from the rounded rectangle's edge.
std::uint32_t CoverageAt(std::int64_t distance, std::int64_t softness)
{
    if (softness == 0) {
        return distance > 0 ? 255u : 0u;
    }
    const std::int64_t t = ((distance + softness / 2) * 255 + softness / 2) / softness;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(t, 0, 255));
}

HoleFixed ToHoleFixed(const HoleMaskParams& h)
{
    auto f = [](float v) { return ToFixed(static_cast<double>(v) * 256.0); };
    const std::int64_t hx = std::max<std::int64_t>(0, f(h.halfWidth));
    const std::int64_t hy = std::max<std::int64_t>(0, f(h.halfHeight));
    const std::int64_t radius = std::clamp<std::int64_t>(f(h.cornerRadius), 0, std::min(hx, hy));
    const std::int64_t softness = std::max<std::int64_t>(0, f(h.softness));
    // Full cover once (d + s/2) 255 + s/2 >= 255 s; the two loops only settle the rounding.
    std::int64_t opaqueFrom = softness == 0 ? 1 : (255 * (softness - softness / 2) - softness / 2 + 254) / 255;
    while (CoverageAt(opaqueFrom - 1, softness) == 255u) {
        --opaqueFrom;
    }
    while (CoverageAt(opaqueFrom, softness) != 255u) {
        ++opaqueFrom;
    }
    return {f(h.centerX), f(h.centerY), hx, hy, radius, softness, opaqueFrom};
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

struct SpanContext {
    const DrawState& state;
    const Planes& planes;
    HoleFixed hole;
    std::int32_t blurU = 0;
    std::int32_t blurV = 0;
    bool solidOpaque = false;
    std::uint32_t solidColour = 0;
    // A picture in its own colours (a white tint over the whole triangle): where nothing is tested,
    // the fetch goes straight into the target.
    bool sampleBlend = false;
    // A picture tinted by a colour that does not change along rows: where nothing is tested, fetched,
    // tinted and blended in one pass.
    bool tintedSample = false;
    // A hole mask whose colour does not change along rows, writing colour only.
    bool flatHole = false;
    // A colour with no texture that does not change along rows (a panel): its colour is the pixel.
    bool flatPlain = false;
};

// Whether a run's u steps and its v is one value, all inside the limits ComputeUv steps without
// clamping: then StepSpan(start, p.u.dx) is its u.
bool UprightRun(const Planes& p, int x, int y, int n, std::int64_t& start, std::int32_t& v)
{
    if (p.v.dx != 0 || n <= 0) {
        return false;
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 2;
    auto inside = [](std::int64_t value) { return (value >> 16) >= -kLimit && (value >> 16) <= kLimit; };
    start = p.u.At(x, y);
    const std::int64_t vv = p.v.At(x, y);
    if (!inside(start) || !inside(start + p.u.dx * (n - 1)) || !inside(vv)) {
        return false;
    }
    v = static_cast<std::int32_t>(vv >> 16);
    return true;
}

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

// The colour of a row where it does not change along x, premultiplied (as Shade takes it).
std::uint32_t RowColour(const Planes& p, int x, int y)
{
    return Premultiply(PackRgba(ColourChannel(p.colour[0].At(x, y)), ColourChannel(p.colour[1].At(x, y)),
                                ColourChannel(p.colour[2].At(x, y)), ColourChannel(p.colour[3].At(x, y))));
}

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
        BlendColourSpan(state.blend, RowColour(p, x, y), n, target.ColorRow(y) + x);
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
        SampleTintBlendRow(state.texture, uStart, p.u.dx, vRow, n, RowColour(p, x, y), state.blend,
                           target.ColorRow(y) + x);
    } else if (ctx.tintedSample) {
        std::int32_t u[kChunk];
        std::int32_t v[kChunk];
        ComputeUv(p, x, y, n, u, v);
        SampleTintBlendSpan(state.texture, u, v, n, RowColour(p, x, y), state.blend, target.ColorRow(y) + x);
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
    const std::uint32_t tint = ctx.sampleBlend ? 0xFFFFFFFFu : RowColour(p, x0, y);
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
        BlendColourSpan(state.blend, RowColour(p, x0, y), x1 - x0, target.ColorRow(y) + x0);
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
        if (p.needsZ && (depthTest || depthWrite)) {
            ChunkDepths(p, x, y, n, depth);
        }
        float* depthRow = hasDepth ? target.DepthRow(y) + x : nullptr;
        if (depthTest) {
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
    SpanContext ctx{state, planes, ToHoleFixed(state.hole)};
    ctx.solidOpaque = IsSolidOpaque(state, planes, target.depth != nullptr);
    if (ctx.solidOpaque) {
        ctx.solidColour = FlatColour(ctx);
    }
    const bool constantColour = std::all_of(planes.colour.begin(), planes.colour.end(),
                                            [](const Plane& plane) { return plane.dx == 0 && plane.dy == 0; });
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
