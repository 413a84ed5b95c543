#pragma once
// Where content sits in a box: text alignment and layout groups' child alignment.

#include "engine/math/Vector2.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Nine anchor points, top row first.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The names templates use.
const std::vector<std::pair<std::string_view, TextAnchor>>& TextAnchorNames();

/// Share of the free space before the content along an axis (0 = left/top, 0.5 = centre, 1 = right/bottom).
float AlignmentOnAxis(TextAnchor anchor, int axis);

} // namespace engine
