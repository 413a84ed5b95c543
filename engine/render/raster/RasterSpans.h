#pragma once
// What the rasteriser's span drawing (Rasterizer.cpp) and its shaders (RasterShade.cpp) share: the
// attribute planes of a triangle in fixed point, the state a span is drawn with, and the shaders'
// entries. Not for use outside engine/render/raster.

#include "engine/render/raster/PixelOps.h"
#include "engine/render/raster/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::raster::detail {

constexpr int kChunk = 64;
// The longest run handed to the span functions at once where they keep nothing per pixel.
constexpr int kLongRun = 4096;

// value(X, Y) = c + dx X + dy Y at the centre of pixel (X, Y), in fixed point.
struct Plane {
    std::int64_t c = 0;
    std::int64_t dx = 0;
    std::int64_t dy = 0;

    std::int64_t At(int x, int y) const { return c + dx * x + dy * y; }
};

inline std::int64_t ToFixed(double value)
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

inline std::uint32_t ColourChannel(std::int64_t fixed)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>((fixed + (1 << 23)) >> 24, 0, 255));
}

inline std::int32_t ToInt32(std::int64_t value)
{
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 2;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -kLimit, kLimit));
}

// The hole mask's parameters in 24.8 local units.
struct HoleFixed {
    std::int64_t cx, cy, hx, hy, radius, softness;
    // The least signed distance from the rounded rectangle that already covers fully.
    std::int64_t opaqueFrom;
    // The greatest signed distance that still covers nothing (the hole shows through).
    std::int64_t clearTo;
};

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
    // One colour over the whole triangle, premultiplied (RowColour's value on every row).
    bool constantColour = false;
    std::uint32_t colour = 0;
};

// Whether a run's u steps and its v is one value, all inside the limits ComputeUv steps without
// clamping: then StepSpan(start, p.u.dx) is its u.
inline bool UprightRun(const Planes& p, int x, int y, int n, std::int64_t& start, std::int32_t& v)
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

// Coverage of a pixel at a signed distance from the rounded rectangle's edge.
inline std::uint32_t CoverageAt(std::int64_t distance, std::int64_t softness)
{
    if (softness == 0) {
        return distance > 0 ? 255u : 0u;
    }
    const std::int64_t t = ((distance + softness / 2) * 255 + softness / 2) / softness;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(t, 0, 255));
}

inline HoleFixed ToHoleFixed(const HoleMaskParams& h)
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
    // No cover while (d + s/2) 255 + s/2 < s; again the loops settle the rounding.
    std::int64_t clearTo = softness == 0 ? 0 : (softness - 1 - softness / 2) / 255 - softness / 2;
    while (CoverageAt(clearTo + 1, softness) == 0u) {
        ++clearTo;
    }
    while (CoverageAt(clearTo, softness) != 0u) {
        --clearTo;
    }
    return {f(h.centerX), f(h.centerY), hx, hy, radius, softness, opaqueFrom, clearTo};
}

// u and v of n pixels from (x, y), clamped where they leave 32 bits.
void ComputeUv(const Planes& p, int x, int y, int n, std::int32_t* u, std::int32_t* v);
// Whether the hole mask is fully covered over the n pixels from (x, y): the colour, unchanged.
bool HoleRunCovered(const SpanContext& ctx, int x, int y, int n);
// For a run at one local height through the hole's straight sides: true, with [begin, end) the
// pixels of the run (from its start) the mask does not cover at all, maybe none.
bool HoleRunOpening(const SpanContext& ctx, int x, int y, int n, int& begin, int& end);
// The colour of a row where it does not change along x, premultiplied (as Shade takes it).
std::uint32_t RowColour(const Planes& p, int x, int y);
// RowColour of a span, made once where the colour is one over the triangle.
inline std::uint32_t RunColour(const SpanContext& ctx, int x, int y)
{
    return ctx.constantColour ? ctx.colour : RowColour(ctx.planes, x, y);
}
// The source colours of n pixels from (x, y), as the draw's shader makes them.
void Shade(const SpanContext& ctx, int x, int y, int n, std::uint32_t* out);

} // namespace engine::raster::detail
