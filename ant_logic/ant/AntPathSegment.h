#pragma once

#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/Vec3.h"

#include <memory>
#include <vector>

// A waypoint list, shared (never changed after it is made) between the ant that walks it, the
// segment handed to the view and the route plan it came from; null means none.
using WaypointList = std::shared_ptr<const std::vector<Vec3>>;

// The timed path of one ant segment, handed to the view inside AntEnterState.
class AntPathSegment {
public:
    AntPathSegment(WaypointList waypoints, std::vector<float> segmentDurations, float totalDuration);

    // The same list object the ant holds.
    const WaypointList& Waypoints() const { return m_Waypoints; }
    // The duration of each leg between two consecutive waypoints.
    const std::vector<float>& SegmentDurations() const { return m_SegmentDurations; }
    float TotalDuration() const { return m_TotalDuration; }

    // Times a waypoint list at the config's effective speed: each leg its distance over the speed, the
    // total from AntMoveMath.MoveDuration; a list without legs (or of zero length) gets [total].
    static std::shared_ptr<const AntPathSegment> FromWaypoints(const WaypointList& waypoints, const AntGameConfig& cfg);

private:
    WaypointList m_Waypoints;
    std::vector<float> m_SegmentDurations;
    float m_TotalDuration;
};

// The duration rule of every ant walk.
namespace AntMoveMath {

// SpawnInterval for none or fewer than two points or a length of 0; otherwise the leg lengths summed in
// double precision and divided by the effective speed.
float MoveDuration(const std::vector<Vec3>* waypoints, const AntGameConfig& cfg);

} // namespace AntMoveMath
