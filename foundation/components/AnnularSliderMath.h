#pragma once
// The angle arithmetic of the ring slider: where the handle sits for a share of the arc, which share
// of the arc a pointer direction means, and the inverse mapping from a point to an arc angle.

#include "engine/math/Vector2.h"

#include <optional>

namespace AnnularSliderMath {

/// Where the arc starts.
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

/// The handle's direction in degrees, counter-clockwise from +x, for an arc of `arcDegrees` from the
/// origin; nothing for an origin outside 0 to 3.
std::optional<float> HandleDirection(float arcDegrees, int fillOrigin, bool clockwise);

/// The direction of a local point in radians, counter-clockwise from +x, in [0, 2pi); nothing at the
/// exact centre.
std::optional<double> PointDirection(const engine::Vector2& local);

/// The share of the arc in per cent that direction `alpha` (radians) means for an arc of `maxAngle`
/// degrees from the origin; may be negative or above 100. Nothing for an origin outside 0 to 3.
std::optional<double> ArcPercent(double alpha, int fillOrigin, bool clockwise, float maxAngle);

/// The arc angle in degrees of a local point measured from the origin (atan2 based).
std::optional<float> AngleFromFillOrigin(const engine::Vector2& local, int fillOrigin, bool clockwise);

} // namespace AnnularSliderMath
