/*
 * Reads the skeleton's bounds once, at Start, and gives the rectangle their size and matching
 * pivot; later changes to the skeleton are not followed.
 */
#include "foundation/tools/SkeletonMatchRect.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void SkeletonMatchRect::Start()
{
    auto* graphic = GetGameObject().GetComponent<engine::SkeletonGraphic>();
    auto* rect = engine::RectTransform::Of(GetGameObject());
    const engine::Skeleton* skeleton = graphic != nullptr ? graphic->GetSkeleton() : nullptr;
    if (skeleton == nullptr || rect == nullptr) {
        return;
    }
    const engine::Rect bounds = skeleton->Bounds();
    rect->SetSizeDelta(engine::Vector2(bounds.width, bounds.height));
    // The pivot sits where the skeleton's origin falls in its bounds.
    if (bounds.width > 0.0f && bounds.height > 0.0f) {
        // Bounds with x -50 and width 200 give a pivot x of 0.25. With a zero side the division
        // has no meaning, so the pivot keeps its value.
        rect->SetPivot(engine::Vector2(-bounds.x / bounds.width, -bounds.y / bounds.height));
    }
}
