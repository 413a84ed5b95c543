/*
 * Links the icon to SpaceTripManager, which owns the state shown here. Start-up binds the picture,
 * label and tap; after that the per-second refresh reads the saved ball count and end time, while
 * a ball notification only starts the animation.
 */
#include "progression_events/space_trip/SpaceTripButton.h"

#include "events/EntryButtonParts.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "progression_events/space_trip/SpaceTripPanel.h"

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/ui_base/UIEventListener.h"

#include <optional>

void SpaceTripButton::OnItemStart()
{
    EntryButtonParts::BindReminder(*this, ReminderImage, TimeText);
    engine::Ref<SpaceTripButton> self(this);
    // The listener holds a Ref and tests it, so a tap that arrives once the button is gone does
    // nothing.
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
    // Run once by hand so that the dot and the time are right at once, not a second later.
    OneSecondExecute();
}

void SpaceTripButton::OnClick()
{
    engine::Log::Info("TODO  打开SpaceTripPanel界面");
    if (NetworkTools::CheckNetworkConnectState()) {
        SpaceTripPanel::ShowView();
    }
}

void SpaceTripButton::OneSecondExecute()
{
    SpaceTripManager& manager = SpaceTripManager::Instance();
    TimeRemaining = EntryButtonParts::ShowDotAndTime(ReminderImage.Get(), TimeText.Get(),
                                                     manager.PlayerData().ballCount > 0, manager.Config().endTime);
}

std::vector<std::uint32_t>& SpaceTripButton::AddNotify()
{
    notifyList.push_back(NotifyConst::SpaceTripBallCountChange);
    notifyList.push_back(NotifyConst::SpaceTripMultipleChange);
    return notifyList;
}

void SpaceTripButton::HandleNoti(const Notification& notification)
{
    // The value is the number of balls added, not the new total; for another notification the
    // optional is empty.
    if (const std::optional<std::int32_t> value =
            EntryButtonParts::NotifiedValue(notification, NotifyConst::SpaceTripBallCountChange)) {
        PlayExpAni(*value);
    }
}

void SpaceTripButton::PlayExpAni(std::int32_t value) { EntryButtonParts::PlayExpAni(GetGameObject(), value); }
