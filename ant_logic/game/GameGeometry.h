#pragma once

#include "ant_logic/game/AntHoleGeometry.h"
#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/PathGeometry.h"
#include "ant_logic/game/WorldGridMapper.h"

#include <memory>
#include <unordered_set>

// The scene's shape as the rules model sees it: corridor and slot starts, the cell-to-world mapping, the
// grid nodes no path may enter, and the hole. The view builds it at level start and after the slot bar
// widens; the route planner plans against its own copy.
class GameGeometry {
public:
    using NodeSet = std::unordered_set<GridPos>;

    // Keeps the given blocked set itself, not a copy; no set gives a new empty one.
    GameGeometry(PathGeometry path, WorldGridMapper pixelMapper, std::shared_ptr<NodeSet> blockedNodes,
                 AntHoleGeometry hole);

    const PathGeometry& Path() const { return m_Path; }
    const WorldGridMapper& PixelMapper() const { return m_PixelMapper; }
    // Never null.
    const std::shared_ptr<NodeSet>& BlockedNodes() const { return m_BlockedNodes; }
    const AntHoleGeometry& Hole() const { return m_Hole; }

private:
    PathGeometry m_Path;
    WorldGridMapper m_PixelMapper;
    std::shared_ptr<NodeSet> m_BlockedNodes;
    AntHoleGeometry m_Hole;
};
