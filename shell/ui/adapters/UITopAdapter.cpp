/*
 * Heightens a top bar by half the band above the screen's safe area.
 */
#include "shell/ui/adapters/UITopAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void UITopAdapter::Start() { DoAdapterLogic(); }

void UITopAdapter::DoAdapterLogic()
{
    engine::RectTransform* rect = engine::RectTransform::Of(GetGameObject());
    if (rect == nullptr) {
        return;
    }
    const engine::Rect safe = engine::Screen::SafeArea();
    // On a screen 2400 high with a safe area from 0 to 2300 the inset is 100, so the bar grows by
    // 50.
    const float inset = static_cast<float>(engine::Screen::Height()) - (safe.y + safe.height);
    const engine::Vector2 size = rect->SizeDelta();
    rect->SetSizeDelta({size.x, size.y + inset * 0.5f});
}
