/*
 * Shows the win multiplier on a badge and moves its icon from the multiple the level was entered
 * at to the current one. Enabling the badge reads both values from the manager, lights the first
 * mark and starts a routine that goes on to the second. ShowMarks and TargetOf rely on plain and
 * highlighted having the same order as kMultiples.
 */
#include "progression_events/space_trip/BottomSpaceTrip.h"

#include "progression_events/space_trip/SpaceTripAssets.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "services/content/HotUpdateAssetsManager.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"

#include <string>

engine::GameObject* BottomSpaceTrip::Create(engine::GameObject& parent)
{
    bool isReady = false;
    const auto description = HotUpdateAssetsManager::LoadPrefabSync(SpaceTripManager::Instance().PackageName,
                                                                    SpaceTripAssets::kBadgePath, isReady);
    if (!description) {
        return nullptr;
    }
    return engine::Templates::InstantiateJson(description->description, &parent, "BottomSpaceTrip");
}

void BottomSpaceTrip::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    // Index i ties the three arrays together: i = 3 is the multiple 6, with "Img_multiple_6" and
    // "Img_multiple_6_1".
    for (std::size_t i = 0; i < kMultiples.size(); ++i) {
        const std::string name = "Img_multiple_" + std::to_string(kMultiples[i]);
        plain[i] = self.Find(name);
        highlighted[i] = self.Find(name + "_1");
    }
    Go_Icon = self.Find("Go_Icon");
    if (Go_Icon) {
        if (engine::GameObject* skeleton = Go_Icon->Find("Skeleton_icon")) {
            Skeleton_icon = skeleton->GetComponent<engine::SkeletonGraphic>();
        }
    }
}

// For n = 4 only index 2 is lit. A value off the ladder, such as 3, leaves all marks plain.
void BottomSpaceTrip::ShowMarks(std::int32_t n)
{
    for (std::size_t i = 0; i < kMultiples.size(); ++i) {
        const bool lit = kMultiples[i] == n;
        if (plain[i]) {
            plain[i]->SetActive(!lit);
        }
        if (highlighted[i]) {
            highlighted[i]->SetActive(lit);
        }
    }
}

// Keeps the icon's own height, so a move between two targets changes only x and z.
engine::Vector3 BottomSpaceTrip::TargetOf(std::int32_t n) const
{
    const float y = Go_Icon ? Go_Icon->GetTransform().LocalPosition().y : 0.0f;
    for (std::size_t i = 0; i < kMultiples.size(); ++i) {
        if (kMultiples[i] == n && highlighted[i]) {
            const engine::Vector3 mark = highlighted[i]->GetTransform().LocalPosition();
            return {mark.x, y, mark.z};
        }
    }
    return {0.0f, y, 0.0f};
}

void BottomSpaceTrip::OnEnable()
{
    ItemBase::OnEnable();
    SpaceTripManager& manager = SpaceTripManager::Instance();
    // Both values are read once here, so a later change in the manager does not redirect a running
    // animation.
    const std::int32_t start = manager.GetEnterGameMultiple();
    const std::int32_t end = manager.PlayerData().multiple;
    ShowMarks(start);
    engine::Ref<BottomSpaceTrip> self(this);
    StartRoutine(engine::RoutineFrom([self, start, end]() -> engine::Routine {
        // The mark's position is read after the frame ends, so changes made to it during this
        // frame are counted.
        co_await engine::EndOfFrame();
        if (!self || !self->Go_Icon) {
            co_return;
        }
        self->Go_Icon->GetTransform().SetLocalPosition(self->TargetOf(start));
        co_await engine::WaitForSeconds(0.2f);
        // The badge can go away during any wait, so self is tested after each one. An end of 1
        // leaves the icon and the lit mark at the start value.
        if (!self || end == 1) {
            co_return;
        }
        self->ShowMarks(end);
        co_await engine::NextFrame();
        if (!self || !self->Go_Icon) {
            co_return;
        }
        engine::Tweens::LocalJump(self->Go_Icon->GetTransform(), self->TargetOf(end), 50.0f, 1, 0.5f);
        if (self->Skeleton_icon) {
            if (engine::AnimationState* state = self->Skeleton_icon->GetAnimationState()) {
                // "skill" plays once and "idle" is queued behind it as a loop.
                state->SetAnimation(0, "skill", false);
                state->AddAnimation(0, "idle", true, 0.0f);
            }
        }
    }));
}
