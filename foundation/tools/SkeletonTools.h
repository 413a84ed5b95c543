#pragma once
// Thin wrappers over the UI skeleton graphic; each does nothing for a missing graphic.

#include <string_view>

namespace engine {
class SkeletonGraphic;
}

namespace SkeletonTools {

/// Sets the skeleton's x and y scale to scale.
void SetScale(engine::SkeletonGraphic* graphic, float scale);
/// Sets the skeleton's x and y scale.
void SetScale(engine::SkeletonGraphic* graphic, float scaleX, float scaleY);
/// Makes the named slot opaque white; nothing for a slot the skeleton lacks.
void ShowSlotByName(engine::SkeletonGraphic* graphic, std::string_view slotName);
/// Makes the named slot transparent black; nothing for a slot the skeleton lacks.
void HideSlotByName(engine::SkeletonGraphic* graphic, std::string_view slotName);
/// Plays the named animation on track 0, looping or once.
void PlayAnimation(engine::SkeletonGraphic* graphic, std::string_view animationName, bool isLoop);
/// Clears track 0.
void StopAnimation(engine::SkeletonGraphic* graphic);
/// Switches the skeleton to the named skin.
void SetSkin(engine::SkeletonGraphic* graphic, std::string_view skinName);

} // namespace SkeletonTools
