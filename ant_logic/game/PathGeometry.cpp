/*
 * Checks and stores the measured corridor and slot points, then derives other points from them.
 * The constructor's size checks are what let the methods index the side edges by Side and fall
 * back on slot 0 without checking again. Derived points mix coordinates of several stored ones.
 */
#include "ant_logic/game/PathGeometry.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"

#include <utility>

PathGeometry::PathGeometry(std::vector<Vec3> sideEdges, std::vector<Vec3> outerSlotStarts)
{
    if (sideEdges.size() != 4) {
        throw AntLogic::ArgumentError("PathGeometry.SideEdges 需要长度 == 4 的数组(按 Side 枚举:Bottom/Left/Right/Top)",
                                      "sideEdges");
    }
    if (outerSlotStarts.empty() || outerSlotStarts.size() > MaxSlotStarts) {
        throw AntLogic::ArgumentError(
            AntLogic::Format("PathGeometry.OuterSlotStarts 需要长度在 1..{0} 之间的数组", MaxSlotStarts),
            "outerSlotStarts");
    }
    // Moved only after both checks have passed.
    m_SideEdges = std::move(sideEdges);
    m_OuterSlotStarts = std::move(outerSlotStarts);
}

Vec3 PathGeometry::OuterSlotStartFor(int slotIdx) const
{
    // Slot 0 exists because the constructor refuses an empty array.
    if (slotIdx < 0 || slotIdx >= static_cast<int>(m_OuterSlotStarts.size())) {
        return m_OuterSlotStarts[0];
    }
    return m_OuterSlotStarts[static_cast<std::size_t>(slotIdx)];
}

Vec3 PathGeometry::StagingPointFor(int slotIdx) const
{
    const Vec3 start = OuterSlotStartFor(slotIdx);
    // Only Y changes, so the way from the start to this point is vertical.
    return Vec3(start.X, m_SideEdges[static_cast<std::size_t>(Side::Bottom)].Y, start.Z);
}

Vec3 PathGeometry::CornerExitFor(Side side) const
{
    const Vec3& bottom = m_SideEdges[static_cast<std::size_t>(Side::Bottom)];
    // Left gives (Left.X, Bottom.Y, Bottom.Z); the side point's own Y and Z are ignored.
    switch (side) {
    case Side::Left: return Vec3(m_SideEdges[static_cast<std::size_t>(Side::Left)].X, bottom.Y, bottom.Z);
    case Side::Right: return Vec3(m_SideEdges[static_cast<std::size_t>(Side::Right)].X, bottom.Y, bottom.Z);
    default:
        throw AntLogic::ArgumentOutOfRangeError(
            "side", ToString(side),
            "CornerExitFor 只接受 Left/Right。Bottom 方向不走走廊,Top 方向应先经 CorridorExitSideFor 分流。");
    }
}
