/*
 * Offers more lives for coins or for a rewarded advert, through one shared dialog. ShowView loads
 * or reuses it and stores the close callback; energy messages keep the life count and timer
 * current while it is enabled. A purchase, a watched advert and the close button all lead through
 * Hide to CloseForGood, which runs the callback. Too few coins only hide the dialog while the shop
 * is open, after which it returns or closes.
 */
#include "shell/ui/MoreLife.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/arch/Messenger.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_root/UIManager.h"
#include "home/EnergyController.h"
#include "home/I18n.h"
#include "home/LoadingAdUIPanel.h"
#include "home/ScriptTool.h"
#include "services/GameConfig.h"
#include "services/UserData.h"
#include "shell/ui/ScreenBinder.h"
#include "shop/PurchaseShop.h"

// A live dialog is reused; its stored callback and coin setting are replaced by the new ones.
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

// Shows the live dialog again with its callback and coin setting unchanged; without one it does
// nothing.
void MoreLife::BackView()
{
    if (MoreLife* instance = s_Instance.Get()) {
        instance->Show();
    }
}

void MoreLife::OnItemAwake()
{
    ScreenBinder bind(GetGameObject(), "MoreLife");
    bind(CoinTran, m_Paths.coinTran);
    bind(BtnAdTran, m_Paths.btnAdTran);
    bind(TxtUserCoin, m_Paths.txtUserCoin);
    bind(TxtLife, m_Paths.txtLife);
    bind(TxtTime, m_Paths.txtTime);
    bind(TxtPrice, m_Paths.txtPrice);
    if (engine::Button* coin = bind.Get<engine::Button>(m_Paths.btnCoin)) {
        coin->OnClick().Subscribe([this] { OnBtnCoinClick(); });
    }
    if (engine::Button* close = bind.Get<engine::Button>(m_Paths.btnClose)) {
        close->OnClick().Subscribe([this] { OnBtnCloseClock(); });
    }
    engine::Button* ad = nullptr;
    if (engine::Transform* holder = BtnAdTran.Get()) {
        // The button is searched for below its holder, inactive objects included.
        ad = holder->GetGameObject().GetComponentInChildren<engine::Button>(true);
    }
    if (ad == nullptr) {
        // Requested only so that the absent button appears among the missing paths.
        bind.Object(m_Paths.btnAdTran + "/<Button>");
    } else {
        ad->OnClick().Subscribe([this] { OnBtnAdClick(); });
    }
    m_Missing = bind.MissingPaths();
    // Kept as a member because adding and removing the listener must use the same delegate.
    m_EnergyListener =
        engine::Delegate<void(int, int)>([this](int lives, int seconds) { RefreshLives(lives, seconds); });
}

void MoreLife::OnItemStart()
{
    if (engine::Label* price = TxtPrice.Get()) {
        price->SetText("900");
    }
    // Fills in the current values at once, since the listener only reports later changes.
    RefreshLives(EnergyController::Instance().m_nEnergy, EnergyController::Instance().m_nCDTime);
}

void MoreLife::OnEnable()
{
    // The flag pairs each registration with one removal, so enabling twice does not register
    // twice.
    if (!m_Listening && m_EnergyListener) {
        AppMessenger::Instance().AddListener<int, int>(static_cast<int>(MessageDefines::EnergyRecovery),
                                                       m_EnergyListener);
        m_Listening = true;
    }
}

void MoreLife::OnDisable()
{
    if (m_Listening) {
        AppMessenger::Instance().RemoveListener<int, int>(static_cast<int>(MessageDefines::EnergyRecovery),
                                                          m_EnergyListener);
        m_Listening = false;
    }
}

void MoreLife::RefreshLives(int lives, int seconds)
{
    if (engine::Label* life = TxtLife.Get()) {
        life->SetText(std::to_string(lives));
    }
    if (engine::Label* time = TxtTime.Get()) {
        // Below the maximum the countdown is shown, at or above it the word for full. With a
        // maximum of 5, 4 lives show the time and 5 do not.
        time->SetText(lives < GameConfig::EnergyMax() ? StringTools::GetMinSecond(seconds)
                                                      : I18n::GetValueOr("Full", "Full"));
    }
}

void MoreLife::ShowEx(std::function<void()> closeCallback, bool withCoin)
{
    int order = 0;
    if (auto* canvas = GetGameObject().GetComponentInParent<engine::Canvas>()) {
        order = canvas->SortingOrder();
    }
    // One above the dialog's canvas, so the top area is drawn over it; closing passes -1.
    ScriptTool::ChangeMainUIFixedPageTopAreaOrder(order + 1);
    mCloseCallback = std::move(closeCallback);
    if (engine::Transform* coin = CoinTran.Get()) {
        coin->GetGameObject().SetActive(withCoin);
    }
    Show();
}

void MoreLife::Show()
{
    if (engine::Transform* holder = BtnAdTran.Get()) {
        if (auto* ad = holder->GetGameObject().GetComponentInChildren<engine::Button>(true)) {
            // Checked at each showing, because the availability of an advert can change in
            // between.
            ad->SetInteractable(AdMediationManager::Instance().IsCanShow());
        }
    }
    if (engine::Label* coins = TxtUserCoin.Get()) {
        // Read again here, so coins bought in the shop appear when the dialog returns.
        coins->SetText(std::to_string(UserData::m_nCoin()));
    }
    DialogBase::Show();
}

void MoreLife::Hide() { CloseForGood(true); }

void MoreLife::CloseForGood(bool animated)
{
    if (m_Closed) {
        return;
    }
    // Only its own entry is cleared, so a newer dialog stays registered.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
    // The hide animation may end after the dialog is gone, so finish goes through a reference it
    // can test.
    engine::Ref<MoreLife> self(this);
    auto finish = [self] {
        MoreLife* dialog = self.Get();
        if (dialog == nullptr) {
            return;
        }
        engine::Destroy(dialog->GetGameObject());
        // The callback runs once, then is gone.
        std::function<void()> callback = std::move(dialog->mCloseCallback);
        // A moved-from std::function has an unspecified value, hence the explicit reset.
        dialog->mCloseCallback = nullptr;
        if (callback) {
            callback();
        }
        ScriptTool::ChangeMainUIFixedPageTopAreaOrder(-1);
    };
    if (animated && Interactable()) {
        // Set before the animation starts, so a second close during it returns early and the
        // callback cannot run twice.
        m_Closed = true;
        DoHide(finish, false);
    } else if (!animated) {
        m_Closed = true;
        finish();
    }
}

// Drops the callback without running it, unlike CloseForGood.
void MoreLife::DirectClose()
{
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
    mCloseCallback = nullptr;
    DialogBase::Close();
}

void MoreLife::OnBtnCoinClick()
{
    if (!Interactable()) {
        return;
    }
    // The coins paid and the lives bought in one commit.
    engine::PrefsTransaction buy;
    // The price is passed as a negative amount; a false result means it was not paid and leads to
    // the shop.
    if (UserData::bAddCoin(-kCoinRefillPrice)) {
        if (engine::Label* coins = TxtUserCoin.Get()) {
            coins->SetText(std::to_string(UserData::m_nCoin()));
        }
        EnergyController::Instance().bAddEnergy(kCoinRefillLives);
        Hide();
        return;
    }
    // Hidden, not closed: it keeps its callback while the shop is open.
    DialogBase::DoHide(nullptr, false);
    engine::Ref<MoreLife> self(this);
    PurchaseShop::ShowView([self] {
        MoreLife* dialog = self.Get();
        if (dialog == nullptr) {
            return;
        }
        // Unlimited lives bought in the shop make the offer pointless, so the hidden dialog closes
        // without animation and its callback still runs.
        if (EnergyController::Instance().bIsEnergyViping()) {
            dialog->CloseForGood(false);
        } else {
            dialog->Show();
        }
    });
}

void MoreLife::OnBtnAdClick()
{
    if (!Interactable()) {
        return;
    }
    engine::Ref<MoreLife> self(this);
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [self] {
            // The life is granted before the dialog is checked, so the reward does not depend on
            // the dialog still existing.
            EnergyController::Instance().bAddEnergy(1);
            if (MoreLife* dialog = self.Get()) {
                dialog->Hide();
            }
        },
        nullptr, "LifeVideo");
}

void MoreLife::OnBtnCloseClock()
{
    if (Interactable()) {
        Hide();
    }
}

// OnItemAwake resolves these paths, so they must be read before it runs.
void MoreLife::ReadTemplate(engine::TemplateReader& reader, MoreLife& dialog)
{
    MoreLifePaths& p = dialog.m_Paths;
    reader("CoinTran", p.coinTran)("BtnAdTran", p.btnAdTran)("TxtUserCoin", p.txtUserCoin)("TxtLife", p.txtLife)(
        "TxtTime", p.txtTime)("TxtPrice", p.txtPrice)("BtnCoin", p.btnCoin)("BtnClose", p.btnClose)("CoinPrice",
                                                                                                    dialog.CoinPrice);
}
