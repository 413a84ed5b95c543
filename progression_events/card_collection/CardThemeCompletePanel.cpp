/*
 * Runs the dialog for completed themes as a queue worked off by taps. The queue is the
 * waitCompleteThemeList of the player record itself, so taking a theme off changes the data that
 * Save writes. Starting shows the first theme, each accepted tap shows the next, and a tap on an
 * empty queue tries the completion box and closes the dialog. Payment happens when a theme is
 * shown, not when it is tapped away, whereas the completion box pays on its claim.
 */
#include "progression_events/card_collection/CardThemeCompletePanel.h"

#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardsCollectAssets.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ActivityViewManager.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/OpenBoxView.h"
#include "services/UserData.h"

void OpenCardCollectCompleteBox(const engine::Vector3& startPos, std::function<void()> onClose)
{
    CardCollectManager& manager = CardCollectManager::Instance();
    const CardsCollectAssets::RewardMap rewards = CardsCollectAssets::Rewards(manager.Config().completeRewards);
    // Paid once: a theme left queued after the main screen's claim must not pay it again.
    if (rewards.empty() || !manager.CheckCanFetchBigAward()) {
        return;
    }
    OpenBoxParam param;
    // The rewards are captured by value because the callback can run after this function has
    // returned. It tests isGetBigBox again at the moment of payment, so a second call pays
    // nothing.
    param.ClaimCallback = [rewards] {
        CardCollectManager& cards = CardCollectManager::Instance();
        if (cards.PlayerData().isGetBigBox) {
            return;
        }
        // Opened before the payment so that the items and the flag belong to the same transaction;
        // the flag must be set before Save to be part of the record written.
        engine::PrefsTransaction transaction;
        UserData::AddItemNotBroad(rewards, false);
        cards.PlayerData().isGetBigBox = true;
        cards.Save();
    };
    param.CloseCallback = std::move(onClose);
    param.StartPos = startPos;
    param.JumpStartScale = 0.45f;
    param.JumpPower = 3.0f;
    param.Title = I18n::GetValueOr("CardCollect_CompleteTitle", "Winter Collection Completed!");
    OpenBoxView::ShowView(BoxType::CardCollectComplete, rewards, param);
}

void CardThemeCompletePanel::ShowView()
{
    CardThemeCompletePanel* panel = ActivityViewManager::GetABView<CardThemeCompletePanel>(
        CardCollectManager::Instance().PackageName, CardsCollectAssets::PrefabPath(kScreen));
    if (panel != nullptr) {
        panel->ShowEx();
    }
}

void CardThemeCompletePanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    Bind<engine::GameObject>(Go_mask, self, "Go_mask");
    Bind<engine::Image>(img_theme, self, "img_theme");
    Bind<engine::TextGraphic>(txt_themeName, self, "txt_themeName");
    Bind<engine::Image>(img_reward, self, "img_reward");
    Bind<engine::TextGraphic>(txt_rewardCount, self, "txt_rewardCount");
}

void CardThemeCompletePanel::OnItemStart()
{
    if (Go_mask) {
        // The handler holds a Ref and tests it before use, and it drops taps while the dialog is
        // not interactable, so such a tap does not skip a theme.
        engine::Ref<CardThemeCompletePanel> self(this);
        UIEventListener::Get(*Go_mask).onClick = [self](engine::GameObject&) {
            if (self && self->Interactable()) {
                self->NextStep();
            }
        };
    }
    // ShowFirstTheme reads the front of the queue, which is undefined on an empty one, so both
    // callers test for that first. Opened with nothing queued, the dialog waits for a tap to go on
    // to the completion box.
    if (!CardCollectManager::Instance().PlayerData().waitCompleteThemeList.empty()) {
        ShowFirstTheme();
    }
}

void CardThemeCompletePanel::OnItemDestroy() { ActivityViewManager::CloseView<CardThemeCompletePanel>(); }

void CardThemeCompletePanel::ShowFirstTheme()
{
    CardCollectManager& manager = CardCollectManager::Instance();
    std::vector<std::int32_t>& queue = manager.PlayerData().waitCompleteThemeList;
    // Copied by value, since the erase below would leave a reference to the front element invalid.
    const std::int32_t theme = queue.front();
    m_Theme = theme;
    if (const CardsCollect::CardsThemeConfig* config = manager.GetThemeConfig(theme); config && txt_themeName) {
        // The configured name serves as both the lookup key and the fallback, so a name without a
        // translation is shown as it stands.
        txt_themeName->SetText(I18n::GetValueOr(config->themeName, config->themeName));
    }
    CardsCollectAssets::SetSprite(img_theme.Get(), CardsCollectAssets::ThemeSprite(theme));
    const std::optional<std::string> reward = CardsCollectAssets::ThemeReward(theme);
    const CardsCollectAssets::RewardMap rewards = CardsCollectAssets::Rewards(reward);
    engine::PrefsTransaction transaction;
    // The theme leaves the queue even when its reward is empty or does not read; otherwise each
    // tap would show the same theme again.
    queue.erase(queue.begin());
    if (!rewards.empty()) {
        CardsCollectAssets::ShowFirstReward(reward, img_reward.Get(), txt_rewardCount.Get());
        UserData::AddItemNotBroad(rewards, true);
    }
    manager.Save();
}

// With themes 3 and 5 queued, the start shows 3, the first tap shows 5, and the second finds the
// queue empty and ends the dialog.
void CardThemeCompletePanel::NextStep()
{
    if (!CardCollectManager::Instance().PlayerData().waitCompleteThemeList.empty()) {
        ShowFirstTheme();
        return;
    }
    OpenCardCollectCompleteBox(engine::Vector3{}, nullptr);
    Close();
}
