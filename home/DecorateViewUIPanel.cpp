#include "home/DecorateViewUIPanel.h"

#include "engine/core/GameObject.h"
#include "foundation/ui_root/UIManager.h"

DecorateViewUIPanel& DecorateViewUIPanel::Instance()
{
    if (!s_Instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        if (screen == nullptr) {
            screen = &engine::GameObject::Create("DecorateViewUIPanel", nullptr);
        }
        s_Instance = &screen->GetOrAddComponent<DecorateViewUIPanel>();
    }
    return *s_Instance;
}

void DecorateViewUIPanel::ShowDecorateView(std::int32_t areaId)
{
    nCacheID = areaId;
    Show();
}

void DecorateViewUIPanel::ExitViewModel()
{
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
    Hide(true);
}

void DecorateViewUIPanel::AdaptiveBanner() {}
