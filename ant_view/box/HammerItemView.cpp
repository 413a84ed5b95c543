/*
 * Shows the hammer leaving its column in one of two ways, each started by storing the removal
 * action through BeginLeaving. BeginConsumeHide ends the item within the call, while
 * BeginLegacySmash ends it from a tween callback. Whichever starts first wins, as _isLeaving turns
 * later calls away.
 */
#include "ant_view/box/HammerItemView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void HammerItemView::Setup(std::int32_t col, const engine::Vector3& worldPos)
{
    Col = col;
    GetTransform().SetPosition(engine::Vector3(worldPos.x, worldPos.y, 0.0f));
}

void HammerItemView::BeginConsumeHide(std::function<void()> onEliminated)
{
    if (_isLeaving) {
        return;
    }
    // The action must be stored before Eliminate runs, since Eliminate is what calls it.
    BeginLeaving(std::move(onEliminated));
    engine::Tweens::Kill(GetTransform());
    GetGameObject().SetActive(false);
    Eliminate();
}

void HammerItemView::BeginLegacySmash(std::function<void()> onImpactFrame, std::function<void()> onEliminated)
{
    if (_isLeaving) {
        return;
    }
    BeginLeaving(std::move(onEliminated));
    engine::Transform& transform = GetTransform();
    engine::Tweens::Kill(transform);
    const engine::Ref<HammerItemView> self(this);
    // The impact comes first, at the trigger itself; the punch and the removal follow.
    if (onImpactFrame) {
        onImpactFrame();
    }
    engine::Sequence& smash = engine::Tweens::NewSequence();
    smash.Append(
        engine::Tweens::PunchScale(transform, engine::Vector3(0.2f, -0.4f, 0.2f), LegacySmashDuration, 8, 0.5f));
    // The callback fires after the 0.34 s punch, so the reference is checked in case the item is
    // gone by then.
    smash.AppendCallback([self] {
        if (self) {
            self->Eliminate();
        }
    });
    // Ties the sequence to the transform, the handle by which OnDestroy kills tweens.
    smash.SetTarget(engine::Tweens::TargetOf(transform));
}

void HammerItemView::Eliminate() { EliminateNow(); }

void HammerItemView::OnDestroy() { engine::Tweens::Kill(GetTransform()); }
