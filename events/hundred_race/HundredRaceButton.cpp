/*
 * Runs the race's entry button: a tap opens the sign-up dialog or the race map, and a tick each
 * second updates the reminder and the time left. CheckCanApply steers both, so the reminder is lit
 * whenever a tap would lead to the sign-up.
 */
#include "events/hundred_race/HundredRaceButton.h"

#include "events/hundred_race/HundredRaceApply.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/hundred_race/HundredRacePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "services/DateTools.h"

void HundredRaceButton::OnItemStart()
{
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    TimeText = time;
    engine::Ref<HundredRaceButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
}

void HundredRaceButton::OnClick()
{
    // Without a connection the tap ends here and neither view opens.
    if (!NetworkTools::CheckNetworkConnectState()) {
        return;
    }
    if (HundredRaceManager::Instance().CheckCanApply()) {
        HundredRaceApply::ShowView();
    } else {
        HundredRacePanel::ShowView(nullptr);
    }
}

void HundredRaceButton::OneSecondExecute()
{
    const HundredRaceManager& manager = HundredRaceManager::Instance();
    if (ReminderImage) {
        ReminderImage->GetGameObject().SetActive(manager.CheckCanApply() || manager.CheekFetchFinalAward());
    }
    // One second is taken off the difference: an end time of 1000 at time 989 leaves 10.
    TimeRemaining = manager.HundredRaceConfig().endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (TimeText) {
        TimeText->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}
