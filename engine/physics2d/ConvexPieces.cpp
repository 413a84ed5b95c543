/*
 * Cuts one outline into convex pieces in three stages: it cleans the points, clips ears into
 * triangles, then merges neighbours while the union stays convex and within the point limit.
 * Between the stages, pieces are lists of indices into the cleaned points, so shared edges can be
 * found by comparing integers. The later stages rely on counter-clockwise order, which
 * ConvexPieces sets up before it triangulates.
 */
#include "engine/physics2d/ConvexPieces.h"

#include <algorithm>
#include <cmath>

namespace engine::physics2d {

namespace {

float Cross(const Vector2& o, const Vector2& a, const Vector2& b)
{
    // Twice the signed area of the triangle o, a, b: positive when the path turns left at a, zero
    // when the three lie on a line.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c)
{
    // Holds for counter-clockwise triangles only. Zero counts as inside, so a point on the border
    // of an ear blocks it as well.
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Drops repeated points (closer than minEdge) and points on a straight line between their neighbours.
std::vector<Vector2> Clean(const std::vector<Vector2>& polygon, float minEdge)
{
    std::vector<Vector2> points;
    for (const Vector2& p : polygon) {
        // Distance is measured from the last point kept, not the last one read, so a run of tiny
        // steps still yields a point once it has gone far enough.
        if (points.empty() || Vector2::Distance(points.back(), p) > minEdge) {
            points.push_back(p);
        }
    }
    // The loop above does not compare the last point with the first, yet they form the closing
    // edge.
    while (points.size() > 1 && Vector2::Distance(points.front(), points.back()) <= minEdge) {
        points.pop_back();
    }
    bool removed = true;
    while (removed && points.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector2& prev = points[(i + points.size() - 1) % points.size()];
            const Vector2& next = points[(i + 1) % points.size()];
            // The tolerance grows with the span between the neighbours. After an erase the scan
            // starts again, because the neighbours have changed and the references are no longer
            // valid.
            if (std::fabs(Cross(prev, points[i], next)) <= 1e-7f * (1.0f + Vector2::Distance(prev, next))) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    return points;
}

std::vector<std::vector<std::size_t>> Triangulate(const std::vector<Vector2>& points)
{
    // Ear clipping on a ring of indices: each cut removes one corner, so n points give n - 2
    // triangles. Needs at least three points in counter-clockwise order.
    std::vector<std::size_t> ring(points.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        ring[i] = i;
    }
    std::vector<std::vector<std::size_t>> triangles;
    while (ring.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t a = ring[(i + ring.size() - 1) % ring.size()];
            const std::size_t b = ring[i];
            const std::size_t c = ring[(i + 1) % ring.size()];
            // A corner that bends inward or lies flat cannot be an ear.
            if (Cross(points[a], points[b], points[c]) <= 0.0f) {
                continue;
            }
            const bool blocked = std::any_of(ring.begin(), ring.end(), [&](std::size_t k) {
                return k != a && k != b && k != c && InTriangle(points[k], points[a], points[b], points[c]);
            });
            if (blocked) {
                continue;
            }
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // No ear is left to cut, as can happen with a self-crossing outline; the triangles
            // found so far are dropped so that no partial shape goes out.
            return {};
        }
    }
    triangles.push_back(ring);
    return triangles;
}

bool IsConvex(const std::vector<std::size_t>& piece, const std::vector<Vector2>& points)
{
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Vector2& a = points[piece[i]];
        const Vector2& b = points[piece[(i + 1) % piece.size()]];
        const Vector2& c = points[piece[(i + 2) % piece.size()]];
        // Straight corners pass, since merging can put points on a line.
        if (Cross(a, b, c) < 0.0f) {
            return false;
        }
    }
    return true;
}

// p and q joined along an edge they share (a->b in p, b->a in q), or empty when they share none.
std::vector<std::size_t> Join(const std::vector<std::size_t>& p, const std::vector<std::size_t>& q)
{
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::size_t a = p[i];
        const std::size_t b = p[(i + 1) % p.size()];
        for (std::size_t j = 0; j < q.size(); ++j) {
            if (q[j] != b || q[(j + 1) % q.size()] != a) {
                continue;
            }
            // Starts at b, goes all round p to a, then adds q's points other than the shared two.
            // Joining {0, 1, 2} and {0, 2, 3} along the edge 2 to 0 gives {0, 1, 2, 3}.
            std::vector<std::size_t> joined;
            for (std::size_t k = 0; k < p.size(); ++k) {
                joined.push_back(p[(i + 1 + k) % p.size()]);
            }
            for (std::size_t k = 2; k < q.size(); ++k) {
                joined.push_back(q[(j + k) % q.size()]);
            }
            return joined;
        }
    }
    return {};
}

} // namespace

float SignedArea2(const std::vector<Vector2>& polygon)
{
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        // Shoelace sum: a counter-clockwise unit square gives 2, a clockwise one -2.
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& polygon, std::size_t maxPoints,
                                               float minEdge)
{
    std::vector<Vector2> points = Clean(polygon, minEdge);
    if (points.size() < 3 || maxPoints < 3) {
        return {};
    }
    if (SignedArea2(points) < 0.0f) {
        std::reverse(points.begin(), points.end());
    }
    std::vector<std::vector<std::size_t>> pieces = Triangulate(points);
    // Greedy merging of neighbours while the union stays convex and small enough.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                // The two ends of the shared edge are in both pieces, so two triangles join into 3
                // + 3 - 2 = 4 points.
                if (pieces[i].size() + pieces[j].size() - 2 > maxPoints) {
                    continue;
                }
                std::vector<std::size_t> joined = Join(pieces[i], pieces[j]);
                if (joined.empty() || !IsConvex(joined, points)) {
                    continue;
                }
                pieces[i] = std::move(joined);
                // j is greater than i, so erasing it leaves piece i in place. Setting merged ends
                // both loops, and the search starts over with the new sizes.
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    std::vector<std::vector<Vector2>> result;
    for (const std::vector<std::size_t>& piece : pieces) {
        std::vector<Vector2> outline;
        for (std::size_t index : piece) {
            outline.push_back(points[index]);
        }
        result.push_back(std::move(outline));
    }
    return result;
}

} // namespace engine::physics2d
