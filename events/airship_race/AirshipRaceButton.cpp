/*
 * Draws the race's entry icon and keeps it in step with AirshipRaceManager. Start-up collects the
 * phase pictures and shows the one for the current phase; OneSecondExecute then swaps it when the
 * phase changes and refreshes the red dot and the time left. Progress changes arrive as
 * notifications from AirshipRaceManager::AddProgress and end in PlayExpAni. ShowIcon chooses by
 * oldPhasesId alone, so that field must be set before the call.
 */
#include "events/airship_race/AirshipRaceButton.h"

#include "events/airship_race/AirshipRaceLauncherPanel.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/airship_race/AirshipRacePanel.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/SpriteRef.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/PopIconUtil.h"
#include "services/DateTools.h"

#include <algorithm>
#include <any>
#include <string>

// List position i stands for phase i + 1 in ShowIcon, so the template must number its icons from 1
// without a gap: a child that is not found adds no entry and the later ones move up.
void AirshipRaceButton::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    for (int phase = 1; phase <= AirshipRace::kLastPhase; ++phase) {
        if (engine::GameObject* icon = self.Find("Img_Icon" + std::to_string(phase))) {
            Img_Icons.emplace_back(icon->GetComponent<engine::Image>());
        }
        if (engine::GameObject* skeleton = self.Find("Ske_Icon" + std::to_string(phase))) {
            mSkes.emplace_back(skeleton->GetComponent<engine::SkeletonGraphic>());
        }
    }
}

void AirshipRaceButton::OnItemStart()
{
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    TimeText = time;
    engine::Ref<AirshipRaceButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
    // Id 0 asks for the item of the player's current phase; when the configuration has none, the
    // icon of phase 1 is shown.
    const auto* phase = AirshipRaceManager::Instance().GetPhasesConfigItemById(0);
    oldPhasesId = phase != nullptr ? phase->phasesId : 1;
    ShowIcon();
}

void AirshipRaceButton::OnClick()
{
    if (AirshipRaceManager::Instance().IsJoin()) {
        AirshipRacePanel::ShowView(false, true, false);
    } else {
        AirshipRaceLauncherPanel::ShowView(false);
    }
}

void AirshipRaceButton::ShowIcon()
{
    // Phase 2 gives index 1. The max keeps a phase of 0 from wrapping to a huge unsigned index,
    // which would hide every icon.
    const auto index = static_cast<std::size_t>(std::max(oldPhasesId - 1, 0));
    if (!mSkes.empty()) {
        for (std::size_t i = 0; i < mSkes.size(); ++i) {
            if (mSkes[i]) {
                mSkes[i]->GetGameObject().SetActive(i == index);
            }
        }
        return;
    }
    for (std::size_t i = 0; i < Img_Icons.size(); ++i) {
        if (Img_Icons[i]) {
            Img_Icons[i]->GetGameObject().SetActive(i == index);
        }
    }
}

void AirshipRaceButton::OneSecondExecute()
{
    const AirshipRaceManager& manager = AirshipRaceManager::Instance();
    // Without an item for the phase the icon and the dot stay as they are, while the time below
    // still runs.
    if (const auto* phase = manager.GetPhasesConfigItemById(0)) {
        if (phase->phasesId != oldPhasesId) {
            oldPhasesId = phase->phasesId;
            ShowIcon();
        }
        if (ReminderImage) {
            ReminderImage->GetGameObject().SetActive(!manager.IsJoin() || manager.IsProgressFulfill());
        }
    }
    // With endTime 1000 and the clock at 940 this gives 59; it turns negative once the race is
    // over.
    TimeRemaining = manager.Config().endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (TimeText) {
        TimeText->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}

std::vector<std::uint32_t>& AirshipRaceButton::AddNotify()
{
    notifyList.push_back(NotifyConst::AirshipRaceExpChange);
    return notifyList;
}

void AirshipRaceButton::HandleNoti(const Notification& notification)
{
    if (notification.name != NotifyConst::AirshipRaceExpChange || notification.param.empty() ||
        !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // any_cast matches the exact type only, so senders must pass a std::int32_t, as AddProgress
    // does; other types are ignored.
    if (const auto* value = std::any_cast<std::int32_t>(&notification.param.front())) {
        PlayExpAni(*value);
    }
}

// After delay the text fades in over 0.2 s, starts to rise at 0.5 s, fades out from 0.8 s to 1.1 s
// and is hidden when the rise ends at 1.2 s.
void AirshipRaceButton::PlayExpAni(std::int32_t exp)
{
    engine::GameObject& self = GetGameObject();
    float delay = 0.0f;
    if (engine::GameObject* star = self.Find("popStarImg")) {
        if (star->ChildCount() > 0) {
            engine::GameObject* first = star->GetChild(0);
            auto* image = first->GetComponent<engine::Image>();
            auto* sprites = first->GetComponent<SpriteRef>();
            if (image != nullptr && sprites != nullptr && sprites->SpriteCount() > 0) {
                const int phase = AirshipRaceManager::Instance().PlayerData().PhasesId();
                // A list shorter than the phases falls back to its last sprite: with two sprites,
                // phase 3 shows the second.
                image->SetSprite(sprites->GetSprite(std::clamp(phase - 1, 0, sprites->SpriteCount() - 1)));
            }
        }
        // The text starts 1.5 s before the star animation ends, or at once for a shorter one: 2.0
        // s gives a delay of 0.5 s.
        delay = std::max(PopIconUtil::PlayPopAni(&star->GetTransform(), nullptr) - 1.5f, 0.0f);
    }
    engine::GameObject* text = self.Find("ExpText");
    auto* label = text != nullptr ? text->GetComponent<engine::Label>() : nullptr;
    if (label == nullptr) {
        return;
    }
    label->SetText("+" + std::to_string(exp));
    text->SetActive(true);
    // Tweens of an earlier pop are stopped before alpha and height are reset, or they would go on
    // changing the values set here.
    engine::Tweens::Kill(*label);
    engine::Color colour = label->GetColor();
    colour.a = 0.0f;
    label->SetColor(colour);
    engine::Tweens::Fade(*label, 1.0f, 0.2f).SetDelay(delay);
    engine::Tweens::Fade(*label, 0.0f, 0.3f).SetDelay(delay + 0.8f);
    engine::Transform& transform = text->GetTransform();
    engine::Tweens::Kill(transform);
    engine::Vector3 local = transform.LocalPosition();
    local.y = 0.0f;
    transform.SetLocalPosition(local);
    engine::Ref<engine::GameObject> shown(*text);
    engine::Tweens::LocalMoveY(transform, 50.0f, 0.7f).SetDelay(delay + 0.5f).OnComplete([shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}
