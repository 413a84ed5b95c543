#pragma once
// ConvexPieces: cuts a simple polygon (either winding) into convex pieces of at most maxPoints points
// each, since the simulation takes only convex shapes (and the hull of anything else).

#include "engine/math/Vector2.h"

#include <cstddef>
#include <vector>

namespace engine::physics2d {

/// Convex pieces that cover the polygon, each counter-clockwise; nothing for fewer than three usable
/// points or a self-crossing outline that cannot be cut into ears. Points closer than minEdge to
/// the previous one are dropped first.
std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& polygon, std::size_t maxPoints = 8,
                                               float minEdge = 0.0f);

/// Twice the signed area (positive counter-clockwise).
float SignedArea2(const std::vector<Vector2>& polygon);

} // namespace engine::physics2d
