/*
 * Builds the whole strike as one tween sequence on a fresh hammer object, so overlapping strikes
 * share no state. The root carries the flight and overall size, while the model node carries the
 * tilt of the blow. Both callbacks fire inside the sequence at 0.42 + 0.16 + 0.1 = 0.68 s, and the
 * object is destroyed at the end, at 1.04 s.
 */
#include "ant_view/box/StrikeFxSequencer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"

StrikeFxSequencer::StrikeFxSequencer(std::string antHammerTemplate, engine::Transform* parent)
    : _antHammerTemplate(std::move(antHammerTemplate)), _parent(parent)
{}

void StrikeFxSequencer::Play(const engine::Vector3& launchPos, const engine::Vector3& hitPos,
                             std::function<void()> onImpact, std::function<void()> punchCamera)
{
    engine::GameObject* hammer =
        _antHammerTemplate.empty() ? nullptr
                                   : engine::Instantiate(_antHammerTemplate, launchPos, engine::Quaternion::Identity(),
                                                         _parent ? &_parent->GetGameObject() : nullptr);
    // With no hammer to show, the impact is reported at once, so whatever waits on it still
    // happens. The camera punch is left out.
    if (hammer == nullptr) {
        if (onImpact) {
            onImpact();
        }
        return;
    }
    engine::Transform& root = hammer->GetTransform();
    engine::Tweens::Kill(root);
    engine::GameObject* modelObject = hammer->FindChild(StrikeModelNodeName);
    // Falls back to the root when the prefab has no such node.
    engine::Transform& model = modelObject != nullptr ? modelObject->GetTransform() : root;
    engine::Tweens::Kill(model);
    model.SetLocalEulerAngles(StrikeModelEulerStart);
    engine::Vector3 local = model.LocalPosition();
    local.y = StrikeModelLocalPosYStart;
    model.SetLocalPosition(local);

    // The hammer keeps its own depth; only x and y are taken from the hit position.
    const float z = root.Position().z;
    // Each scale step is measured from this starting size: a scale of 1 grows to 2 in flight and
    // to 2.2 in the wind-up.
    const engine::Vector3 s = root.LocalScale();
    engine::Sequence& strike = engine::Tweens::NewSequence();
    strike.Append(engine::Tweens::Move(root, engine::Vector3(hitPos.x, hitPos.y, z), StrikeFlightDuration)
                      .SetEase(engine::Ease::OutQuad));
    strike.Join(
        engine::Tweens::Scale(root, s * StrikeScaleMultiple, StrikeFlightDuration).SetEase(engine::Ease::OutQuad));
    strike.Append(
        engine::Tweens::Scale(root, s * (StrikeScaleMultiple * StrikeScaleWindupMultiple), StrikeWindupDuration)
            .SetEase(engine::Ease::OutQuad));
    // The plunge goes below the hit point: a hit at y 3 ends at 2.65. The joined tweens turn,
    // shift and shrink the model during the same 0.1 s.
    strike.Append(
        engine::Tweens::Move(root, engine::Vector3(hitPos.x, hitPos.y - StrikePlungeDepth, z), StrikeSmashDuration)
            .SetEase(engine::Ease::InQuad));
    strike.Join(
        engine::Tweens::LocalRotate(model, StrikeModelEulerSmash, StrikeSmashDuration).SetEase(engine::Ease::OutQuad));
    strike.Join(
        engine::Tweens::LocalMove(model, StrikeModelLocalPosSmash, StrikeSmashDuration).SetEase(engine::Ease::OutQuad));
    strike.Join(
        engine::Tweens::Scale(model, StrikeModelScaleSmash, StrikeSmashDuration).SetEase(engine::Ease::OutQuad));
    // Appended after the smash, so the impact waits for the blow to land. The camera goes first.
    strike.AppendCallback([punchCamera = std::move(punchCamera), onImpact = std::move(onImpact)] {
        if (punchCamera) {
            punchCamera();
        }
        if (onImpact) {
            onImpact();
        }
    });
    strike.Append(
        engine::Tweens::PunchScale(root, engine::Vector3(0.18f, -0.28f, 0.18f), StrikeBounceDuration, 9, 0.5f));
    strike.Append(engine::Tweens::Scale(root, 0.0f, StrikeVanishDuration).SetEase(engine::Ease::InBack));
    // A checked reference, as the hammer may be destroyed before the sequence completes.
    const engine::Ref<engine::GameObject> object(hammer);
    strike.OnComplete([object] {
        if (!object) {
            return;
        }
        engine::Tweens::Kill(object->GetTransform());
        engine::Destroy(*object);
    });
    strike.SetTarget(engine::Tweens::TargetOf(root));
}
