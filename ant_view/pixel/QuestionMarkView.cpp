/*
 * Runs the one-time reveal of a question mark: the subclass step, the burst, the switch-off, then
 * the subscribed handlers.
 */
#include "ant_view/pixel/QuestionMarkView.h"

#include "ant_view/infrastructure/OneShotEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

void QuestionMarkView::SwitchToRevealed()
{
    if (_isRevealed) {
        return;
    }
    // Set before any other step, so a handler that calls back in returns at once.
    _isRevealed = true;
    BeforeReveal();
    // An empty template name skips the burst.
    if (!_particleTemplate.empty()) {
        engine::Transform* parent = GetTransform().Parent();
        OneShotEffect::Play(_particleTemplate, GetTransform().Position(),
                            parent != nullptr ? &parent->GetGameObject() : nullptr);
    }
    GetGameObject().SetActive(false);
    // Handlers may destroy the host; work on a copy.
    const std::vector<std::function<void()>> handlers = _onRevealed;
    // From here on only the local copy is touched.
    for (const std::function<void()>& handler : handlers) {
        if (handler) {
            handler();
        }
    }
}

void QuestionMarkView::ReadTemplate(engine::TemplateReader& reader, QuestionMarkView& view)
{
    reader("particleTemplate", view._particleTemplate);
}
