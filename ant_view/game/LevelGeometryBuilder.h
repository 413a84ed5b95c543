#pragma once

#include "ant_logic/game/GameGeometry.h"
#include "ant_view/game/LevelGeometryData.h"
#include "engine/math/Vector3.h"

#include <vector>

class AntGameConfig;
struct AntLevelConfig;
class CoordMapper;

namespace engine {
class Collider;
class RectTransform;
} // namespace engine

// Turns the scene's layout (two frames, the slot positions and the hole's collider) into the model's
// walk geometry. Stateless; the scene node builds at each level load and when the slot bar grows.
class LevelGeometryBuilder {
public:
    // The corridor frame takes the picture frame's rectangle height + 1 (both must exist).
    static void ApplyCorridorFrameHeight(engine::RectTransform* corridorFrame,
                                         const engine::RectTransform* pixelAreaFrame);

    // Cells whose centres lie inside or on the hole's collider, and half its world width. A disabled or
    // inactive collider counts as none, with a warning.
    LevelGeometryData Build(const engine::Collider* holeCollider, const CoordMapper* mapper) const;

    GameGeometry BuildGameGeometry(const engine::Vector3& areaCenter, const AntLevelConfig& level,
                                   const std::vector<engine::Vector3>& slotPositions,
                                   const engine::Vector3& holePosition, const LevelGeometryData& data,
                                   const AntGameConfig& config, const engine::RectTransform* corridorFrame,
                                   const CoordMapper& mapper) const;

    // Bottom, Left, Right, Top points of the corridor frame (or of the picture when there is none).
    static std::vector<Vec3> ReadCorridorFrameWorldEdges(const engine::RectTransform* corridorFrame,
                                                         const engine::Vector3& areaCenter, const CoordMapper& mapper);
};
