#pragma once
// How the rasteriser finds a triangle's pixels (inlined into Rasterizer.cpp's row walk): snapped
// vertices, edge functions stepped row by row, a triangle cut to the guard band first. Not for use
// outside engine/render/raster.

#include "engine/render/raster/Rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine::raster::detail {

constexpr std::int64_t kSubPixel = 256;

struct FixedPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// One edge a -> b of a counter-clockwise triangle: inside where dx*(py-ay) - dy*(px-ax) + bias >= 0.
struct Edge {
    std::int64_t ax = 0;
    std::int64_t ay = 0;
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    std::int64_t bias = 0;
};

inline Edge MakeEdge(const FixedPoint& a, const FixedPoint& b)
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

struct Point2 {
    double x;
    double y;
};

// The snapped triangles covering a triangle inside the guard band around clip.
struct Pieces {
    std::array<std::array<FixedPoint, 3>, 6> triangles;
    int count = 0;
};

// The snapped triangles covering a triangle inside the guard band around clip (RasterCoverage.cpp).
Pieces CoverPieces(const PixelRect& clip, const Point2 (&p)[3]);

inline bool Finite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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

inline PixelRect ClipOf(const PixelRect& scissor, const PixelRect& bounds)
{
    return scissor.Empty() ? bounds : scissor.Intersect(bounds);
}

} // namespace engine::raster::detail
