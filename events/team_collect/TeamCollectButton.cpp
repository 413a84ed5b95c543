#include "events/team_collect/TeamCollectButton.h"

#include "events/team_collect/TeamCollectApply.h"
#include "events/team_collect/TeamCollectManager.h"
#include "events/team_collect/TeamCollectPanel.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/PopIconUtil.h"
#include "services/DateTools.h"

#include <algorithm>
#include <any>

void TeamCollectButton::OnItemStart()
{
    engine::Image* reminder = nullptr;
    engine::Label* time = nullptr;
    GetReminder(reminder, time);
    ReminderImage = reminder;
    TimeText = time;
    engine::Ref<TeamCollectButton> self(this);
    UIEventListener::Get(GetGameObject()).onClick = [self](engine::GameObject&) {
        if (self) {
            self->OnClick();
        }
    };
}

void TeamCollectButton::OnClick()
{
    const TeamCollectManager& manager = TeamCollectManager::Instance();
    if (!NetworkTools::CheckNetworkConnectState() || manager.WaitLastFetch) {
        return;
    }
    if (manager.TeamCollectData().GroupId != 0) {
        TeamCollectPanel::ShowView(false);
    } else {
        TeamCollectApply::ShowView();
    }
}

void TeamCollectButton::OneSecondExecute()
{
    const TeamCollectManager& manager = TeamCollectManager::Instance();
    if (ReminderImage) {
        const bool due = !manager.IsJoin() || manager.CheckCanFetchRankAward() || manager.CheckCanFetchBoxAward();
        ReminderImage->GetGameObject().SetActive(due);
    }
    TimeRemaining = manager.TeamCollectConfig().endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (TimeText) {
        TimeText->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}

std::vector<std::uint32_t>& TeamCollectButton::AddNotify()
{
    notifyList.push_back(NotifyConst::TeamCollectionsChange);
    return notifyList;
}

void TeamCollectButton::HandleNoti(const Notification& notification)
{
    if (notification.name != NotifyConst::TeamCollectionsChange || notification.param.empty()) {
        return;
    }
    if (const auto* value = std::any_cast<std::int32_t>(&notification.param.front())) {
        PlayExpAni(*value);
    }
}

void TeamCollectButton::PlayExpAni(std::int32_t value)
{
    engine::GameObject& self = GetGameObject();
    engine::GameObject* star = self.Find("popStarImg");
    const float popEnd = PopIconUtil::PlayPopAni(star != nullptr ? &star->GetTransform() : nullptr, nullptr);
    engine::GameObject* exp = self.Find("ExpText");
    auto* label = exp != nullptr ? exp->GetComponent<engine::Label>() : nullptr;
    if (label == nullptr) {
        return;
    }
    label->SetText("+" + std::to_string(value));
    exp->SetActive(true);
    engine::Tweens::Kill(*label);
    engine::Color colour = label->GetColor();
    colour.a = 0.0f;
    label->SetColor(colour);
    const float delay = std::max(popEnd - 1.5f, 0.0f);
    engine::Tweens::Fade(*label, 1.0f, 0.2f).SetDelay(delay);
    engine::Tweens::Fade(*label, 0.0f, 0.3f).SetDelay(delay + 0.8f);
    engine::Transform& transform = exp->GetTransform();
    engine::Tweens::Kill(transform);
    engine::Vector3 local = transform.LocalPosition();
    local.y = 0.0f;
    transform.SetLocalPosition(local);
    engine::Ref<engine::GameObject> shown(*exp);
    engine::Tweens::LocalMoveY(transform, 50.0f, 0.7f).SetDelay(delay + 0.5f).OnComplete([shown] {
        if (shown) {
            shown->SetActive(false);
        }
    });
}
