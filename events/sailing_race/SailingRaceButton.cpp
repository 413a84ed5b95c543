/*
 * Turns the race manager's state into what the entry icon shows and opens. Once a second it reads
 * the configuration and progress for the time and the dot, while progress gains arrive as
 * notifications, so the "+N" does not wait for the next tick. It keeps no race state of its own
 * beyond the seconds last shown.
 */
#include "events/sailing_race/SailingRaceButton.h"

#include "events/EntryButtonParts.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/sailing_race/SailingRacePanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/ui_base/UIEventListener.h"

#include <optional>

void SailingRaceButton::OnItemStart()
{
    EntryButtonParts::BindReminder(*this, ReminderImage, TimeText);
    // The handler holds a Ref and tests it, so a tap delivered after the button is gone does
    // nothing.
    engine::Ref<SailingRaceButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
}

void SailingRaceButton::OnClick()
{
    if (!NetworkTools::CheckNetworkConnectState()) {
        return;
    }
    if (SailingRaceManager::Instance().IsJoin()) {
        SailingRacePanel::ShowView(false, true, false);
    } else {
        SailingRaceLauncherPanel::ShowView(false);
    }
}

void SailingRaceButton::OneSecondExecute()
{
    const SailingRaceManager& manager = SailingRaceManager::Instance();
    // A player not in a group always gets the dot; a racer gets it once progress equals
    // raceLevelCount.
    TimeRemaining = EntryButtonParts::ShowDotAndTime(ReminderImage.Get(), TimeText.Get(),
                                                     manager.IsJoin() ? manager.IsProgressFulfill() : true,
                                                     manager.Config().endTime);
}

std::vector<std::uint32_t>& SailingRaceButton::AddNotify()
{
    notifyList.push_back(NotifyConst::SailingRaceExpChange);
    return notifyList;
}

void SailingRaceButton::HandleNoti(const Notification& notification)
{
    // Other notifications yield no value here and are ignored.
    if (const std::optional<std::int32_t> value =
            EntryButtonParts::NotifiedValue(notification, NotifyConst::SailingRaceExpChange)) {
        PlayExpAni(*value);
    }
}

void SailingRaceButton::PlayExpAni(std::int32_t value) { EntryButtonParts::PlayExpAni(GetGameObject(), value); }
