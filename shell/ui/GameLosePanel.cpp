/*
 * Offers a revive for coins or an advert before a loss becomes final. OnItemAwake binds the
 * children and picks the texts for the kind of failure, then RefreshPanel works out the price and
 * which buttons show. Declining first walks through the further pages that have items, and only
 * then closes into the fail screen. Price and page index are shared state: RefreshPanel sets them,
 * OnCoinRevive charges the price and OnDecline advances the page. Play-test runs revive without
 * coins or adverts and leave ReviveManager untouched when a button is tapped.
 */
#include "shell/ui/GameLosePanel.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "foundation/tools/EditPreviewBtn.h"
#include "home/I18n.h"
#include "home/LoadingAdUIPanel.h"
#include "services/GameConfig.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/LevelDataManager.h"
#include "shell/level/ReviveManager.h"
#include "shell/ui/ScreenBinder.h"
#include "shop/FailShop.h"
#include "shop/PurchaseShop.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsPlayTest() { return LevelDataManager::Instance().IsDebugRun(); }

// Accepts null, so callers can pass a child that the template lacks without checking it first.
void SetShown(engine::Label* label, bool shown)
{
    if (label != nullptr) {
        label->GetGameObject().SetActive(shown);
    }
}

void SetShown(engine::Button* button, bool shown)
{
    if (button != nullptr) {
        button->GetGameObject().SetActive(shown);
    }
}

} // namespace

// Stores the preview button's path for OnItemAwake, which binds it later. An empty path means that
// no preview button is looked up and none is reported missing.
void GameLosePanel::ReadTemplate(engine::TemplateReader& reader, GameLosePanel& panel)
{
    panel.m_Pages.ReadTemplate(reader, "m_CloseTips");
    std::string preview;
    reader("m_PreviewBtn", preview);
    panel.m_PreviewPath = preview;
}

void GameLosePanel::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    ScreenBinder bind(root, "GameLosePanel");
    bind(txt_title, "Frame/layout/TextTitle");
    bind(btn_close, "Frame/layout/BtnClose");
    bind(btn_reviveCoin, "Frame/layout/BotButtons/BtnContinue");
    bind(btn_reviveCoin2, "Frame/layout/BotButtons/BtnContinue2");
    bind(m_TxtPrice, "Frame/layout/BotButtons/BtnContinue/PriceRoot/TxtGold");
    bind(m_TxtDiscount, "Frame/layout/BotButtons/BtnContinue/PriceRoot/TxtDiscount");
    bind(m_TxtPrice2, "Frame/layout/BotButtons/BtnContinue2/PriceRoot/TxtGold");
    bind(m_TxtDiscount2, "Frame/layout/BotButtons/BtnContinue2/PriceRoot/TxtDiscount");
    bind(btn_reviveAd1, "Frame/layout/BotButtons/Button1");
    bind(m_FirstRoot1, "Frame/layout/Content/First/1");
    bind(m_FirstRoot2, "Frame/layout/Content/First/2");
    bind(m_FirstRoot3, "Frame/layout/Content/First/3");
    bind(m_failShop, "Frame/FailShop");
    if (!m_PreviewPath.empty()) {
        bind(m_PreviewBtn, m_PreviewPath);
    }
    m_Missing = bind.MissingPaths();
    // The list has to be assigned before this call, which is handed the same list.
    m_Pages.Bind(root, m_Missing);

    if (EditPreviewBtn* preview = m_PreviewBtn.Get()) {
        // While pressed, the mask and the frame step aside so the board shows.
        engine::Ref<engine::GameObject> mask(root.FindChild("Mask"));
        engine::Ref<engine::GameObject> frame(root.FindChild("Frame"));
        preview->OnPressDown = [mask, frame] {
            for (engine::GameObject* object : {mask.Get(), frame.Get()}) {
                if (object != nullptr) {
                    object->SetActive(false);
                }
            }
        };
        preview->OnPressUp = [mask, frame] {
            for (engine::GameObject* object : {mask.Get(), frame.Get()}) {
                if (object != nullptr) {
                    object->SetActive(true);
                }
            }
        };
    }
    if (engine::Button* close = btn_close.Get()) {
        close->OnClick().Subscribe([this] { OnDecline(); });
    }
    for (engine::Button* coin : {btn_reviveCoin.Get(), btn_reviveCoin2.Get()}) {
        if (coin != nullptr) {
            coin->OnClick().Subscribe([this] { OnCoinRevive(); });
        }
    }
    if (engine::Button* ad = btn_reviveAd1.Get()) {
        ad->OnClick().Subscribe([this] { OnAdRevive(); });
    }

    // Each of the three failure kinds turns on its own content root: StepOut the first, BombOut
    // the second, GateNone the third. The title tells only StepOut from the rest.
    const bool stepOut = GameRuntimeManager::Instance().FailType == FailType::StepOut;
    SetShown(btn_reviveAd1.Get(), stepOut);
    if (engine::GameObject* first = m_FirstRoot1.Get()) {
        first->SetActive(stepOut);
    }
    if (engine::GameObject* second = m_FirstRoot2.Get()) {
        second->SetActive(GameRuntimeManager::Instance().FailType == FailType::BombOut);
    }
    if (engine::GameObject* third = m_FirstRoot3.Get()) {
        third->SetActive(GameRuntimeManager::Instance().FailType == FailType::GateNone);
    }
    if (engine::Label* title = txt_title.Get()) {
        title->SetText(stepOut ? I18n::GetValueOr("Lose_OutOfSpace", "Out Of Space")
                               : I18n::GetValueOr("Lose_Failed", "You Failed"));
    }
    // Comes last because it settles the advert button by whether an advert can be shown and is
    // still on offer.
    RefreshPanel();
}

// Works everything out from the start, so it can run again after the shop closes. It also returns
// to the first page, so a player who had begun to decline starts over.
void GameLosePanel::RefreshPanel()
{
    m_Pages.ShowOnly(0);
    mTipIdx = 0;
    SetShown(m_TxtDiscount.Get(), false);
    SetShown(m_TxtDiscount2.Get(), false);
    GameRuntimeManager& run = GameRuntimeManager::Instance();
    ReviveManager& pricing = ReviveManager::Instance();
    const bool canShowAd = AdMediationManager::Instance().IsCanShow();
    bool adShown = canShowAd && run.ReviveAdCount() < pricing.GetExtraAd(ReviveType::Slot);
    // The index stays within 0 to 3, so from the third revive on the price no longer changes: 5
    // revives still read entry 3.
    const int revives = std::clamp(run.ReviveCount(), 0, 3);
    mRevivePrice = mRevivePriceList[static_cast<std::size_t>(revives)];
    const ReviveInfo info = pricing.GetReviveInfo(ReviveType::Slot);
    if (info.Enable) {
        // Discount is a factor in which 1 means full price, compared with a small tolerance
        // because it is a float. The full price goes into the discount labels before mRevivePrice
        // is overwritten. As the price is read from the list on each refresh, a discount is not
        // applied twice.
        if (std::fabs(info.Discount - 1.0f) > 1e-6f) {
            for (engine::Label* full : {m_TxtDiscount.Get(), m_TxtDiscount2.Get()}) {
                if (full != nullptr) {
                    full->SetText(std::to_string(mRevivePrice));
                    full->GetGameObject().SetActive(true);
                }
            }
            mRevivePrice = ReviveManager::DiscountedPrice(info.Discount, mRevivePrice);
        }
        // While the revive offer is enabled, its own HasAd replaces the limit on adverts per level
        // computed above.
        adShown = info.HasAd && canShowAd;
    }
    SetShown(btn_reviveAd1.Get(), adShown);
    for (engine::Label* price : {m_TxtPrice.Get(), m_TxtPrice2.Get()}) {
        if (price != nullptr) {
            price->SetText(std::to_string(mRevivePrice));
        }
    }
    // Exactly one of the two coin buttons is meant to show: the first beside the advert button,
    // the second when there is no advert. Both carry the same price and the same handler.
    SetShown(btn_reviveCoin.Get(), adShown);
    SetShown(btn_reviveCoin2.Get(), !adShown);
    m_Pages.Build(2);
    // OnDecline reads these entries to pass over pages without items.
    nextIdsMap[1] = m_Pages.PageHasItems(1);
    nextIdsMap[2] = m_Pages.PageHasItems(2);
    if (GameConfig::ShowFailShop) {
        if (FailShop* shop = m_failShop.Get()) {
            shop->GetGameObject().SetActive(true);
            shop->InitShopItems();
        }
    }
}

void GameLosePanel::OnDecline()
{
    if (!Interactable()) {
        return;
    }
    // Looks for the next page with items. With three pages, page 1 empty and page 2 filled, the
    // first tap goes from 0 to 2 and the second finds nothing further and closes the panel.
    for (int page = mTipIdx + 1; page < m_Pages.PageCount(); ++page) {
        const auto it = nextIdsMap.find(page);
        if (it != nextIdsMap.end() && it->second) {
            mTipIdx = page;
            m_Pages.ShowOnly(page);
            return;
        }
    }
    mTipIdx = m_Pages.PageCount();
    // The decline is recorded once, when the panel has closed.
    const bool playTest = IsPlayTest();
    Close([playTest] {
        if (!playTest) {
            ReviveManager::Instance().CloseRevive(ReviveType::Slot);
        }
        GameRuntimeManager::Instance().ShowLevelFail();
    });
}

void GameLosePanel::OnCoinRevive()
{
    if (!Interactable()) {
        return;
    }
    if (IsPlayTest()) {
        Close([] { GameRuntimeManager::Instance().GameRevive("StepCoin"); });
        return;
    }
    // The amount charged is the one RefreshPanel last put on the button. If the coins cannot be
    // taken, the shop opens and the panel refreshes when it closes, leaving the player to tap
    // again.
    if (UserData::bAddCoin(-mRevivePrice)) {
        Close([] { GameRuntimeManager::Instance().GameRevive("StepCoin"); });
        ReviveManager::Instance().MoneyRevive(ReviveType::Slot);
        return;
    }
    engine::Ref<GameLosePanel> self(this);
    PurchaseShop::ShowView([self] {
        if (GameLosePanel* panel = self.Get()) {
            panel->RefreshPanel();
        }
    });
}

// The revive happens only in the advert callback and only if the panel still exists. Otherwise
// neither the ladder nor the level changes from here.
void GameLosePanel::OnAdRevive()
{
    if (!Interactable()) {
        return;
    }
    if (IsPlayTest()) {
        Close([] { GameRuntimeManager::Instance().GameRevive("StepVideo"); });
        return;
    }
    engine::Ref<GameLosePanel> self(this);
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [self] {
            if (GameLosePanel* panel = self.Get()) {
                // The ladder moves only for an advert that was watched: one that never came, or
                // failed, leaves the offer where it was.
                ReviveManager::Instance().AdRevive(ReviveType::Slot);
                panel->Close([] { GameRuntimeManager::Instance().GameRevive("StepVideo"); });
            }
        },
        nullptr, "VideoRevive_Space");
}
