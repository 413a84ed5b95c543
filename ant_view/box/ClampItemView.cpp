/*
 * Places a clamp in its column and later plays its exit as one tween sequence: turn, flight, blade
 * close, rope break, shrink, removal. BeginCut builds the whole sequence up front, and its two
 * callbacks report the break and the end. KillTweens stops the clamp's and the blades' motion,
 * both before a cut and on destruction.
 */
#include "ant_view/box/ClampItemView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

void ClampItemView::Setup(std::int32_t col, const engine::Vector3& worldPos)
{
    Col = col;
    GetTransform().SetPosition(engine::Vector3(worldPos.x, worldPos.y, 0.0f));
    engine::GameObject* left = GetGameObject().FindChild(BladeLName);
    engine::GameObject* right = GetGameObject().FindChild(BladeRName);
    _bladeL = left != nullptr ? engine::Ref<engine::Transform>(&left->GetTransform()) : nullptr;
    _bladeR = right != nullptr ? engine::Ref<engine::Transform>(&right->GetTransform()) : nullptr;
    if (left == nullptr || right == nullptr) {
        engine::Log::Warning("[ClampItemView] Shear 刃节点缺失(prefab 应有 Shear_L/Shear_R),剪断/消失段无刃动画");
    }
}

// Flights run at constant speed with a floor: 5 units take 0.5 s, while 1 unit would take 0.1 s
// and is raised to 0.12 s.
float ClampItemView::FlyDurationFor(const engine::Vector3& from, const engine::Vector3& anchorPos)
{
    return std::max((anchorPos - from).Magnitude() / FlySpeed, FlyDurationMin);
}

void ClampItemView::BeginCut(const engine::Vector3& anchorPos, std::function<void()> onRopeBroken,
                             std::function<void()> onEliminated)
{
    if (_isLeaving) {
        return;
    }
    BeginLeaving(std::move(onEliminated));
    KillTweens();
    engine::Transform& transform = GetTransform();
    const engine::Ref<ClampItemView> self(this);
    engine::Sequence& cut = engine::Tweens::NewSequence();
    cut.Append(engine::Tweens::LocalRotate(transform, PreTurnEuler, TurnDuration).SetEase(engine::Ease::InOutQuad));
    // The flight starts where the clamp stands when the cut begins; the turn does not move it.
    const float flight = FlyDurationFor(transform.Position(), anchorPos);
    cut.Append(engine::Tweens::Move(transform, anchorPos, flight).SetEase(engine::Ease::OutQuad));
    // Join runs this rotation alongside the flight, so the clamp reaches its cutting angle as it
    // arrives.
    cut.Join(engine::Tweens::LocalRotate(transform, CutEuler, flight).SetEase(engine::Ease::InOutQuad));
    cut.AppendInterval(ArriveHoldDuration);
    if (_bladeL && _bladeR) {
        cut.Append(
            engine::Tweens::LocalRotate(*_bladeL, engine::Vector3(0.0f, 0.0f, -BladeCloseDegrees), CutCloseDuration)
                .SetEase(engine::Ease::InQuad));
        cut.Join(engine::Tweens::LocalRotate(*_bladeR, engine::Vector3(0.0f, 0.0f, BladeCloseDegrees), CutCloseDuration)
                     .SetEase(engine::Ease::InQuad));
    } else {
        // Without both blades the same time is waited out, so the rope breaks at the same moment.
        cut.AppendInterval(CutCloseDuration);
    }
    cut.AppendCallback([onRopeBroken = std::move(onRopeBroken)] {
        if (onRopeBroken) {
            onRopeBroken();
        }
    });
    cut.AppendInterval(RopeBreakWait);
    cut.Append(engine::Tweens::Scale(transform, 0.0f, VanishDuration).SetEase(engine::Ease::InBack));
    // The callback holds a Ref and tests it, because the clamp may be gone by the time it runs.
    cut.AppendCallback([self] {
        if (self) {
            self->Eliminate();
        }
    });
    // Makes the clamp's transform the target of the whole sequence, so that KillTweens can stop it
    // through that transform, pending callbacks included.
    cut.SetTarget(engine::Tweens::TargetOf(transform));
}

void ClampItemView::KillTweens()
{
    engine::Tweens::Kill(GetTransform());
    if (_bladeL) {
        engine::Tweens::Kill(*_bladeL);
    }
    if (_bladeR) {
        engine::Tweens::Kill(*_bladeR);
    }
}

void ClampItemView::Eliminate() { EliminateNow(); }

void ClampItemView::OnDestroy() { KillTweens(); }
