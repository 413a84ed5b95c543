/*
 * Runs the shop dialog from loading to destruction. ShowView reuses the dialog held in mInstance
 * or loads one, and Show then empties and rebuilds the list, plays the opening and keeps the
 * opener's callback. While the dialog is enabled, energy messages reach RefreshEnergy or
 * EnergyVIP, which rewrite the header's lives. Closing goes through Hide, whose end step clears
 * mInstance, destroys the object and only then calls the opener.
 */
#include "shop/PurchaseShop.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/EnergyController.h"
#include "home/I18n.h"
#include "home/MainUIPanel.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "services/GameConfig.h"
#include "services/UserData.h"

#include <string>
#include <utility>

namespace {

constexpr float kHeaderFade = 0.3f;

void ShowLifeSprite(engine::Image* icon, const char* name)
{
    if (icon == nullptr) {
        return;
    }
    // The sprite must be set before SetNativeSize, which takes the icon's size from the sprite it
    // holds.
    icon->SetSprite(SpritesTool::GetSpriteByName(name, "ImgAtlas", false));
    icon->SetNativeSize();
}

} // namespace

void PurchaseShop::ShowView(std::function<void()> closeCallback)
{
    if (!mInstance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kPath);
        // Both a screen that did not load and one without the component end here as null.
        // mInstance then stays empty, so the next call tries the load again, and closeCallback is
        // not run.
        PurchaseShop* shop = screen != nullptr ? screen->GetComponent<PurchaseShop>() : nullptr;
        if (shop == nullptr) {
            engine::Log::Error(std::string("[PurchaseShop] ") + kPath + " has no PurchaseShop");
            return;
        }
        mInstance = shop;
    }
    mInstance->Show(std::move(closeCallback));
}

void PurchaseShop::OnItemAwake()
{
    // Set here as well as in ShowView, so Instance() already answers while the rest of the setup
    // runs.
    mInstance = this;
    engine::GameObject& root = GetGameObject();
    if (engine::GameObject* top = root.Find("Frame/ImgTop")) {
        TopCanvasGroup = top->GetComponent<engine::FadeGroup>();
    }
    Bind<engine::Transform>(ScrollContent, root, "Frame/ScrollView/Viewport/Content", kAtPath);
    Bind<engine::Transform>(m_CoinTrans, root, "Frame/ImgTop/ImgCoin", kAtPath);
    Bind<engine::Transform>(m_ButTrans, root, "Frame/ImgTop/ButTarget", kAtPath);
    Bind<engine::TextGraphic>(m_LiftText, root, "Frame/ImgTop/ImgLife/TxtLife", kAtPath);
    Bind<engine::TextGraphic>(m_LiftTimeText, root, "Frame/ImgTop/ImgLife/TxtTime", kAtPath);
    Bind<engine::Image>(m_LifeIcon, root, "Frame/ImgTop/ImgLife/ImgIcon", kAtPath);
    m_ImgAddObj = root.Find("Frame/ImgTop/ImgLife/ImgAdd");
    Bind<engine::TextGraphic>(TxtUserCoin, root, "Frame/ImgTop/ImgCoin/Txt", kAtPath);
    Bind<engine::TextGraphic>(m_FlowerText, root, "Frame/ImgTop/ImgFlower/Txt", kAtPath);
    // A missing part is only logged and the setup goes on; Show tests ScrollContent again before
    // it clears the list.
    if (!ScrollContent || !m_CoinTrans || !TxtUserCoin) {
        engine::Log::Error("[PurchaseShop] the template lacks the list content or the coin counter");
    }
    if (auto* close = Lookup<engine::Button>(root, "Frame/ImgTop/BtnClose", kAtPath)) {
        close->OnClick().Subscribe([this] { OnCloseClick(); });
    }
    m_Catalogue->Bind(ScrollContent.Get(), TxtUserCoin.Get());
    // The shop can be open without a home page, so Existing() is tested before the page is told.
    m_Catalogue->onRemoveAdBought = [] {
        if (MainUIPanel* home = MainUIPanel::Existing()) {
            home->RemoveAdSuccess();
        }
    };
}

void PurchaseShop::OnItemDestroy()
{
    // Does nothing when OnDisable has already stopped the listening.
    Listen(false);
    // Only the dialog that mInstance points to may clear it; otherwise a late destruction would
    // forget a newer dialog.
    if (mInstance.Get() == this) {
        mInstance = nullptr;
    }
}

void PurchaseShop::OnEnable()
{
    Listen(true);
    DialogBaseEx::OnEnable();
}

void PurchaseShop::OnDisable() { Listen(false); }

void PurchaseShop::Listen(bool on)
{
    // Makes repeated calls harmless: listeners are added once for each switch on and removed once
    // for each switch off, whichever of OnEnable, OnDisable and OnItemDestroy comes first.
    if (on == m_Listening) {
        return;
    }
    m_Listening = on;
    m_Catalogue->RegisterListeners(on);
    engine::Messenger& messenger = AppMessenger::Instance();
    // Adding and removing name the same object and method, so that the removal matches what was
    // added. Change both directions together.
    messenger.AddOrRemoveListener<int, int>(static_cast<int>(MessageDefines::EnergyRecovery),
                                            engine::Delegate<void(int, int)>::Of(this, &PurchaseShop::OnEnergyRecovery),
                                            on);
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::EnergyVip),
                                       engine::Delegate<void(int)>::Of(this, &PurchaseShop::OnEnergyVip), on);
}

void PurchaseShop::Show(std::function<void()> closeCallback)
{
    engine::GameObject& root = GetGameObject();
    Bind<engine::Transform>(m_FlowerTrans, root, "Frame/ImgTop/ImgFlower", kAtPath);
    Bind<engine::Transform>(m_EnergyTrans, root, "Frame/ImgTop/ImgLife", kAtPath);
    // Built anew on every opening.
    if (engine::Transform* content = ScrollContent.Get()) {
        // Taken out of the list at once, so that the new entries are the only ones found by name.
        for (std::size_t i = content->ChildCount(); i > 0; --i) {
            // Walking from the end keeps the remaining indices valid as entries leave the list:
            // with 3 children, i runs 3, 2, 1 and takes indices 2, 1, 0. The unsigned i stops at 0
            // and never wraps.
            engine::Transform* old = content->GetChild(i - 1);
            old->SetParent(nullptr, false);
            engine::Destroy(old->GetGameObject());
        }
    }
    m_Catalogue->BuildList();
    ShowEx();
    if (engine::FadeGroup* header = TopCanvasGroup.Get()) {
        // A fade-out left from an earlier Hide would otherwise keep pulling the alpha towards 0
        // against the new fade-in.
        engine::Tweens::Kill(*header);
        header->SetAlpha(0.0f);
        engine::Tweens::Fade(*header, 1.0f, kHeaderFade);
    }
    mCloseCallback = std::move(closeCallback);
    if (engine::TextGraphic* flowers = m_FlowerText.Get()) {
        flowers->SetText(std::to_string(UserData::m_nFlower()));
    }
    // Show writes the flower count itself but not the lives; those texts are written by
    // RefreshEnergy and EnergyVIP when an energy message arrives.
    EnergyController::Instance().BroadcaseMsg();
}

void PurchaseShop::OnCloseClick()
{
    if (!Interactable()) {
        return;
    }
    // With a reward tip showing, the tip is closed first and the coin and energy calls pass 0, so
    // this path grants nothing. The dialog then closes in the same tap.
    if (CommonHomeGetRewardTip::IsShow()) {
        CommonHomeGetRewardTip::TryClose();
        UserData::bAddCoin(0);
        EnergyController::Instance().AddEnergyVipTime(0, true);
    }
    Hide();
}

void PurchaseShop::Hide()
{
    // The end step runs later and may find the dialog already destroyed, so it holds a Ref and
    // tests it instead of using this.
    engine::Ref<PurchaseShop> self(this);
    DoHide(
        [self] {
            if (!self) {
                return;
            }
            PurchaseShop* shop = self.Get();
            // The callback is moved to a local because the member goes away with the dialog.
            // mInstance is cleared before the call, so a callback that opens the shop again loads
            // a new dialog instead of reusing the one being destroyed.
            std::function<void()> callback = std::move(shop->mCloseCallback);
            shop->mCloseCallback = nullptr;
            mInstance = nullptr;
            engine::Destroy(shop->GetGameObject());
            if (callback) {
                callback();
            }
        },
        false);
    // The header has its own fade beside DoHide's animation, just as Show fades it in separately.
    if (engine::FadeGroup* header = TopCanvasGroup.Get()) {
        engine::Tweens::Fade(*header, 0.0f, kHeaderFade);
    }
}

void PurchaseShop::RefreshEnergy(std::int32_t nEnergy, std::int32_t nCDTime)
{
    if (engine::TextGraphic* count = m_LiftText.Get()) {
        count->SetText(std::to_string(nEnergy));
    }
    ShowLifeSprite(m_LifeIcon.Get(), "life");
    if (engine::TextGraphic* time = m_LiftTimeText.Get()) {
        // The countdown shows only below the cap: with a cap of 5, 4 lives show the time and 5
        // show "Full", whatever nCDTime holds.
        time->SetText(nEnergy < GameConfig::EnergyMax() ? StringTools::GetMinSecond(nCDTime)
                                                        : I18n::GetValueOr("Full", "Full"));
    }
    if (engine::GameObject* add = m_ImgAddObj.Get()) {
        add->SetActive(false);
    }
}

// Sets the same four parts as RefreshEnergy (count, icon, time, add mark), so either can follow
// the other without leaving traces of the previous state.
void PurchaseShop::EnergyVIP(std::int32_t nCDTime)
{
    if (engine::TextGraphic* count = m_LiftText.Get()) {
        count->SetText("");
    }
    ShowLifeSprite(m_LifeIcon.Get(), "life_infinite");
    if (engine::TextGraphic* time = m_LiftTimeText.Get()) {
        time->SetText(StringTools::GetMinSecond(nCDTime));
    }
    if (engine::GameObject* add = m_ImgAddObj.Get()) {
        add->SetActive(false);
    }
}
