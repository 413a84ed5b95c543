#pragma once
// Intersections of ground-plane segments and of a 2D ray with a rectangle.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace MathUtils {

/// Where two segments of the ground plane (x-z) meet: (x, 1.1, z) for a crossing (end points count),
/// (x, 0, z) for parallel segments that overlap, the zero vector when they do not meet.
engine::Vector3 GetIntersection(const engine::Vector3& start1, const engine::Vector3& end1,
                                const engine::Vector3& start2, const engine::Vector3& end2);
/// Where a ray from point along dir first meets a side of the rectangle: (hit x, side code, hit y) with
/// codes 1.1 (min x), 2.1 (max x), 3.1 (min y), 4.1 (max y); (+inf, 0, +inf) when no side is hit.
engine::Vector3 GetIntersectionWithRectangle(const engine::Vector2& point, const engine::Vector2& dir,
                                             const engine::Vector2& rectMin, const engine::Vector2& rectMax);
/// Whether an end point of either segment lies in the other's bounding box (p3, p4 against p1-p2 first).
bool IsCollinearAndOverlap(const engine::Vector2& p1, const engine::Vector2& p2, const engine::Vector2& p3,
                           const engine::Vector2& p4);
/// Whether the point lies in the segment's bounding box, bounds included.
bool IsPointOnSegment(const engine::Vector2& point, const engine::Vector2& segStart, const engine::Vector2& segEnd);

} // namespace MathUtils
