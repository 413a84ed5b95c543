/*
 * Runs the screen shown after a won level, from opening animation to coin payout and exit. On
 * awake it binds its nodes, registers listeners and, outside a play-test, starts the win routine,
 * which shows solo race results and queues event popups before making the panel interactable. The
 * two award buttons both lead to GetMoney, which pays the coins and starts their fly-in. When the
 * fly-in ends, LeaveWhenInteractable waits for the win routine, then LeaveRoutine picks home or
 * the next level and HandleClose performs it. The flags bAwardDone, m_WinRoutineDone, m_Leaving
 * and m_Listening keep these overlapping steps from running twice or too early.
 */
#include "shell/ui/GameWinPanel.h"

#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/analytics/EventLogger.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/arch/Messenger.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/solo_race/SoloRaceAnimationPanel.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/solo_race/SoloRacePanel.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "foundation/tools/EngineExtension.h"
#include "home/FightPopManager.h"
#include "home/LoadingAdUIPanel.h"
#include "home/NotchAdaptation.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/space_trip/BottomSpaceTrip.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "rewards/CommonHomeGetRewardTip2.h"
#include "rewards/PopIconUtil.h"
#include "services/ConfigConstants.h"
#include "services/GameConfig.h"
#include "services/HttpUtils.h"
#include "services/ItemConfig.h"
#include "services/NativeUtils.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/level/IntersitalAdController.h"
#include "shell/level/LevelDataManager.h"
#include "shell/ui/ScreenBinder.h"
#include "shell/ui/SpineIntro.h"
#include "shell/ui/WinIcon.h"
#include "shell/ui/WinItem.h"
#include "shell/ui/WinViewTurntable.h"
#include "shop/WatchAdRemoveAdView.h"

#include <cmath>

namespace {

// While this is true, the event area and win routine are skipped, and both award buttons return to
// the editor without paying coins.
bool IsPlayTest() { return LevelDataManager::Instance().IsDebugRun(); }

// Panels are closed before the scene change. Without an Application instance they still close, but
// no scene is loaded.
void LeaveToEditor()
{
    UIManager::Instance().CloseAll();
    if (engine::Application* app = engine::Application::Instance()) {
        app->LoadScene("EditScene");
    }
}

} // namespace

// Nodes are bound first, because the later steps read them. A node that was not found leaves its
// reference empty, so its uses are guarded by null checks and the rest of the screen still works.
void GameWinPanel::OnItemAwake()
{
    engine::GameObject& root = GetGameObject();
    ScreenBinder bind(root, "GameWinPanel");
    bind(_effectNode, "Effect");
    bind(titleTrans, "Frame/TitleText");
    bind(_spineNode, "Frame/SpineNode");
    bind(btn_ad, "Frame/TurntableRoot/AdAwardBtn");
    bind(btn_award, "Frame/TurntableRoot/GetAwardBtn");
    bind(m_IconRoot, "Frame/IconRoot");
    bind(m_BarRoot, "Frame/BarRoot");
    bind(_turntable, "Frame/TurntableRoot");
    bind(_turntableRootBg, "Frame/TurntableRoot/BgRoot");
    bind(m_ItemFlower, "Frame/ItemContent/Items/Row0/Flower");
    bind(txt_award, "Frame/TurntableRoot/GetAwardBtn/Text_Award");
    // The result is dropped because PlayOpening looks this node up itself. The call must stay
    // ahead of the MissingPaths copy on the next line.
    bind.Object("Frame/ItemContent");
    m_Missing = bind.MissingPaths();
    if (engine::Transform* coin = EngineExtension::FindChildByChild(root.GetTransform(), "ImgCoin")) {
        trans_coin = coin;
        coin->GetGameObject().GetOrAddComponent<NotchAdaptation>();
        if (engine::GameObject* icon = coin->GetGameObject().Find("targetIcon")) {
            img_coin = icon->GetComponent<engine::Image>();
        }
        if (engine::GameObject* text = coin->GetGameObject().Find("Txt")) {
            txt_coin = text->GetComponent<engine::Label>();
        }
    }
    // The coin counter is searched for outside the binder, so its failure is added by hand. One
    // entry covers the three references, whichever of them is empty.
    if (!trans_coin || !img_coin || !txt_coin) {
        m_Missing.emplace_back("ImgCoin/targetIcon, ImgCoin/Txt");
    }
    RefreshCoin();

    m_PageAction = PageAction([this] { PageUpdate(); });
    UIManager::Instance().AddPanelAction(m_PageAction, true);
    if (engine::Button* ad = btn_ad.Get()) {
        ad->OnClick().Subscribe([this] { OnAdAward(); });
    }
    if (engine::Button* award = btn_award.Get()) {
        award->OnClick().Subscribe([this] { OnAward(); });
    }
    if (engine::Label* label = txt_award.Get()) {
        label->SetText(std::to_string(GameConfig::WinMoney));
    }
    if (WinViewTurntable* turntable = _turntable.Get()) {
        // The turntable starts from the same base amount that the plain award button shows, so
        // both offers build on WinMoney.
        turntable->BeginMove(GameConfig::WinMoney);
    }
    // WinRoutine also adds the flower to the home counter, so skipping it in a play-test leaves
    // that count unchanged.
    if (!IsPlayTest()) {
        SetUpEventArea();
        StartRoutine(WinRoutine());
    }
    PlayOpening();
    // Item changes arrive for any item id; only the coin id redraws the counter. The delegate is
    // kept in a member because StopListening needs the same one to remove it.
    m_CoinListener = engine::Delegate<void(int)>([this](int id) {
        if (id == ItemConfig::Item_CoinID) {
            RefreshCoin();
        }
    });
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::ItemChange), m_CoinListener);
    m_Listening = true;
    ShowStartAnim(false);
}

void GameWinPanel::OnItemStart()
{
    // The panel becomes interactable at the end of the win routine, not when it shows.
    m_Interactable = m_WinRoutineDone;
}

void GameWinPanel::OnEnable() { NativeUtils::HideBanner(); }

void GameWinPanel::OnItemDestroy() { StopListening(); }

// Called from both HandleClose and OnItemDestroy. The flag makes the second call do nothing, so
// the page action and coin listener are removed once.
void GameWinPanel::StopListening()
{
    if (!m_Listening) {
        return;
    }
    m_Listening = false;
    UIManager::Instance().AddPanelAction(m_PageAction, false);
    AppMessenger::Instance().RemoveListener<int>(static_cast<int>(MessageDefines::ItemChange), m_CoinListener);
}

// Polls ad availability through the page action, so the ad button can become usable, or stop being
// so, while the panel is open. The plain award button does not depend on it.
void GameWinPanel::PageUpdate()
{
    if (engine::Button* ad = btn_ad.Get()) {
        ad->SetInteractable(AdMediationManager::Instance().IsCanShow());
    }
}

void GameWinPanel::RefreshCoin()
{
    if (engine::Label* label = txt_coin.Get()) {
        label->SetText(std::to_string(UserData::m_nCoin()));
    }
}

// Fills the icon strip and the bar holder for running events. With no event to show, both holders
// are emptied; PlayOpening still activates the bar holder later, but it then has nothing in it.
void GameWinPanel::SetUpEventArea()
{
    engine::Transform* icons = m_IconRoot.Get();
    engine::Transform* bars = m_BarRoot.Get();
    if (!WinIcon::AnyEventShown()) {
        for (engine::Transform* holder : {icons, bars}) {
            if (holder != nullptr) {
                EngineExtension::DestroyAllChild(holder);
            }
        }
        return;
    }
    if (icons != nullptr) {
        // Creates the strip only when the holder is empty, so one already placed there is reused
        // and not doubled.
        if (icons->GetGameObject().ChildCount() == 0) {
            engine::Instantiate("UIManager/GameUI/WinIcon", &icons->GetGameObject());
        }
        if (WinIcon* strip = icons->GetGameObject().GetComponentInChildren<WinIcon>(true)) {
            strip->InitIcons();
            strip->ShowIcons();
        }
    }
    if (bars == nullptr) {
        return;
    }
    // An existing bar is reused when the event is on and hidden when it is off; a new one is
    // created only if none is there.
    engine::GameObject* existing = bars->GetGameObject().FindChild("BottomSpaceTrip");
    if (SpaceTripManager::Instance().IsShowIcon(true)) {
        if (existing == nullptr) {
            BottomSpaceTrip::Create(bars->GetGameObject());
        }
    } else if (existing != nullptr) {
        existing->SetActive(false);
    }
}

// Sets the start poses first, then starts the tweens that leave them. The turntable background and
// buttons begin at scale zero, so they stay unseen until their own tween runs.
void GameWinPanel::PlayOpening()
{
    if (engine::Transform* effect = _effectNode.Get()) {
        effect->GetGameObject().SetActive(false);
    }
    if (engine::Transform* bars = m_BarRoot.Get()) {
        bars->GetGameObject().SetActive(false);
    }
    for (engine::Transform* t : {_turntableRootBg.Get(), btn_ad ? &btn_ad->GetTransform() : nullptr,
                                 btn_award ? &btn_award->GetTransform() : nullptr}) {
        if (t != nullptr) {
            t->SetLocalScale({0, 0, 0});
        }
    }
    SpineIntro::PlaySkillThenIdle(_spineNode.Get());
    if (engine::GameObject* content = GetGameObject().Find("Frame/ItemContent")) {
        engine::Transform& t = content->GetTransform();
        const engine::Vector3 place = t.LocalPosition();
        // The content starts 200 units left of its template place and slides back to it between
        // 0.2 and 0.5 seconds. The place is read before the shift, since it is the tween's end
        // value.
        t.SetLocalPosition({place.x - 200.0f, place.y, place.z});
        engine::Tweens::LocalMoveX(t, place.x, 0.3f).SetDelay(0.2f).SetEase(engine::Ease::OutBack);
    }
    if (engine::Transform* title = titleTrans.Get()) {
        title->SetLocalScale({1.8f, 1.8f, 1.8f});
        engine::Tweens::Scale(*title, 1.0f, 0.25f);
    }
    if (engine::Transform* bg = _turntableRootBg.Get()) {
        engine::Sequence& sequence = engine::Tweens::NewSequence();
        sequence.AppendInterval(0.2f);
        sequence.Append(engine::Tweens::Scale(*bg, 1.3f, 0.25f));
        sequence.Append(engine::Tweens::Scale(*bg, 1.0f, 0.25f));
        sequence.SetTarget(engine::Tweens::TargetOf(*bg));
    }
    // Into the middle of the UI root (its origin), whatever the screen's camera.
    engine::Tweens::LocalMove(GetTransform(), {0, 0, 0}, 0.8f);
    // One sequence runs the buttons in turn: after a 0.2 second wait the ad button pops from 0.2
    // to 0.7 seconds, the award button from 0.7 to 1.2, and then the bar holder appears. If one
    // button is missing, its half second drops out and the bars appear at 0.7.
    engine::Sequence& buttons = engine::Tweens::NewSequence();
    buttons.AppendInterval(0.2f);
    for (engine::Button* button : {btn_ad.Get(), btn_award.Get()}) {
        if (button != nullptr) {
            buttons.Append(engine::Tweens::Scale(button->GetTransform(), 1.3f, 0.25f));
            buttons.Append(engine::Tweens::Scale(button->GetTransform(), 1.0f, 0.25f));
        }
    }
    // The callback holds a reference and not a raw pointer, because the holder may be gone when
    // the sequence reaches it.
    engine::Ref<engine::Transform> bars = m_BarRoot;
    buttons.AppendCallback([bars] {
        if (engine::Transform* live = bars.Get()) {
            live->GetGameObject().SetActive(true);
        }
    });
    buttons.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
}

// Shows the solo race first and waits for it, then queues the other event popups, and only then
// lets the panel be left. The award buttons do not wait for this: coins can be paid while it still
// runs.
engine::Routine GameWinPanel::WinRoutine()
{
    if (WinItem* flower = m_ItemFlower.Get()) {
        flower->ShowNum(1);
    }
    // The win granted the flower; the home counter flies it in later.
    DecorateConfig::CacheFlowerNum += 1;
    co_await engine::WaitForSeconds(PopIconUtil::Delay);
    SoloRaceManage& solo = SoloRaceManage::Instance();
    if (solo.IsJoin()) {
        // Dialog checking is switched off while the solo race view is up and back on after the
        // popups are queued. The later line sets it to true in the case without a solo race too.
        FightPopManager::Instance().IsCheckDialog = false;
        if (solo.IsJoinAndNotEnd()) {
            // The flag is shared between this routine and the view's callback, so it stays valid
            // for whichever of them lives longer. The loop checks it once per frame.
            auto done = std::make_shared<bool>(false);
            SoloRaceAnimationPanel::ShowView(solo.Score(LevelDataManager::Instance().LevelId()),
                                             [done] { *done = true; });
            while (!*done) {
                co_await engine::NextFrame();
            }
        } else {
            SoloRacePanel::ShowView();
            while (SoloRacePanel::IsDisplay()) {
                co_await engine::NextFrame();
            }
        }
    }
    FightPopManager& pops = FightPopManager::Instance();
    if (AirshipRaceManager::Instance().IsStageFinish()) {
        pops.AddPop(PopUIType::AirshipRace);
    }
    if (SailingRaceManager::Instance().IsStageFinish()) {
        pops.AddPop(PopUIType::SailingRace);
    }
    if (ClimbingTowerMgr::Instance().IsStageFinish()) {
        pops.AddPop(PopUIType::ClimbingTower);
    }
    if (HundredRaceManager::Instance().IsStageFinish() || HundredRaceManager::Instance().CheekFetchFinalAward()) {
        pops.AddPop(PopUIType::HundredRace);
    }
    pops.IsCheckDialog = true;
    // Set before the test below, so OnItemStart and LeaveWhenInteractable can rely on it even when
    // the panel is inactive now. A closing panel is not made interactable again.
    m_WinRoutineDone = true;
    if (!m_Closing && GetGameObject().ActiveSelf()) {
        m_Interactable = true;
    }
}

// Pays the plain amount. It does not look at _isClick, so it can still be taken while an ad
// request is pending; bAwardDone then stops the ad callback from paying again.
void GameWinPanel::OnAward()
{
    if (IsPlayTest()) {
        LeaveToEditor();
        return;
    }
    if (bAwardDone) {
        return;
    }
    if (WinViewTurntable* turntable = _turntable.Get()) {
        turntable->OnPause(true);
    }
    GetMoney(false);
}

void GameWinPanel::OnAdAward()
{
    if (IsPlayTest()) {
        LeaveToEditor();
        return;
    }
    if (_isClick || bAwardDone) {
        return;
    }
    // Blocks repeated presses for 0.3 seconds. Once the opening is over the button already has
    // scale 1, so the tween below changes nothing visible and acts as the timer that clears the
    // flag.
    _isClick = true;
    if (WinViewTurntable* turntable = _turntable.Get()) {
        turntable->OnPause(true);
    }
    if (engine::Button* ad = btn_ad.Get()) {
        engine::Ref<GameWinPanel> self(this);
        engine::Tweens::Scale(ad->GetTransform(), 1.0f, 0.3f).OnComplete([self] {
            if (GameWinPanel* panel = self.Get()) {
                panel->_isClick = false;
            }
        });
    }
    engine::Ref<GameWinPanel> self(this);
    // The first callback pays, unless the plain award was taken meanwhile. The second pays nothing
    // and lets the turntable move again, so the player can choose once more. Both go through the
    // reference because the panel may be destroyed before they run.
    LoadingAdUIPanel::Instance().ShowLoadingUIPanel(
        [self] {
            if (GameWinPanel* panel = self.Get(); panel != nullptr && !panel->bAwardDone) {
                panel->GetMoney(true);
            }
        },
        [self] {
            if (GameWinPanel* panel = self.Get()) {
                if (WinViewTurntable* turntable = panel->_turntable.Get()) {
                    turntable->OnPause(false);
                }
            }
        },
        "SettleDouble");
}

// The single payout path for both buttons; callers check bAwardDone, which is set here first. The
// amount is the turntable's award for an ad, or WinMoney for the plain button and when there is no
// turntable.
void GameWinPanel::GetMoney(bool multiple)
{
    bAwardDone = true;
    bMultiple = multiple;
    WinViewTurntable* turntable = _turntable.Get();
    finalAwardCount = multiple && turntable != nullptr ? turntable->GetAward() : GameConfig::WinMoney;
    if (multiple) {
        EventLogger::Instance().LogEventTotal(
            "WinViewAd", engine::Format("{0}", turntable != nullptr ? turntable->GetMultiple() : 0.0f), "");
    }
    // The coins go to UserData before the fly-in starts, so the payout does not wait for the
    // animation; its callback only starts the exit.
    UserData::AddItemNotBroad(ItemCountMap{{ItemConfig::Item_CoinID, finalAwardCount}}, false);
    if (engine::GameObject* mask = GetGameObject().Find("MaskMask")) {
        mask->SetActive(true);
    }
    // The fly-in starts at the button that was pressed and ends at the coin counter. A missing
    // node falls back to a default position.
    engine::Button* pressed = multiple ? btn_ad.Get() : btn_award.Get();
    HomeRewardInfo reward;
    reward.Id = ItemConfig::Item_CoinID;
    reward.Num = finalAwardCount;
    reward.StartPos = pressed != nullptr ? pressed->GetTransform().Position() : engine::Vector3{};
    reward.TargetPos = trans_coin ? trans_coin->Position() : engine::Vector3{};
    CommonHomeGetRewardTip2& overlay = CommonHomeGetRewardTip2::Instance();
    overlay.m_TargetCoinTrans = trans_coin;
    engine::Ref<GameWinPanel> self(this);
    overlay.PlayAllAni({reward}, [self] {
        if (GameWinPanel* panel = self.Get()) {
            panel->StartRoutine(panel->LeaveWhenInteractable());
        }
    });
}

engine::Routine GameWinPanel::LeaveWhenInteractable()
{
    // A fly-in may end before the win routine has made the panel interactable: leave once it has.
    while (!Interactable()) {
        if (m_Closing) {
            co_return;
        }
        co_await engine::NextFrame();
    }
    co_await LeaveRoutine();
}

// Levels above MaxLevel, or ones the remote configuration sends home, close to the home screen;
// with a MaxLevel of 100, a next level of 101 goes home. Otherwise the remove-ads view comes first
// and its callback continues. m_Leaving lets only the first call through.
engine::Routine GameWinPanel::LeaveRoutine()
{
    if (m_Leaving) {
        co_return;
    }
    m_Leaving = true;
    co_await engine::EndOfFrame();
    const int next = UserData::PlayLevel();
    if (next > UserData::MaxLevel || RemoteConfig::NeedBackHome(next)) {
        HandleClose(WinCloseType::Home);
        co_return;
    }
    engine::Ref<GameWinPanel> self(this);
    WatchAdRemoveAdView::ShowView([self] {
        if (GameWinPanel* panel = self.Get()) {
            panel->HandleClose(WinCloseType::Continue);
        }
    });
}

// Listeners go first, so coin changes and page updates no longer reach a panel that is leaving.
// The interstitial then runs, and after it the panel closes and the level manager takes over.
void GameWinPanel::HandleClose(WinCloseType type)
{
    StopListening();
    engine::Ref<GameWinPanel> self(this);
    auto next = [self, type] {
        GameWinPanel* panel = self.Get();
        if (panel == nullptr) {
            return;
        }
        // This callback captures only the close type, so it needs nothing from the panel once that
        // has closed.
        panel->Close([type] {
            if (type == WinCloseType::Continue) {
                GameRuntimeManager::Instance().EnterNextLevel();
            } else {
                GameRuntimeManager::Instance().ExitGamePlay();
            }
            HttpUtils::BaseRequest();
        });
    };
    // The same continuation is passed for both callbacks, so the player moves on whichever of them
    // the ad controller calls.
    IntersitalAdController::ShowIntersitial(LevelDataManager::Instance().LevelId(), next, next);
}
