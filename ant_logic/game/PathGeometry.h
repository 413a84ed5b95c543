#pragma once

#include "ant_logic/game/Side.h"
#include "ant_logic/game/Vec3.h"

#include <vector>

// The corridor about the picture and the slot start points, as the view measured them. Immutable; it
// keeps its own copies of both arrays.
class PathGeometry {
public:
    static constexpr int MaxSlotStarts = 6;

    // sideEdges: exactly 4 points, indexed by Side; outerSlotStarts: 1 to 6 points. Throws an argument
    // error for either, the side edges first.
    PathGeometry(std::vector<Vec3> sideEdges, std::vector<Vec3> outerSlotStarts);

    // A point on each side of the corridor; the model reads Bottom.Y, Left.X, Right.X, Top.Y and Bottom.Z.
    const std::vector<Vec3>& SideEdges() const { return m_SideEdges; }
    const std::vector<Vec3>& OuterSlotStarts() const { return m_OuterSlotStarts; }

    // The slot's start point; slot 0's for an index outside the array. Never throws.
    Vec3 OuterSlotStartFor(int slotIdx) const;
    // The point on the corridor's bottom edge straight above the slot's start point.
    Vec3 StagingPointFor(int slotIdx) const;
    // The corridor's bottom-left or bottom-right corner; any other side throws argument-out-of-range.
    Vec3 CornerExitFor(Side side) const;

private:
    std::vector<Vec3> m_SideEdges;
    std::vector<Vec3> m_OuterSlotStarts;
};
