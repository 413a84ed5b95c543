/*
 * Runs the ranking page: two tabs, World and Locality, over one list view, plus a pinned row for
 * the player's own place. ShowRankType is the centre: it records the tab, stores the list, drives
 * the list view and then refreshes the pinned row. Lists come from what UserData holds when a tab
 * opens and from change messages, which count just for the tab in view. RankRequest turns to the
 * server when the day has changed since the last fetch, and the reply goes to UserData, not to the
 * page. InitPage starts the listening; CloseUI or the destructor ends it.
 */
#include "home/MainUI_Rank.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/GameDateTools.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/tools/SpritesTool.h"
#include "foundation/ui_base/Bind.h"
#include "foundation/ui_root/UIManager.h"
#include "home/RankItem.h"
#include "rewards/BuyWaitingUIPanel.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"

namespace {

constexpr const char* kRankAtlas = "RankAtlas";
// The same name finds the template under the content and asks the list view for rows, so both must
// keep to it.
constexpr const char* kRowTemplate = "RankPack";

bool IsEmpty(const std::optional<std::vector<RankPackModel>>& list) { return !list || list->empty(); }

void SetActive(engine::Transform* trans, bool active)
{
    if (trans != nullptr) {
        trans->GetGameObject().SetActive(active);
    }
}

void SetTabSprite(engine::Button* tab, const char* sprite)
{
    if (tab == nullptr) {
        return;
    }
    if (auto* image = tab->GetGameObject().GetComponent<engine::Image>()) {
        image->SetSprite(MainUI_Rank::GetUISprite(sprite));
    }
}

} // namespace

MainUI_Rank::MainUI_Rank(engine::Transform& trans) : m_Trans(&trans)
{
    engine::GameObject& page = trans.GetGameObject();
    if (engine::GameObject* world = page.Find("Btn_World")) {
        Btn_World = world->GetComponent<engine::Button>();
    }
    if (engine::GameObject* country = page.Find("Btn_Country")) {
        Btn_Country = country->GetComponent<engine::Button>();
    }
    Bind<engine::Transform>(Img_Tip, &trans, "Img_Tip", kAtPath);
    if (engine::Transform* tip = Lookup<engine::Transform>(Img_Tip.Get(), "Txt_tip", kAtPath)) {
        Txt_tip = tip->GetGameObject().GetComponent<engine::TextGraphic>();
    }
    if (engine::GameObject* scroll = page.Find("ScrollViewRoot/ScrollView")) {
        ScrollView = engine::RectTransform::Of(*scroll);
        m_LoopListView = scroll->GetComponent<engine::LoopListView>();
        if (engine::GameObject* content = scroll->Find("Viewport/Content")) {
            m_Content = &content->GetTransform();
        }
    }
    Bind<engine::Transform>(m_CopyRankTrans, m_Content.Get(), kRowTemplate, kAtPath);
    Bind<engine::Transform>(m_MyRankTrans, &trans, "SelfRankPack", kAtPath);
    if (m_MyRankTrans) {
        m_MyRankItem = &m_MyRankTrans->GetGameObject().GetOrAddComponent<RankItem>();
    }
    if (Btn_World) {
        m_WorldClick = Btn_World->OnClick().Subscribe([this] {
            engine::Log::Info("ExBtn_World");
            ClickToChangeRankList(EmRankType::World);
        });
    }
    if (Btn_Country) {
        m_CountryClick = Btn_Country->OnClick().Subscribe([this] {
            engine::Log::Info("ExBtn_Country");
            ClickToChangeRankList(EmRankType::Locality);
        });
    }
}

MainUI_Rank::~MainUI_Rank() { RegMessage(false); }

std::shared_ptr<const engine::Sprite> MainUI_Rank::GetUISprite(const std::string& name)
{
    return SpritesTool::GetSpriteByName(name, kRankAtlas);
}

void MainUI_Rank::InitPage()
{
    RegMessage(true);
    // Opening starts on the World tab with whatever UserData holds; fetching is left to
    // RankRequest, which is not called from here.
    ShowRankType(EmRankType::World, UserData::getRankData(EmRankType::World));
}

void MainUI_Rank::CloseUI() { RegMessage(false); }

void MainUI_Rank::RegMessage(bool reg)
{
    // Both CloseUI and the destructor unregister, so the flag makes the second call do nothing and
    // keeps repeated InitPage calls from adding the listeners twice.
    if (reg == m_Registered) {
        return;
    }
    m_Registered = reg;
    engine::Messenger& messenger = AppMessenger::Instance();
    using ListDelegate = engine::Delegate<void(std::vector<RankPackModel>)>;
    messenger.AddOrRemoveListener<std::vector<RankPackModel>>(static_cast<int>(MessageDefines::WorldRankChanged),
                                                              ListDelegate::Of(this, &MainUI_Rank::OnWorldRankChanged),
                                                              reg);
    messenger.AddOrRemoveListener<std::vector<RankPackModel>>(static_cast<int>(MessageDefines::LocalRankChanged),
                                                              ListDelegate::Of(this, &MainUI_Rank::OnLocalRankChanged),
                                                              reg);
    UIManager::Instance().AddPanelAction(PageAction::Of(this, &MainUI_Rank::CheckMyRankPosition), reg);
}

void MainUI_Rank::OnWorldRankChanged(std::vector<RankPackModel> list)
{
    // A list for the other tab is dropped here; ClickToChangeRankList reads that tab's data from
    // UserData when it opens.
    if (m_emRankType == EmRankType::World) {
        ShowRankType(EmRankType::World, std::move(list));
    }
}

void MainUI_Rank::OnLocalRankChanged(std::vector<RankPackModel> list)
{
    if (m_emRankType == EmRankType::Locality) {
        ShowRankType(EmRankType::Locality, std::move(list));
    }
}

bool MainUI_Rank::CrossedDaySinceFetch(EmRankType type)
{
    const std::string stored = UserData::GetRankFetchTime(type);
    // No recorded fetch counts as a crossed day, so the first request goes out.
    if (stored.empty()) {
        return true;
    }
    try {
        return Nimbus::GameDateTools::CheekCrossDay(stored);
    } catch (const FlatTextError& error) {
        // A damaged fetch time only costs one fetch.
        engine::Log::Warning(std::string("MainUI_Rank: ") + error.what());
        return true;
    }
}

void MainUI_Rank::RankRequest()
{
    // The order of the tests matters: below the opening level nothing happens at all, not even the
    // connection tip. The spinner is raised after the early exits, since none of them would close
    // it again.
    if (UserData::PassLevel() < UserData::GetRankConfig().openRankLevel) {
        return;
    }
    if (!NetworkTools::CheckNetworkConnectState()) {
        ShowConnectError();
        return;
    }
    const EmRankType type = m_emRankType;
    if (type == EmRankType::General) {
        return;
    }
    const bool waiting = IsEmpty(UserData::getRankData(type));
    if (waiting) {
        UserData::ShowOrHideBuyWattingUIPanel(true);
    }
    if (!CrossedDaySinceFetch(type)) {
        UserData::RefreshRank(type);
        // Nothing is asked of the server, so nothing would close the spinner before its time-out.
        if (waiting) {
            UserData::ShowOrHideBuyWattingUIPanel(false);
        }
        return;
    }
    if (type == EmRankType::Locality) {
        // The callbacks capture nothing of the page, so a reply that arrives after it has closed
        // is still handed to UserData.
        HttpUtils::FetchChinaRank(
            [](bool success, const std::string& text) { UserData::NetFromChinaRank(success, text); });
    } else {
        HttpUtils::FetchWorldRank(
            [](bool success, const std::string& text) { UserData::NetFromWorldRank(success, text); });
    }
}

// The tip appears just when no list is on screen; a shown list stays as it is while offline.
void MainUI_Rank::ShowConnectError() { SetActive(Img_Tip.Get(), IsEmpty(m_listShowingRankPack)); }

void MainUI_Rank::ClickToChangeRankList(EmRankType type)
{
    if (type == m_emRankType) {
        return;
    }
    // The tab must change first: RankRequest reads m_emRankType, and in the other order it would
    // ask for the tab being left.
    ShowRankType(type, UserData::getRankData(type));
    RankRequest();
}

void MainUI_Rank::ShowRankType(EmRankType type, const std::optional<std::vector<RankPackModel>>& list)
{
    m_emRankType = type;
    const bool world = type == EmRankType::World;
    SetTabSprite(Btn_World.Get(), world ? "RankUI_But_1_1" : "RankUI_But_2_1");
    SetTabSprite(Btn_Country.Get(), world ? "RankUI_But_1_2" : "RankUI_But_2_2");
    SetActive(Img_Tip.Get(), false);
    // The list is stored before the list view is touched, because OnGetItemByIndex reads its rows
    // from this copy.
    m_listShowingRankPack = list;
    if (IsEmpty(list)) {
        SetActive(m_CopyRankTrans.Get(), false);
        SetActive(m_MyRankTrans.Get(), false);
        if (ScrollView) {
            ScrollView->GetGameObject().SetActive(false);
        }
        return;
    }
    if (ScrollView) {
        ScrollView->GetGameObject().SetActive(true);
    }
    const int count = static_cast<int>(list->size());
    if (m_LoopListView) {
        // InitListView runs once, with the first list that has entries. Later lists change the
        // count, go back to the top and refresh the shown rows, since a new list of the same
        // length could otherwise leave old data in them.
        if (!m_bChangedPate) {
            m_bChangedPate = true;
            m_LoopListView->InitListView(
                count, [this](engine::LoopListView& view, int index) { return OnGetItemByIndex(view, index); });
        } else {
            m_LoopListView->SetListItemCount(count, false);
            m_LoopListView->MovePanelToItemIndex(0);
            m_LoopListView->RefreshAllShownItem();
        }
    }
    SetMyRankData();
}

engine::LoopListViewItem* MainUI_Rank::OnGetItemByIndex(engine::LoopListView& view, int index)
{
    if (!m_listShowingRankPack || index < 0 || index >= static_cast<int>(m_listShowingRankPack->size())) {
        return nullptr;
    }
    engine::LoopListViewItem* row = view.NewListViewItem(kRowTemplate);
    if (row == nullptr) {
        return nullptr;
    }
    row->GetGameObject().SetName(std::to_string(index));
    // The map is keyed by the row's transform: a row handed out again finds its RankItem at once,
    // while a new one starts with an empty Ref that is filled here.
    engine::Ref<RankItem>& item = m_mapRankItemDict[&row->GetTransform()];
    if (!item) {
        item = &row->GetGameObject().GetOrAddComponent<RankItem>();
    }
    item->InitRankItem((*m_listShowingRankPack)[static_cast<std::size_t>(index)], this, 1);
    return row;
}

void MainUI_Rank::SetMyRankData()
{
    auto [entry, rank] = UserData::GetMyPlayerRank(m_emRankType);
    // The rank arrives beside the entry and is written into it first, so the stored model and the
    // pinned row carry the same number.
    entry.RankNum = rank;
    m_MyRankPackModel = entry;
    if (m_MyRankItem) {
        m_MyRankItem->InitRankItem(entry, this, 2);
    }
    CheckMyRankPosition();
}

void MainUI_Rank::CheckMyRankPosition()
{
    // Without a shown list the pinned row stays hidden with it.
    if (!m_MyRankTrans || !ScrollView || !ScrollView->GetGameObject().ActiveInHierarchy() ||
        IsEmpty(m_listShowingRankPack)) {
        return;
    }
    const std::string& mine = UserData::GetSelfRankPackModel().mid;
    RankItem* found = nullptr;
    for (auto it = m_mapRankItemDict.begin(); it != m_mapRankItemDict.end();) {
        RankItem* item = it->second.Get();
        if (item == nullptr) {
            // Entries whose item is gone are removed during the walk; erase returns the next
            // position, so this branch must skip the increment below.
            it = m_mapRankItemDict.erase(it);
            continue;
        }
        if (found == nullptr && item->GetGameObject().ActiveInHierarchy() && item->m_RankData.mid == mine) {
            found = item;
        }
        ++it;
    }
    // With no active row for the player, their place is not among the rows in view, and the pinned
    // row shows.
    bool show = true;
    if (found != nullptr) {
        if (!m_BoundaryKnown) {
            // The lower boundary is measured once, when the player's row is first found, and
            // reused afterwards: a view 800 high gives -800.
            m_fDownBoundry = -ScrollView->GetRect().height;
            m_BoundaryKnown = true;
        }
        const engine::Transform& viewport = ScrollView->GetTransform();
        const engine::Rect view = ScrollView->GetRect();
        const float viewTop = view.y + view.height;
        // Without a RectTransform both values stay 0, which counts as inside the view and hides
        // the pinned row.
        float top = 0.0f;
        float bottom = 0.0f;
        if (auto* rect = engine::RectTransform::Of(found->GetGameObject())) {
            const auto corners = rect->GetWorldCorners();
            top = viewport.InverseTransformPoint(corners[1]).y - viewTop;
            bottom = viewport.InverseTransformPoint(corners[0]).y - viewTop;
        }
        // Measured from the view's top edge (y 0) down to its bottom edge (the lower boundary).
        show = top < m_fDownBoundry || bottom > 0.0f;
    }
    m_MyRankTrans->GetGameObject().SetActive(show);
}
