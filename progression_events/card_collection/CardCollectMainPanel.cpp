/*
 * Drives the main screen: overall progress, the big box with its reward preview, the countdown and
 * the theme tiles. The first start fills everything; afterwards a card update notification repeats
 * only the progress and the tiles, in a refresh mode that leaves out what does not change. A tile
 * takes its theme from its own themeId, but the panel picks the tile's reward by child position,
 * so the tiles under Content have to stand in theme order. A tap on the big box either opens it or
 * previews its contents, as the manager's check decides.
 */
#include "progression_events/card_collection/CardCollectMainPanel.h"

#include "progression_events/card_collection/CardCollectDetailPanel.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardCollectMedalTipPanel.h"
#include "progression_events/card_collection/CardCollectStarsPanel.h"
#include "progression_events/card_collection/CardThemeCompletePanel.h"
#include "progression_events/card_collection/CardsCollectAssets.h"

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "events/ActivityViewManager.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_base/UIEventListener.h"
#include "home/I18n.h"
#include "rewards/AwardTip.h"

namespace {

/// Runs action on a tap of object, while the screen lives.
template <class Screen, class Action>
void OnTapOf(engine::GameObject* object, Screen* screen, Action action)
{
    // Parts that were not found are skipped here, so the callers can pass their Refs without
    // testing them.
    if (object == nullptr) {
        return;
    }
    engine::Ref<Screen> self(screen);
    UIEventListener::Get(*object).onClick = [self, action](engine::GameObject&) {
        if (self) {
            action(*self);
        }
    };
}

} // namespace

// Shows progress through the bar's width: a share of 0.5 with a width of 180 gives 90. A share of
// zero or less gives width 0, while a share above 1 is not cut off, so callers must keep within
// the range. A bar without a RectTransform is left alone.
void SetBar(engine::Image* bar, float share, float width, float height)
{
    if (bar == nullptr) {
        return;
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&bar->GetGameObject().GetTransform())) {
        rect->SetSizeDelta(engine::Vector2(share > 0.0f ? share * width : 0.0f, height));
    }
}

// ----- theme tile -----

void CardCollectThemeItem::ReadTemplate(engine::TemplateReader& reader, CardCollectThemeItem& item)
{
    // The tile's theme is set in its template data and not by the panel; the tap handler and
    // SetTheme both depend on it.
    reader("themeId", item.themeId);
}

void CardCollectThemeItem::OnItemAwake()
{
    Bind();
    OnTapOf(img_theme.Get(), this, [](CardCollectThemeItem& tile) { CardCollectDetailPanel::ShowView(tile.themeId); });
}

void CardCollectThemeItem::Bind()
{
    // The panel may fill a tile before the tile has woken, so SetTheme calls this too and the flag
    // makes the second call do nothing.
    if (m_Bound) {
        return;
    }
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    ::Bind<engine::GameObject>(img_theme, self, "img_theme");
    ::Bind<engine::TextGraphic>(txt_themeName, self, "txt_themeName");
    ::Bind<engine::GameObject>(img_new, self, "img_new");
    ::Bind<engine::TextGraphic>(txt_count, self, "txt_count");
    ::Bind<engine::GameObject>(img_unfinished, self, "img_unfinished");
    ::Bind<engine::GameObject>(img_finished, self, "img_finished");
    ::Bind<engine::Image>(img_Progress, self, "img_Progress");
    ::Bind<engine::TextGraphic>(txt_Progress, self, "txt_Progress");
    ::Bind<engine::Image>(img_reward, self, "img_reward");
    ::Bind<engine::TextGraphic>(txt_rewardCount, self, "txt_rewardCount");
}

// With isRefresh set, the name and the reward are skipped, because they come from the
// configuration and were set by the first fill. The unseen count and the progress depend on the
// player and are redone on every call.
void CardCollectThemeItem::SetTheme(const std::optional<std::string>& rewards, bool isRefresh)
{
    Bind();
    CardCollectManager& manager = CardCollectManager::Instance();
    if (!isRefresh && txt_themeName) {
        if (const CardsCollect::CardsThemeConfig* theme = manager.GetThemeConfig(themeId)) {
            txt_themeName->SetText(I18n::GetValueOr(theme->themeName, theme->themeName));
        }
    }
    std::int32_t unseen = 0;
    const auto& cache = manager.PlayerData().cardCollectCacheDic;
    if (const auto it = cache.find(themeId); it != cache.end()) {
        // Each true entry is a card not yet seen, so true, false, true counts as 2.
        for (const bool entry : it->second) {
            unseen += entry ? 1 : 0;
        }
    }
    // At zero the old number stays in the text, as img_new is switched off right after.
    if (unseen > 0 && txt_count) {
        txt_count->SetText(std::to_string(unseen));
    }
    if (img_new) {
        img_new->SetActive(unseen > 0);
    }
    const std::int32_t progress = manager.GetThemeProgress(themeId);
    // A progress of 3 shows "3/9" with a bar 60 wide, a third of 180. At 9 the progress parts are
    // not refilled, because img_finished replaces img_unfinished below.
    const bool finished = progress > 8;
    if (!finished) {
        if (txt_Progress) {
            txt_Progress->SetText(std::to_string(progress) + "/9");
        }
        SetBar(img_Progress.Get(), static_cast<float>(progress) / 9.0f, 180.0f, 27.0f);
        if (!isRefresh) {
            CardsCollectAssets::ShowFirstReward(rewards, img_reward.Get(), txt_rewardCount.Get());
        }
    }
    if (img_unfinished) {
        img_unfinished->SetActive(!finished);
    }
    if (img_finished) {
        img_finished->SetActive(finished);
    }
}

// ----- main screen -----

void CardCollectMainPanel::ShowView(bool, bool, bool)
{
    CardCollectMainPanel* panel = ActivityViewManager::GetABView<CardCollectMainPanel>(
        CardCollectManager::Instance().PackageName, CardsCollectAssets::PrefabPath(kScreen));
    if (panel != nullptr) {
        panel->ShowEx();
    }
}

void CardCollectMainPanel::OnItemAwake()
{
    engine::GameObject& self = GetGameObject();
    ::Bind<engine::GameObject>(btn_close, self, "btn_close");
    ::Bind<engine::GameObject>(Go_TipBtn, self, "Go_TipBtn");
    ::Bind<engine::GameObject>(Go_Tips, self, "Go_Tips");
    ::Bind<engine::GameObject>(Go_starBox, self, "Go_starBox");
    ::Bind<engine::GameObject>(Go_medal, self, "Go_medal");
    if (engine::GameObject* content = Lookup<engine::GameObject>(self, "Content")) {
        Content = &content->GetTransform();
    }
    ::Bind<CountDown>(countDown, self, "countDown");
    ::Bind<engine::GameObject>(Go_BigBox, self, "Go_BigBox");
    ::Bind<engine::GameObject>(BigBoxOpened, self, "BigBoxOpened");
    ::Bind<engine::TextGraphic>(txt_coinCount, self, "txt_coinCount");
    ::Bind<engine::TextGraphic>(txt_propCount, self, "txt_propCount");
    ::Bind<engine::TextGraphic>(txt_progress, self, "txt_progress");
    ::Bind<engine::Image>(img_progress, self, "img_progress");
}

void CardCollectMainPanel::OnItemStart()
{
    OnTapOf(btn_close.Get(), this, [](CardCollectMainPanel& panel) { panel.Close(); });
    OnTapOf(Go_TipBtn.Get(), this, [](CardCollectMainPanel& panel) {
        if (panel.Go_Tips) {
            panel.Go_Tips->SetActive(true);
            panel.PlayTipAnimation(panel.Go_Tips->GetTransform(), nullptr);
        }
    });
    // This handler is registered only when Go_Tips was found, and the tap comes from that same
    // object.
    OnTapOf(Go_Tips.Get(), this, [](CardCollectMainPanel& panel) { panel.Go_Tips->SetActive(false); });
    OnTapOf(Go_starBox.Get(), this, [](CardCollectMainPanel&) { CardCollectStarsPanel::ShowView(); });
    OnTapOf(Go_medal.Get(), this, [](CardCollectMainPanel&) { CardCollectMedalTipPanel::ShowView(); });
    OnTapOf(Go_BigBox.Get(), this, [](CardCollectMainPanel& panel) { panel.OnBigBox(); });
    if (countDown) {
        // Takes the end time itself, not the number of seconds left.
        countDown->UpdateSecond(CardCollectManager::Instance().Config().endTime);
    }
    ShowRewardPreview();
    RefreshProgress();
    // The first fill has to pass false, as this is the only call that sets the tiles' names and
    // rewards.
    RefreshThemes(false);
}

void CardCollectMainPanel::OnItemDestroy() { ActivityViewManager::CloseView<CardCollectMainPanel>(); }

std::vector<std::uint32_t>& CardCollectMainPanel::AddNotify()
{
    notifyList.push_back(NotifyConst::CardCollectUpdateCard);
    return notifyList;
}

void CardCollectMainPanel::HandleNoti(const Notification& notification)
{
    if (notification.name == NotifyConst::CardCollectUpdateCard) {
        RefreshProgress();
        RefreshThemes(true);
    }
}

void CardCollectMainPanel::ShowRewardPreview()
{
    const CardsCollectAssets::RewardMap rewards =
        CardsCollectAssets::Rewards(CardCollectManager::Instance().Config().completeRewards);
    for (const auto& [id, count] : rewards) {
        // Only two kinds of reward have a text here: id 99991 and ids 10011 to 10014; other ids
        // are passed over. If several ids of that range are present, the last one visited keeps
        // the text.
        if (id == 99991 && txt_coinCount) {
            txt_coinCount->SetText(std::to_string(count));
        } else if (id >= 10011 && id <= 10014 && txt_propCount) {
            txt_propCount->SetText("x" + std::to_string(count));
        }
    }
}

void CardCollectMainPanel::RefreshProgress()
{
    CardCollectManager& manager = CardCollectManager::Instance();
    const std::int32_t total = manager.GetTotalProgress();
    // Four themes of nine cards make 36, so 18 owned cards show "18/36" and fill 283 of the 566
    // width. Without themes the total is 0, and the test below avoids the division and shows an
    // empty bar.
    const std::int32_t all = manager.GetThemeCount() * CardsCollect::kCardsPerTheme;
    if (txt_progress) {
        txt_progress->SetText(std::to_string(total) + "/" + std::to_string(all));
    }
    SetBar(img_progress.Get(), all > 0 ? static_cast<float>(total) / static_cast<float>(all) : 0.0f, 566.0f, 27.0f);
    // The closed and the opened box are two objects and exactly one of them should show, so both
    // are set from the same flag.
    const bool claimed = manager.PlayerData().isGetBigBox;
    if (Go_BigBox) {
        Go_BigBox->SetActive(!claimed);
    }
    if (BigBoxOpened) {
        BigBoxOpened->SetActive(claimed);
    }
}

void CardCollectMainPanel::RefreshThemes(bool isRefresh)
{
    if (!Content) {
        return;
    }
    // The child at position 0 gets the reward of theme 1, and so on. A child without a tile
    // component is skipped but still uses up its number.
    for (std::size_t i = 0; i < Content->ChildCount(); ++i) {
        if (auto* tile = Content->GetChild(i)->GetGameObject().GetComponent<CardCollectThemeItem>()) {
            tile->SetTheme(CardsCollectAssets::ThemeReward(static_cast<std::int32_t>(i) + 1), isRefresh);
        }
    }
}

void CardCollectMainPanel::OnBigBox()
{
    CardCollectManager& manager = CardCollectManager::Instance();
    const std::optional<std::string>& rewards = manager.Config().completeRewards;
    // Without configured rewards there is nothing to pay or preview, so the tap has no effect.
    if (!rewards || rewards->empty() || !Go_BigBox) {
        return;
    }
    if (manager.CheckCanFetchBigAward()) {
        engine::Ref<CardCollectMainPanel> self(this);
        // The box starts from the big box's place on the screen. Its callback refreshes the
        // progress, which swaps in the opened box once the claim is recorded; the screen may have
        // closed by then, hence the test.
        OpenCardCollectCompleteBox(Go_BigBox->GetTransform().Position(), [self] {
            if (self) {
                self->RefreshProgress();
            }
        });
        return;
    }
    engine::GameObject& frame = m_FrameTrans ? m_FrameTrans->GetGameObject() : GetGameObject();
    // The preview is created by the first tap and kept in _awardTip; later taps show the same one
    // again. Both calls need the same offset, or the tip would change its place after the first
    // time.
    if (!_awardTip) {
        _awardTip = CreatePreviewRewards(frame, *Go_BigBox, *rewards, 0.0f, -123.0f);
    } else {
        ShowPreviewRewards(_awardTip.Get(), frame, *Go_BigBox, *rewards, 0.0f, -123.0f);
    }
}

// Pops the frame from 0.9 to full size. While a show is running, a further call without force is
// dropped together with its cb; a forced call starts the animation again.
void CardCollectMainPanel::DoShow(std::function<void()> cb, bool force)
{
    if (!force && m_IsRunning) {
        return;
    }
    m_Interactable = true;
    GetGameObject().SetActive(true);
    // With no frame there is nothing to animate, so cb runs at once and m_IsRunning stays false.
    if (!m_FrameTrans) {
        if (cb) {
            cb();
        }
        return;
    }
    m_IsRunning = true;
    engine::Transform& frame = *m_FrameTrans;
    // Ends any tween still working on the frame, since a forced restart would otherwise leave two
    // of them setting the same scale.
    engine::Tweens::Kill(frame);
    frame.SetLocalScale(engine::Vector3(0.9f, 0.9f, 0.9f));
    engine::Ref<CardCollectMainPanel> self(this);
    // OutBack goes slightly past full size before it settles. The callback belongs to the caller,
    // so it runs even if the panel is gone by then; only the flag needs the panel.
    engine::Tweens::Scale(frame, 1.0f, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([self, cb] {
        if (self) {
            self->m_IsRunning = false;
        }
        if (cb) {
            cb();
        }
    });
}

// Hides without an animation: input is turned off and cb runs immediately, before this call
// returns. The object is not deactivated here, and force makes no difference.
void CardCollectMainPanel::DoHide(std::function<void()> cb, bool /*force*/)
{
    m_Interactable = false;
    if (cb) {
        cb();
    }
}
