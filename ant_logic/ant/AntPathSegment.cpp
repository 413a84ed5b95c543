/*
 * Turns a waypoint list into the leg times and total time of one walk. FromWaypoints takes its
 * total from MoveDuration and then times the legs itself at the same effective speed, so a change
 * to the distance rule in one must be made in the other too.
 */
#include "ant_logic/ant/AntPathSegment.h"

#include <utility>

AntPathSegment::AntPathSegment(WaypointList waypoints, std::vector<float> segmentDurations, float totalDuration)
    : m_Waypoints(std::move(waypoints)), m_SegmentDurations(std::move(segmentDurations)), m_TotalDuration(totalDuration)
{}

std::shared_ptr<const AntPathSegment> AntPathSegment::FromWaypoints(const WaypointList& waypoints,
                                                                    const AntGameConfig& cfg)
{
    const float speed = cfg.EffectiveMoveSpeed();
    const float total = AntMoveMath::MoveDuration(waypoints.get(), cfg);
    const std::size_t points = waypoints ? waypoints->size() : 0;
    std::vector<float> durations;
    if (points >= 2) {
        durations.reserve(points - 1);
        double sum = 0;
        for (std::size_t i = 0; i + 1 < points; ++i) {
            // Legs of length 3 and 4 at speed 2 give durations 1.5 and 2, beside a total of 3.5.
            const float leg = Vec3::Distance((*waypoints)[i], (*waypoints)[i + 1]) / speed;
            durations.push_back(leg);
            sum += static_cast<double>(leg);
        }
        // When all points coincide the zero legs are replaced by one entry, so the duration list
        // can be shorter than the number of legs.
        if (sum <= 0) {
            durations.assign(1, total);
        }
    } else {
        durations.assign(1, total);
    }
    return std::make_shared<const AntPathSegment>(waypoints, std::move(durations), total);
}

namespace AntMoveMath {

float MoveDuration(const std::vector<Vec3>* waypoints, const AntGameConfig& cfg)
{
    if (waypoints == nullptr || waypoints->size() < 2) {
        return cfg.SpawnInterval;
    }
    double length = 0;
    for (std::size_t i = 0; i + 1 < waypoints->size(); ++i) {
        length += static_cast<double>(Vec3::Distance((*waypoints)[i], (*waypoints)[i + 1]));
    }
    // Returning before the division keeps a walk without length from getting a duration of 0.
    if (length <= 0) {
        return cfg.SpawnInterval;
    }
    return static_cast<float>(length / static_cast<double>(cfg.EffectiveMoveSpeed()));
}

} // namespace AntMoveMath
