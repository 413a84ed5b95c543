/*
 * Drives the icons that lead to the offer screens. OnItemStart binds the dot, the time label and
 * the tap; after that, each OneSecondExecute call reads the event's manager and writes the time
 * left, and some icons update their dot there too. The icons keep no event data beyond the last
 * computed time, so a changed configuration shows at the next call. ThreeBoxButton also refreshes
 * on a notification and after its pop animation.
 */
#include "shop/OfferEventButtons.h"

#include "shop/ContinuousGiftManager.h"
#include "shop/ContinuousGiftPanel.h"
#include "shop/ContinuousGiftVerticalManager.h"
#include "shop/ContinuousGiftVerticalPanel.h"
#include "shop/ConvertStoreManager.h"
#include "shop/ConvertStorePanel.h"
#include "shop/GiftPackManager.h"
#include "shop/GiftPackPanel.h"
#include "shop/ThreeBoxManager.h"
#include "shop/ThreeBoxView.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "events/EntryButtonParts.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/PopIconUtil.h"
#include "services/DateTools.h"

void OfferEventButton::OnItemStart()
{
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    TimeText = time;
    // The handler holds a Ref and tests it on each tap, so a tap that arrives after the button is
    // gone does nothing.
    engine::Ref<OfferEventButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
}

void OfferEventButton::ShowTime(std::int64_t endTime)
{
    // With endTime 1000 and a clock of 940 this gives 59, and it reaches 0 one second before
    // endTime. The value is kept even when no label was found.
    TimeRemaining = endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (TimeText) {
        TimeText->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}

void OfferEventButton::ShowReminder(bool shown)
{
    if (ReminderImage) {
        ReminderImage->GetGameObject().SetActive(shown);
    }
}

void OfferEventButton::PlayGain(std::int32_t value) { EntryButtonParts::PlayExpAni(GetGameObject(), value); }

// ----- gift pack -----

void GiftPackButton::OnClick()
{
    if (NetworkTools::CheckNetworkConnectState()) {
        GiftPackPanel::ShowView(false);
    }
}

void GiftPackButton::OneSecondExecute() { ShowTime(GiftPackManager::Instance().GiftPackConfig().endTime); }

// ----- three boxes -----

void ThreeBoxButton::OnItemStart()
{
    // The base must bind the label and the dot first: Refresh writes to both, and the null checks
    // would silently skip them.
    OfferEventButton::OnItemStart();
    if (engine::GameObject* progress = GetGameObject().Find("ImgProgress/ImgFill")) {
        m_Progress = progress->GetComponent<engine::Image>();
    }
    Refresh();
}

void ThreeBoxButton::OnClick() { ThreeBoxView::ShowView(); }

void ThreeBoxButton::Refresh()
{
    const ThreeBoxManager& manager = ThreeBoxManager::Instance();
    ShowTime(manager.Config().endTime);
    if (m_Progress) {
        m_Progress->SetFillAmount(manager.GetStageProgress());
    }
    ShowReminder(manager.CanGetReward());
}

void ThreeBoxButton::PlayExpAni()
{
    engine::GameObject* star = GetGameObject().Find("popStarImg");
    engine::Ref<ThreeBoxButton> self(this);
    PopIconUtil::PlayPopAni(star != nullptr ? &star->GetTransform() : nullptr, [self] {
        if (self) {
            self->Refresh();
        }
    });
}

std::vector<std::uint32_t>& ThreeBoxButton::AddNotify()
{
    // HandleNoti acts on this name only, so following another notification takes an entry here and
    // a branch there.
    notifyList.push_back(NotifyConst::ThreeBoxChange);
    return notifyList;
}

void ThreeBoxButton::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::ThreeBoxChange) {
        Refresh();
    }
}

// Updates the time alone; the fill and the dot wait for Refresh, which runs at start, on
// ThreeBoxChange and after the pop.
void ThreeBoxButton::OneSecondExecute() { ShowTime(ThreeBoxManager::Instance().Config().endTime); }

// ----- the gift chains -----

void ContinuousGiftButton::OnClick() { ContinuousGiftPanel::ShowView(); }

void ContinuousGiftButton::OneSecondExecute()
{
    const auto& config = ContinuousGiftManager::Instance().ContinuousGiftConfig();
    ShowTime(config.endTime);
    ShowReminder(config.IsGetReward());
}

void ContinuousGiftVerticalButton::OnClick() { ContinuousGiftVerticalPanel::ShowView(); }

void ContinuousGiftVerticalButton::OneSecondExecute()
{
    const auto& config = ContinuousGiftVerticalManager::Instance().ContinuousGiftVerticalConfig();
    ShowTime(config.endTime);
    ShowReminder(config.IsGetReward());
}

// ----- exchange store -----

void ConvertStoreButton::OnClick()
{
    if (NetworkTools::CheckNetworkConnectState()) {
        ConvertStorePanel::ShowView(false);
    }
}

void ConvertStoreButton::ReminderImageState()
{
    const ConvertStoreManager& manager = ConvertStoreManager::Instance();
    // The dot shows when either the final award can be fetched or something can be converted; the
    // second check runs only if the first is false.
    ShowReminder(manager.CheckCanFetchFinalAward() || manager.CheckCanConvert());
}

void ConvertStoreButton::UpdateTimerText() { ShowTime(ConvertStoreManager::Instance().StoreConfig().endTime); }

void ConvertStoreButton::OneSecondExecute()
{
    ReminderImageState();
    UpdateTimerText();
}

std::vector<std::uint32_t>& ConvertStoreButton::AddNotify()
{
    notifyList.push_back(NotifyConst::ConvertStoreChange);
    return notifyList;
}
