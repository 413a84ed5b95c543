#pragma once
// The prop logos of the prop dialogs: "Sprites/SkillLogo/skillLogo{id}", loaded asynchronously.

#include "engine/core/Ref.h"

namespace engine {
class Component;
class Image;
} // namespace engine

namespace SkillLogo {

/// Loads the prop's logo on a routine of owner and puts it on image when the load completes (sized to
/// the sprite when nativeSize); nothing when the image or owner is gone by then.
void Load(engine::Component& owner, engine::Ref<engine::Image> image, int skillId, bool nativeSize);

} // namespace SkillLogo
