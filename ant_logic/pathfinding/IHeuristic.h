#pragma once

#include "ant_logic/game/GridPos.h"

// The A* cost estimate between two grid nodes.
class IHeuristic {
public:
    virtual ~IHeuristic() = default;
    virtual float Estimate(GridPos a, GridPos b) const = 0;
};
