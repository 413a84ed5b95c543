/*
 * Reduces a box's curse flags to one base look and activates the marker node that matches it.
 * SetCurseState stores the look and Apply turns it into node activity, while SetAimAllowed lays an
 * aim flag over the stored look without changing it. Apply binds the nodes on its first run, so
 * callers need no separate set-up call.
 */
#include "ant_view/box/BoxCursedView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "foundation/ui_base/Bind.h"

#include <string>

// The checks run by priority: a denial hides any edge, and an edge outranks the host and head
// flags. In sides, value 1 is left and value 2 is right, so 3 gives AllowedBoth and 2 gives
// AllowedRight. With sides at 0, a cursed host gives AllowedNoEdge for a head and Foreshow
// otherwise.
void BoxCursedView::SetCurseState(bool denied, std::int32_t sides, bool isHead, bool cursedHost)
{
    const BaseVisual previous = _base;
    const bool left = (sides & 1) != 0;
    const bool right = (sides & 2) != 0;
    if (denied) {
        _base = BaseVisual::Denied;
    } else if (left && right) {
        _base = BaseVisual::AllowedBoth;
    } else if (left) {
        _base = BaseVisual::AllowedLeft;
    } else if (right) {
        _base = BaseVisual::AllowedRight;
    } else if (!cursedHost) {
        _base = BaseVisual::Hidden;
    } else if (isHead) {
        _base = BaseVisual::AllowedNoEdge;
    } else {
        _base = BaseVisual::Foreshow;
    }
    Apply();
    // Only the change into Denied starts a pulse, so repeating the state does not restart it. This
    // follows Apply because the first Apply binds _denied, without which PlayDeniedPulse returns
    // at once.
    if (_base == BaseVisual::Denied && previous != BaseVisual::Denied) {
        PlayDeniedPulse();
    }
}

engine::Transform* BoxCursedView::NodeOf(BaseVisual visual) const
{
    switch (visual) {
    case BaseVisual::Foreshow: return _foreshow.Get();
    case BaseVisual::Denied: return _denied.Get();
    case BaseVisual::AllowedLeft: return _allowedLeft.Get();
    case BaseVisual::AllowedRight: return _allowedRight.Get();
    case BaseVisual::AllowedBoth: return _allowedBoth.Get();
    case BaseVisual::AllowedNoEdge: return _allowed.Get();
    case BaseVisual::Hidden: break;
    }
    return nullptr;
}

// Aiming puts the plain Allowed node in place of the base look, which returns when aiming ends.
// Null means the look is Hidden or its node was not found, and Apply then switches off the whole
// marker.
engine::Transform* BoxCursedView::ShownNode() const { return _aimOn ? _allowed.Get() : NodeOf(_base); }

void BoxCursedView::Apply()
{
    if (!_bound) {
        Bind();
    }
    engine::Transform* shown = ShownNode();
    for (const engine::Ref<engine::Transform>* node :
         {&_allowed, &_allowedLeft, &_allowedRight, &_allowedBoth, &_denied, &_foreshow}) {
        if (*node) {
            (*node)->GetGameObject().SetActive(node->Get() == shown);
        }
    }
    if (!_denied || _denied.Get() != shown) {
        StopDeniedPulse();
    }
    GetGameObject().SetActive(shown != nullptr);
}

void BoxCursedView::SetAimAllowed(bool on)
{
    _aimOn = on;
    Apply();
}

void BoxCursedView::HideMarker()
{
    StopDeniedPulse();
    GetGameObject().SetActive(false);
}

void BoxCursedView::PlayDeniedPulse()
{
    if (!_denied) {
        return;
    }
    engine::Tweens::Kill(*_denied);
    _denied->SetLocalScale(_deniedBaseScale);
    // Two yoyo loops make one swell and return: a base scale of 1.0 goes to 1.1 and back, 0.1 s
    // each way.
    engine::Tweens::Scale(*_denied, _deniedBaseScale * 1.1f, DeniedPulseSegment)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(2, engine::LoopType::Yoyo);
}

// A pulse stopped midway could leave the node enlarged, so the base scale is put back after the
// kill.
void BoxCursedView::StopDeniedPulse()
{
    if (!_denied) {
        return;
    }
    engine::Tweens::Kill(*_denied);
    _denied->SetLocalScale(_deniedBaseScale);
}

void BoxCursedView::Bind()
{
    // Set before the lookup, so Apply searches a prefab with absent nodes, and warns about it,
    // once instead of on every call.
    _bound = true;
    engine::Transform& root = GetTransform();
    ::Bind<engine::Transform>(_allowed, root, AllowedNode);
    ::Bind<engine::Transform>(_allowedLeft, root, AllowedLeftNode);
    ::Bind<engine::Transform>(_allowedRight, root, AllowedRightNode);
    ::Bind<engine::Transform>(_allowedBoth, root, AllowedBothNode);
    ::Bind<engine::Transform>(_denied, root, DeniedNode);
    ::Bind<engine::Transform>(_foreshow, root, ForeshowNode);
    if (_denied) {
        _deniedBaseScale = _denied->LocalScale();
    }
    if (!_allowed || !_allowedLeft || !_allowedRight || !_allowedBoth || !_denied || !_foreshow) {
        engine::Log::Warning("[BoxCursedView] prefab 状态节点缺失(需要 "
                             "Allowed/AllowedLeft/AllowedRight/AllowedBoth/Denied/Foreshow "
                             "六节点,按名递归查找)——对应态将不显示:" +
                             GetGameObject().Name());
    }
}

void BoxCursedView::OnDestroy()
{
    if (_denied) {
        engine::Tweens::Kill(*_denied);
    }
}
