/*
 * Stores the hole's centre and half width, and throws when the half width is below zero.
 */
#include "ant_logic/game/AntHoleGeometry.h"

#include "ant_logic/game/ModelErrors.h"

AntHoleGeometry::AntHoleGeometry(Vec3 center, float halfWidth) : m_Center(center), m_HalfWidth(halfWidth)
{
    if (halfWidth < 0) {
        throw AntLogic::ArgumentError("AntHoleGeometry.HalfWidth 必须 >= 0(负值无物理意义)", "halfWidth");
    }
}
