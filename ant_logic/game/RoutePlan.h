#pragma once

#include "ant_logic/ant/AntPathSegment.h"
#include "ant_logic/game/Vec3.h"

// One planned leg of an ant's walk: where it ends, the waypoints to walk (none for a leg without them),
// and the duration of the legs that walk none (picking up, going into the hole; 0 for the others).
struct RoutePlan {
    Vec3 Target;
    WaypointList Path;
    float Duration = 0;
};
