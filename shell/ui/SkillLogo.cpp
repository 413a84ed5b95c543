/*
 * Loads a prop's logo on a routine of the owner and puts it on the image once the load is done, so
 * the caller never waits.
 */
#include "shell/ui/SkillLogo.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/resources/ResourceRequest.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "foundation/tools/SpritesTool.h"

#include <string>

namespace SkillLogo {

namespace {

engine::Routine LoadLogo(engine::Ref<engine::Image> image, std::string path, bool nativeSize)
{
    engine::ResourceRequest request = engine::LoadResourceAsync(path);
    co_await request.operation;
    // Resolved only after the wait, because the image may have been destroyed while the load ran.
    engine::Image* target = image.Get();
    if (target == nullptr) {
        co_return;
    }
    if (auto sprite = SpritesTool::GetApriteFromResources(path)) {
        target->SetSprite(sprite);
        // Comes after SetSprite, since the native size is taken from the sprite just set.
        if (nativeSize) {
            target->SetNativeSize();
        }
    }
}

} // namespace

void Load(engine::Component& owner, engine::Ref<engine::Image> image, int skillId, bool nativeSize)
{
    if (!image) {
        return;
    }
    owner.StartRoutine(
        LoadLogo(std::move(image), engine::Format("Sprites/SkillLogo/skillLogo{0}", skillId), nativeSize));
}

} // namespace SkillLogo
