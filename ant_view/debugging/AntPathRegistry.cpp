/*
 * Keeps one snapshot per entity id in a map. RecordSpawn has to come first: the move, position and
 * hole calls change an existing entry and ignore an id that was not recorded or was removed.
 */
#include "ant_view/debugging/AntPathRegistry.h"

void AntPathRegistry::RecordSpawn(std::int32_t entityId, const engine::Vector3& spawnPos,
                                  const engine::Vector3& holePos)
{
    AntPathSnapshot snapshot;
    snapshot.EntityId = entityId;
    snapshot.SpawnPos = spawnPos;
    snapshot.CurrentPos = spawnPos;
    snapshot.HolePos = holePos;
    // An id used again replaces the whole old snapshot, so its waypoints are empty and its Phase
    // is back at 0.
    _paths[entityId] = std::move(snapshot);
}

void AntPathRegistry::SetMove(std::int32_t entityId, const WaypointList& waypoints, const Vec3& target)
{
    const auto found = _paths.find(entityId);
    if (found == _paths.end()) {
        return;
    }
    found->second.Waypoints = waypoints;
    found->second.Target = target;
}

void AntPathRegistry::UpdatePos(std::int32_t entityId, const engine::Vector3& position)
{
    const auto found = _paths.find(entityId);
    if (found != _paths.end()) {
        found->second.CurrentPos = position;
    }
}

void AntPathRegistry::MarkEnterHole(std::int32_t entityId)
{
    const auto found = _paths.find(entityId);
    if (found != _paths.end()) {
        found->second.Phase = 1;
    }
}

void AntPathRegistry::Remove(std::int32_t entityId) { _paths.erase(entityId); }

void AntPathRegistry::Clear() { _paths.clear(); }
