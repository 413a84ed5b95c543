#pragma once

#include <algorithm>

// The scale of the number on a mechanic that spans several cells: it grows with the block's shorter side
// so that a long thin block does not get a number wider than itself.
namespace MechanicNumberScale {

inline float FaceScale(int cols, int rows) { return 0.4f * static_cast<float>(std::max(2, std::min(cols, rows))); }

} // namespace MechanicNumberScale
