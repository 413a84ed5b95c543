/*
 * Drives an entry icon that opens the race panel on a tap. OnItemStart fetches the dot and the
 * label, and OneSecondExecute then refreshes both from the race manager's state.
 */
#include "events/solo_race/SoloRaceButton.h"

#include "events/solo_race/SoloRaceManage.h"
#include "events/solo_race/SoloRacePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/PopIconUtil.h"
#include "services/DateTools.h"

namespace SoloRace {

void SoloRaceButton::OnItemStart()
{
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    TimeText = time;
    UIEventListener::Get(GetGameObject()).onClick = [](engine::GameObject&) { SoloRacePanel::ShowView(); };
    // Keeps the dot hidden until the first one-second pass decides whether it is due.
    if (ReminderImage) {
        ReminderImage->GetGameObject().SetActive(false);
    }
}

void SoloRaceButton::OneSecondExecute()
{
    const SoloRaceManage& manager = SoloRaceManage::Instance();
    if (ReminderImage) {
        ReminderImage->GetGameObject().SetActive(!manager.IsJoinAndNotEnd());
    }
    const auto& reply = manager.PlayerDataSoloRace().RespSoloRaceSignUp;
    // The reply is read only when joined. With an end of 5000 and a clock of 4400 the label
    // formats 600; past the end the value turns negative and is passed on unclamped.
    const std::int64_t end = manager.IsJoin() ? reply->racingEndTime : manager.SoloRaceConfig().endTime;
    TimeRemaining = end - DateTools::GetTimestampOrServerTime_10();
    if (TimeText) {
        TimeText->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}

void SoloRaceButton::PlayExpAni()
{
    engine::GameObject* star = GetGameObject().Find("popStarImg");
    PopIconUtil::PlayPopAni(star != nullptr ? &star->GetTransform() : nullptr, nullptr);
}

} // namespace SoloRace
