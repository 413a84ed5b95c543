#pragma once

#include <cstdint>

// The tuning record of one live level, shared by reference between the engine, the route planner, the
// spawn coordinator, the connect tracker and the view. Public mutable fields with their defaults.
class AntGameConfig {
public:
    static constexpr std::int32_t LateGameBoostThreshold = 5;
    static constexpr float LateGameBoostMultiplier = 2.0f;
    static constexpr float BaselineCellSize = 0.5f;

    float AntMoveSpeed = 5.0f;
    float MoveSpeedMultiplier = 1.0f;
    float CellSize = 0.5f;
    float SpawnInterval = 0.25f;
    float SpawnLeaveDistance = 0.5f;
    float SpawnFadeInTime = 0.15f;
    float PickupDuration = 0.005f;
    float EnterHoleFadeTime = 0.15f;
    float BoxFlyToSlotTime = 0.2f;
    float BoxColumnShiftTime = 0.2f;
    float BoxVerticalSpacing = 2.3f;
    float BoxColumnSpacing = 2.5f;
    float ColumnRerouteTime = 0.3f;
    float BoxLiftTime = 0.2f;
    float BoxLiftZ = 0.5f;
    float BoxDestroyTime = 0.25f;
    float SlotRearrangeTime = 0.3f;
    float BoxEntryActivateDelay = 0.5f;
    float BoxFlyToSlotZPeak = 1.2f;
    std::int32_t ReviveBoxCount = 3;

    // AntMoveSpeed x MoveSpeedMultiplier, in single precision: every ant duration divides by it.
    float EffectiveMoveSpeed() const { return AntMoveSpeed * MoveSpeedMultiplier; }
};
