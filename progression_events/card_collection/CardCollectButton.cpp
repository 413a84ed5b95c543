/*
 * Wires the entry button to its tap and sets the reminder when the item starts, then lets a
 * per-second tick decide when the button disappears. A tap has to pass the manager's check before
 * it opens the main screen. The seen flag lives in the manager's saved player data, which is what
 * keeps the reminder off on later starts.
 */
#include "progression_events/card_collection/CardCollectButton.h"

#include "progression_events/card_collection/CardCollectMainPanel.h"
#include "progression_events/card_collection/CardCollectManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/ui_base/UIEventListener.h"
#include "services/DateTools.h"

void CardCollectButton::OnItemStart()
{
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    engine::Ref<CardCollectButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
    if (ReminderImage) {
        ReminderImage->GetGameObject().SetActive(!CardCollectManager::Instance().PlayerData().haveEnterActivity);
    }
}

void CardCollectButton::OnClick()
{
    CardCollectManager& manager = CardCollectManager::Instance();
    // A refused tap leaves before the flag is set, so the reminder stays for a later tap.
    if (!manager.IsShowIcon(true)) {
        return;
    }
    CardCollectMainPanel::ShowView();
    manager.PlayerData().haveEnterActivity = true;
    manager.Save();
    if (ReminderImage) {
        ReminderImage->GetGameObject().SetActive(false);
    }
}

void CardCollectButton::OneSecondExecute()
{
    // With an end time of 1000, a clock of 998 leaves 1 and the button stays; 999 leaves 0 and
    // hides it.
    TimeRemaining = CardCollectManager::Instance().Config().endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (TimeRemaining <= 0) {
        GetGameObject().SetActive(false);
    }
}
