#pragma once
// OpenBoxParam and BoxType: the options of the box-opening view and the 38 box kinds.

#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <string>

/// The box kinds of the box-opening view.
enum class BoxType : std::int32_t {
    Star = 0,
    Level = 1,
    PearlRush_1 = 2,
    PearlRush_2 = 3,
    PearlRush_3 = 4,
    PearlRush_4 = 5,
    AirshipRace_1 = 6,
    AirshipRace_2 = 7,
    AirshipRace_3 = 8,
    HonorPass_1 = 9,
    HonorPass_2 = 10,
    HonorPass_3 = 11,
    HonorPass_4 = 12,
    SailingRace_1 = 13,
    SailingRace_2 = 14,
    SailingRace_3 = 15,
    ClimbingTower_1 = 16,
    ClimbingTower_2 = 17,
    ClimbingTower_3 = 18,
    ClimbingTower_4 = 19,
    ClimbingTower_5 = 20,
    ClimbingTower_6 = 21,
    ClimbingTower_7 = 22,
    ClimbingTower_8 = 23,
    ClimbingTower_9 = 24,
    ClimbingTower_10 = 25,
    ClimbingTower_11 = 26,
    TeamCollect_1 = 27,
    TeamCollect_2 = 28,
    TeamCollect_3 = 29,
    ConvertStore = 30,
    ThreeBox_1 = 31,
    ThreeBox_2 = 32,
    ThreeBox_3 = 33,
    CardCollectBox_1 = 34,
    CardCollectBox_2 = 35,
    CardCollectBox_3 = 36,
    CardCollectComplete = 37,
};

/// The options of one box opening.
struct OpenBoxParam {
    /// Runs once when the player taps to open the box.
    std::function<void()> ClaimCallback;
    /// Runs once when the player taps to continue after the rewards were shown.
    std::function<void()> CloseCallback;
    /// Handed to whatever takes the rewards over (fly-in overlay or card-pack view).
    std::function<void()> FlyCallback;
    float JumpStartScale = 1.0f;
    float JumpEndScale = 1.0f;
    float JumpPower = 1.0f;
    /// Where the box starts its jump (world position of the caller's box icon).
    engine::Vector3 StartPos{0.0f, 0.0f, 0.0f};
    /// The view's title; empty hides it.
    std::string Title;
};
