#pragma once
// Keys and constants of the collect task.

#include "engine/math/Vector3.h"

/// The collect task's save keys and presentation constants.
namespace TaskConfig {

/// The passed level at which the task's opening tip was shown (one value for all tasks).
inline constexpr const char* TaskOpenTippedKey = "TaskOpenTippedIDAndLevel";
/// Progress of a task, by task id: "index#collect#pool".
inline constexpr const char* TaskDetail = "TaskDetail_{0}";
/// Level cycle of a task, by task id: "show#hide#total".
inline constexpr const char* TaskShowOrHideGap = "TaskShowOrHideGap_{0}";
/// Template of the flying task item.
inline constexpr const char* TaskFlyPrafabPath = "UIManager/TaskUI/ImgTask";
inline constexpr float FightFlyTime = 0.5f;
/// Progress bar fill units per second.
inline constexpr float ProgressMoveSpeed = 2.0f;
inline const engine::Vector3 TaskBloonLocalPos{0.0f, -1.1f, 0.0f};
inline const engine::Vector3 TaskBloonPackLocalPos{0.0f, -0.9f, 0.0f};
inline constexpr float fRewardIconSize = 1.0f;

} // namespace TaskConfig
