/*
 * Shifts a panel's vertical edges once, from the screen's safe area.
 */
#include "foundation/ui_root/UINotchAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void UINotchAdapter::Start()
{
    engine::RectTransform* rect = engine::RectTransform::Of(GetGameObject());
    if (rect == nullptr) {
        return;
    }
    const engine::Rect safe = engine::Screen::SafeArea();
    const float band = static_cast<float>(engine::Screen::Height()) - (safe.height + safe.y);
    // A negative top offset moves the edge down: a 120-pixel band gives -60. The horizontal
    // offsets stay as the template has them.
    rect->SetOffsetMax({rect->OffsetMax().x, -band / 2.0f});
    rect->SetOffsetMin({rect->OffsetMin().x, 0.0f});
}
