/*
 * Decides whether one entry of an offer sequence is due and tries to open its screen, handing the
 * screen a callback that moves the sequence on. HomeSeqBegin starts the home sequence; HomeSeqNext
 * and FailSeqNext serve as those callbacks. Run itself sends no event when it answers false, so
 * moving on is then up to the caller.
 */
#include "home/WorkflowHelper.h"

#include "home/ActFreeCoin.h"
#include "services/GameConfig.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/systems/WorkflowSystem.h"
#include "shop/ContinuousGiftManager.h"
#include "shop/ContinuousGiftPanel.h"
#include "shop/ContinuousGiftVerticalManager.h"
#include "shop/ContinuousGiftVerticalPanel.h"
#include "shop/DiscountGiftPanel.h"
#include "shop/GiftPackManager.h"
#include "shop/GiftPackPanel.h"
#include "shop/GoldReserveTip.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/LimitedTimePackView.h"
#include "shop/PickOneManager.h"
#include "shop/PickOneView.h"
#include "shop/RemoveAdManager.h"
#include "shop/RemoveAdView.h"

void WorkflowHelper::HomeSeqBegin() { AppArchitecture::Interface().SendEvent(EvtWorkflowHomeSeqBegin{}); }

void WorkflowHelper::HomeSeqNext() { AppArchitecture::Interface().SendEvent(EvtWorkflowHomeSeqNext{}); }

void WorkflowHelper::FailSeqNext() { AppArchitecture::Interface().SendEvent(EvtWorkflowFailSeqNext{}); }

bool WorkflowHelper::Run(const WorkInfo& info)
{
    // The override replaces the due checks as well as the screens.
    if (s_RunOverride) {
        return s_RunOverride(info);
    }
    const std::function<void()> homeNext = &WorkflowHelper::HomeSeqNext;
    // The pick-one and limited-time offers also run in the lose screen's sequence.
    const auto sceneNext = [&info, &homeNext]() -> std::function<void()> {
        // Fail gets FailSeqNext, anything else HomeSeqNext; with the wrong one, closing the offer
        // would advance the other sequence.
        return info.Scene == SceneType::Fail ? std::function<void()>(&WorkflowHelper::FailSeqNext) : homeNext;
    };
    const bool knownScene = info.Scene == SceneType::Home || info.Scene == SceneType::Fail;
    switch (info.Type) {
    case WorkType::RemoveAdGift:
        // In each case ShowSeq stands last in the && chain, so a screen is tried only once the
        // conditions before it hold; moving it forward could open an offer that is not due. The
        // level bound is inclusive.
        return !RemoveAdManager::Instance().IsAdRemoved() && GameConfig::ShowRemoveAd &&
               UserData::PlayLevel() >= GameConfig::MainUIUnlockRemoveAdAndAddCoin && RemoveAdView::ShowSeq(homeNext);
    case WorkType::BeginnerGift: return UserData::IsDiscountGiftOpen() && DiscountGiftPanel::ShowSeq(homeNext);
    case WorkType::ContinuousGiftNew:
        return ContinuousGiftManager::Instance().IsShowIcon(true) && ContinuousGiftPanel::ShowSeq(homeNext);
    case WorkType::ContinuousGift:
        return ContinuousGiftVerticalManager::Instance().ContinuousGiftVerticalConfig().IsShowIcon() &&
               ContinuousGiftVerticalPanel::ShowSeq(homeNext);
    case WorkType::PickOne: {
        const bool show = PickOneManager::Instance().PickOneConfig().IsShowIcon();
        // Outside Home and Fail the icon check alone is the answer and ShowSeq is not called.
        return knownScene ? show && PickOneView::ShowSeq(sceneNext()) : show;
    }
    case WorkType::LimitedTimePack: {
        const bool show = LimitedTimePackManager::Instance().Config().IsShowIcon();
        return knownScene ? show && LimitedTimePackView::ShowSeq(sceneNext()) : show;
    }
    case WorkType::GoldReserveFull:
        return UserData::GoldReserveIsStarting() && UserData::IsCanGetAmassReward() &&
               GoldReserveTip::ShowSeq(homeNext);
    case WorkType::FreeCoin:
        // Floor 4 still qualifies; from floor 5 on the offer is not shown.
        return UserData::IsOpenActFreeCoin() && UserData::ActFreeCoinCurFloor() <= 4 && ActFreeCoin::ShowSeq(homeNext);
    case WorkType::GiftPack: return GiftPackManager::Instance().IsShowIcon(true) && GiftPackPanel::ShowSeq(homeNext);
    }
    // Reached only by a type without a case above.
    return false;
}
