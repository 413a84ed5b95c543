/*
 * Runs the pack's dialog, its reward cells and the home page's button. The dialog binds its parts
 * on awake; on start it fills the clock, price and reward rows from the manager's configuration
 * and plays its entrance. Five parts scale in one after another, while the gift's animation
 * triggers the title's fade and then the idle loop. A buy tap goes to the manager, which calls
 * back into BuySuccess if the dialog is still usable. The button works out its remaining time from
 * the configuration on each update.
 */
#include "shop/LimitedTimePackView.h"

#include "events/ActivityViewManager.h"
#include "foundation/components/CountDown.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/Bind.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/DateTools.h"
#include "services/ItemConfig.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/OfferRewards.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextGraphic.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kTag = "LimitedTimePack";

/// The first text label of an object or its descendants.
engine::TextGraphic* FirstLabel(engine::GameObject& object)
{
    // Depth first: the object's own label wins, and an earlier child's whole subtree is searched
    // before the next child.
    if (auto* label = object.GetComponent<engine::TextGraphic>()) {
        return label;
    }
    const engine::Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        if (engine::TextGraphic* found = FirstLabel(t.GetChild(i)->GetGameObject())) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// ----- the cell -----

void LimitedTimePackItem::Init(std::int32_t itemId, std::int32_t itemNum, bool isTipAward)
{
    AwardItem::Init(itemId, itemNum, isTipAward);
    // Comes after the base Init so that the coin picture replaces whatever icon the base has set.
    // The native size is applied after the swap, because it is taken from the sprite then in
    // place.
    if (itemId == ItemConfig::Item_CoinID && m_ImgIcon) {
        m_ImgIcon->SetSprite(SpritesTool::GetSpriteByName("ShopUI_99", "ShopAtlas", true));
        m_ImgIcon->SetNativeSize();
    }
}

// ----- the dialog -----

void LimitedTimePackView::ShowView()
{
    if (LimitedTimePackView* view = ActivityViewManager::GetView<LimitedTimePackView>(kPath)) {
        view->ShowEx();
    }
}

bool LimitedTimePackView::ShowSeq(std::function<void()> closeCallback)
{
    LimitedTimePackView* view = ActivityViewManager::GetView<LimitedTimePackView>(kPath);
    // On false the callback is neither kept nor run, so the calling sequence has to go on by
    // itself.
    if (view == nullptr) {
        return false;
    }
    view->ShowEx();
    view->SetCloseCallback(std::move(closeCallback));
    return true;
}

void LimitedTimePackView::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    Bind<engine::Transform>(m_TransAni1, root, "Frame/TransAni1", kAtPath);
    Bind<engine::Transform>(m_TransAni2, root, "Frame/TransAni2", kAtPath);
    Bind<engine::Transform>(m_TransAni3, root, "Frame/TransAni3", kAtPath);
    Bind<engine::Transform>(m_TransAni4, root, "Frame/TransAni4", kAtPath);
    Bind<engine::Transform>(m_TransAni5, root, "Frame/TransAni5", kAtPath);
    // The rows grow back with the part that holds them.
    m_RewardRoot = m_TransAni3;
    if (engine::GameObject* buy = root.Find("Frame/TransAni4/BtnBuy")) {
        m_BtnBuy = buy;
    }
    if (engine::GameObject* clock = root.Find("Frame/TransAni2/CountDown")) {
        countDown = clock->GetComponent<CountDown>();
    }
}

void LimitedTimePackView::ShowEx()
{
    GetGameObject().SetActive(true);
    // DoHide returns at once while this is false, so a dialog shown without setting it could not
    // be closed.
    m_Interactable = true;
    m_Closing = false;
}

void LimitedTimePackView::OnItemStart()
{
    engine::GameObject& root = GetGameObject();
    if (engine::Transform* first = m_TransAni1.Get()) {
        _txtTitle = FirstLabel(first->GetGameObject());
    }
    if (engine::TextGraphic* title = _txtTitle.Get()) {
        // Keeps its place but stays transparent until the gift animation's "temp" event fades it
        // in over 0.3 seconds.
        title->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
    if (engine::GameObject* gift = root.Find("Frame/giftSpine")) {
        m_giftSpine = gift->GetComponent<engine::SkeletonGraphic>();
    }
    if (engine::SkeletonGraphic* gift = m_giftSpine.Get()) {
        if (engine::AnimationState* state = gift->GetAnimationState()) {
            engine::Ref<LimitedTimePackView> self(this);
            // Both listeners test their Ref first, so a callback that arrives after the dialog is
            // gone does nothing.
            state->AddCompleteListener([self](engine::TrackEntry&) {
                if (self) {
                    self->ShowSpineIdleLoop();
                }
            });
            state->AddEventListener([self](engine::TrackEntry&, const engine::AnimationEvent& event) {
                if (self && event.name == "temp" && self->_txtTitle) {
                    engine::Tweens::Fade(*self->_txtTitle, 1.0f, 0.3f);
                }
            });
        }
    }
    RegisterCloseButton(root);

    // Read once, on start. ShowEx does not fill the dialog again, so showing an open one keeps the
    // contents it started with.
    const LimitedTimePackConfig& config = LimitedTimePackManager::Instance().Config();
    if (CountDown* clock = countDown.Get()) {
        clock->UpdateSecond(config.endTime);
    }
    if (engine::GameObject* buy = m_BtnBuy.Get()) {
        if (auto* button = buy->GetComponent<engine::Button>()) {
            engine::Ref<LimitedTimePackView> self(this);
            button->OnClick().Subscribe([self] {
                if (self) {
                    self->OnBuyClick();
                }
            });
        }
        if (engine::TextGraphic* price = FirstLabel(*buy)) {
            price->SetText(LimitedTimePackManager::PriceLabel(config));
        }
    }
    engine::Transform* rows = m_RewardRoot.Get();
    // A missing row becomes null, which SetUpRewards ignores, so the other row is still filled.
    engine::GameObject* big = rows != nullptr ? rows->GetGameObject().FindChild("Big") : nullptr;
    engine::GameObject* small = rows != nullptr ? rows->GetGameObject().FindChild("Small") : nullptr;
    SetUpRewards(big != nullptr ? &big->GetTransform() : nullptr, config.bigRewards, kBigCells);
    SetUpRewards(small != nullptr ? &small->GetTransform() : nullptr, config.smallRewards, kSmallCells);
    ShowAni();
}

void LimitedTimePackView::OnItemDestroy() { ActivityViewManager::CloseView<LimitedTimePackView>(); }

void LimitedTimePackView::ShowAni()
{
    const engine::Ref<engine::Transform> parts[] = {m_TransAni1, m_TransAni2, m_TransAni3, m_TransAni4, m_TransAni5};
    for (const auto& part : parts) {
        if (engine::Transform* t = part.Get()) {
            // Stops tweens still running on the parts, which would otherwise compete with the new
            // ones for the scale.
            engine::Tweens::Kill(*t);
        }
    }
    if (engine::Transform* rows = m_RewardRoot.Get()) {
        rows->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    struct Step {
        float duration;
        float delay;
    };
    // Duration and delay of each part, in the order of the array above. The steps overlap: the
    // first part runs from 0.3 to 0.5 while the second already starts at 0.35, and the last ends
    // at 0.85 + 0.3 = 1.15. The table and the array must keep the same length and order.
    constexpr Step steps[] = {{0.2f, 0.3f}, {0.2f, 0.35f}, {0.35f, 0.6f}, {0.2f, 0.75f}, {0.3f, 0.85f}};
    for (std::size_t i = 0; i < 5; ++i) {
        if (engine::Transform* t = parts[i].Get()) {
            // Set at once, not by the tween, so the part is invisible during its delay. OutBack
            // then carries it slightly past full size before it settles at 1.
            t->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
            engine::Tweens::Scale(*t, 1.0f, steps[i].duration).SetEase(engine::Ease::OutBack).SetDelay(steps[i].delay);
        }
    }
}

void LimitedTimePackView::ShowSpineIdleLoop()
{
    // The idle loop reports a completion at the end of each pass, to the same listener. The flag
    // lets only the first completion switch the animation; without it the loop would be restarted
    // on every pass.
    if (!_playLoopSpineAim) {
        return;
    }
    _playLoopSpineAim = false;
    if (engine::SkeletonGraphic* gift = m_giftSpine.Get()) {
        if (engine::AnimationState* state = gift->GetAnimationState()) {
            state->SetAnimation(0, "idle", true);
        }
    }
    if (engine::GameObject* snow = GetGameObject().Find("Frame/Ef_Snow_ptc")) {
        snow->SetActive(true);
    }
}

void LimitedTimePackView::MergeAwards(std::string_view awards, ItemCountMap& awardDict)
{
    OfferRewards::Merge(awards, awardDict, kTag);
}

void LimitedTimePackView::SetUpRewards(engine::Transform* root, std::string_view rewardStr, int maxCnt)
{
    // The first child is the template for further cells, so a row without children cannot be
    // filled.
    if (root == nullptr || root->ChildCount() == 0) {
        return;
    }
    // The cells show the text's entries as listed (a repeated id shows twice).
    std::vector<PropData> entries;
    try {
        // A text that gives no value and one that throws both leave the list empty, which hides
        // every cell of the row and lets the dialog open anyway.
        entries = RewardTools::ParseRewards(rewardStr).value_or(std::vector<PropData>{});
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[") + kTag + "] the rewards do not read: " + error.what());
    }
    if (static_cast<int>(entries.size()) > maxCnt) {
        // Keeps the first entries: 12 entries with a limit of 9 lose the last three. The lower
        // bound of 0 stops a negative limit from turning into a huge unsigned size.
        entries.resize(static_cast<std::size_t>(std::max(0, maxCnt)));
    }
    const int n = static_cast<int>(entries.size());
    engine::GameObject& first = root->GetChild(0)->GetGameObject();
    // Cells are added but never removed. A row with one child and three entries gets two clones; a
    // row with five children and three entries keeps all five, and the loop below hides the last
    // two.
    while (static_cast<int>(root->ChildCount()) < n) {
        engine::Templates::Clone(first, &root->GetGameObject());
    }
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        engine::GameObject& cell = root->GetChild(i)->GetGameObject();
        const bool shown = static_cast<int>(i) < n;
        cell.SetActive(shown);
        // Hidden cells lie past the end of entries, so the list may be indexed only inside this
        // check.
        if (shown) {
            if (auto* item = cell.GetComponent<LimitedTimePackItem>()) {
                item->Init(static_cast<std::int32_t>(entries[i].propsId), static_cast<std::int32_t>(entries[i].count),
                           false);
            }
        }
    }
}

void LimitedTimePackView::OnBuyClick()
{
    if (!Interactable()) {
        return;
    }
    engine::Ref<LimitedTimePackView> self(this);
    // The first callback presents the purchase, the second tells the store's side whether this
    // dialog can still do so. Once the dialog is destroyed or no longer interactable the answer is
    // false: the rewards are still granted, but BuySuccess is not called.
    LimitedTimePackManager::Instance().Buy(
        [self](const ItemCountMap& rewards) {
            if (self) {
                self->BuySuccess(rewards);
            }
        },
        [self] { return static_cast<bool>(self) && self->Interactable(); });
}

void LimitedTimePackView::BuySuccess(const ItemCountMap& rewards)
{
    CommomRewardPopTip::ShowRewardPopUIPanel(rewards, LimitedTimePackManager::kTitle, {}, {}, nullptr, true);
    Close();
}

void LimitedTimePackView::DoHide(std::function<void()> cb, bool /*force*/)
{
    if (!m_Interactable) {
        return;
    }
    // Cleared before any of the closing steps, so a second close, even one made from inside them,
    // stops at the check above. Its cb is then not run.
    m_Interactable = false;
    OnBeginHide();
    engine::Destroy(GetGameObject());
    if (isCloseCheckNextDialog) {
        OnDialogClose();
    }
    if (cb) {
        cb();
    }
}

// ----- the home button -----

void LimitedTimePackButton::OnItemStart()
{
    engine::Image* remind = nullptr;
    engine::Label* time = nullptr;
    // GetReminder fills plain pointers, so they start as null and are moved into the Ref fields
    // afterwards.
    GetReminder(remind, time);
    ReminderImage = remind;
    TimeText = time;
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) {
        // Captures nothing and calls a static method, so the handler does not depend on this
        // button's lifetime.
        button->OnClick().Subscribe([] { LimitedTimePackView::ShowView(); });
    }
}

void LimitedTimePackButton::OneSecondExecute() { UpdateTimerText(); }

void LimitedTimePackButton::UpdateTimerText()
{
    // The end time is read anew on each update, so a refreshed configuration moves the countdown
    // without rebuilding the button. The extra second makes it reach 0 one second before the end:
    // with an end of 1000, a clock of 900 gives 99 and 999 gives 0.
    TimeRemaining = LimitedTimePackManager::Instance().Config().endTime - DateTools::GetTimestampOrServerTime_10() - 1;
    if (engine::Label* label = TimeText.Get()) {
        label->SetText(DateTools::ButtonSecondFormat(TimeRemaining));
    }
}
