/*
 * Counts the unit steps between two nodes when nothing is in the way.
 */
#include "ant_logic/pathfinding/ManhattanHeuristic.h"

#include <cstdlib>

float ManhattanHeuristic::Estimate(GridPos a, GridPos b) const
{
    return static_cast<float>(std::abs(a.X - b.X) + std::abs(a.Y - b.Y));
}
