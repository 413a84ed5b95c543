/*
 * Chains two skeleton animations: the end of the one-shot intro starts the idle loop.
 */
#include "shell/ui/SpineIntro.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Ref.h"

namespace SpineIntro {

void PlaySkillThenIdle(engine::SkeletonGraphic* spine)
{
    engine::AnimationState* state = spine != nullptr ? spine->GetAnimationState() : nullptr;
    if (state == nullptr) {
        return;
    }
    engine::Ref<engine::SkeletonGraphic> ref(spine);
    if (engine::TrackEntry* entry = state->SetAnimation(0, "skill", false)) {
        // The callback runs later, so it holds a Ref instead of the raw pointer and does nothing
        // once the skeleton is gone.
        entry->OnComplete([ref](engine::TrackEntry&) {
            if (engine::SkeletonGraphic* live = ref.Get()) {
                live->GetAnimationState()->SetAnimation(1, "idle", true);
            }
        });
    }
}

} // namespace SpineIntro
