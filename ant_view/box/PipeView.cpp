/*
 * Keeps a list of hidden boxes, a guard and a label that shows the list's size. Setup parks the
 * boxes in the pipe's slot; Spit and Absorb each take one off the list and refresh the label.
 * Break is final: once _breaking is set, the calls that change or query the boxes return early,
 * and the object is destroyed after the shrink.
 */
#include "ant_view/box/PipeView.h"

#include "ant_view/box/AntBoxView.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SceneTextLabel.h"

#include <algorithm>
#include <string>

void PipeView::Setup(std::int32_t col, std::int32_t startSlot, const engine::Vector3& slot0World, float spacing,
                     const std::vector<AntBoxView*>& covered, AntBoxView* guard)
{
    Col = col;
    SlotIndex = startSlot;
    _slot0 = slot0World;
    _spacing = spacing;
    _guard = engine::Ref<AntBoxView>(guard);
    _covered.clear();
    for (AntBoxView* view : covered) {
        _covered.emplace_back(view);
    }

    engine::GameObject& self = GetGameObject();
    engine::GameObject* body = self.FindChild("Pipe_0");
    _body = body != nullptr ? engine::Ref<engine::Transform>(&body->GetTransform()) : nullptr;
    engine::GameObject* number = self.FindChild("BoxNumber");
    _boxNumber = number != nullptr ? engine::Ref<engine::SceneTextLabel>(number->GetComponent<engine::SceneTextLabel>())
                                   : nullptr;
    if (!_body) {
        engine::Log::Warning("[Ant] AntPipe prefab 未找到 Pipe_0 管体节点(prefab 结构是否变更?)");
    }
    if (!_boxNumber) {
        engine::Log::Warning("[Ant] AntPipe prefab 未找到 BoxNumber TMP(储备数文本缺失)");
    }

    GetTransform().SetPosition(SlotWorldPos(SlotIndex, PipeZ));
    // The boxes share the pipe's x and y but sit at z 0, while the pipe itself stands at z 0.5.
    const engine::Vector3 hidden = SlotWorldPos(SlotIndex, 0.0f);
    for (const engine::Ref<AntBoxView>& view : _covered) {
        if (!view) {
            continue;
        }
        view->GetTransform().SetPosition(hidden);
        view->GetTransform().SetLocalScale(engine::Vector3(HiddenScale, HiddenScale, HiddenScale));
        view->GetGameObject().SetActive(false);
    }
    UpdateNumber();
}

engine::Vector3 PipeView::SlotWorldPos(std::int32_t slot, float z) const
{
    // Slots run downwards from slot 0: with slot 0 at y 4 and a spacing of 1.5, slot 2 lies at 4 -
    // 3 = 1.
    return engine::Vector3(_slot0.x, _slot0.y - _spacing * static_cast<float>(slot), z);
}

engine::Vector3 PipeView::SpitTargetWorldPos(std::int32_t guardVacatedSlot, float z) const
{
    return SlotWorldPos(guardVacatedSlot, z);
}

bool PipeView::IsCoveredView(const AntBoxView* view) const
{
    // The null test matters because an empty reference in the list would otherwise equal a null
    // view.
    if (_breaking || view == nullptr) {
        return false;
    }
    return std::any_of(_covered.begin(), _covered.end(),
                       [view](const engine::Ref<AntBoxView>& covered) { return covered.Get() == view; });
}

bool PipeView::IsGuard(const AntBoxView* view) const { return !_breaking && view != nullptr && _guard.Get() == view; }

void PipeView::UpdateNumber()
{
    if (_boxNumber) {
        _boxNumber->SetText(std::to_string(_covered.size()));
    }
}

void PipeView::Spit(AntBoxView* released)
{
    if (_breaking) {
        return;
    }
    std::erase_if(_covered, [released](const engine::Ref<AntBoxView>& view) { return view.Get() == released; });
    // The box just let out becomes the new guard, even if it was not in the list.
    _guard = engine::Ref<AntBoxView>(released);
    UpdateNumber();
    if (_covered.empty()) {
        return;
    }
    // Two yoyo loops of 0.08 s take the scale up to 1.08 and back. The pulse is skipped when the
    // last box has left.
    engine::Tweens::Scale(GetTransform(), PulseScale, PulseTime)
        .SetEase(engine::Ease::InOutQuad)
        .SetLoops(2, engine::LoopType::Yoyo);
}

void PipeView::Absorb(AntBoxView* view)
{
    if (_breaking || view == nullptr) {
        return;
    }
    // Takes the box off the list and shows it at full size in the pipe's slot, keeping its own z.
    // The guard is not changed.
    std::erase_if(_covered, [view](const engine::Ref<AntBoxView>& covered) { return covered.Get() == view; });
    view->GetGameObject().SetActive(true);
    view->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    view->GetTransform().SetPosition(SlotWorldPos(SlotIndex, view->GetTransform().Position().z));
    UpdateNumber();
}

void PipeView::Break()
{
    if (_breaking) {
        return;
    }
    _breaking = true;
    _covered.clear();
    engine::Transform& transform = GetTransform();
    engine::Tweens::Kill(transform);
    // A pulse killed halfway could leave the scale above 1, so the shrink starts from a known
    // size.
    transform.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    engine::GameObject* self = &GetGameObject();
    engine::Tweens::Scale(transform, 0.0f, BreakDuration).SetEase(engine::Ease::InBack).OnComplete([self] {
        engine::Destroy(*self);
    });
}

void PipeView::RerouteX(float slot0X, float duration)
{
    if (_breaking) {
        return;
    }
    // Stored at once, so SlotWorldPos already answers for the new x while the pipe is still
    // sliding.
    _slot0.x = slot0X;
    engine::Transform& transform = GetTransform();
    engine::Tweens::Kill(transform);
    transform.SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    engine::Tweens::MoveX(transform, slot0X, duration).SetEase(engine::Ease::OutQuad);
}

// The shrink's callback in Break holds a plain pointer to the object, so the tween must not
// outlive it.
void PipeView::OnDestroy() { engine::Tweens::Kill(GetTransform()); }
