#include "shell/ui/MoreLife.h"

#include "engine/core/GameObject.h"
#include "foundation/ui_root/UIManager.h"

void MoreLife::ShowView(std::function<void()> closeCallback, bool withCoin)
{
    if (!s_Instance) {
        engine::GameObject* dialog = UIManager::Instance().LoadUi(kTemplatePath);
        s_Instance = dialog != nullptr ? dialog->GetComponent<MoreLife>() : nullptr;
    }
    if (MoreLife* instance = s_Instance.Get()) {
        instance->ShowEx(std::move(closeCallback), withCoin);
    }
}

void MoreLife::ShowEx(std::function<void()> closeCallback, bool /*withCoin*/)
{
    SetCloseCallback(std::move(closeCallback));
    GetGameObject().SetActive(true);
}
