/*
 * Forwards screen requests to a graphic's skeleton or to its animation state. Scale, skin and slot
 * calls go through SkeletonOf, which folds a missing graphic and a missing skeleton into one null
 * check; the animation calls check the graphic and its state themselves. No state is kept here.
 */
#include "foundation/tools/SkeletonTools.h"

#include "engine/anim/SkeletonGraphic.h"

#include <string>

namespace SkeletonTools {

namespace {

engine::Skeleton* SkeletonOf(engine::SkeletonGraphic* graphic)
{
    return graphic != nullptr ? graphic->GetSkeleton() : nullptr;
}

// Replaces the slot's whole colour, so a tint set earlier is lost and showing a slot again does
// not bring it back.
void SetSlotColor(engine::SkeletonGraphic* graphic, std::string_view slotName, const engine::Color& color)
{
    if (engine::Skeleton* skeleton = SkeletonOf(graphic)) {
        if (engine::SkeletonSlot* slot = skeleton->FindSlot(slotName)) {
            slot->color = color;
        }
    }
}

} // namespace

void SetScale(engine::SkeletonGraphic* graphic, float scale) { SetScale(graphic, scale, scale); }

void SetScale(engine::SkeletonGraphic* graphic, float scaleX, float scaleY)
{
    if (engine::Skeleton* skeleton = SkeletonOf(graphic)) {
        skeleton->SetScale(scaleX, scaleY);
    }
}

void ShowSlotByName(engine::SkeletonGraphic* graphic, std::string_view slotName)
{
    SetSlotColor(graphic, slotName, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void HideSlotByName(engine::SkeletonGraphic* graphic, std::string_view slotName)
{
    // Alpha 0 hides the slot; it stays in the skeleton, so ShowSlotByName can find it again.
    SetSlotColor(graphic, slotName, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
}

void PlayAnimation(engine::SkeletonGraphic* graphic, std::string_view animationName, bool isLoop)
{
    if (graphic == nullptr) {
        return;
    }
    if (engine::AnimationState* state = graphic->GetAnimationState()) {
        // Uses the same track that StopAnimation clears; the two must keep the same number, or
        // stopping would miss what was started here.
        state->SetAnimation(0, std::string(animationName), isLoop);
    }
}

void StopAnimation(engine::SkeletonGraphic* graphic)
{
    if (graphic == nullptr) {
        return;
    }
    if (engine::AnimationState* state = graphic->GetAnimationState()) {
        state->ClearTrack(0);
    }
}

void SetSkin(engine::SkeletonGraphic* graphic, std::string_view skinName)
{
    if (engine::Skeleton* skeleton = SkeletonOf(graphic)) {
        skeleton->SetSkin(skinName);
    }
}

} // namespace SkeletonTools
