#include "shop/PurchaseShop.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui_root/UIManager.h"

#include <utility>

void PurchaseShop::ShowView(std::function<void()> closeCallback)
{
    PurchaseShop* shop = mInstance.Get();
    if (shop == nullptr) {
        engine::RectTransform* root = UIManager::Instance().Root();
        engine::GameObject& object =
            engine::GameObject::Create("PurchaseShop", root != nullptr ? &root->GetGameObject() : nullptr);
        shop = &object.AddComponent<PurchaseShop>();
        mInstance = shop;
    }
    ++s_OpenCount;
    shop->m_CloseCallback = std::move(closeCallback);
}

void PurchaseShop::CloseView()
{
    PurchaseShop* shop = mInstance.Get();
    if (shop == nullptr) {
        return;
    }
    std::function<void()> callback = std::move(shop->m_CloseCallback);
    shop->m_CloseCallback = nullptr;
    mInstance = nullptr;
    engine::Destroy(shop->GetGameObject());
    if (callback) {
        callback();
    }
}

void PurchaseShop::Reset()
{
    CloseView();
    s_OpenCount = 0;
}
