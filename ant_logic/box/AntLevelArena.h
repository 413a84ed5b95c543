#pragma once

#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/QueueItem.h"

#include <cstdint>
#include <deque>

// The one owner of every box, queue item and ant of a level attempt. Boxes outlive every container that
// lists them (an ant keeps its source box after the box left its slot, commands carry removed boxes,
// partners point at each other), so nothing here is freed before the arena itself; everything else holds
// plain pointers. Whoever builds the level attempt creates the arena first and keeps it alive as long as
// the engine, the queue and the view may use what it holds. Addresses never move.
class AntLevelArena {
public:
    AntLevelArena() = default;
    AntLevelArena(const AntLevelArena&) = delete;
    AntLevelArena& operator=(const AntLevelArena&) = delete;

    AntBox* NewBox(std::int32_t color, std::int32_t antCount);
    BoxItem* NewBoxItem(AntBox* box);
    LockItem* NewLock(std::int32_t col, std::int32_t position, std::int32_t color, std::int32_t keyCount);
    HammerItem* NewHammer(std::int32_t col, std::int32_t position);
    ClampItem* NewClamp(std::int32_t col, std::int32_t position);
    // A new ant with every field zero, none or false.
    AntEntity* NewAnt();

    std::size_t BoxCount() const { return m_Boxes.size(); }
    std::size_t AntCount() const { return m_Ants.size(); }

private:
    std::deque<AntBox> m_Boxes;
    std::deque<BoxItem> m_BoxItems;
    std::deque<LockItem> m_Locks;
    std::deque<HammerItem> m_Hammers;
    std::deque<ClampItem> m_Clamps;
    std::deque<AntEntity> m_Ants;
};
