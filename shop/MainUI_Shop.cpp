/*
 * Keeps one label showing the player's coin count while the page is open. The constructor finds
 * the label and subscribes to item changes; each message carries an item id, and RefreshItemId
 * rewrites the label only for the coin id. InitPage calls the same method directly, because
 * subscribing alone draws nothing.
 */
#include "shop/MainUI_Shop.h"

#include "engine/arch/Messenger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/EngineExtension.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"

#include <string>

MainUI_Shop::MainUI_Shop(engine::Transform& page) : m_Trans(&page)
{
    m_CoinTrans = EngineExtension::FindChildByChild(page, "ImgCoin");
    if (engine::Transform* coin = m_CoinTrans.Get()) {
        if (engine::GameObject* label = coin->GetGameObject().FindChild("Txt")) {
            m_TxtClon = label->GetComponent<engine::TextGraphic>();
        }
    }
    RegisterMessenger(true);
}

MainUI_Shop::~MainUI_Shop() { RegisterMessenger(false); }

void MainUI_Shop::InitPage() { RefreshItemId(ItemConfig::Item_CoinID); }

void MainUI_Shop::CloseUI() { RegisterMessenger(false); }

void MainUI_Shop::RegisterMessenger(bool bRegister)
{
    // CloseUI and the destructor both unsubscribe, so this check drops the second call; it also
    // stops a repeated true from adding the listener twice.
    if (bRegister == m_Listening) {
        return;
    }
    m_Listening = bRegister;
    AppMessenger::Instance().AddOrRemoveListener<int>(
        static_cast<int>(MessageDefines::ItemChange),
        engine::Delegate<void(int)>::Of(this, &MainUI_Shop::RefreshItemId), bRegister);
}

void MainUI_Shop::RefreshItemId(std::int32_t nID)
{
    if (nID != ItemConfig::Item_CoinID) {
        return;
    }
    if (engine::TextGraphic* label = m_TxtClon.Get()) {
        label->SetText(std::to_string(UserData::m_nCoin()));
    }
}
