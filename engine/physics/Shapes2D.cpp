/*
 * Tests points and rays against sets of closed outlines and computes their bounding box.
 * Containment counts edge crossings over all the paths together, which is what turns an inner path
 * into a hole. The ray cast first asks for containment at its origin and goes through the edges
 * only when it starts outside.
 */
#include "engine/physics/Shapes2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::shapes2d {

namespace {

constexpr float kEdgeTolerance = 1e-5f;

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

bool OnSegment(const Vector2& p, const Vector2& a, const Vector2& b)
{
    const Vector2 ab = b - a;
    const float lengthSq = ab.SqrMagnitude();
    // Two equal neighbouring points make an edge without length; dividing by lengthSq would fail,
    // so the edge is tested as a single point.
    if (lengthSq == 0.0f) {
        return (p - a).SqrMagnitude() <= kEdgeTolerance * kEdgeTolerance;
    }
    const float t = std::clamp(Vector2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return (a + ab * t - p).SqrMagnitude() <= kEdgeTolerance * kEdgeTolerance;
}

} // namespace

bool PathsContain(const Paths& paths, const Vector2& point)
{
    bool inside = false;
    for (const auto& path : paths) {
        const std::size_t n = path.size();
        if (n < 3) {
            continue;
        }
        // j trails i and starts at the last point, so the closing edge is covered too.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2& a = path[i];
            const Vector2& b = path[j];
            if (OnSegment(point, a, b)) {
                return true;
            }
            // Counting one end as strictly above and the other as not makes a vertex at the
            // point's height count once, and rules out horizontal edges, so b.y - a.y is not zero
            // below. For a unit square around the origin, the point (0, 0) crosses the right edge
            // at 0.5 and toggles; the left one at -0.5 does not, so it is inside.
            if ((a.y > point.y) != (b.y > point.y)) {
                const float xCross = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (point.x < xCross) {
                    inside = !inside;
                }
            }
        }
    }
    return inside;
}

bool RaycastPaths(const Paths& paths, const Vector2& origin, const Vector2& direction, float distance,
                  RaycastHit2D& hit)
{
    if (PathsContain(paths, origin)) {
        hit.point = origin;
        hit.normal = -direction;
        hit.distance = 0.0f;
        return true;
    }
    float best = std::numeric_limits<float>::infinity();
    Vector2 bestNormal;
    for (const auto& path : paths) {
        const std::size_t n = path.size();
        if (n < 2) {
            continue;
        }
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2& a = path[j];
            const Vector2 edge = path[i] - a;
            const float denominator = Cross(direction, edge);
            if (std::fabs(denominator) < 1e-12f) {
                continue; // parallel to the edge
            }
            const Vector2 toStart = a - origin;
            // Solves origin + t * direction = a + u * edge. Crossing both sides with edge removes
            // u, and crossing with direction removes t. With a unit direction t is the distance,
            // while u runs from 0 to 1 along the edge.
            const float t = Cross(toStart, edge) / denominator;
            const float u = Cross(toStart, direction) / denominator;
            if (t < 0.0f || t > distance || u < 0.0f || u > 1.0f || t >= best) {
                continue;
            }
            best = t;
            Vector2 normal = Vector2(edge.y, -edge.x).Normalized();
            // Outlines may wind either way, so the perpendicular is turned to face the ray.
            if (Vector2::Dot(normal, direction) > 0.0f) {
                normal = -normal;
            }
            bestNormal = normal;
        }
    }
    if (std::isinf(best)) {
        return false;
    }
    hit.point = origin + direction * best;
    hit.normal = bestNormal;
    hit.distance = best;
    return true;
}

Bounds PathsBounds(const Paths& paths, float z)
{
    bool any = false;
    Vector2 min;
    Vector2 max;
    for (const auto& path : paths) {
        for (const Vector2& p : path) {
            // The first point seeds both corners, so the starting values do not stretch the box.
            min = any ? Vector2::Min(min, p) : p;
            max = any ? Vector2::Max(max, p) : p;
            any = true;
        }
    }
    Bounds bounds;
    bounds.SetMinMax(Vector3(min.x, min.y, z), Vector3(max.x, max.y, z));
    return bounds;
}

} // namespace engine::shapes2d
