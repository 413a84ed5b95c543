/*
 * Sells one prop pack for coins. SetSkillId chooses the prop and fills the labels from its model,
 * and OnBuy looks the same model up again by the stored id when the buy button is tapped. A player
 * short of coins is sent to the shop and then back to this dialog; otherwise coins and props
 * change together and the dialog closes.
 */
#include "shell/ui/GameBuySkillPanel.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/ItemConfig.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/PropTexts.h"
#include "shell/ui/ScreenBinder.h"
#include "shell/ui/SkillLogo.h"
#include "shop/PurchaseShop.h"

namespace {

// Loads the models when the dictionary is absent or lacks the id, then looks again, so null means
// that loading did not bring the id either. The result points into the shared dictionary, so
// callers use it at once and do not keep it.
const BuyPropsModel* FindModel(int skillId)
{
    if (!ModelManager::BuyPropsDict || ModelManager::BuyPropsDict->count(skillId) == 0) {
        ModelManager::LoadBuyPropsModel();
    }
    if (!ModelManager::BuyPropsDict) {
        return nullptr;
    }
    const auto it = ModelManager::BuyPropsDict->find(skillId);
    return it != ModelManager::BuyPropsDict->end() ? &it->second : nullptr;
}

} // namespace

void GameBuySkillPanel::OnItemAwake()
{
    ScreenBinder bind(GetGameObject(), "GameBuySkillPanel");
    bind(btn_close, "Frame/Close");
    bind(btn_buy, "Frame/btn_buy");
    bind(text_price, "Frame/btn_buy/Text_price");
    bind(text_count, "Frame/text_count");
    bind(text_des, "Frame/text_des");
    bind(img_logo, "Frame/Img_logo");
    bind(text_title, "Frame/TextTtile");
    // Paths are collected after the last bind, so the list covers all seven children. A missing
    // button just gets no handler.
    m_Missing = bind.MissingPaths();
    if (engine::Button* close = btn_close.Get()) {
        close->OnClick().Subscribe([this] {
            if (Interactable()) {
                Close();
            }
        });
    }
    if (engine::Button* buy = btn_buy.Get()) {
        buy->OnClick().Subscribe([this] {
            if (Interactable()) {
                OnBuy();
            }
        });
    }
}

// Without a model the labels keep their former text, but the id is stored and the logo is still
// requested. Each label is checked by itself, so a template lacking one still shows the others.
void GameBuySkillPanel::SetSkillId(int skillId)
{
    _skillId = skillId;
    const BuyPropsModel* model = FindModel(skillId);
    if (model != nullptr) {
        if (engine::Label* title = text_title.Get()) {
            title->SetText(PropTexts::Name(*model));
        }
        if (engine::Label* des = text_des.Get()) {
            des->SetText(PropTexts::Desc(*model));
        }
        if (engine::Label* price = text_price.Get()) {
            price->SetText(std::to_string(model->Price_Info.Coin));
        }
        if (engine::Label* count = text_count.Get()) {
            count->SetText(engine::Format("x{0}", model->Price_Info.Num));
        }
    }
    SkillLogo::Load(*this, img_logo, skillId, false);
}

void GameBuySkillPanel::OnBuy()
{
    const BuyPropsModel* model = FindModel(_skillId);
    if (model == nullptr) {
        return;
    }
    // A debug run pays 0, so the balance check below lets a player without coins through and the
    // pack is still added.
    const int price = LevelDataManager::Instance().IsDebugRun() ? 0 : model->Price_Info.Coin;
    if (UserData::GetItemNum(ItemConfig::Item_CoinID) < price) {
        // The dialog comes back when the shop closes; nothing is charged.
        engine::Ref<GameBuySkillPanel> self(this);
        PurchaseShop::ShowView([self] {
            if (GameBuySkillPanel* panel = self.Get()) {
                panel->Show();
            }
        });
        return;
    }
    {
        // The coins paid and the props bought in one commit.
        engine::PrefsTransaction buy;
        // With a price of 100 and a pack of 3, this adds -100 coins and 3 props. The inner block
        // ends the transaction before Close is called.
        UserData::bAddItem(ItemConfig::Item_CoinID, -price, false);
        UserData::bAddItem(_skillId, model->Price_Info.Num, false);
    }
    Close();
}
