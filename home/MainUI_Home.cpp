/*
 * Drives the home page: it binds the event, shop and chest buttons under one transform, shows or
 * hides their icons as the event managers report, and plays winnings into the counters on arrival.
 * The constructor binds first and subscribes after; from then on messages refresh single buttons
 * or the whole icon set. InitPage runs the arrival and, when asked to animate, enters
 * BackHomeSequence: a first arrival flies the pending flowers and then pops the gold icon, while a
 * later one waits briefly and starts the workflow's home sequence. Pending amounts sit in static
 * caches of UserData and DecorateConfig, which the animations clear as they use them up. CloseUI
 * ends the page and must drop m_Alive before the reward tip closes.
 */
#include "home/MainUI_Home.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Screen.h"
#include "engine/resources/Templates.h"
#include "engine/text/Format.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "events/ActivityViewManager.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/pearl_rush/PearlRushManager.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/team_collect/TeamCollectManager.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/AudioManager.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/AreasDataManager.h"
#include "home/EnergyController.h"
#include "home/I18n.h"
#include "home/I18nText.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "home/MainUI_Home_But.h"
#include "home/MainUI_Task.h"
#include "home/SceneCompleteReward.h"
#include "home/WorkflowHelper.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/climbing_tower/ClimbingTowerEnter.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/space_trip/SpaceTripManager.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/DialogSequnce.h"
#include "rewards/OpenBoxView.h"
#include "rewards/PopIconUtil.h"
#include "rewards/UIParticalHelper.h"
#include "services/ConfigConstants.h"
#include "services/EncryptSet.h"
#include "services/ModelManager.h"
#include "services/NativeUtils.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/level/GameRuntimeManager.h"
#include "shop/ContinuousGiftManager.h"
#include "shop/ContinuousGiftVerticalManager.h"
#include "shop/ConvertStoreManager.h"
#include "shop/GiftPackManager.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/PickOneManager.h"
#include "shop/ThreeBoxManager.h"
#include "shop/WinningStreakManager.h"

#include <algorithm>

namespace {

// Same item id that the fixed bars take for flowers, so one ItemChange message updates both the
// counter there and the decorate tip here.
constexpr std::int32_t kFlowerId = 99994;

// Null is ignored, so callers can pass a Ref's pointer straight in even when the layout lacks that
// button.
void SetActive(engine::Transform* trans, bool active)
{
    if (trans != nullptr) {
        trans->GetGameObject().SetActive(active);
    }
}

// Switches the slot around a button, so whatever else sits under the same parent shows and hides
// with it. The button's own active flag stays as it was.
void SetParentActive(engine::Transform* trans, bool active)
{
    if (trans != nullptr && trans->Parent() != nullptr) {
        trans->Parent()->GetGameObject().SetActive(active);
    }
}

void SetSortingOrders(engine::GameObject& obj, int order);

// A pooled effect over the UI: the root at order, every child at 5.
engine::Transform* ShowUIEffect(const std::string& name, const engine::Vector3& position, int order)
{
    engine::Transform* effect = UIParticalHelper::ShowParticleEffect(name, position, "", nullptr, true);
    // A null effect is handed back as it is, so callers that use the result have to test it.
    if (effect != nullptr) {
        SetSortingOrders(effect->GetGameObject(), order);
    }
    return effect;
}

// The recursion passes 5 and not the caller's order, so with order 20 the root renders at 20 and
// everything below it, at any depth, at 5. An object without a particle renderer is skipped, but
// its children are still visited.
void SetSortingOrders(engine::GameObject& obj, int order)
{
    if (auto* renderer = obj.GetComponent<engine::ParticleSystemRenderer>()) {
        renderer->SetSortingOrder(order);
    }
    for (engine::GameObject* child : obj.Children()) {
        SetSortingOrders(*child, 5);
    }
}

// Shows a button's pop icon and pops it onto the button; where it lands the effect plays and the icon
// hides, then landed runs with the button (null once it is gone).
void PopButtonIcon(MainUI_Home_But& button, engine::Transform& pop, std::function<void(MainUI_Home_But*)> landed)
{
    pop.GetGameObject().SetActive(true);
    // The pop ends later, when the page may already be destroyed. Both objects are therefore held
    // as Refs that can be tested, where plain references would dangle.
    engine::Ref<MainUI_Home_But> self(&button);
    engine::Ref<engine::Transform> icon(&pop);
    PopIconUtil::PlayPopAni(&pop, [self, icon, landed = std::move(landed)] {
        if (icon) {
            ShowUIEffect("Ef_Home_Pro", icon->Position(), 5);
            icon->GetGameObject().SetActive(false);
        }
        // Runs even when the icon has gone, because the callers clear their pending amount here;
        // skipping it would replay the same winnings on the next arrival.
        landed(self.Get());
    });
}

/// The tower's entry icon comes from its package; the button's place holds one, made once.
void PlaceTowerEnter(engine::GameObject& place)
{
    // Each icon refresh that shows the tower comes through here, so an entry that is already
    // present must end the call or the copies would pile up.
    if (!place.GetComponentsInChildren<ClimbingTowerEnter>(true).empty()) {
        return;
    }
    // If the package yields no icon the place stays empty, and the next refresh tries again.
    if (const auto icon = ClimbingTowerMgr::Instance().LoadPrefabSync("ClimbingTowerEnter")) {
        engine::Templates::InstantiateJson(icon->description, &place, "ClimbingTowerEnter");
    }
}

} // namespace

// The order matters: m_TopArea has to be bound before the task area, the two columns and the no-ad
// button are looked up under it, and the listeners come after the binds because their handlers use
// the bound fields.
MainUI_Home::MainUI_Home(engine::Transform& trans) : m_Trans(&trans)
{
    Bind<engine::Transform>(m_TopArea, &trans, "TopArea");
    m_MainUITask = std::make_unique<MainUI_Task>(Lookup<engine::Transform>(m_TopArea.Get(), "TaskArea"));
    Bind<engine::Transform>(m_LeftBtnList, m_TopArea.Get(), "LeftBtnList");
    Bind<engine::Transform>(m_RightBtnList, m_TopArea.Get(), "RightBtnList");
    BindButtons();
    BindPlayArea();
    if (engine::Transform* mid = Lookup<engine::Transform>(&trans, "MidArea")) {
        m_ButDecorate = mid->GetGameObject().FindChild("ButDecorate") != nullptr
                            ? &mid->GetGameObject().FindChild("ButDecorate")->GetTransform()
                            : nullptr;
    }
    if (m_ButDecorate) {
        Bind<engine::Transform>(mBtnDecorateTip, m_ButDecorate.Get(), "ImageTip");
        if (auto* button = m_ButDecorate->GetGameObject().GetComponent<engine::Button>()) {
            // The handler captures nothing and looks the panel up at click time, so it does not
            // depend on this page or on a panel that has since closed.
            m_DecorateClick = button->OnClick().Subscribe([] {
                AudioManager::Instance().Play("ButtonClick", false);
                if (MainUIPanel* home = MainUIPanel::Existing()) {
                    home->JumpToTargetPage(MainUIPanel::kAreasPage);
                }
            });
        }
    }
    // Sets the tip from the flowers already owned; otherwise it would keep the layout's state
    // until the first ItemChange message.
    RefreshItemId(kFlowerId);
    AddOrRemoveListeners(true);
    const float scale =
        ColumnScale(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    for (engine::Transform* column : {m_LeftBtnList.Get(), m_RightBtnList.Get()}) {
        if (column != nullptr) {
            column->SetLocalScale(engine::Vector3(scale, scale, scale));
        }
    }
}

// After CloseUI this finds m_Listening already false and does nothing; without CloseUI it keeps
// the messenger from calling a destroyed page.
MainUI_Home::~MainUI_Home() { AddOrRemoveListeners(false); }

// Shrinks the side columns on screens wider than 9:16. 1080x1920 gives 0.5625 and scale 1;
// 1536x2048 gives 0.75, so (0.5625 - 0.75) * 2.5 + 1 = 0.53. Taller screens are held at 1, and
// from a ratio of 0.7625 upwards the scale stays at 0.5.
float MainUI_Home::ColumnScale(float width, float height)
{
    // Avoids dividing by zero when the screen has no height yet; the columns then keep full size.
    if (height <= 0.0f) {
        return 1.0f;
    }
    return std::clamp((0.5625f - width / height) * 2.5f + 1.0f, 0.5f, 1.0f);
}

// Can be called again for the same field: the component is reused, not added twice, and the set-up
// for its kind runs once more. Em_None binds the button without that set-up. A missing child
// clears the field, which is why the other methods test it before use.
MainUI_Home_But* MainUI_Home::InitBut(engine::Ref<MainUI_Home_But>& field, engine::Transform* root, const char* name,
                                      Enum_MainHome_But kind)
{
    engine::Transform* trans = Lookup<engine::Transform>(root, name);
    if (trans == nullptr) {
        engine::Log::Warning(std::string("MainUI_Home: missing button ") + name);
        field = nullptr;
        return nullptr;
    }
    MainUI_Home_But& button = trans->GetGameObject().GetOrAddComponent<MainUI_Home_But>();
    field = &button;
    if (kind != Enum_MainHome_But::Em_None) {
        button.InitButByType(kind);
    }
    return &button;
}

void MainUI_Home::BindButtons()
{
    engine::Transform* page = m_Trans.Get();
    InitBut(m_ButNoAd, m_TopArea.Get(), "ButNoAd", Enum_MainHome_But::Em_ButNoAd);
    // The star and level chests are built but stay hidden.
    if (InitBut(m_StarChestBut, page, "ButStar", Enum_MainHome_But::Em_None) != nullptr) {
        SetParentActive(&m_StarChestBut->GetTransform(), false);
    }
    InitBut(m_GoldReserveBut, page, "ButGoldReserve", Enum_MainHome_But::Em_ButGoldReserve);
    InitBut(m_TurnTableBut, page, "ButTurntable", Enum_MainHome_But::Em_ButTurntable);
    if (InitBut(m_LevelChestBut, page, "ButLevelChest", Enum_MainHome_But::Em_None) != nullptr) {
        SetParentActive(&m_LevelChestBut->GetTransform(), false);
        // Cleared first, so a chest without a usable label leaves null here and PlayLevelChestAni
        // returns early.
        m_LevelChestExpText = nullptr;
        if (engine::Transform* exp = Lookup<engine::Transform>(&m_LevelChestBut->GetTransform(), "LevelChestExp")) {
            m_LevelChestExpText = exp->GetGameObject().GetComponent<engine::TextGraphic>();
        }
    }
    InitBut(m_SignUpBut, page, "ButDayLogin", Enum_MainHome_But::Em_ButDayLogin);
    Bind<engine::Transform>(m_PearlRushBtn, page, "PearlRushButton");
    Bind<engine::Transform>(m_ClimbingTowerBtn, page, "ClimbingTowerButton");
    Bind<engine::Transform>(m_AirshipRaceBtn, page, "AirshipRaceButton");
    Bind<engine::Transform>(m_HonorPassBtn, page, "HonorPassButton");
    Bind<engine::Transform>(m_PickOneBtn, page, "PickOneButton");
    Bind<engine::Transform>(m_LimitedTimePackBtn, page, "LimitedTimePackButton");
    Bind<engine::Transform>(m_ThreeBoxBtn, page, "ThreeBoxButton");
    Bind<engine::Transform>(m_SoloRaceBtn, page, "SoloRaceButton");
    Bind<engine::Transform>(m_ContinuousGiftBtn, page, "ContinuousGiftVerticalButton");
    Bind<engine::Transform>(m_CarRaceBtn, page, "SailingRaceButton");
    Bind<engine::Transform>(m_HundredRaceBtn, page, "HundredRaceButton");
    Bind<engine::Transform>(m_TeamCollectBtn, page, "TeamCollectButton");
    Bind<engine::Transform>(m_ConvertStoreBtn, page, "ConvertStoreButton");
    Bind<engine::Transform>(m_SpaceTripBtn, page, "SpaceTripButton");
    Bind<engine::Transform>(m_CardsCollectBtn, page, "CardCollectButton");
    Bind<engine::Transform>(m_GiftPackBtn, page, "GiftPackButton");
    Bind<engine::Transform>(m_ContinuousGiftBtnNew, page, "ContinuousGiftButton");
    Bind<engine::Transform>(m_WinningStreakBtn, page, "WinningStreakButton");
    // Has to follow the binds above: an unbound button is skipped, and its icon would stay as the
    // layout has it.
    RefreshEventIcons();
    InitBut(m_DiscountGiftBut, page, "DiscountGiftBtn", Enum_MainHome_But::Em_ButDiscountGift);
    InitBut(m_ButFreeCoin, page, "ButFreeCoin", Enum_MainHome_But::Em_ButFreeCoin);
}

// Runs at construction and again on each RefreshMainActivity notification. The first three icons
// are switched through their parent slot, the rest on the button itself, so a new icon must use
// the form that matches its place in the layout.
void MainUI_Home::RefreshEventIcons()
{
    SetParentActive(m_PearlRushBtn.Get(), PearlRushManager::Instance().IsShowIcon());
    SetParentActive(m_AirshipRaceBtn.Get(), AirshipRaceManager::Instance().IsShowIcon());
    // The pass may have no config; that counts as hidden.
    HonorPassConfig* pass = HonorPassManager::Instance().honorPassConfig();
    SetParentActive(m_HonorPassBtn.Get(), pass != nullptr && pass->IsShowIcon());
    SetActive(m_PickOneBtn.Get(), PickOneManager::Instance().PickOneConfig().IsShowIcon());
    SetActive(m_LimitedTimePackBtn.Get(), LimitedTimePackManager::Instance().Config().IsShowIcon());
    SetActive(m_WinningStreakBtn.Get(), WinningStreakManager::Instance().IsShowIcon());
    SetActive(m_ThreeBoxBtn.Get(), ThreeBoxManager::Instance().Config().IsShowIcon());
    SetActive(m_SoloRaceBtn.Get(), SoloRaceManage::Instance().IsShowIcon(false));
    SetActive(m_ContinuousGiftBtn.Get(),
              ContinuousGiftVerticalManager::Instance().ContinuousGiftVerticalConfig().IsShowIcon());
    SetActive(m_CarRaceBtn.Get(), SailingRaceManager::Instance().IsShowIcon(true));
    SetActive(m_ClimbingTowerBtn.Get(), ClimbingTowerMgr::Instance().IsShowIcon(true));
    // The entry is made when the icon is due to show, not before. When the tower is hidden later
    // the entry stays under the inactive button and is found again next time.
    if (m_ClimbingTowerBtn && ClimbingTowerMgr::Instance().IsShowIcon(true)) {
        PlaceTowerEnter(m_ClimbingTowerBtn->GetGameObject());
    }
    SetActive(m_HundredRaceBtn.Get(), HundredRaceManager::Instance().IsShowIcon(true));
    SetActive(m_TeamCollectBtn.Get(), TeamCollectManager::Instance().IsShowIcon(true));
    SetActive(m_ContinuousGiftBtnNew.Get(), ContinuousGiftManager::Instance().IsShowIcon(true));
    SetActive(m_CardsCollectBtn.Get(), CardCollectManager::Instance().IsShowIcon(false));
    SetActive(m_ConvertStoreBtn.Get(), ConvertStoreManager::Instance().IsShowIcon(true));
    SetActive(m_SpaceTripBtn.Get(), SpaceTripManager::Instance().IsShowIcon(true));
    SetActive(m_GiftPackBtn.Get(), GiftPackManager::Instance().IsShowIcon(true));
}

// Without MidArea or Level the play button and its caption stay unbound, and RefreshPlayCaption
// then has nothing to write to.
void MainUI_Home::BindPlayArea()
{
    engine::Transform* mid = Lookup<engine::Transform>(m_Trans.Get(), "MidArea");
    engine::GameObject* level = mid != nullptr ? mid->GetGameObject().FindChild("Level") : nullptr;
    if (level == nullptr) {
        return;
    }
    Bind<engine::Transform>(m_ButPlay, &level->GetTransform(), "ButPlay");
    if (m_ButPlay) {
        if (auto* button = m_ButPlay->GetGameObject().GetComponent<engine::Button>()) {
            m_PlayClick = button->OnClick().Subscribe([] { GameRuntimeManager::Instance().EnterGamePlay(true); });
        }
        if (engine::Transform* caption = Lookup<engine::Transform>(m_ButPlay.Get(), "startLabel")) {
            m_ButTxt = caption->GetGameObject().GetComponent<engine::TextGraphic>();
        }
    }
    SetActive(Lookup<engine::Transform>(&level->GetTransform(), "PlayEffect"), false);
}

void MainUI_Home::AddOrRemoveListeners(bool add)
{
    // Called from the constructor, CloseUI and the destructor. The flag keeps adds and removes
    // paired, so no handler is registered twice or removed twice.
    if (add == m_Listening) {
        return;
    }
    m_Listening = add;
    engine::Messenger& messenger = AppMessenger::Instance();
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::DecorateNumChanged),
                                       engine::Delegate<void(int)>::WithToken(this, [](int) {}), add);
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::AmassCoinChange),
                                       engine::Delegate<void(int)>::Of(this, &MainUI_Home::OnInitAmassCoinNum), add);
    messenger.AddOrRemoveListener<>(static_cast<int>(MessageDefines::FinishDialog),
                                    engine::Delegate<void()>::Of(this, &MainUI_Home::OnCheckDialogFinish), add);
    messenger.AddOrRemoveListener<int>(static_cast<int>(MessageDefines::ItemChange),
                                       engine::Delegate<void(int)>::Of(this, &MainUI_Home::RefreshItemId), add);
    const NotificationDelegate refresh = NotificationDelegate::Of(this, &MainUI_Home::RefreshMainActivity);
    if (add) {
        NotificationController::Instance().RegisterNotify(NotifyConst::RefreshMainActivity, refresh);
        // The subscription lasts as long as m_SeqFinish holds it; the other branch ends it by
        // assigning an empty one.
        m_SeqFinish = AppArchitecture::Interface().RegisterEvent<EvtWorkflowHomeSeqFinish>(
            [](const EvtWorkflowHomeSeqFinish&) { DialogSequnce::Instance().ResetSeq().CheckNext(); });
    } else {
        NotificationController::Instance().RemoveEventListener(NotifyConst::RefreshMainActivity, refresh);
        m_SeqFinish = engine::ScopedSubscription();
    }
}

void MainUI_Home::CloseUI()
{
    // Must come first. Closing the reward tip at the end can finish a flower flight, whose
    // callback tests this token; with it gone the callback updates the counter and leaves the page
    // alone.
    m_Alive.reset();
    OpenBoxView::DestroyView();
    ActivityViewManager::CloseAll();
    if (m_MainUITask) {
        m_MainUITask->CloseUI();
    }
    AddOrRemoveListeners(false);
    // The click handlers are released before the objects that carry the buttons are destroyed.
    m_DecorateClick = engine::ScopedSubscription();
    m_PlayClick = engine::ScopedSubscription();
    if (m_Trans) {
        engine::Destroy(m_Trans->GetGameObject());
    }
    CommonHomeGetRewardTip::TryClose();
}

void MainUI_Home::HideAdBut()
{
    if (m_ButNoAd) {
        m_ButNoAd->ShowAdBut(false);
    }
}

// Repeats the binding and the set-up for the button's kind. The turntable and no-ad variants below
// work the same way, the latter searching under the top area.
void MainUI_Home::OnInitGoldReserveBtn()
{
    InitBut(m_GoldReserveBut, m_Trans.Get(), "ButGoldReserve", Enum_MainHome_But::Em_ButGoldReserve);
}

void MainUI_Home::OnInitTurnbaleBtn()
{
    InitBut(m_TurnTableBut, m_Trans.Get(), "ButTurntable", Enum_MainHome_But::Em_ButTurntable);
}

void MainUI_Home::OnInitAdBtn() { InitBut(m_ButNoAd, m_TopArea.Get(), "ButNoAd", Enum_MainHome_But::Em_ButNoAd); }

// The number is passed on as it is. The arrival code calls the same button method with the gold
// still waiting to pop, and with 0 once nothing is waiting.
void MainUI_Home::OnInitAmassCoinNum(int n)
{
    if (m_GoldReserveBut) {
        m_GoldReserveBut->OnInitAmassCoinNum(n);
    }
}

// The tip shows while at least one flower is owned; changes to other items are ignored.
void MainUI_Home::RefreshItemId(int itemId)
{
    if (itemId == kFlowerId) {
        SetActive(mBtnDecorateTip.Get(), UserData::GetItemNum(kFlowerId) > 0);
    }
}

void MainUI_Home::ShowOrHideTaskPanel(bool show)
{
    // With the task panel showing, the columns sit 130 units lower to make room for it.
    const float y = show ? -310.0f : -180.0f;
    for (engine::Transform* column : {m_LeftBtnList.Get(), m_RightBtnList.Get()}) {
        if (column == nullptr) {
            continue;
        }
        if (auto* rect = engine::RectTransform::Of(column->GetGameObject())) {
            rect->SetAnchoredPosition(engine::Vector2(rect->AnchoredPosition().x, y));
        }
        // Read after the anchored move, so x and z are current; y then gets the same number in
        // local space. A column without a RectTransform gets this step alone.
        const engine::Vector3 local = column->LocalPosition();
        column->SetLocalPosition(engine::Vector3(local.x, y, local.z));
    }
}

// The notification's content is not used: the no-ad and gold reserve buttons are set up again, and
// the event icons are asked for afresh.
void MainUI_Home::RefreshMainActivity(const Notification& /*notification*/)
{
    OnInitAdBtn();
    if (m_StarChestBut) {
        SetParentActive(&m_StarChestBut->GetTransform(), false);
    }
    OnInitGoldReserveBtn();
    RefreshEventIcons();
}

// ----- arrival -----

void MainUI_Home::InitPage(bool isFirst, bool playAni)
{
    NativeUtils::HideBanner();
    // On a later arrival the reserve is set here, with the cached gold shown as pending. On a
    // first arrival PlayPopCoinAni does this as part of the animation.
    if (!isFirst && m_GoldReserveBut) {
        if (UserData::CacheAmassGoldNum <= 0) {
            m_GoldReserveBut->OnInitAmassCoinNum(0);
        } else {
            m_GoldReserveBut->InitCacheGoldReserveProgress();
            m_GoldReserveBut->OnInitAmassCoinNum(UserData::CacheAmassGoldNum);
        }
    }
    if (playAni) {
        BackHomeSequence(isFirst);
    }
    if (UserData::m_nCacheEnergyNum > 0) {
        // Moved from the pending seconds to the lives in one commit.
        engine::PrefsTransaction credit;
        // Both calls stay within the transaction's scope. Saved apart, an app that stopped between
        // them could credit the same seconds again on the next arrival.
        EnergyController::Instance().AddEnergyVipTime(UserData::m_nCacheEnergyNum, true);
        UserData::AddCacheEnergyNum(-1);
    }
    RefreshPlayCaption();
    MainUI_FixedPage& bars = MainUI_FixedPage::Instance();
    bars.InitScene(AreasDataManager::Instance().m_nCurrentSceneID);
    if (m_MainUITask) {
        m_MainUITask->ShowTaskUI();
    }
    bars.FixeTopArea();
}

// A level past MaxLevel has nothing to play: with MaxLevel 500, level 500 still gets its number
// and 501 reads "Coming Soon". A caption with an I18nText is changed through that component; a
// plain one gets the text directly, with English as the fallback, so level 12 becomes "Level 12".
void MainUI_Home::RefreshPlayCaption()
{
    if (!m_ButTxt) {
        return;
    }
    I18nText* i18n = m_ButTxt->GetGameObject().GetComponent<I18nText>();
    const std::int32_t level = UserData::PlayLevel();
    if (level > UserData::MaxLevel) {
        if (i18n != nullptr) {
            i18n->SetKey("Coming Soon");
        } else {
            m_ButTxt->SetText(I18n::GetValueOr("Coming Soon", "Coming Soon"));
        }
    } else if (i18n != nullptr) {
        i18n->ApplyFormat(std::vector<engine::FormatArg>{level});
    } else {
        m_ButTxt->SetText(engine::Format(I18n::GetValueOr("Level_Name", "Level {0}"), level));
    }
}

void MainUI_Home::After(float seconds, std::function<void()> action)
{
    // Zero or less runs the action inside this call, before After returns, so callers must already
    // be in a state where it may run. A positive delay needs the page's transform; once that is
    // gone the action is not run.
    if (seconds <= 0.0f) {
        action();
        return;
    }
    if (!m_Trans) {
        return;
    }
    engine::Tweens::DelayedCall(seconds, std::move(action)).SetTarget(engine::Tweens::TargetOf(*m_Trans));
}

void MainUI_Home::BackHomeSequence(bool isFirst)
{
    UIManager::Instance().EnableInput(false);
    IsFirst = isFirst;
    // Must come before FlyCachedFlowers, which zeroes the count this call subtracts. Otherwise the
    // counter would show the flowers before they land.
    MainUI_FixedPage::Instance().BackHomeSequence(isFirst);
    if (!isFirst) {
        UIManager::Instance().EnableInput(false);
        // Input stays off for the half second, so no tap can open a screen before the home
        // sequence begins.
        After(0.5f, [] {
            UIManager::Instance().EnableInput(true);
            WorkflowHelper::HomeSeqBegin();
            UserData::SetActFreeCoinHasShow(true);
        });
        return;
    }
    UIManager::Instance().EnableInput(true);
    // With no flowers waiting the side animation starts at once; otherwise it follows when the
    // flowers land.
    if (DecorateConfig::CacheFlowerNum <= 0) {
        BothSideSequenceAni();
        return;
    }
    FlyCachedFlowers();
}

void MainUI_Home::FlyCachedFlowers()
{
    // The count is copied and the cache zeroed before the flight, so a second call cannot fly the
    // same flowers. The dirty flag marks the flight as under way, and OnCheckDialogFinish reads
    // it.
    const std::int32_t count = DecorateConfig::CacheFlowerNum;
    DecorateConfig::CacheFlowerNum = 0;
    DecorateConfig::CacheFlowerNumDirty = true;
    // The page may close before the flowers land (closing settles the flight): then only the counter
    // catches up.
    std::weak_ptr<bool> alive = m_Alive;
    CommonHomeGetRewardTip::Instance().PlayFlowerAni(count, [this, alive] {
        // Cleared even when the page has closed. The flag is static, and left set it would keep
        // the next page's OnCheckDialogFinish from starting a flight.
        DecorateConfig::CacheFlowerNumDirty = false;
        if (MainUI_FixedPage* bars = MainUI_FixedPage::Existing()) {
            bars->RefreshItemId(kFlowerId);
        }
        // The page's own members may be touched from here on and no earlier, since `this` may be
        // gone.
        if (!alive.expired()) {
            BothSideSequenceAni();
        }
    });
}

// Three cases: nothing pending goes straight to the side animation; flowers pending with none in
// the air start a flight that leads to it; flowers pending during a flight start nothing, because
// the running flight's callback will continue.
void MainUI_Home::OnCheckDialogFinish()
{
    if (DecorateConfig::CacheFlowerNum <= 0) {
        BothSideSequenceAni();
    } else if (!DecorateConfig::CacheFlowerNumDirty) {
        FlyCachedFlowers();
    }
    // Matters for the third case: flowers that arrived during a flight are dropped from the
    // pending count and get no flight of their own.
    DecorateConfig::CacheFlowerNum = 0;
    DressGuideCheck();
}

// Starts the decoration guide once, at the first check that finds a flower owned. The stored key,
// not a member, remembers it, so it holds across pages.
void MainUI_Home::DressGuideCheck()
{
    if (EncryptSet::HasKey(MainUIPanel::kDressGuideKey) || UserData::GetItemNum(kFlowerId) <= 0) {
        return;
    }
    EvtGuideStart start;
    start.Guide = GuideType::Decoration;
    // The guide points at the button in the fixed bars, not at this page's own; without the bars
    // the event goes out with no target set.
    if (MainUI_FixedPage* bars = MainUI_FixedPage::Existing()) {
        start.Trans = bars->ButDecorate();
    }
    AppArchitecture::Interface().SendEvent(start);
    EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
}

void MainUI_Home::BothSideSequenceAni()
{
    UIManager::Instance().EnableInput(false);
    // Delay is shared by the pop animations, so a value left from an earlier run would hold input
    // off too long. If it is still 0 after the coin step, After runs at once and input returns
    // within this call.
    PopIconUtil::Delay = 0.0f;
    PlayPopCoinAni();
    After(PopIconUtil::Delay, [] { UIManager::Instance().EnableInput(true); });
}

// With 250 cached, the reserve is first set up with 250 pending, then the icon pops, and on
// landing the cache and the pending figure both become 0. With nothing cached the button is just
// set to 0.
void MainUI_Home::PlayPopCoinAni()
{
    if (!m_GoldReserveBut) {
        return;
    }
    MainUI_Home_But& button = *m_GoldReserveBut;
    if (UserData::CacheAmassGoldNum <= 0) {
        button.OnInitAmassCoinNum(0);
        return;
    }
    button.InitCacheGoldReserveProgress();
    button.OnInitAmassCoinNum(UserData::CacheAmassGoldNum);
    engine::Transform* pop = button.m_PropsStartImg.Get();
    // Without an icon nothing will ever land, so the amount is settled here as the landing
    // callback would do it.
    if (pop == nullptr) {
        button.OnInitAmassCoinNum(0);
        UserData::CacheAmassGoldNum = 0;
        return;
    }
    PopButtonIcon(button, *pop, [](MainUI_Home_But* landed) {
        // Cleared before the button is tested, so the gold counts as delivered even if the page
        // closed during the pop.
        UserData::CacheAmassGoldNum = 0;
        if (landed != nullptr) {
            landed->OnInitAmassCoinNum(0);
        }
    });
}

// Unlike the coin pop, a missing icon leaves the star cache untouched; it is cleared when the pop
// lands.
void MainUI_Home::PlayPopStarAni()
{
    if (UserData::CacheWinGetStarNum <= 0 || !m_StarChestBut) {
        return;
    }
    engine::Transform* pop = m_StarChestBut->m_PropsStartImg.Get();
    if (pop == nullptr) {
        return;
    }
    PopButtonIcon(*m_StarChestBut, *pop, [](MainUI_Home_But* landed) {
        UserData::CacheWinGetStarNum = 0;
        if (landed != nullptr) {
            landed->ShowAddStarAni();
        }
    });
}

void MainUI_Home::PlayLevelChestAni()
{
    const std::int32_t passed = UserData::PassLevel();
    const std::int32_t cache = UserData::LevelChestCache;
    // Plays when a cached level exists and lies below the passed one. Cache 10 and passed 13 show
    // "+3"; a cache of 0 or one equal to the passed level shows nothing.
    if (!(cache > 0 && cache < passed) || !m_LevelChestExpText) {
        return;
    }
    engine::TextGraphic& label = *m_LevelChestExpText;
    engine::Transform& trans = label.GetTransform();
    label.SetText("+" + std::to_string(passed - cache));
    label.GetGameObject().SetActive(true);
    trans.SetLocalScale(engine::Vector3(0.1f, 0.1f, 0.1f));
    engine::Ref<MainUI_Home_But> chest = m_LevelChestBut;
    engine::Ref<engine::Transform> labelTrans(&trans);
    engine::Sequence& grow = engine::Tweens::NewSequence();
    // Waits out the shared pop delay, so the label appears after pops that are already queued.
    grow.AppendInterval(PopIconUtil::Delay);
    grow.Append(engine::Tweens::Scale(trans, 1.0f, 0.2f).SetEase(engine::Ease::OutBack));
    grow.AppendCallback([chest, labelTrans, passed] {
        // The label may have been destroyed while it grew. The second sequence is built here and
        // not up front, so it starts from the label's grown state.
        if (!labelTrans) {
            return;
        }
        engine::Transform& t = *labelTrans;
        engine::Sequence& move = engine::Tweens::NewSequence();
        // Three parts at their own delays: the squash, the move out and the move
        // back to x 0.
        move.Insert(0.5f, engine::Tweens::ScaleY(t, 0.3f, 0.3f).SetEase(engine::Ease::InCubic));
        // Insert times are absolute within the sequence: out to x -120 from 0.3 to 0.5 s, then
        // back to 0 from 0.5 to 0.8 s while the label flattens. The appended callback therefore
        // runs at 0.8 s.
        move.Insert(0.3f, engine::Tweens::LocalMoveX(t, -120.0f, 0.2f).SetEase(engine::Ease::OutCubic));
        move.Insert(0.5f, engine::Tweens::LocalMoveX(t, 0.0f, 0.3f).SetEase(engine::Ease::InCubic));
        move.AppendCallback([chest, labelTrans, passed] {
            // Until this runs the cache keeps the old level, so an animation cut short shows the
            // gain again next time. It stores the level read at the start; levels passed since
            // then count towards the next one.
            UserData::LevelChestCache = passed;
            if (chest) {
                ShowUIEffect("Ef_Home_Pro", chest->GetTransform().Position(), 5);
                PopIconUtil::PlayJumpInAni(&chest->GetTransform());
            }
            if (labelTrans) {
                labelTrans->GetGameObject().SetActive(false);
            }
        });
        // This sequence is not nested in the first one, so it needs the label as its target in its
        // own right.
        move.SetTarget(engine::Tweens::TargetOf(t));
    });
    grow.SetTarget(engine::Tweens::TargetOf(trans));
}

// An unfinished area opens the panel's lower area. A completed one shows the rewards held by the
// next area to unlock, and nothing opens when there is no next area.
void MainUI_Home::DecorateClick()
{
    const std::int32_t current = AreasDataManager::Instance().m_nCurrentSceneID;
    if (AreasDataManager::Instance().GetSceneStatus(current) != ENUM_SCENE_STATUS::EM_SCENE_COMPLETED) {
        if (MainUIPanel* home = MainUIPanel::Existing()) {
            home->ShowPageDownArea(true, true);
        }
        return;
    }
    engine::Log::Info("Completed！！！");
    const auto [area, next] = ModelManager::GetCurrentAreaAndNextUnlockAreaByID(current, true);
    if (next != nullptr) {
        SceneCompleteReward::ShowView(next->Rewards);
    }
}

engine::Transform* MainUI_Home::ShowParticleEffect(const std::string& name, const engine::Vector3& position,
                                                   const std::string& audio, engine::GameObject* parent, bool recycle)
{
    return UIParticalHelper::ShowParticleEffect(name, position, audio, parent, recycle);
}

// Gives other classes the file-local helper; the order applies to the effect's root object, not to
// its children.
engine::Transform* MainUI_Home::ShowUIParticleEffect(const std::string& name, const engine::Vector3& position,
                                                     int order)
{
    return ShowUIEffect(name, position, order);
}
