#include "foundation/ui_base/UIEventListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

constexpr float kClickCooldown = 0.5f;

} // namespace

UIEventListener& UIEventListener::Get(engine::GameObject& go) { return go.GetOrAddComponent<UIEventListener>(); }

void UIEventListener::OnPointerClick(engine::PointerEventData& /*data*/)
{
    if (disable || isClickCD || !onClick) {
        return;
    }
    // Copied first: the callback may assign another one. The object outlives the call even when the
    // callback destroys it (destruction waits for the end of the frame).
    const UI::VoidDelegate::WithGo callback = onClick;
    callback(GetGameObject());
    isClickCD = true;
    ClickInterval = kClickCooldown;
}

void UIEventListener::OnPointerDown(engine::PointerEventData& /*data*/)
{
    if (!disable && onDown) {
        const UI::VoidDelegate::WithGo callback = onDown;
        callback(GetGameObject());
    }
}

void UIEventListener::OnPointerUp(engine::PointerEventData& /*data*/)
{
    if (!disable && onUp) {
        const UI::VoidDelegate::WithGo callback = onUp;
        callback(GetGameObject());
    }
}

void UIEventListener::Update()
{
    if (!isClickCD) {
        return;
    }
    ClickInterval -= engine::Time::DeltaTime();
    if (ClickInterval <= 0.0f) {
        isClickCD = false;
        ClickInterval = kClickCooldown;
    }
}
