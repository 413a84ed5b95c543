/*
 * Moves two doors between a closed place and an offset open one, and scales the depth of what lies
 * behind them between zero and full in step. Setup finds the transforms and records their resting
 * values; SetState and SetPropOverrideOpen then choose a pose, stop the running tweens and hand
 * over to ApplyPose. The switch state and the override are kept apart, and the doors show open
 * when either is set.
 */
#include "ant_view/box/BoxOpenCloseView.h"

#include "ant_view/box/ISwitchSquashTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace {

void SetDepthScale(engine::Transform& transform, float z)
{
    engine::Vector3 scale = transform.LocalScale();
    scale.z = z;
    transform.SetLocalScale(scale);
}

} // namespace

void BoxOpenCloseView::ReadTemplate(engine::TemplateReader& reader, BoxOpenCloseView& view)
{
    reader("duration", view._duration);
    reader("doorLeftOpenOffset", view._doorLeftOpenOffset);
    reader("doorRightOpenOffset", view._doorRightOpenOffset);
}

// Call this while the doors stand shut and the bodies have their full depth, since the current
// positions and z scales are recorded as the closed places and base depths.
void BoxOpenCloseView::Setup(bool initialActive)
{
    engine::GameObject& self = GetGameObject();
    engine::GameObject* left = self.FindChild("doorLeft");
    engine::GameObject* right = self.FindChild("doorRight");
    _doorLeft = left != nullptr ? engine::Ref<engine::Transform>(&left->GetTransform()) : nullptr;
    _doorRight = right != nullptr ? engine::Ref<engine::Transform>(&right->GetTransform()) : nullptr;
    if (_doorLeft) {
        _doorLeftClosedPos = _doorLeft->LocalPosition();
    }
    if (_doorRight) {
        _doorRightClosedPos = _doorRight->LocalPosition();
    }

    // Emptied first so that a repeated Setup does not list the same targets twice.
    _squashTargets.clear();
    if (engine::GameObject* parent = self.Parent()) {
        if (engine::GameObject* model = parent->FindChild("Model")) {
            _squashTargets.push_back(
                {engine::Ref<engine::Transform>(&model->GetTransform()), model->GetTransform().LocalScale().z});
        }
        for (ISwitchSquashTarget* target : parent->GetComponentsInChildren<ISwitchSquashTarget>(true)) {
            if (engine::Transform* root = target->SquashRoot()) {
                _squashTargets.push_back({engine::Ref<engine::Transform>(root), root->LocalScale().z});
            }
        }
    }
    _isOn = initialActive;
    ApplyPose(initialActive, true);
}

// Offsets are added to the recorded closed place, never to the current one, so repeated calls do
// not drift: a left door closed at x = -2 with offset 1 opens to -1 each time. Running tweens are
// not stopped here; SetState and SetPropOverrideOpen do that beforehand.
void BoxOpenCloseView::ApplyPose(bool active, bool instant)
{
    const engine::Vector3 left = active ? _doorLeftClosedPos + _doorLeftOpenOffset : _doorLeftClosedPos;
    const engine::Vector3 right = active ? _doorRightClosedPos + _doorRightOpenOffset : _doorRightClosedPos;
    if (instant) {
        if (_doorLeft) {
            _doorLeft->SetLocalPosition(left);
        }
        if (_doorRight) {
            _doorRight->SetLocalPosition(right);
        }
    } else {
        if (_doorLeft) {
            engine::Tweens::LocalMove(*_doorLeft, left, _duration).SetEase(engine::Ease::OutQuad);
        }
        if (_doorRight) {
            engine::Tweens::LocalMove(*_doorRight, right, _duration).SetEase(engine::Ease::OutQuad);
        }
    }
    for (const SquashTarget& target : _squashTargets) {
        if (!target.T) {
            continue;
        }
        const float z = active ? target.BaseZ : 0.0f;
        if (instant) {
            SetDepthScale(*target.T, z);
        } else {
            engine::Tweens::ScaleZ(*target.T, z, _duration).SetEase(engine::Ease::OutQuad);
        }
    }
}

// With either door absent the call changes nothing, so IsOn keeps its earlier value.
void BoxOpenCloseView::SetState(bool active)
{
    if (!_doorLeft || !_doorRight || active == _isOn) {
        return;
    }
    _isOn = active;
    // While held open, only the new state is recorded; the release in SetPropOverrideOpen brings
    // the doors to it.
    if (_propOverride) {
        return;
    }
    KillOwnTweens();
    ApplyPose(active, false);
}

void BoxOpenCloseView::SetPropOverrideOpen(bool on)
{
    if (on == _propOverride) {
        return;
    }
    _propOverride = on;
    if (!_doorLeft || !_doorRight) {
        return;
    }
    KillOwnTweens();
    // On release the recorded switch state decides: a box switched off while held now shuts, and
    // one switched on stays open.
    ApplyPose(on || _isOn, false);
}

void BoxOpenCloseView::HideShell()
{
    // The tweens must stop before the depth is restored, or a running squash would overwrite it on
    // its next step.
    KillOwnTweens();
    for (const SquashTarget& target : _squashTargets) {
        if (target.T) {
            SetDepthScale(*target.T, target.BaseZ);
        }
    }
    GetGameObject().SetActive(false);
}

void BoxOpenCloseView::KillOwnTweens()
{
    if (_doorLeft) {
        engine::Tweens::Kill(*_doorLeft);
    }
    if (_doorRight) {
        engine::Tweens::Kill(*_doorRight);
    }
    for (const SquashTarget& target : _squashTargets) {
        if (target.T) {
            engine::Tweens::Kill(*target.T);
        }
    }
}

void BoxOpenCloseView::OnDestroy() { KillOwnTweens(); }
