#pragma once

#include "ant_logic/ant/AntPathSegment.h"
#include "ant_logic/game/Vec3.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Where each walking ant spawned and stands, the waypoints and target of its leg, and whether it is
// heading into the hole. A developer aid: nothing in play reads it.
struct AntPathSnapshot {
    std::int32_t EntityId = 0;
    engine::Vector3 SpawnPos;
    engine::Vector3 CurrentPos;
    WaypointList Waypoints;
    Vec3 Target;
    engine::Vector3 HolePos;
    // 0 walking, 1 heading into the hole.
    std::int32_t Phase = 0;
};

class AntPathRegistry {
public:
    void RecordSpawn(std::int32_t entityId, const engine::Vector3& spawnPos, const engine::Vector3& holePos);
    void SetMove(std::int32_t entityId, const WaypointList& waypoints, const Vec3& target);
    void UpdatePos(std::int32_t entityId, const engine::Vector3& position);
    void MarkEnterHole(std::int32_t entityId);
    void Remove(std::int32_t entityId);
    void Clear();
    const std::map<std::int32_t, AntPathSnapshot>& Paths() const { return _paths; }

private:
    std::map<std::int32_t, AntPathSnapshot> _paths;
};
