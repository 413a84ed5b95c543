/*
 * Plays a reward box in two steps: the first tap starts a jump, and the end of that jump opens the
 * box, pays what is due and lays out the reward cells. Two flags carry the state between taps:
 * isOpen stops a second opening, and canClose holds back closing until the payout step has run.
 * The cells fly from a common start to places that the prefab groups by number of rewards.
 */
#include "progression_events/card_collection/CardCollectCompletePanel.h"

#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardsCollectAssets.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "events/ActivityViewManager.h"
#include "foundation/tools/SkeletonTools.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "rewards/BoxItem.h"
#include "services/UserData.h"

void CardCollectCompletePanel::ShowView()
{
    CardCollectCompletePanel* panel = ActivityViewManager::GetABView<CardCollectCompletePanel>(
        CardCollectManager::Instance().PackageName, CardsCollectAssets::PrefabPath(kScreen));
    if (panel != nullptr) {
        panel->ShowEx();
    }
}

void CardCollectCompletePanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::GameObject>(Go_mask, self, "Go_mask");
    Bind<engine::SkeletonGraphic>(skeleton_box, self, "skeleton_box");
    if (engine::GameObject* root = Lookup<engine::GameObject>(self, "m_ItemRoot")) {
        m_ItemRoot = &root->GetTransform();
    }
    if (engine::GameObject* start = Lookup<engine::GameObject>(self, "m_StartPos")) {
        m_StartPos = &start->GetTransform();
    }
    Bind<engine::GameObject>(m_ItemPrefab, self, "m_ItemPrefab");
}

void CardCollectCompletePanel::OnItemStart()
{
    engine::Ref<CardCollectCompletePanel> self(this);
    if (Go_mask) {
        UIEventListener::Get(*Go_mask).onClick = [self](engine::GameObject&) {
            if (self) {
                self->OnMask();
            }
        };
    }
    // Only the end of "open" starts "opened"; without the name test, each completion of "opened"
    // would start it again. The listener's number is kept so that OnItemDestroy can remove it.
    if (skeleton_box && skeleton_box->GetAnimationState() != nullptr) {
        m_CompleteListener = skeleton_box->GetAnimationState()->AddCompleteListener([self](engine::TrackEntry& entry) {
            if (self && entry.AnimationName() == "open") {
                SkeletonTools::PlayAnimation(self->skeleton_box.Get(), "opened", true);
            }
        });
    }
}

void CardCollectCompletePanel::OnItemDestroy()
{
    // Zero means that no listener was ever added.
    if (skeleton_box && skeleton_box->GetAnimationState() != nullptr && m_CompleteListener != 0) {
        skeleton_box->GetAnimationState()->RemoveListener(m_CompleteListener);
    }
    ActivityViewManager::CloseView<CardCollectCompletePanel>();
}

void CardCollectCompletePanel::OnMask()
{
    // Between the opening tap and the end of the jump both conditions fail, so taps in that half
    // second do nothing.
    if (!isOpen) {
        OpenBox();
    } else if (canClose) {
        Close();
    }
}

void CardCollectCompletePanel::OpenBox()
{
    // Set before the tweens start, so that a quick second tap cannot start another jump and
    // another payout.
    isOpen = true;
    // Without a box no jump will run to set canClose, so it is set here; otherwise the dialog
    // could not be closed by a tap.
    if (!skeleton_box) {
        canClose = true;
        return;
    }
    engine::Transform& box = skeleton_box->GetGameObject().GetTransform();
    engine::Tweens::Scale(box, 1.2f, 0.5f).SetEase(engine::Ease::InCubic);
    engine::Ref<CardCollectCompletePanel> self(this);
    // The jump and the scaling both take 0.5 seconds, so the box has its full size when the
    // completion runs.
    engine::Tweens::LocalJump(box, engine::Vector3(0.0f, -430.0f, 0.0f), 100.0f, 1, 0.5f)
        .SetEase(engine::Ease::InCubic)
        .OnComplete([self] {
            if (!self) {
                return;
            }
            SkeletonTools::PlayAnimation(self->skeleton_box.Get(), "open", false);
            CardCollectManager& manager = CardCollectManager::Instance();
            // Paid once: only while the completion reward is still due.
            const CardsCollectAssets::RewardMap rewards = CardsCollectAssets::Rewards(manager.Config().completeRewards);
            // An empty reward map pays nothing and leaves isGetBigBox as it was.
            if (!rewards.empty() && manager.CheckCanFetchBigAward()) {
                {
                    // The inner block bounds the transaction's lifetime: the grant, the flag and
                    // the save all fall inside it, and it has ended before the cells are shown.
                    engine::PrefsTransaction transaction;
                    UserData::AddItemNotBroad(rewards, true);
                    manager.PlayerData().isGetBigBox = true;
                    manager.Save();
                }
                self->ShowCells();
            }
            // Set even when nothing was paid, so the next tap can close the dialog.
            self->canClose = true;
        });
}

void CardCollectCompletePanel::ShowCells()
{
    const CardsCollectAssets::RewardMap rewards =
        CardsCollectAssets::Rewards(CardCollectManager::Instance().Config().completeRewards);
    if (!m_ItemRoot) {
        return;
    }
    // The list is rebuilt from the cells already under the root, and copies are made only for the
    // shortfall. With 3 rewards, one existing cell leads to two copies, while four existing cells
    // leave the last one hidden.
    _boxItems.clear();
    for (std::size_t i = 0; i < m_ItemRoot->ChildCount(); ++i) {
        if (auto* cell = m_ItemRoot->GetChild(i)->GetGameObject().GetComponent<BoxItem>()) {
            _boxItems.emplace_back(cell);
        }
    }
    while (_boxItems.size() < rewards.size() && m_ItemPrefab) {
        engine::GameObject* copy = engine::Instantiate(*m_ItemPrefab, &m_ItemRoot->GetGameObject());
        BoxItem* cell = copy != nullptr ? copy->GetComponent<BoxItem>() : nullptr;
        // A copy without a BoxItem would never make the list grow, so the loop has to stop here or
        // it would not end.
        if (cell == nullptr) {
            break;
        }
        _boxItems.emplace_back(cell);
    }
    for (std::size_t i = rewards.size(); i < _boxItems.size(); ++i) {
        if (_boxItems[i]) {
            _boxItems[i]->GetGameObject().SetActive(false);
        }
    }
    engine::GameObject* frame = m_FrameTrans ? &m_FrameTrans->GetGameObject() : &GetGameObject();
    // The group name carries the number of rewards: three rewards need "Pos3" with exactly three
    // children. With any other layout no cell is placed.
    engine::GameObject* places = frame->Find("Pos" + std::to_string(rewards.size()));
    if (places == nullptr || places->ChildCount() != rewards.size()) {
        return;
    }
    const engine::Vector3 start = m_StartPos ? m_StartPos->LocalPosition() : engine::Vector3{};
    std::size_t i = 0;
    for (const auto& [id, count] : rewards) {
        if (i < _boxItems.size() && _boxItems[i]) {
            _boxItems[i]->GetGameObject().SetActive(true);
            _boxItems[i]->Show(id, count, start, places->GetChild(i)->GetTransform().LocalPosition());
        }
        // Advances even when a cell is missing, so every reward keeps the place that matches its
        // position in the map.
        ++i;
    }
}
