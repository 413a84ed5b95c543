/*
 * Builds each level object in place at the end of a deque and returns its address. Appending to a
 * deque leaves references to existing elements valid, so earlier pointers survive growth; a
 * std::vector would break them.
 */
#include "ant_logic/box/AntLevelArena.h"

AntBox* AntLevelArena::NewBox(std::int32_t color, std::int32_t antCount)
{
    return &m_Boxes.emplace_back(color, antCount);
}

BoxItem* AntLevelArena::NewBoxItem(AntBox* box) { return &m_BoxItems.emplace_back(box); }

LockItem* AntLevelArena::NewLock(std::int32_t col, std::int32_t position, std::int32_t color, std::int32_t keyCount)
{
    return &m_Locks.emplace_back(col, position, color, keyCount);
}

HammerItem* AntLevelArena::NewHammer(std::int32_t col, std::int32_t position)
{
    return &m_Hammers.emplace_back(col, position);
}

ClampItem* AntLevelArena::NewClamp(std::int32_t col, std::int32_t position)
{
    return &m_Clamps.emplace_back(col, position);
}

AntEntity* AntLevelArena::NewAnt() { return &m_Ants.emplace_back(); }
