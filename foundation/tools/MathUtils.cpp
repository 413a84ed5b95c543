/*
 * Finds where two ground segments meet and where a 2D ray first hits a rectangle. GetIntersection
 * solves the two line equations and turns to the bounding-box tests of IsCollinearAndOverlap only
 * when the lines are parallel. Both intersection functions return a Vector3 whose x and z hold the
 * place, while y tells the kind of result.
 */
#include "foundation/tools/MathUtils.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace MathUtils {

engine::Vector3 GetIntersection(const engine::Vector3& start1, const engine::Vector3& end1,
                                const engine::Vector3& start2, const engine::Vector3& end2)
{
    const float x1 = start1.x, z1 = start1.z, x2 = end1.x, z2 = end1.z;
    const float x3 = start2.x, z3 = start2.z, x4 = end2.x, z4 = end2.z;
    // The cross product of the two directions; it is zero for parallel lines and also when a
    // segment has no length.
    const float d = (x1 - x2) * (z3 - z4) - (z1 - z2) * (x3 - x4);
    if (engine::Mathf::Approximately(d, 0.0f)) {
        if (IsCollinearAndOverlap({x1, z1}, {x2, z2}, {x3, z3}, {x4, z4})) {
            return {engine::Mathf::Clamp(start2.x, start1.x, end1.x), 0.0f,
                    engine::Mathf::Clamp(start2.z, start1.z, end1.z)};
        }
        return engine::Vector3::Zero();
    }
    // u is the position along the second segment and t along the first, each from 0 at the start
    // to 1 at the end. For (0,0)-(4,4) and (0,4)-(4,0), d is -32 and both are 0.5, which gives (2,
    // 1.1, 2).
    const float u = -((x1 - x2) * (z1 - z3) - (z1 - z2) * (x1 - x3)) / d;
    if (u < 0.0f || u > 1.0f) {
        return engine::Vector3::Zero();
    }
    const float t = ((x1 - x3) * (z3 - z4) - (z1 - z3) * (x3 - x4)) / d;
    if (t < 0.0f || t > 1.0f) {
        return engine::Vector3::Zero();
    }
    return {x1 + t * (x2 - x1), 1.1f, z1 + t * (z2 - z1)};
}

engine::Vector3 GetIntersectionWithRectangle(const engine::Vector2& point, const engine::Vector2& dir,
                                             const engine::Vector2& rectMin, const engine::Vector2& rectMax)
{
    // With unit length, the parameter passed to tryHit is the distance from point.
    const engine::Vector2 direction = dir.Normalized();
    std::optional<engine::Vector2> best;
    float bestCode = 0.0f;
    const auto tryHit = [&](float parameter, float code, bool alongX) {
        // Sides behind the ray are dropped, and so is a side that point already lies on.
        if (!(parameter > 0.0f)) {
            return;
        }
        const engine::Vector2 hit = point + direction * parameter;
        const bool inside =
            alongX ? hit.y >= rectMin.y && hit.y <= rectMax.y : hit.x >= rectMin.x && hit.x <= rectMax.x;
        if (!inside) {
            return;
        }
        // On equal distances the earlier try stays, so at a corner a side of fixed x wins over one
        // of fixed y.
        if (!best || engine::Vector2::Distance(point, hit) < engine::Vector2::Distance(point, *best)) {
            best = hit;
            bestCode = code;
        }
    };
    // A ray with no x movement cannot reach a side of fixed x, and the test avoids dividing by
    // zero. From (0,5) along (1,0) to the rectangle (2,0)-(6,8), the distances are 2 and 6, and
    // the result is (2, 1.1, 5).
    if (direction.x != 0.0f) {
        tryHit((rectMin.x - point.x) / direction.x, 1.1f, true);
        tryHit((rectMax.x - point.x) / direction.x, 2.1f, true);
    }
    if (direction.y != 0.0f) {
        tryHit((rectMin.y - point.y) / direction.y, 3.1f, false);
        tryHit((rectMax.y - point.y) / direction.y, 4.1f, false);
    }
    if (!best) {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {inf, 0.0f, inf};
    }
    return {best->x, bestCode, best->y};
}

bool IsCollinearAndOverlap(const engine::Vector2& p1, const engine::Vector2& p2, const engine::Vector2& p3,
                           const engine::Vector2& p4)
{
    // Both directions are needed: when p1-p2 spans 3 to 5 on one axis and p3-p4 spans 0 to 10,
    // only the last two tests succeed.
    return IsPointOnSegment(p3, p1, p2) || IsPointOnSegment(p4, p1, p2) || IsPointOnSegment(p1, p3, p4) ||
           IsPointOnSegment(p2, p3, p4);
}

bool IsPointOnSegment(const engine::Vector2& point, const engine::Vector2& segStart, const engine::Vector2& segEnd)
{
    // The minimum and maximum let the segment run in either direction.
    return point.x >= std::min(segStart.x, segEnd.x) && point.x <= std::max(segStart.x, segEnd.x) &&
           point.y >= std::min(segStart.y, segEnd.y) && point.y <= std::max(segStart.y, segEnd.y);
}

} // namespace MathUtils
