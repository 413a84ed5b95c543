/*
 * Shows a lock and balances two counts: the number still displayed and the keys in flight.
 * NotifyKeyInbound raises the flight count and OnKeyArrived lowers it. Opening takes two calls in
 * order, BeginOpen to store the removal action and FinishOpen to allow the end. The lock then
 * shrinks when no key is in flight, and the stored action runs after the shrink.
 */
#include "ant_view/box/LockItemView.h"

#include "ant_view/infrastructure/AntAssets.h"
#include "ant_view/pixel/AntKeyClusterView.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SceneTextLabel.h"
#include "foundation/ui_base/Bind.h"

#include <algorithm>
#include <string>

void LockItemView::Setup(std::int32_t col, std::int32_t colorId, std::int32_t keyCount, const engine::Vector3& worldPos)
{
    Col = col;
    _colorId = colorId;
    _remaining = keyCount;
    engine::GameObject* body = Lookup<engine::GameObject>(GetGameObject(), "BodyColor");
    if (body == nullptr) {
        engine::Log::Error("[Ant] 锁 prefab 未找到 BodyColor 节点(染色目标丢失,prefab 结构是否变更?)");
    } else if (const auto material = AntAssets::LoadMaterial("Ant/PixelMat/Lock_" + std::to_string(colorId))) {
        for (engine::MeshRenderer* renderer : body->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            renderer->SetSharedMaterial(material);
        }
    } else {
        engine::Log::Error(
            engine::Format("[Ant] 锁材质加载失败:Resources/Ant/PixelMat/Lock_{0}(colorId={1})", colorId, colorId));
    }
    GetTransform().SetPosition(engine::Vector3(worldPos.x, worldPos.y, 0.0f));
    // A lock for a single key gets no label, so _lockNumber stays empty and ShowRemaining does
    // nothing.
    if (keyCount >= 2) {
        _lockNumber =
            engine::Ref<engine::SceneTextLabel>(GetGameObject().GetComponentInChildren<engine::SceneTextLabel>());
        ShowRemaining();
    }
}

// With 3 remaining and 1 in flight the answer is 2; with 1 remaining and 2 in flight it is 0, not
// -1.
std::int32_t LockItemView::KeysOutstanding() const { return std::max(0, _remaining - _inbound); }

void LockItemView::NotifyKeyInbound() { ++_inbound; }

void LockItemView::ShowRemaining()
{
    if (_lockNumber) {
        _lockNumber->SetText(std::to_string(_remaining));
    }
}

void LockItemView::OnKeyArrived(AntKeyClusterView* key)
{
    // The flight count drops even for a null key, so an arrival without a view still releases a
    // waiting lock.
    if (_inbound > 0) {
        --_inbound;
    }
    // A key landing during the shrink is only removed; the number and the running tween stay as
    // they are.
    if (_scalingAway) {
        if (key != nullptr) {
            key->Eliminate();
        }
        return;
    }
    // Before FinishOpen a count of 0 does not end the lock, as more keys may still be announced.
    const bool last = _waitsForInbound && _inbound == 0;
    if (last) {
        // The last key vanishes together with the lock, whatever the number shows.
        _remaining = 0;
        if (key != nullptr) {
            // The key gets the lock's own 0.25 s, so both end at the same time.
            key->EliminateTogether(EliminateDuration);
        }
        ScaleAway();
        return;
    }
    if (key != nullptr) {
        // The number only counts down, and never past 0: keys the model counted elsewhere still land here.
        _remaining = std::max(0, _remaining - 1);
        ShowRemaining();
        key->Eliminate();
    }
}

void LockItemView::BeginOpen(std::function<void()> onEliminated) { BeginLeaving(std::move(onEliminated)); }

void LockItemView::FinishOpen()
{
    // Does nothing unless BeginOpen came first, and a second call is ignored too.
    if (!_isLeaving || _waitsForInbound) {
        return;
    }
    _waitsForInbound = true;
    if (_inbound == 0) {
        ScaleAway();
    }
}

void LockItemView::ScaleAway()
{
    if (_scalingAway) {
        return;
    }
    _scalingAway = true;
    engine::Transform& transform = GetTransform();
    engine::Tweens::Kill(transform);
    const engine::Ref<LockItemView> self(this);
    engine::Tweens::Scale(transform, 0.0f, EliminateDuration).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (self) {
            self->EliminateNow();
        }
    });
}

void LockItemView::OnDestroy() { engine::Tweens::Kill(GetTransform()); }
