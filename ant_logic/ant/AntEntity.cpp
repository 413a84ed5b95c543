/*
 * Keeps one ant's current segment (state, start, target, time window, optional waypoints) and
 * turns each change into a ViewCommand. BeginMoveSegment and BeginStaticSegment take the old
 * SegmentTarget as the new start, while RecomputeRemainingSegment cuts a running segment at the
 * ant's present position and times the rest anew from the config. All three write the segment
 * fields first and call EnterCommand afterwards, because it copies them.
 */
#include "ant_logic/ant/AntEntity.h"

#include <algorithm>
#include <memory>

// t is not clamped here; the callers in this file pass values from 0 to 1.
Vec3 AntEntity::Lerp(const Vec3& a, const Vec3& b, float t)
{
    return Vec3(a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t);
}

bool AntEntity::IsInMoveSegment() const
{
    // A new moving state has to be listed here, or the default counts it as standing.
    switch (CurrentState) {
    case AntState::ToEntry:
    case AntState::ToEntryLine:
    case AntState::ToPixel:
    case AntState::ToExit:
    case AntState::ToHole:
    case AntState::ToCorridor: return true;
    default: return false;
    }
}

// Path and StayDuration are left for the caller to fill in.
ViewCommand AntEntity::EnterCommand() const
{
    ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::AntEnterState);
    cmd.EntityId = EntityId;
    cmd.Color = Color;
    cmd.State = CurrentState;
    cmd.Target = SegmentTarget;
    cmd.SlotIndex = SlotIndex;
    return cmd;
}

ViewCommand AntEntity::BeginMoveSegment(AntState state, const Vec3& target, const WaypointList& path, float clock,
                                        const AntGameConfig& cfg)
{
    // Must precede the assignment of the new target, or the start would be lost and the length
    // become zero.
    SegmentStart = SegmentTarget;
    CurrentState = state;
    SegmentTarget = target;
    SegmentStartTime = clock;
    if (state == AntState::ToPixel && path) {
        InboundPath = path;
    }

    ViewCommand cmd = EnterCommand();
    if (path && !path->empty()) {
        SegmentWaypoints = path;
        auto segment = AntPathSegment::FromWaypoints(path, cfg);
        // The duration is read before the segment is moved into the command; afterwards the
        // pointer is empty.
        SegmentEndTime = SegmentStartTime + segment->TotalDuration();
        cmd.Path = std::move(segment);
        cmd.StayDuration = 0;
    } else {
        SegmentWaypoints.reset();
        // Without waypoints the ant goes straight: 6 units at speed 3 take 2. A move to the spot
        // it already stands on lasts one spawn interval instead of zero.
        const float duration = SegmentStart == SegmentTarget
                                   ? cfg.SpawnInterval
                                   : Vec3::Distance(SegmentStart, SegmentTarget) / cfg.EffectiveMoveSpeed();
        SegmentEndTime = SegmentStartTime + duration;
        cmd.StayDuration = duration;
    }
    return cmd;
}

ViewCommand AntEntity::BeginStaticSegment(AntState state, const Vec3& target, float duration, float clock)
{
    SegmentWaypoints.reset();
    SegmentStart = SegmentTarget;
    CurrentState = state;
    SegmentTarget = target;
    SegmentStartTime = clock;
    SegmentEndTime = clock + duration;
    ViewCommand cmd = EnterCommand();
    cmd.StayDuration = duration;
    return cmd;
}

// Assumes constant speed, so the elapsed share of time is also the share of the way covered. On a
// straight move from 0 to 10 over times 0 to 5, clock 2 gives progress 0.4 and position 4; at a
// new speed of 4 the remaining 6 units take 1.5 and the segment ends at 3.5.
void AntEntity::RecomputeRemainingSegment(float clock, const AntGameConfig& cfg, std::vector<ViewCommand>& outQueue)
{
    const float span = SegmentEndTime - SegmentStartTime;
    // An empty time window would make the division below meaningless, so such a segment stays as
    // it is and no command is queued.
    if (span <= 0) {
        return;
    }
    const float progress = std::clamp((clock - SegmentStartTime) / span, 0.0f, 1.0f);

    if (SegmentWaypoints && SegmentWaypoints->size() >= 2) {
        const std::vector<Vec3>& points = *SegmentWaypoints;
        double total = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            total += static_cast<double>(Vec3::Distance(points[i], points[i + 1]));
        }
        if (total <= 0) {
            return;
        }
        // For points at 0, 3 and 10 and progress 0.5, the walked length is 5: the first leg ends
        // at 3, so the second is current, with before = 3 and t = 2/7. The ant is at 5 and the
        // remaining list is 5, 10.
        const double walked = total * static_cast<double>(progress);
        // The current leg is the first whose end lies at or beyond the walked length, else the last.
        std::size_t leg = points.size() - 2;
        double before = -1;
        double accumulated = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const double length = static_cast<double>(Vec3::Distance(points[i], points[i + 1]));
            if (accumulated + length >= walked) {
                leg = i;
                before = accumulated;
                break;
            }
            accumulated += length;
        }
        // A negative value means no leg was matched, which rounding can cause near the end. By
        // then accumulated holds the full length, so taking off the last leg gives the length
        // before it.
        if (before < 0) {
            before = accumulated - static_cast<double>(Vec3::Distance(points[leg], points[leg + 1]));
        }
        const double legLength = static_cast<double>(Vec3::Distance(points[leg], points[leg + 1]));
        // A leg between two equal points has no length; t is 0 there to avoid dividing by zero.
        const double t = legLength > 0 ? std::clamp((walked - before) / legLength, 0.0, 1.0) : 0.0;
        const Vec3 position = Lerp(points[leg], points[leg + 1], static_cast<float>(t));

        auto remaining = std::make_shared<std::vector<Vec3>>();
        remaining->reserve(points.size() - leg);
        remaining->push_back(position);
        // Only points after the current leg's start are kept, behind the present position, so the
        // ant does not walk back. A new list is built because the old one is shared and may still
        // be held as InboundPath.
        remaining->insert(remaining->end(), points.begin() + static_cast<std::ptrdiff_t>(leg) + 1, points.end());
        WaypointList list = std::move(remaining);

        SegmentStart = position;
        SegmentWaypoints = list;
        SegmentStartTime = clock;
        auto segment = AntPathSegment::FromWaypoints(list, cfg);
        SegmentEndTime = clock + segment->TotalDuration();
        ViewCommand cmd = EnterCommand();
        cmd.Path = std::move(segment);
        outQueue.push_back(std::move(cmd));
        return;
    }

    // Reached without waypoints or with a single one. Equal start and target leave no distance to
    // time again, so the old end time stands.
    if (SegmentStart == SegmentTarget) {
        return;
    }
    const Vec3 position = Lerp(SegmentStart, SegmentTarget, progress);
    SegmentStart = position;
    SegmentStartTime = clock;
    const float duration = Vec3::Distance(position, SegmentTarget) / cfg.EffectiveMoveSpeed();
    SegmentEndTime = clock + duration;
    ViewCommand cmd = EnterCommand();
    cmd.StayDuration = duration;
    outQueue.push_back(std::move(cmd));
}
