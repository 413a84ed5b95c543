#include "engine/render/raster/RasterCoverage.h"

namespace engine::raster::detail {

namespace {

// Pixels beyond the clip rectangle that fixed point covers directly; triangles reaching further are
// cut to this band first, so edge products stay far inside 64 bits.
constexpr double kGuard = 4096.0;

FixedPoint Snap(double x, double y)
{
    return {static_cast<std::int64_t>(std::llround(x * static_cast<double>(kSubPixel))),
            static_cast<std::int64_t>(std::llround(y * static_cast<double>(kSubPixel)))};
}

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

} // namespace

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

} // namespace engine::raster::detail
