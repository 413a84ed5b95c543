#pragma once

#include "ant_logic/game/Vec3.h"

// The ant hole and the half width of the island about it that ants coming up from the slots skirt.
class AntHoleGeometry {
public:
    AntHoleGeometry() = default;
    // Throws an argument error for a negative halfWidth; 0 means no island.
    AntHoleGeometry(Vec3 center, float halfWidth);

    Vec3 Center() const { return m_Center; }
    float HalfWidth() const { return m_HalfWidth; }

private:
    Vec3 m_Center;
    float m_HalfWidth = 0;
};
