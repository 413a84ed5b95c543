/*
 * Drives the honour pass entry icon from the one record held by HonorPassManager. Start-up binds
 * the child widgets and restores the fill last remembered by the manager; after that a one-second
 * tick refreshes the red dot and the clock, and points-change messages set off the animations. The
 * remembered fill lives in the manager rather than in the icon, so each icon that animates reads
 * it and may move it on for the next one.
 */
#include "progression_events/honour_pass/HonorPassButton.h"

#include "progression_events/honour_pass/HonorPassEndRewardPannel.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/honour_pass/HonorPassPannel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/PopIconUtil.h"
#include "services/DateTools.h"

#include <algorithm>
#include <any>

void HonorPassButton::OnItemStart()
{
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    TimeText = time;
    if (engine::GameObject* fill = GetGameObject().Find("ImgProgress")) {
        m_ImgProgress = fill->GetComponent<engine::Image>();
    }
    // The handler holds a Ref and tests it on each tap, so a tap that arrives after the icon is
    // gone does nothing.
    engine::Ref<HonorPassButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
    // Shows the remembered fill at once, without a tween, so the next gain animates from where the
    // last one ended.
    if (m_ImgProgress) {
        m_ImgProgress->SetFillAmount(HonorPassManager::Instance().GetTempProgress());
    }
}

void HonorPassButton::OnClick()
{
    // The season window is tested at the tap, so an icon that stays on screen past the end
    // switches to the end panel by itself.
    if (HonorPassManager::Instance().honorPassConfig()->IsTimeOpen()) {
        HonorPassPannel::ShowView(false);
    } else {
        HonorPassEndRewardPannel::ShowView();
    }
}

void HonorPassButton::OneSecondExecute()
{
    const HonorPassConfig& config = *HonorPassManager::Instance().honorPassConfig();
    if (ReminderImage) {
        ReminderImage->GetGameObject().SetActive(config.IsNoReceive());
    }
    TimeRemaining = config.endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (TimeText) {
        TimeText->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}

std::vector<std::uint32_t>& HonorPassButton::AddNotify()
{
    notifyList.push_back(NotifyConst::HonorPassExpChange);
    return notifyList;
}

void HonorPassButton::HandleNoti(const Notification& notification)
{
    // An icon hidden in the hierarchy ignores the message entirely, so it does not move the
    // manager's remembered fill either.
    if (notification.name != NotifyConst::HonorPassExpChange || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // The pointer form of any_cast gives null for another stored type instead of throwing, so the
    // sender must pack exactly an int32. A missing, zero or negative value skips the star and only
    // refreshes the fill.
    const auto* value = notification.param.empty() ? nullptr : std::any_cast<std::int32_t>(&notification.param.front());
    if (value != nullptr && *value > 0) {
        PlayExpAni(*value);
    }
    PlayProgressAni();
}

void HonorPassButton::PlayExpAni()
{
    PlayExpAni(HonorPassManager::WinScore());
    PlayProgressAni();
}

void HonorPassButton::PlayExpAni(std::int32_t exp)
{
    engine::GameObject& self = GetGameObject();
    engine::GameObject* star = self.Find("popStarImg");
    const float popEnd = PopIconUtil::PlayPopAni(star != nullptr ? &star->GetTransform() : nullptr, nullptr);
    engine::GameObject* text = self.Find("ExpText");
    auto* label = text != nullptr ? text->GetComponent<engine::Label>() : nullptr;
    if (label == nullptr) {
        return;
    }
    // The text is timed against the end of the star's pop. If popEnd is 2.0, delay is 0.5: fade in
    // from 0.5 to 0.7, rise from 1.0 to 1.7, fade out from 1.3 to 1.6. The rise ends last, so its
    // completion can hide the text.
    const float delay = std::max(popEnd - 1.5f, 0.0f);
    label->SetText("+" + std::to_string(exp));
    text->SetActive(true);
    // Two gains can come close together; the earlier run's tweens are stopped before alpha and
    // height are reset, or both runs would drive the same label.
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

void HonorPassButton::PlayProgressAni()
{
    engine::Image* fill = m_ImgProgress.Get();
    if (fill == nullptr) {
        return;
    }
    HonorPassManager& pass = HonorPassManager::Instance();
    const HonorPassConfig& config = *pass.honorPassConfig();
    engine::Tweens::Kill(*fill);
    const std::int32_t next = config.GetNextLevel();
    if (next == -1) {
        engine::Tweens::FillAmount(*fill, config.GetSchedule(), 0.2f);
        return;
    }
    const std::int32_t need = config.LevelAt(next)->exp;
    // Pending points count here, so the icon runs ahead of the level and points that the pass
    // panel has yet to apply.
    const std::int32_t total = config.myExp + config.waitAddExp;
    // A level that needs nothing counts as full.
    const float end = need > 0 ? std::clamp(static_cast<float>(total) / static_cast<float>(need), 0.0f, 1.0f) : 1.0f;
    const float reached = need > 0 ? std::clamp(static_cast<float>(config.myExp / need), 0.0f, 1.0f) : 1.0f;
    const float start = std::max(pass.GetTempProgress(), reached);
    // The remembered fill normally only rises; a total of zero also lets it drop back. The start
    // value was read above, before this store, or the tween would begin at its own end. With need
    // 10, 4 points applied, 3 pending and 0.4 remembered, the fill runs from 0.4 to 0.7 and 0.7 is
    // stored.
    if (total == 0 || end > pass.GetTempProgress()) {
        pass.SetTempProgress(end);
    }
    fill->SetFillAmount(start);
    engine::Tweens::FillAmount(*fill, end, 0.2f);
}
