/*
 * Drives one side button of the home page, whose look and tap depend on a stored kind.
 * InitButByType binds the children on first use, records the kind and branches to that kind's
 * set-up, which reads the player's state and decides what shows and what a tap does. Messages lead
 * back to the same entry point, so a set-up must be repeatable, and a new tap handler replaces the
 * earlier one. Chest buttons close the loop through OpenChestBox, whose claim stores the result
 * and then sets the button up again. Star and coin amounts can first leave out cached winnings;
 * separate calls let the bar catch up.
 */
#include "home/MainUI_Home_But.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/components/CountDown.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/tools/StringTools.h"
#include "foundation/ui_base/Bind.h"
#include "home/ActFreeCoin.h"
#include "home/LevelChestUIPanel.h"
#include "home/StarChestUIPanel.h"
#include "home/TurntableUIPanel.h"
#include "rewards/DailySignPanel.h"
#include "rewards/OpenBoxView.h"
#include "services/ActivitySwitch.h"
#include "services/GameConfig.h"
#include "services/UserData.h"
#include "shop/DiscountGiftBtnRefresh.h"
#include "shop/DiscountGiftPanel.h"
#include "shop/GoldReserveTip.h"
#include "shop/RemoveAdManager.h"
#include "shop/RemoveAdView.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr std::int32_t kFreeCoinFloors = 5;

// A reached chest opens in the box view, jumping from the button's icon; the claim credits its rewards,
// records it as taken and sets the button up again.
void OpenChestBox(MainUI_Home_But& button, BoxType type, const OpenBoxView::RewardMap& rewards,
                  std::function<void()> markTaken)
{
    // The claim runs later than this call, so it holds its own copy of the rewards and the kind,
    // and a Ref that it tests before touching the button.
    engine::Ref<MainUI_Home_But> self(&button);
    const Enum_MainHome_But kind = button.m_emType;
    OpenBoxParam param;
    param.StartPos = button.m_SpineIcon ? button.m_SpineIcon->Position() : button.GetTransform().Position();
    param.JumpStartScale = 0.45f;
    param.JumpPower = 3.0f;
    param.ClaimCallback = [self, rewards, markTaken = std::move(markTaken), kind] {
        {
            // The chest's rewards and its claimed mark in one commit.
            engine::PrefsTransaction claim;
            UserData::AddItemNotBroad(rewards, false);
            markTaken();
        }
        // The set-up comes after the transaction's scope has closed, so the button reads progress
        // with this chest already taken. If the button is gone, the rewards and the mark are still
        // stored and just the redraw is skipped.
        if (self) {
            self->InitButByType(kind);
        }
    };
    OpenBoxView::ShowView(type, rewards, param);
}

} // namespace

void MainUI_Home_But::Init()
{
    engine::GameObject& self = GetGameObject();
    m_Trans = &GetTransform();
    m_But = self.GetComponent<engine::Button>();
    if (engine::GameObject* fill = Lookup<engine::GameObject>(self, "ImgFill")) {
        m_ImgFill = fill->GetComponent<engine::Image>();
    }
    Bind<engine::Transform>(m_SpineIcon, self, "iconSpine");
    Bind<engine::Transform>(m_NormalTrans, self, "Img2");
    // Text is searched inside Img2, not from the button's root, so without Img2 the countdown text
    // stays unbound and OnCountdown writes nothing.
    if (m_NormalTrans) {
        Bind<engine::TextGraphic>(m_TxtNormalDesc, m_NormalTrans->GetGameObject(), "Text");
    }
    Bind<engine::Transform>(m_OpenTrans, self, "openNode");
    Bind<engine::Transform>(m_RedPoint, self, "RedPoint");
    Bind<engine::Transform>(m_PropsStartImg, self, "popStarImg");
    Bind<engine::Transform>(m_CoinAmassTip, self, "coinAmassTip");
    m_bInited = true;
    AddOrRemoveMsg(true);
}

void MainUI_Home_But::AddOrRemoveMsg(bool add)
{
    if (add == mMsgFlag) {
        // The flag keeps adds and removes paired: a second Init adds no second listener, and
        // OnDestroy on a button that was never set up removes nothing.
        return;
    }
    mMsgFlag = add;
    engine::Messenger& messenger = AppMessenger::Instance();
    messenger.AddOrRemoveListener<Enum_MainHome_But>(
        static_cast<int>(MessageDefines::MainHome_But_Msg),
        engine::Delegate<void(Enum_MainHome_But)>::Of(this, &MainUI_Home_But::OnMainHomeButMsg), add);
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                       engine::Delegate<void(int)>::Of(this, &MainUI_Home_But::OnCountdown), add);
}

void MainUI_Home_But::OnDestroy() { AddOrRemoveMsg(false); }

void MainUI_Home_But::OnMainHomeButMsg(Enum_MainHome_But kind) { InitButByMsg(kind); }

void MainUI_Home_But::InitButByMsg(Enum_MainHome_But kind)
{
    // Em_None is ignored up front, since a button still without a kind would otherwise match it.
    if (kind == Enum_MainHome_But::Em_None) {
        return;
    }
    if (kind == Enum_MainHome_But::Em_All || kind == m_emType) {
        // The stored kind is passed on, not the message's: with Em_All the message value would
        // overwrite m_emType and end in the switch's default branch.
        InitButByType(m_emType);
    }
}

void MainUI_Home_But::InitButByType(Enum_MainHome_But kind)
{
    if (!m_bInited) {
        Init();
    }
    m_emType = kind;
    switch (kind) {
    case Enum_MainHome_But::Em_ButFreeCoin: InitFreeCoin(); break;
    case Enum_MainHome_But::Em_ButDayLogin: InitDayLogin(); break;
    case Enum_MainHome_But::Em_ButGoldReserve: InitGoldReserve(); break;
    case Enum_MainHome_But::Em_ButTurntable: InitTurntable(); break;
    case Enum_MainHome_But::Em_ButNoAd: InitNoAd(); break;
    case Enum_MainHome_But::Em_ButDiscountGift: InitDiscountGift(); break;
    case Enum_MainHome_But::Em_ButLevelChest: InitLevelChest(); break;
    case Enum_MainHome_But::Em_ButStar: InitStar(); break;
    default: break;
    }
}

void MainUI_Home_But::OnCountdown(int seconds)
{
    if (mCounterFlag && m_TxtNormalDesc) {
        m_TxtNormalDesc->SetText(StringTools::GetMinSecond(seconds));
    }
}

void MainUI_Home_But::ShowNumTip(std::int32_t n, bool exclamation)
{
    if (!m_RedPoint) {
        return;
    }
    if (n <= 0) {
        m_RedPoint->GetGameObject().SetActive(false);
        return;
    }
    engine::GameObject& badge = m_RedPoint->GetGameObject();
    badge.SetActive(true);
    if (engine::TextGraphic* num = Lookup<engine::TextGraphic>(badge, "pointNum")) {
        num->SetText(std::to_string(n));
    }
    if (engine::GameObject* mark = Lookup<engine::GameObject>(badge, "exclamationIcon")) {
        mark->SetActive(exclamation);
    }
}

void MainUI_Home_But::ShowAdBut(bool show) { GetGameObject().SetActive(show); }

bool MainUI_Home_But::NoAdBtn()
{
    // One true condition is enough to hide the button. The level test is strict: with a threshold
    // of 20, level 19 hides it and level 20 lets it show.
    return RemoveAdManager::Instance().IsAdRemoved() || !GameConfig::ShowRemoveAd ||
           UserData::PlayLevel() < GameConfig::MainUIUnlockRemoveAdAndAddCoin;
}

void MainUI_Home_But::OnInitAmassCoinNum(std::int32_t cached)
{
    if (m_CoinAmassTip) {
        if (engine::TextGraphic* num = Lookup<engine::TextGraphic>(m_CoinAmassTip->GetGameObject(), "coinAmassNum")) {
            // With 500 coins in the reserve and 80 cached, the text reads 420; it reaches 500 when
            // the caller passes 0.
            num->SetText(std::to_string(UserData::m_nAmassGoldNum - cached));
        }
    }
    // While coins are still cached the bar keeps its place; the tween starts with the call that
    // passes 0.
    if (cached == 0) {
        InitGoldReserveProgress();
    }
}

void MainUI_Home_But::InitGoldReserveProgress()
{
    const bool canGet = UserData::IsCanGetAmassReward();
    if (!canGet && m_ImgFill) {
        // An earlier tween on the bar is killed first, or two tweens would write the same fill.
        engine::Tweens::Kill(*m_ImgFill, false);
        engine::Tweens::FillAmount(*m_ImgFill, UserData::GetAmassCanGetPro(), 0.2f);
    }
    SetActive(m_RedPoint.Get(), canGet);
}

void MainUI_Home_But::InitCacheGoldReserveProgress()
{
    const bool canGet = UserData::IsCanGetAmassReward();
    if (!canGet && m_ImgFill) {
        engine::Tweens::Kill(*m_ImgFill, false);
        m_ImgFill->SetFillAmount(UserData::GetCacheAmassPro());
    }
    SetActive(m_RedPoint.Get(), canGet);
}

std::size_t MainUI_Home_But::TapHandlerCount() const { return m_But ? m_But->OnClick().ListenerCount() : 0; }

void MainUI_Home_But::SetActive(engine::Transform* trans, bool active)
{
    if (trans != nullptr) {
        trans->GetGameObject().SetActive(active);
    }
}

void MainUI_Home_But::SetOpen(bool show) { SetActive(m_OpenTrans.Get(), show); }

void MainUI_Home_But::SetParentActive(bool active)
{
    // Switching the parent hides the button together with whatever else sits under that parent,
    // unlike ShowAdBut, which switches the button's own object.
    if (engine::Transform* parent = GetTransform().Parent()) {
        parent->GetGameObject().SetActive(active);
    }
}

void MainUI_Home_But::ResetTap()
{
    if (m_But) {
        m_But->OnClick().Clear();
    }
}

template <class F>
void MainUI_Home_But::OnTap(F&& handler)
{
    // Set-ups run again on messages and after claims, so the old handlers go first; otherwise one
    // tap would open the same panel several times.
    ResetTap();
    if (m_But) {
        m_But->OnClick().Subscribe(std::forward<F>(handler));
    }
}

// ----- set-up per kind -----

void MainUI_Home_But::InitFreeCoin()
{
    const bool visible = UserData::IsOpenActFreeCoin();
    ShowAdBut(visible);
    if (!visible) {
        return;
    }
    OnTap([] { ActFreeCoin::ShowView(UserData::TodayLeftSeconds(), false); });
    // With 2 floors done, 3 are left: the badge shows 3 and the text reads 3/5. With all 5 done,
    // openNode and the badge are both off.
    const std::int32_t left = kFreeCoinFloors - UserData::ActFreeCoinCurFloor();
    SetOpen(left > 0);
    ShowNumTip(left, false);
    if (engine::TextGraphic* count = Lookup<engine::TextGraphic>(GetGameObject(), "Txt_count")) {
        count->SetText(std::to_string(left) + "/" + std::to_string(kFreeCoinFloors));
    }
    // The flag goes up before the remaining seconds are requested, because OnCountdown ignores
    // messages while it is false.
    mCounterFlag = true;
    UserData::MsgTodayLeftSecond();
}

void MainUI_Home_But::InitDayLogin()
{
    if (!UserData::IsSignUnlock()) {
        ShowAdBut(false);
        return;
    }
    ShowAdBut(true);
    SetOpen(!UserData::IsSignToday());
    ShowNumTip(0, false);
    OnTap([] { DailySignPanel::ShowView(false); });
    mCounterFlag = true;
    UserData::MsgTodayLeftSecond();
}

void MainUI_Home_But::InitGoldReserve()
{
    engine::Log::Info("Init_ButGoldReserve");
    SetActive(m_PropsStartImg.Get(), false);
    const bool starting = UserData::GoldReserveIsStarting();
    SetParentActive(starting);
    const bool switchOn = ActivitySwitch::Instance().IsOpen(ActivitySwitchType::GoldReserve);
    engine::Transform* parent = GetTransform().Parent();
    if (switchOn && parent != nullptr && parent->Parent() != nullptr) {
        // The reserve's further tiers sit beside the main button, each opening its own page.
        engine::GameObject& row = parent->Parent()->GetGameObject();
        for (std::int32_t page = 1; page <= 3; ++page) {
            // Object names run one ahead of the page: page 1 belongs to ButGoldReserveRoot2 with
            // ButGoldReserve2 inside, page 3 to ButGoldReserveRoot4. A missing root is skipped and
            // the others still get set up.
            const std::string suffix = std::to_string(page + 1);
            engine::GameObject* root = row.FindChild("ButGoldReserveRoot" + suffix);
            if (root == nullptr) {
                continue;
            }
            root->SetActive(starting);
            engine::GameObject* extra = Lookup<engine::GameObject>(*root, "ButGoldReserve" + suffix);
            if (auto* button = extra != nullptr ? extra->GetComponent<engine::Button>() : nullptr) {
                button->OnClick().Clear();
                button->OnClick().Subscribe([page] { GoldReserveTip::ShowView(false, page); });
            }
        }
    }
    if (m_CoinAmassTip) {
        const bool withTip = !switchOn;
        m_CoinAmassTip->GetGameObject().SetActive(withTip);
        if (parent != nullptr) {
            if (auto* rect = engine::RectTransform::Of(parent->GetGameObject())) {
                rect->SetSizeDelta(engine::Vector2(119.0f, withTip ? 151.0f : 121.0f));
            }
        }
    }
    // With the switch on, this button takes page 0 beside pages 1 to 3 of the extra ones. The
    // choice is fixed at set-up, so a changed switch needs another set-up.
    OnTap([switchOn] { GoldReserveTip::ShowView(false, switchOn ? 0 : -1); });
    SetOpen(false);
    ShowNumTip(0, false);
}

void MainUI_Home_But::InitTurntable()
{
    const bool visible = UserData::IsOpenTurntable();
    ShowAdBut(visible);
    if (!visible) {
        return;
    }
    OnTap([] {
        UserData::bAddRedPoint("Root|Turntable", -1, true);
        TurntableUIPanel::Instance().ShowTurntableUIPanel();
    });
    // The turns left drive openNode and badge alike; at the daily maximum the result is 0 and both
    // go off.
    const std::int32_t left = TurntableUIPanel::todayMaxTurnCount - UserData::m_nCacheTodayTurnCount;
    SetOpen(left > 0);
    ShowNumTip(left, false);
    mCounterFlag = true;
    UserData::MsgTodayLeftSecond();
}

void MainUI_Home_But::InitNoAd()
{
    if (NoAdBtn()) {
        ShowAdBut(false);
        return;
    }
    SetOpen(false);
    ShowAdBut(true);
    ShowNumTip(0, false);
    engine::Ref<MainUI_Home_But> self(this);
    OnTap([self] {
        UserData::bAddRedPoint("Root|RemoveAd", -1);
        engine::Log::Info("Remove Ad");
        AudioManager::Instance().Play("ButtonClick", false);
        // NoAdBtn is static, so this second check at tap time works even when self is empty; the
        // Ref serves just to hide the button.
        if (NoAdBtn()) {
            // Removed elsewhere since the set-up (a purchase on another screen).
            if (self) {
                self->ShowAdBut(false);
            }
            return;
        }
        RemoveAdView::ShowView();
    });
}

void MainUI_Home_But::InitDiscountGift()
{
    const bool visible = UserData::IsDiscountGiftOpen();
    ShowAdBut(visible);
    if (!visible) {
        return;
    }
    OnTap([] { DiscountGiftPanel::ShowView(); });
    if (engine::GameObject* counter = Lookup<engine::GameObject>(GetGameObject(), "CountDown")) {
        // GetOrAddComponent makes a repeated set-up reuse the CountDown already there instead of
        // adding a second one.
        countDown = &counter->GetOrAddComponent<CountDown>();
        countDown->UpdateSecond(UserData::DiscountGiftLoc.EndTime);
    }
    GetGameObject().GetOrAddComponent<DiscountGiftBtnRefresh>();
}

void MainUI_Home_But::InitLevelChest()
{
    const ChestProgress<LevelChestModel> progress = UserData::GetLevelChestProgress();
    // Past this test, an empty unclaimed list means next is set, and the branch for no waiting
    // chest relies on that when it reads Level_Id.
    if (progress.next == nullptr && progress.unclaimed.empty()) {
        SetParentActive(false);
        return;
    }
    const auto waiting = static_cast<std::int32_t>(progress.unclaimed.size());
    ShowNumTip(waiting, false);
    std::int32_t total = 0;
    std::int32_t current = 0;
    if (waiting == 0) {
        // The bar measures the stretch between two chests: with the previous chest at level 10,
        // the next at 20 and 14 levels passed, current is 4, total 10 and the fill 0.4. Without a
        // distinct previous chest the count starts at 0.
        const std::int32_t base =
            progress.previous != nullptr && progress.previous != progress.next ? progress.previous->Level_Id : 0;
        total = progress.next->Level_Id - base;
        current = UserData::PassLevel() - base;
        if (m_ImgFill) {
            m_ImgFill->SetFillAmount(total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 1.0f);
        }
        SetOpen(false);
    } else {
        if (m_ImgFill) {
            m_ImgFill->SetFillAmount(1.0f);
        }
        SetOpen(true);
    }
    engine::Ref<MainUI_Home_But> self(this);
    // The tap is bound to the chest that is first in line now; after its claim OpenChestBox sets
    // the button up again, which binds the next one. While a chest waits, current and total stay
    // 0, because the panel that takes them is not opened.
    const LevelChestModel* first = waiting > 0 ? progress.unclaimed.front() : nullptr;
    OnTap([self, first, current, total] {
        if (first == nullptr) {
            LevelChestUIPanel::ShowView(current, total);
            return;
        }
        if (self) {
            OpenChestBox(*self, BoxType::Level, first->GetRewardDit(),
                         [first] { UserData::SaveRewardedLevelChest(first); });
        }
    });
}

namespace {

// The share of the way from the last reached star chest to the next one.
float StarShare(const ChestProgress<StarChestModel>& progress, std::int32_t stars)
{
    if (progress.next == nullptr) {
        return 1.0f;
    }
    // With chests at 20 and 50 stars and 29 owned, the share is 9 / 30 = 0.3. The result is not
    // clamped here; ShowAddStarAni does that itself.
    const std::int32_t base =
        progress.previous != nullptr && progress.previous != progress.next ? progress.previous->CostNum : 0;
    const std::int32_t span = progress.next->CostNum - base;
    return span > 0 ? static_cast<float>(stars - base) / static_cast<float>(span) : 1.0f;
}

} // namespace

void MainUI_Home_But::InitStar()
{
    SetActive(m_PropsStartImg.Get(), false);
    SetOpen(false);
    ShowNumTip(0, false);
    // Cached stars are left out, so the bar can stay behind until ShowAddStarAni moves it to the
    // full count. That method ends in this set-up, so the cached number must be 0 by then or the
    // bar falls back.
    const std::int32_t stars = UserData::m_nStar() - UserData::CacheWinGetStarNum;
    const ChestProgress<StarChestModel> progress = UserData::GetStarChestProgress(stars);
    if (progress.unclaimed.empty()) {
        if (progress.next == nullptr) {
            SetParentActive(false);
            return;
        }
        if (m_ImgFill) {
            m_ImgFill->SetFillAmount(StarShare(progress, stars));
        }
    } else {
        if (m_ImgFill) {
            m_ImgFill->SetFillAmount(1.0f);
        }
        SetOpen(true);
        ShowNumTip(static_cast<std::int32_t>(progress.unclaimed.size()), false);
    }
    OnTap([this] { OnStarButClick(); });
}

void MainUI_Home_But::OnStarButClick()
{
    // The tap counts all owned stars afresh, cached ones included, so it may find a chest waiting
    // that the set-up did not yet show.
    const std::int32_t stars = UserData::m_nStar();
    const ChestProgress<StarChestModel> progress = UserData::GetStarChestProgress(stars);
    if (progress.unclaimed.empty()) {
        if (progress.next == nullptr) {
            return;
        }
        const std::int32_t base =
            progress.previous != nullptr && progress.previous != progress.next ? progress.previous->CostNum : 0;
        StarChestUIPanel::ShowView(stars - base, progress.next->CostNum - base);
        return;
    }
    const StarChestModel* first = progress.unclaimed.front();
    OpenChestBox(*this, BoxType::Star, first->GetRewardDit(), [first] { UserData::SaveRewardedStarChest(first); });
}

void MainUI_Home_But::ShowAddStarAni()
{
    if (!m_ImgFill) {
        InitButByType(Enum_MainHome_But::Em_ButStar);
        return;
    }
    const std::int32_t stars = UserData::m_nStar();
    const float fill = std::clamp(StarShare(UserData::GetStarChestProgress(stars), stars), 0.0f, 1.0f);
    engine::Image& image = *m_ImgFill;
    // The sequence's callbacks can run after this method has returned, so they hold a Ref and test
    // it before use.
    engine::Ref<MainUI_Home_But> self(this);
    engine::Sequence& seq = engine::Tweens::NewSequence();
    // A share below the present fill means the base has moved on to a newer chest. From 0.9 to 0.2
    // the bar goes to 1, is reset to 0 and then goes to 0.2; without the reset the last step would
    // run backwards.
    if (fill < image.FillAmount()) {
        // A chest was reached: the bar fills up, then starts again from empty.
        seq.Append(engine::Tweens::FillAmount(image, 1.0f, 0.0f));
        seq.AppendCallback([self] {
            if (self && self->m_ImgFill) {
                self->m_ImgFill->SetFillAmount(0.0f);
            }
        });
    }
    seq.Append(engine::Tweens::FillAmount(image, fill, 0.0f));
    seq.AppendCallback([self] {
        if (self) {
            self->InitButByType(Enum_MainHome_But::Em_ButStar);
        }
    });
    seq.SetTarget(engine::Tweens::TargetOf(image));
}
