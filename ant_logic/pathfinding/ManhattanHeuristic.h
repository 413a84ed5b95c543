#pragma once

#include "ant_logic/pathfinding/IHeuristic.h"

// |a.X - b.X| + |a.Y - b.Y|: the only heuristic in use.
class ManhattanHeuristic final : public IHeuristic {
public:
    float Estimate(GridPos a, GridPos b) const override;
};
