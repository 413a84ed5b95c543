/*
 * Loads the home screen, builds its pages and passes page changes, layout moves and position
 * queries on to them. Instance loads the template and Init binds the pager and the home page;
 * InitMainUIPanel then opens the screen and builds the rank, shop and areas pages in two delayed
 * waves. A page has an owning pointer and a raw one for use, and the raw one is null before its
 * wave and after ReleasePages, so it is tested before use. CloseUI and OnItemDestroy both release
 * the pages and the shared instance.
 */
#include "home/MainUIPanel.h"

#include "ads_analytics/AdMediationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/EngineExtension.h"
#include "foundation/ui_root/UIManager.h"
#include "home/DecorateViewUIPanel.h"
#include "home/EnergyController.h"
#include "home/MainUI_FixedPage.h"
#include "home/PageView.h"
#include "home/WorkflowHelper.h"
#include "services/EncryptSet.h"
#include "services/GameData.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/boot/GameController.h"

namespace {

/// Waits of the page waves, seconds after the home page.
constexpr float kRankWave = 0.04f;
// The areas page is built in this wave too, after the shop.
constexpr float kShopWave = 0.08f;
/// The first entry's input block, seconds.
constexpr float kFirstEntryBlock = 0.5f;

} // namespace

MainUIPanel::~MainUIPanel() = default;

MainUIPanel& MainUIPanel::Instance()
{
    if (!s_Instance) {
        engine::GameObject* screen = UIManager::Instance().LoadUi(kTemplatePath);
        MainUIPanel* panel = screen != nullptr ? screen->GetComponent<MainUIPanel>() : nullptr;
        if (panel == nullptr) {
            // A broken template still gives a screen object, so that callers never get none.
            engine::GameObject& host = screen != nullptr ? *screen : engine::GameObject::Create("MainUIPanel");
            panel = &host.AddComponent<MainUIPanel>();
        }
        // Stored before Init, so that code reached from Init gets this panel from Instance instead
        // of loading a second one.
        s_Instance = panel;
        panel->Init(panel->GetTransform());
    }
    MainUIPanel& panel = *s_Instance.Get();
    // A call made outside the home scene also hides the panel. Use Existing to look at it without
    // loading or hiding anything.
    if (GameData::CurScene != GameScene::Home) {
        panel.GetGameObject().SetActive(false);
    }
    return panel;
}

// Gives null for a panel whose object is already being destroyed, though the reference to it still
// holds.
MainUIPanel* MainUIPanel::Existing()
{
    MainUIPanel* panel = s_Instance.Get();
    return panel != nullptr && !panel->GetGameObject().IsDestroying() ? panel : nullptr;
}

void MainUIPanel::TryClose()
{
    if (MainUIPanel* panel = Existing()) {
        panel->CloseUI();
    }
    if (DecorateViewUIPanel* view = DecorateViewUIPanel::Existing()) {
        view->ExitViewModel();
    }
}

void MainUIPanel::Init(engine::Transform& trans)
{
    InitTrans(trans);
    m_Trans = &trans;
    if (engine::Transform* pager = EngineExtension::FindChildByChild(trans, "PageView")) {
        mPageView = pager->GetGameObject().GetComponent<PageView>();
    }
    if (mPageView) {
        mPageView->SetFirstPage(kHomePage);
        // Subscribed after SetFirstPage, so that a page change raised by it does not reach the
        // handler. m_PageChange holds the subscription until CloseUI drops it.
        m_PageChange = mPageView->OnPageChange().Subscribe([this](std::int32_t page) { PageView_OnPageChange(page); });
    } else {
        engine::Log::Error("MainUIPanel: the screen has no \"PageView\" pager");
    }
    if (engine::Transform* home = EngineExtension::FindChildByChild(trans, "MainUI_Home")) {
        // Built here and not in a wave, because InitMainUIPanel opens the home page straight away.
        m_Home = std::make_unique<MainUI_Home>(*home);
        m_HomePage = m_Home.get();
    }
    m_ItemTargetPoint = EngineExtension::FindChildByChild(trans, "itemTargetPoint");
    m_ButHome = mPageView ? mPageView->GetHomeDot() : nullptr;
}

void MainUIPanel::InitMainUIPanel(bool isFirst)
{
    ++m_InitCount;
    m_LastIsFirst = isFirst;
    isFirstEnter = isFirst;
    // The bars come first, since ShowPageDownArea below looks them up with Existing and fills its
    // table once. Without them the level bar would be left out of that table.
    MainUI_FixedPage::Instance().ShowView();
    UIManager::Instance().EnableInput(true);
    GameData::OnChangeScene(GameScene::Home);
    UserData::SetupMyRankData();
    Show();
    if (m_HomePage != nullptr) {
        m_HomePage->InitPage(isFirstEnter, true);
    }
    // The waves hold a Ref instead of this, because the panel may be destroyed during the wait.
    engine::Ref<MainUIPanel> self(this);
    Delay(
        [self] {
            if (!self || !self->m_Trans) {
                return;
            }
            if (engine::Transform* page = EngineExtension::FindChildByChild(*self->m_Trans, "MainUI_Rank")) {
                // When the screen is opened again, the new object replaces and destroys the
                // earlier page, so the raw pointer has to be taken again right after.
                self->m_Rank = std::make_unique<MainUI_Rank>(*page);
                self->m_RankPage = self->m_Rank.get();
                page->GetGameObject().SetActive(true);
                self->m_RankPage->InitPage();
            }
        },
        kRankWave);
    Delay(
        [self] {
            if (!self || !self->m_Trans) {
                return;
            }
            if (engine::Transform* page = EngineExtension::FindChildByChild(*self->m_Trans, "MainUI_Shop")) {
                self->m_Shop = std::make_unique<MainUI_Shop>(*page);
                self->m_ShopPage = self->m_Shop.get();
                page->GetGameObject().SetActive(true);
                self->m_ShopPage->InitPage();
            }
            if (engine::Transform* page = EngineExtension::FindChildByChild(*self->m_Trans, "MainUI_Areas")) {
                self->m_Areas = std::make_unique<MainUI_Areas>(page);
                self->m_AreasPage = self->m_Areas.get();
                page->GetGameObject().SetActive(true);
                self->m_AreasPage->InitPage();
            }
        },
        kShopWave);
    EnergyController::Instance().BroadcaseMsg();
    ShowPageDownArea(true, false);
    MainUI_FixedPage::Instance().InitPage();
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::RedPointChange));
    if (isFirst) {
        // The block of 0.5 seconds outlasts both waves (0.04 and 0.08), so input returns and the
        // home sequence begins after the time set for building the pages. The callback uses
        // nothing of the panel.
        UIManager::Instance().EnableInput(false);
        Delay(
            [] {
                UIManager::Instance().EnableInput(true);
                WorkflowHelper::HomeSeqBegin();
            },
            kFirstEntryBlock);
    }
    HttpUtils::BaseRequest();
    GameController::UnloadUnusedAssets();
}

// Pages drop their listeners while they still exist, and the raw pointers are cleared before the
// owners destroy the objects. A second call finds only null pointers and does nothing, which
// matters because CloseUI and OnItemDestroy can both run for one panel.
void MainUIPanel::ReleasePages()
{
    if (m_HomePage != nullptr) {
        m_HomePage->CloseUI();
    }
    if (m_AreasPage != nullptr) {
        m_AreasPage->AddOrRemoveLisenter(false);
    }
    if (m_ShopPage != nullptr) {
        m_ShopPage->CloseUI();
    }
    if (m_RankPage != nullptr) {
        m_RankPage->RegMessage(false);
    }
    m_HomePage = nullptr;
    m_AreasPage = nullptr;
    m_ShopPage = nullptr;
    m_RankPage = nullptr;
    m_Home.reset();
    m_Areas.reset();
    m_Shop.reset();
    m_Rank.reset();
}

void MainUIPanel::CloseUI()
{
    ReleasePages();
    m_PageChange = {};
    if (MainUI_FixedPage* bars = MainUI_FixedPage::Existing()) {
        bars->CloseUI();
    }
    // Clears the shared reference only when it is this panel, so that closing an old panel does
    // not drop a newer one.
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
    Hide(true);
}

void MainUIPanel::OnItemDestroy()
{
    // Destroyed without CloseUI (the UI root closed everything): the pages still let go.
    ReleasePages();
    if (s_Instance.Get() == this) {
        s_Instance = nullptr;
    }
}

void MainUIPanel::PageView_OnPageChange(std::int32_t page)
{
    // Ranks are requested on each arrival at the rank page; before its wave has built the page,
    // nothing is sent.
    if (page == kRankPage && m_RankPage != nullptr) {
        m_RankPage->RankRequest();
    }
}

// Obeys the scroll lock: after EnablePageScroll(false) jumps from code are ignored as well as
// swipes.
void MainUIPanel::JumpToTargetPage(std::int32_t page)
{
    if (m_bCanPageScroll && mPageView) {
        mPageView->SwitchPage(page, true);
    }
}

void MainUIPanel::JumpToDecorateEdit(std::int32_t /*decorationId*/) { JumpToTargetPage(kAreasPage); }

void MainUIPanel::EnablePageScroll(bool enable)
{
    m_bCanPageScroll = enable;
    if (mPageView) {
        mPageView->EnableScroll(enable);
    }
}

void MainUIPanel::ShowPageDownArea(bool up, bool withAnimation)
{
    // The table is filled once and takes the bottom area's place at that moment as its raised
    // position, so the first call has to come while the area is still there.
    if (m_mapDownAreaAnimaDict.empty()) {
        engine::Transform* bottom =
            m_Trans && mPageView ? EngineExtension::FindChildByChild(mPageView->GetTransform(), "PageBottom") : nullptr;
        if (bottom != nullptr) {
            m_mapDownAreaAnimaDict.emplace_back(bottom, bottom->LocalPosition());
            MainUI_FixedPage* bars = MainUI_FixedPage::Existing();
            if (bars != nullptr && bars->m_Level) {
                // The level bar's raised height is 260 above the bottom area's: with that at -900
                // it is -640. The zero x is a filler, replaced below by the bar's current x.
                m_mapDownAreaAnimaDict.emplace_back(bars->m_Level,
                                                    engine::Vector3(0.0f, bottom->LocalPosition().y + 260.0f, 0.0f));
            }
        }
    }
    MainUI_FixedPage* bars = MainUI_FixedPage::Existing();
    for (auto& [trans, up_position] : m_mapDownAreaAnimaDict) {
        if (!trans) {
            continue;
        }
        engine::Vector3 target = up_position;
        if (!up) {
            // Worked out from the stored raised position, not the current one, so repeated calls
            // to lower the area do not add up.
            target.y += fDown;
        }
        if (bars != nullptr && trans.Get() == bars->m_Level.Get()) {
            target.x = trans->LocalPosition().x;
        }
        // Stops a move still under way, which would otherwise go on pulling the object towards its
        // old target.
        engine::Tweens::Kill(*trans);
        if (withAnimation) {
            engine::Tweens::LocalMove(*trans, target, fTime);
        } else {
            trans->SetLocalPosition(target);
        }
    }
}

void MainUIPanel::ShowOrHidePageArea(bool show, std::int32_t areaId)
{
    if (show) {
        AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::DecorateNumChanged), areaId);
    }
}

void MainUIPanel::RemoveAdSuccess()
{
    if (m_HomePage != nullptr) {
        m_HomePage->HideAdBut();
    }
    if (m_ShopPage != nullptr) {
        m_ShopPage->RemoveAdSuccess(false);
    }
}

engine::Transform* MainUIPanel::GetHomeBtn() const
{
    if (Existing() == nullptr) {
        return nullptr;
    }
    return m_ButHome.Get();
}

// Returns a world position, or the zero vector when there is no live panel or home tab; callers
// cannot tell that apart from a tab at the origin.
engine::Vector3 MainUIPanel::GetHomeBtnPos() const
{
    if (Existing() == nullptr || !m_ButHome) {
        return engine::Vector3(0.0f, 0.0f, 0.0f);
    }
    engine::Transform* parent = m_ButHome->Parent();
    if (parent == nullptr) {
        return m_ButHome->Position();
    }
    // The row's layout would move the tab while it is measured: it is held off for the reading.
    auto* layout = parent->GetGameObject().GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
    if (layout != nullptr) {
        layout->SetEnabled(false);
    }
    const engine::Vector3 position = parent->TransformPoint(m_ButHome->LocalPosition());
    if (layout != nullptr) {
        layout->SetEnabled(true);
    }
    return position;
}

engine::Vector3 MainUIPanel::GetTripBallBtnPos() const
{
    if (Existing() == nullptr || m_HomePage == nullptr) {
        return engine::Vector3(0.0f, 0.0f, 0.0f);
    }
    engine::Transform* trip = m_HomePage->GetSpaceTripButton();
    return trip != nullptr ? trip->Position() : engine::Vector3(0.0f, 0.0f, 0.0f);
}

engine::Transform* MainUIPanel::GetDecorationParent() const
{
    return mPageView ? EngineExtension::FindChildByChild(mPageView->GetTransform(), "Viewport") : nullptr;
}

void MainUIPanel::CheckDecorateGuidance(const std::function<void()>& callback)
{
    if (callback) {
        callback();
    }
}

void MainUIPanel::FinishDecorateGuidance() { EncryptSet::SetInt(kDecorateGuidKey, 1); }

void MainUIPanel::AdaptiveBanner()
{
    auto* rect = engine::RectTransform::Of(GetGameObject());
    if (rect == nullptr) {
        return;
    }
    AdMediationManager& ads = AdMediationManager::Instance();
    const float bottom = ads.IsCanShowBanner() ? ads.GetBannerHeight() : 0.0f;
    const engine::Vector2 offsetMin = rect->OffsetMin();
    // The bottom edge is set, not shifted, so repeated calls do not add up. A banner height of 150
    // gives 150, and without a banner the edge goes back to 0; the left edge is kept.
    rect->SetOffsetMin({offsetMin.x, bottom});
}
