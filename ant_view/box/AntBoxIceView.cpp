/*
 * Counts a frozen box down to its thaw. Setup writes the first number, and UpdateCount rewrites it
 * until the value reaches zero or less; then the flag is set, body and number are hidden, the
 * burst plays if there is one, and the subscribers are called. Nothing here sets the flag back, so
 * one component thaws once.
 */
#include "ant_view/box/AntBoxIceView.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/SceneTextLabel.h"

#include <string>

void AntBoxIceView::ReadTemplate(engine::TemplateReader& reader, AntBoxIceView& view)
{
    reader("breakEffect", view._breakEffectPath);
    reader("boxVisual", view._boxVisualPath);
}

engine::GameObject* AntBoxIceView::BoxVisual() const
{
    return _boxVisualPath.empty() ? nullptr : GetGameObject().Find(_boxVisualPath);
}

engine::ParticleSystem* AntBoxIceView::BreakEffect() const
{
    engine::GameObject* effect = _breakEffectPath.empty() ? nullptr : GetGameObject().Find(_breakEffectPath);
    return effect != nullptr ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
}

void AntBoxIceView::EnsureCountText()
{
    if (!_countText) {
        _countText =
            engine::Ref<engine::SceneTextLabel>(GetGameObject().GetComponentInChildren<engine::SceneTextLabel>(true));
    }
}

void AntBoxIceView::SetCountText(std::int32_t remaining)
{
    EnsureCountText();
    if (_countText) {
        _countText->SetText(std::to_string(remaining));
    }
}

// Writes the number only: a value of 0 here does not thaw the box, which is left to UpdateCount.
void AntBoxIceView::Setup(std::int32_t frozenRemaining) { SetCountText(frozenRemaining); }

void AntBoxIceView::UpdateCount(std::int32_t remaining)
{
    if (_isUnfrozen) {
        return;
    }
    if (remaining > 0) {
        SetCountText(remaining);
        return;
    }
    // Set before the handlers run, so that a call to UpdateCount from one of them returns at once.
    _isUnfrozen = true;
    if (engine::GameObject* body = BoxVisual()) {
        body->SetActive(false);
    }
    EnsureCountText();
    if (_countText) {
        _countText->GetGameObject().SetActive(false);
    }
    // A routine needs a live object: a shell whose box is hidden (in a pipe) goes at once.
    engine::ParticleSystem* burst = GetGameObject().ActiveInHierarchy() ? BreakEffect() : nullptr;
    if (burst != nullptr) {
        burst->GetGameObject().SetActive(true);
        burst->Play(true);
        // Waits out the last particles: a duration of 1 and a longest lifetime of 0.5 hide the
        // shell after 2 seconds.
        HideRootWhenEffectDone(burst->Duration() + burst->StartLifetimeMax() + 0.5f);
    } else {
        GetGameObject().SetActive(false);
    }
    // Iterates over a copy, since a handler that subscribes another one would grow the list under
    // the loop.
    const std::vector<std::function<void()>> handlers = _onUnfrozen;
    for (const auto& handler : handlers) {
        handler();
    }
}

void AntBoxIceView::HideRootWhenEffectDone(float delay)
{
    StartRoutine(engine::RoutineFrom([this, delay]() -> engine::Routine {
        co_await engine::WaitForSeconds(delay);
        GetGameObject().SetActive(false);
    }));
}
