#pragma once

#include "ant_logic/ant/AntPathSegment.h"
#include "ant_logic/ant/AntState.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Side.h"
#include "ant_logic/game/Vec3.h"
#include "ant_logic/game/ViewCommand.h"

#include <cstdint>
#include <vector>

class AntBox;

// One ant on the board: where it comes from and goes to, and its current timed segment. A new ant has
// every field zero, none or false; the engine fills it. The level's arena owns it.
class AntEntity {
public:
    std::int32_t EntityId = 0;
    std::int32_t Color = 0;
    AntState CurrentState = AntState::Spawn;
    std::int32_t SlotIndex = 0;
    AntBox* SourceBox = nullptr;
    GridPos TargetPixel;
    Side TargetSide = Side::Bottom;
    Side ExitSide = Side::Bottom;
    Vec3 SegmentStart;
    Vec3 SegmentTarget;
    WaypointList SegmentWaypoints;
    float SegmentStartTime = 0;
    float SegmentEndTime = 0;
    WaypointList InboundPath;
    bool KilledBigBlock = false;
    bool CellTakenOver = false;

    AntEntity() = default;
    AntEntity(const AntEntity&) = delete;
    AntEntity& operator=(const AntEntity&) = delete;

    // a + (b - a) * t per component, single precision.
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

    // The walking states: ToEntry, ToEntryLine, ToPixel, ToExit, ToHole, ToCorridor.
    bool IsInMoveSegment() const;

    // Starts a segment from where the last one ended: along the path when it has a point, else straight
    // to the target (SpawnInterval when start and target coincide). A ToPixel path is also kept as the
    // inbound path. Returns the segment's AntEnterState.
    ViewCommand BeginMoveSegment(AntState state, const Vec3& target, const WaypointList& path, float clock,
                                 const AntGameConfig& cfg);
    // Starts a segment of fixed duration without a path; returns its AntEnterState.
    ViewCommand BeginStaticSegment(AntState state, const Vec3& target, float duration, float clock);
    // Re-times the rest of the current segment from the present position at the config's current speed
    // and appends a fresh AntEnterState; nothing for a segment of no length or time.
    void RecomputeRemainingSegment(float clock, const AntGameConfig& cfg, std::vector<ViewCommand>& outQueue);

private:
    ViewCommand EnterCommand() const;
};
