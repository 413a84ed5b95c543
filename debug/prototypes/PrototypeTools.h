#pragma once
// What the tile-flip prototype scripts share: the hexagon's corners, the pivot step, the text form of
// vectors, the on-screen panels and the digit keys.

#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <vector>

namespace prototypes {

/// Degrees to radians as the scripts convert them.
inline constexpr float kDegToRad = 0.017453292f;

/// v normalised, or the zero vector when shorter than 1e-5.
engine::Vector3 Normalise(const engine::Vector3& v);
/// Corner i of a hexagon of that side in its own plane (corner 6 is corner 0 computed at 360 degrees).
engine::Vector3 HexCorner(float sideLength, int i);
/// The six edges' local centres and directions.
void HexEdges(float sideLength, std::vector<engine::Vector3>& centres, std::vector<engine::Vector3>& directions);

/// One pivot step: the object swings by degrees about the world axis through centre, position and
/// orientation together; with the engine's operation or with the explicit formula.
void PivotStep(engine::Transform& transform, const engine::Vector3& centre, const engine::Vector3& axis, float degrees,
               bool engineOperation = true);

/// "(x, y, z)" with two decimals, as vectors print.
std::string VectorText(const engine::Vector3& v);

/// A panel: the first line in the box style over the rectangle, the others below it, one a row.
void Panel(float x, float y, float width, float height, const std::vector<std::string>& lines);
/// "开启" or "关闭".
const char* OnOff(bool on);

/// The main-row digit pressed this frame (0 to 9), if any.
std::optional<int> DigitDown();

/// Draws the six edges of a hexagon or the twelve of a box in the development view: the chosen one
/// red, the others white, each through its centre along its direction.
void DrawEdges(const engine::Transform& transform, const std::vector<engine::Vector3>& centres,
               const std::vector<engine::Vector3>& directions, float length, int chosen);
/// The centre and axis of a turn in progress: a yellow wire sphere and a blue ray.
void DrawPivot(const engine::Vector3& centre, const engine::Vector3& axis);

} // namespace prototypes
