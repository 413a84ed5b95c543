/*
 * Lists the season's end rewards and hands them all over with one button. On start the manager
 * fills the free and premium totals, and each id becomes one entry cloned from a template. The
 * button asks the manager to claim, shows what was really granted, closes the panel and then tells
 * the rest of the interface to refresh. The lists are for display only: the claim does not read
 * them.
 */
#include "progression_events/honour_pass/HonorPassEndRewardPannel.h"

#include "events/ActivityViewManager.h"
#include "events/RequestActivityManager.h"
#include "progression_events/honour_pass/HonorPassManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Templates.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/AwardItem.h"
#include "rewards/CommomRewardPopTip.h"

#include <any>

void HonorPassEndRewardPannel::ShowView()
{
    if (HonorPassEndRewardPannel* panel = ActivityViewManager::GetView<HonorPassEndRewardPannel>(kPath)) {
        panel->ShowEx();
    }
}

void HonorPassEndRewardPannel::OnItemAwake()
{
    // Gives null for a child that is not found, so that a template lacking one loses only the part
    // that needs it.
    const auto find = [this](std::string_view name) -> engine::GameObject* {
        engine::Transform* found = EngineExtension::FindChildByChild(GetTransform(), name);
        return found != nullptr ? &found->GetGameObject() : nullptr;
    };
    PassEndReward = find("PassEndReward");
    if (engine::GameObject* parent = find("RewardParent")) {
        RewardParent = &parent->GetTransform();
    }
    RewardButton = find("RewardButton");
}

void HonorPassEndRewardPannel::OnItemStart()
{
    RegisterCloseButton(GetGameObject());
    HonorPassManager& pass = HonorPassManager::Instance();
    honorPassConfig = pass.honorPassConfig();
    pass.GetEndTotals(freeTotalReward, payTotalReward);
    // Premium entries are added before the free ones. An id present in both totals gets two
    // entries, told apart by their badges.
    for (const auto& [id, count] : payTotalReward) {
        AddEntry(id, count, true);
    }
    for (const auto& [id, count] : freeTotalReward) {
        AddEntry(id, count, false);
    }
    if (RewardButton) {
        engine::Ref<HonorPassEndRewardPannel> self(this);
        UIEventListener::Get(*RewardButton).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnReward();
            }
        };
    }
}

void HonorPassEndRewardPannel::AddEntry(std::int32_t id, std::int32_t count, bool pay)
{
    // Both the entry template and its parent are needed; without either, the list stays empty but
    // the claim button still works.
    if (!PassEndReward || !RewardParent) {
        return;
    }
    engine::GameObject* entry = engine::Instantiate(*PassEndReward, &RewardParent->GetGameObject());
    if (entry == nullptr) {
        return;
    }
    // The copy is switched on explicitly, so the template itself may stay hidden.
    entry->SetActive(true);
    if (engine::GameObject* badge = entry->Find("Pay")) {
        badge->SetActive(pay);
    }
    if (engine::GameObject* badge = entry->Find("Free")) {
        badge->SetActive(!pay);
    }
    if (engine::GameObject* icon = engine::Instantiate(kPreviewPropsEnd, entry)) {
        if (auto* award = icon->GetComponent<AwardItem>()) {
            award->Init(id, count, false);
        }
    }
}

void HonorPassEndRewardPannel::OnReward()
{
    HonorPassManager& pass = HonorPassManager::Instance();
    // The state is tested again at the tap: when nothing waits any longer, the panel closes and
    // the activity refreshes, with no grant and no pop-up.
    if (!pass.honorPassConfig()->IsNoReceive()) {
        Close();
        RequestActivityManager::Instance().RefreshHonorPass();
        return;
    }
    // Granted, marked and saved together before anything shows.
    const HonorPassManager::RewardMap granted = pass.ClaimAllEnd();
    // The pop-up takes its own map type, so the granted counts are copied over one by one. They
    // come from the claim, not from the totals listed on start.
    CommomRewardPopTip::RewardMap shown;
    for (const auto& [id, count] : granted) {
        shown[id] = count;
    }
    CommomRewardPopTip::ShowRewardPopUIPanel(shown, I18n::GetValueOr("HonorPass_RewardTitle", "Honor Pass"), {}, {},
                                             nullptr, true);
    Close();
    RequestActivityManager::Instance().RefreshHonorPass();
    NotificationController::Instance().SendNotification(NotifyConst::RefreshMainActivity);
    // A value of 0 makes the entry icon redraw its fill without popping the star or floating a
    // "+0".
    NotificationController::Instance().SendNotification(NotifyConst::HonorPassExpChange, {std::any(0)});
    pass.Save();
}

void HonorPassEndRewardPannel::OnItemDestroy() { ActivityViewManager::CloseView<HonorPassEndRewardPannel>(); }
