/*
 * Assembles the geometry of a headless run from the header's constants; only the picture's grid
 * depends on the arguments.
 */
#include "ant_logic/simulation/SimSceneGeometry.h"

#include <algorithm>
#include <vector>

namespace SimSceneGeometry {

float CellSizeFor(std::int32_t pixelRows, std::int32_t pixelCols)
{
    // The longer side decides, so the shorter one fits too: 26 rows by 20 columns give 13 / 26 =
    // 0.5, a picture 13 high and 10 wide.
    return PixelAreaExtent / static_cast<float>(std::max(pixelRows, pixelCols));
}

GameGeometry Build(std::int32_t pixelRows, std::int32_t pixelCols, float cellSize)
{
    // Indexed Bottom, Left, Right, Top.
    std::vector<Vec3> sideEdges = {
        Vec3(0.0f, CorridorBottomY, 0.0f),
        Vec3(-CorridorHalfWidth, PixelAreaCenterY, 0.0f),
        Vec3(CorridorHalfWidth, PixelAreaCenterY, 0.0f),
        Vec3(0.0f, CorridorTopY, 0.0f),
    };
    std::vector<Vec3> slotStarts;
    for (std::int32_t i = 0; i < SlotStartCount; ++i) {
        // The five starts lie at x -5, -2.5, 0, 2.5 and 5, centred on the hole.
        slotStarts.emplace_back(-5.0f + 2.5f * static_cast<float>(i), SlotWorldY, 0.0f);
    }
    return GameGeometry(PathGeometry(std::move(sideEdges), std::move(slotStarts)),
                        WorldGridMapper(Vec3(0.0f, PixelAreaCenterY, 0.0f), cellSize, pixelRows, pixelCols), nullptr,
                        AntHoleGeometry(Vec3(0.0f, HoleCenterY, 0.0f), HoleIslandHalfWidth));
}

} // namespace SimSceneGeometry
