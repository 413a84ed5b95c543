#pragma once

#include "ant_logic/game/GridPos.h"

#include <unordered_set>

// What the hole's collider takes from the model's walk: the cells it covers and half its width.
struct LevelGeometryData {
    std::unordered_set<GridPos> BlockedNodes;
    float IslandHalfWidth = 0.0f;
};
