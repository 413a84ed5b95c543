/*
 * Assembles the geometry so that its blocked-set pointer is never null; changes made through the
 * caller's pointer show here too.
 */
#include "ant_logic/game/GameGeometry.h"

#include <utility>

GameGeometry::GameGeometry(PathGeometry path, WorldGridMapper pixelMapper, std::shared_ptr<NodeSet> blockedNodes,
                           AntHoleGeometry hole)
    : m_Path(std::move(path)),
      m_PixelMapper(pixelMapper),
      m_BlockedNodes(blockedNodes ? std::move(blockedNodes) : std::make_shared<NodeSet>()),
      m_Hole(hole)
{}
