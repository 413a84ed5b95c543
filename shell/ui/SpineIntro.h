#pragma once
// The title animation of the result dialogs: "skill" once on track 0, then "idle" looping on track 1.

namespace engine {
class SkeletonGraphic;
} // namespace engine

namespace SpineIntro {

/// Plays the intro on the skeleton; nothing for null or a skeleton without data.
void PlaySkillThenIdle(engine::SkeletonGraphic* spine);

} // namespace SpineIntro
