#pragma once

#include "ant_logic/game/GameGeometry.h"

#include <cstdint>

// The fixed scene a headless run plays against instead of a measured one, in world units: the picture
// centred at (0, 7.5) inside a corridor 15 wide from y 0.5 to 14.5, five slot starts at y -6 and the
// hole at (0, -2.5).
namespace SimSceneGeometry {

inline constexpr float PixelAreaCenterY = 7.5f;
inline constexpr float PixelAreaExtent = 13.0f;
inline constexpr float CorridorHalfWidth = 7.5f;
inline constexpr float CorridorBottomY = 0.5f;
inline constexpr float CorridorTopY = 14.5f;
inline constexpr float SlotWorldY = -6.0f;
inline constexpr float HoleCenterY = -2.5f;
inline constexpr float HoleIslandHalfWidth = 0.5f;
inline constexpr std::int32_t SlotStartCount = 5;

// The cell size that fits the picture's longest side into PixelAreaExtent.
float CellSizeFor(std::int32_t pixelRows, std::int32_t pixelCols);

// The scene for a picture of the given size and cell size, with no blocked nodes.
GameGeometry Build(std::int32_t pixelRows, std::int32_t pixelCols, float cellSize);

} // namespace SimSceneGeometry
