/*
 * Sells boost seconds through a single dialog tracked by s_Instance. ShowView reuses the live
 * dialog or loads one, stores the callback, refreshes the buttons and shows it. The coin and
 * advert paths meet in GrantAndClose, which adds the seconds and runs the callback once closing is
 * done. The shop and the advert answer later, when the dialog may be gone, so their callbacks hold
 * a Ref and test it.
 */
#include "ant_view/game/GameBuySpeedTimeDialog.h"

#include "ads_analytics/AdMediationManager.h"
#include "ant_view/game/AntBoostBalance.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/LoadingAdUIPanel.h"
#include "services/UserData.h"
#include "shell/level/LevelDataManager.h"
#include "shop/PurchaseShop.h"

#include <string>

namespace {

// Searches every depth, below a match too, because the name may occur more than once.
void CollectNamed(engine::GameObject& root, std::string_view name, std::vector<engine::GameObject*>& out)
{
    for (engine::GameObject* child : root.Children()) {
        if (child->Name() == name) {
            out.push_back(child);
        }
        CollectNamed(*child, name, out);
    }
}

bool IsDebugRun() { return LevelDataManager::Instance().IsDebugRun(); }

} // namespace

void GameBuySpeedTimeDialog::ShowView(std::function<void()> onPurchased)
{
    GameBuySpeedTimeDialog* dialog = s_Instance.Get();
    if (dialog == nullptr) {
        if (engine::GameObject* object = UIManager::Instance().LoadUi(kTemplatePath)) {
            dialog = object->GetComponent<GameBuySpeedTimeDialog>();
        }
        s_Instance = engine::Ref<GameBuySpeedTimeDialog>(dialog);
    }
    if (dialog == nullptr) {
        return;
    }
    // On a reused dialog this replaces the earlier caller's callback.
    dialog->_onPurchased = std::move(onPurchased);
    dialog->SetUp();
    dialog->ShowEx();
}

void GameBuySpeedTimeDialog::CloseIfOpen()
{
    if (GameBuySpeedTimeDialog* dialog = s_Instance.Get()) {
        dialog->HideAndDestroy(true);
    }
}

void GameBuySpeedTimeDialog::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    const auto bind = [this, &root](engine::Ref<engine::Button>& member, const char* name) {
        engine::GameObject* found = Lookup<engine::GameObject>(root, name);
        engine::Button* button = found != nullptr ? found->GetComponent<engine::Button>() : nullptr;
        // A missing button is noted by name and its Ref stays empty; the code that uses the
        // buttons tests for that, so the others go on working.
        if (button == nullptr) {
            m_Missing.emplace_back(name);
        }
        member = engine::Ref<engine::Button>(button);
    };
    bind(_btnCoin, "BtnContinue");
    bind(_btnAd, "Button1");
    bind(_btnClose, "Close");
    if (engine::Button* coin = _btnCoin.Get()) {
        coin->OnClick().Subscribe([this] { OnCoinClicked(); });
    }
    if (engine::Button* ad = _btnAd.Get()) {
        ad->OnClick().Subscribe([this] { OnAdClicked(); });
    }
    if (engine::Button* close = _btnClose.Get()) {
        close->OnClick().Subscribe([this] { OnCloseClicked(); });
    }
}

void GameBuySpeedTimeDialog::OnItemDestroy()
{
    // Another dialog may be registered by now, and its entry must survive.
    if (s_Instance.Get() == this) {
        s_Instance = {};
    }
}

void GameBuySpeedTimeDialog::SetUp()
{
    if (engine::Button* ad = _btnAd.Get()) {
        // A debug run needs no advert ready, but the daily limit still holds.
        ad->SetInteractable(AntBoostBalance::CanWatchAdToday() &&
                            (IsDebugRun() || AdMediationManager::Instance().IsCanShow()));
    }
    std::vector<engine::GameObject*> discounts;
    CollectNamed(GetGameObject(), "TxtDiscount", discounts);
    for (engine::GameObject* discount : discounts) {
        discount->SetActive(false);
    }
    if (engine::Button* coin = _btnCoin.Get()) {
        if (engine::GameObject* price = coin->GetGameObject().Find("PriceRoot/TxtGold")) {
            if (engine::Label* label = price->GetComponent<engine::Label>()) {
                label->SetText(std::to_string(AntBoostBalance::PurchaseCoinCost));
            }
        }
    }
}

void GameBuySpeedTimeDialog::OnCoinClicked()
{
    if (!Interactable()) {
        return;
    }
    // The debug test comes first, so a debug run spends no coins. Otherwise the negative amount
    // takes the price, and a refusal leads to the shop.
    if (IsDebugRun() || UserData::bAddCoin(-AntBoostBalance::PurchaseCoinCost)) {
        GrantAndClose();
        return;
    }
    const engine::Ref<GameBuySpeedTimeDialog> self(this);
    // Coming back from the shop only refreshes the dialog; the player has to press the coin button
    // again to buy.
    PurchaseShop::ShowView([self] {
        if (GameBuySpeedTimeDialog* dialog = self.Get()) {
            dialog->SetUp();
        }
    });
}

void GameBuySpeedTimeDialog::OnAdClicked()
{
    // The limit is checked again here, as the button's state dates from the last SetUp.
    if (!Interactable() || !AntBoostBalance::CanWatchAdToday()) {
        return;
    }
    if (IsDebugRun()) {
        AntBoostBalance::RecordAdWatched();
        GrantAndClose();
        return;
    }
    const engine::Ref<GameBuySpeedTimeDialog> self(this);
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [self] {
            if (GameBuySpeedTimeDialog* dialog = self.Get()) {
                // The advert is counted when its success callback runs, not when it is requested,
                // so one that never completes uses up none of the day's count.
                AntBoostBalance::RecordAdWatched();
                dialog->GrantAndClose();
                return;
            }
            // The advert was watched after the dialog went (a level load): its seconds are still owed.
            AntBoostBalance::RecordAdWatched();
            AntBoostBalance::AddSeconds(AntBoostBalance::PurchasePackSeconds);
        },
        nullptr, kAdPlacement);
}

void GameBuySpeedTimeDialog::OnCloseClicked()
{
    if (!Interactable()) {
        return;
    }
    Close();
}

void GameBuySpeedTimeDialog::GrantAndClose()
{
    // Added before closing, so the callback already finds the new seconds in the stock.
    AntBoostBalance::AddSeconds(AntBoostBalance::PurchasePackSeconds);
    // HideAndDestroy clears _onPurchased, so the callback travels in the closure instead. A
    // moved-from std::function has no specified content, hence the explicit null.
    std::function<void()> callback = std::move(_onPurchased);
    _onPurchased = nullptr;
    Close([callback] {
        if (callback) {
            callback();
        }
    });
}

void GameBuySpeedTimeDialog::Hide() { HideAndDestroy(false); }

void GameBuySpeedTimeDialog::HideAndDestroy(bool force)
{
    // The object may be destroyed before the hide finishes. The lambda must test self before it
    // touches any member, because this would dangle by then.
    engine::Ref<engine::GameObject> self(GetGameObject());
    DoHide(
        [this, self] {
            if (!self) {
                return;
            }
            // Forgotten before it is destroyed, so that a following ShowView loads a new dialog
            // instead of reusing this one.
            if (s_Instance.Get() == this) {
                s_Instance = {};
            }
            _onPurchased = nullptr;
            engine::Destroy(*self);
        },
        force);
}
