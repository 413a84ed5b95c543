#pragma once
// Makes a fly-in overlay: its template under the UI root with the overlay component added and
// initialised; a bare overlay (no points, no targets) when the template is missing, so that callers'
// callbacks still run.

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"

#include <string>

template <class Overlay>
Overlay& LoadRewardFlyOverlay(const char* path)
{
    UIManager& ui = UIManager::Instance();
    engine::GameObject* screen = ui.LoadUi(path);
    if (screen == nullptr) {
        engine::Log::Error(std::string("[RewardFlyOverlay] ") + path + " did not load; the rewards land at once");
        engine::GameObject* parent = ui.Root() != nullptr ? &ui.Root()->GetGameObject() : nullptr;
        screen = &engine::RectTransform::CreateObject(path, parent).GetGameObject();
    }
    Overlay& overlay = screen->GetOrAddComponent<Overlay>();
    overlay.Init(screen->GetTransform());
    return overlay;
}
