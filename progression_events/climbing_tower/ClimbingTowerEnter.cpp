/*
 * Draws the tower's entry icon from the manager's state and animates its fill. A
 * ClimbingTowerExpChange notification runs HandleNoti, PlayExpAni and, after a delay,
 * AddProgressAni, which grows the fill and then clears the manager's temp score. LoseProgressAni
 * hands the fill over to OneFrameExecute for good, and InitProgress keeps its hands off it from
 * then on.
 */
#include "progression_events/climbing_tower/ClimbingTowerEnter.h"

#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"
#include "progression_events/climbing_tower/ClimbingTowerPoster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/PopIconUtil.h"
#include "services/DateTools.h"

#include <algorithm>
#include <cmath>

// Progress 3 toward 5 gives 0.6 and 7 toward 5 gives 1. The casts come before the division, which
// would otherwise drop the fraction.
float ClimbingTowerEnter::FillOf(std::int32_t progress, std::int32_t target)
{
    if (target <= 0) {
        return 1.0f;
    }
    return std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.0f, 1.0f);
}

void ClimbingTowerEnter::OnItemAwake()
{
    if (engine::Transform* fill = EngineExtension::FindChildByChild(GetTransform(), "ImgFill")) {
        ImgFill = fill->GetGameObject().GetComponent<engine::Image>();
    }
}

void ClimbingTowerEnter::OnItemStart()
{
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    TimeText = time;
    // The handler keeps a Ref and tests it at click time, since it is stored outside this
    // component.
    engine::Ref<ClimbingTowerEnter> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
    InitProgress();
}

void ClimbingTowerEnter::OnClick()
{
    if (ClimbingTowerMgr::Instance().IsJoin()) {
        ClimbingTowerPanel::ShowView();
    } else {
        ClimbingTowerPoster::ShowView();
    }
}

void ClimbingTowerEnter::InitProgress()
{
    const ClimbingTowerMgr& manager = ClimbingTowerMgr::Instance();
    if (ImgFill && !m_Losing) {
        engine::Tweens::Kill(*ImgFill);
        // The temp score holds wins not yet animated: progress 3 with 1 pending and a target of 5
        // shows 0.4, and AddProgressAni later grows it to 0.6.
        ImgFill->SetFillAmount(FillOf(manager.GetCurProgress() - manager.GetTempScore(), manager.GetCurTarget()));
    }
}

void ClimbingTowerEnter::OneSecondExecute()
{
    const ClimbingTowerMgr& manager = ClimbingTowerMgr::Instance();
    if (ReminderImage && !m_Losing) {
        // Lit for a player who has not joined, or when a reached chest waits to be claimed.
        ReminderImage->GetGameObject().SetActive(!manager.IsJoin() || manager.IsHaveRewardNotReceive());
    }
    TimeRemaining = manager.Data().config.endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (TimeText) {
        TimeText->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}

void ClimbingTowerEnter::PlayExpAni(std::int32_t /*value*/)
{
    // Puts the fill back to its value before the win, so that the growth after the delay has a
    // visible start.
    InitProgress();
    engine::GameObject* star = GetGameObject().Find("popStarImg");
    const float delay = PopIconUtil::PlayPopAni(star != nullptr ? &star->GetTransform() : nullptr, nullptr);
    engine::Ref<ClimbingTowerEnter> self(this);
    engine::Tweens::DelayedCall(delay, [self] {
        if (self) {
            self->AddProgressAni();
        }
    });
}

void ClimbingTowerEnter::AddProgressAni()
{
    const ClimbingTowerMgr& manager = ClimbingTowerMgr::Instance();
    // With no fill there is no tween to complete, so the pending wins are cleared here instead.
    if (!ImgFill) {
        ClimbingTowerMgr::Instance().ClearTempScore();
        return;
    }
    engine::Tweens::Kill(*ImgFill);
    engine::Tweens::FillAmount(*ImgFill, FillOf(manager.GetCurProgress(), manager.GetCurTarget()), 0.5f).OnComplete([] {
        ClimbingTowerMgr::Instance().ClearTempScore();
    });
}

void ClimbingTowerEnter::LoseProgressAni()
{
    if (engine::Transform* remind = EngineExtension::FindChildByChild(GetTransform(), "remind")) {
        remind->GetGameObject().SetActive(false);
    }
    m_Losing = true;
    m_LoseClock = 0.0f;
    if (ImgFill) {
        engine::Tweens::Kill(*ImgFill);
        ImgFill->SetFillAmount(1.0f);
    }
}

void ClimbingTowerEnter::OneFrameExecute()
{
    if (!m_Losing || !ImgFill) {
        return;
    }
    // Full at once, empty over 1 s, then 0.5 s at rest, for as long as the warning shows; driven by the
    // frame so that a page shown again picks the cycle up.
    m_LoseClock = std::fmod(m_LoseClock + engine::Time::DeltaTime(), 1.5f);
    // At clock 0.4 the fill is 0.6; from 1.0 to 1.5 the difference is negative and is held at 0,
    // which makes the rest.
    ImgFill->SetFillAmount(std::max(1.0f - m_LoseClock, 0.0f));
}

std::vector<std::uint32_t>& ClimbingTowerEnter::AddNotify()
{
    notifyList.push_back(NotifyConst::ClimbingTowerExpChange);
    return notifyList;
}

void ClimbingTowerEnter::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::ClimbingTowerExpChange) {
        PlayExpAni(1);
    }
}
