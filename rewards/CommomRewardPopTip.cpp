/*
 * Presents a batch of rewards as popping cells, then hands them to the fly-in overlay and closes.
 * ShowRewardPopUIPanel either opens the list or queues the request in a static deque. Open picks
 * the layout, measures the slots and delays the cells; CreateCells fills m_HomeRewardInfos, which
 * FlyAndClose later passes on. Closing runs the finish callback while this list still counts as
 * open, then frees the static instance and lets the next request in. Delayed steps and button
 * listeners hold a Ref and test it, because the list may be gone when they run.
 */
#include "rewards/CommomRewardPopTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"
#include "rewards/CommonAwardItemCell.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "services/UserData.h"
#include "shop/PurchaseShop.h"

namespace {

constexpr const char* kLogTag = "[CommomRewardPopTip] ";
constexpr float kCellDelay = 0.1f;
constexpr float kTapDelay = 0.5f;
constexpr std::size_t kSlotCount =
    static_cast<std::size_t>(CommomRewardPopTip::kRowNum * CommomRewardPopTip::MaxColNum);

// A z of -1 keeps a missing target distinct from the (0, 0, 0) that TargetPosition returns when it
// finds no button.
engine::Vector3 NotGiven() { return engine::Vector3(0.0f, 0.0f, -1.0f); }

bool IsCardPack(std::int32_t id) { return id >= 500001 && id <= 500005; }

} // namespace

// ----- opening -----

CommomRewardPopTip& CommomRewardPopTip::Instance()
{
    if (CommomRewardPopTip* open = instance.Get()) {
        return *open;
    }
    UIManager& ui = UIManager::Instance();
    engine::GameObject* screen = ui.LoadUi(kPath);
    if (screen == nullptr) {
        // The bare object made here has no layouts and no grid, so the rewards go to the overlay
        // without cells. With no tap button either, the second delay in Open closes the list by
        // itself, and the finish callback still runs.
        engine::Log::Error(std::string(kLogTag) + kPath + " did not load; the list closes at its first tap");
        engine::GameObject* parent = ui.Root() != nullptr ? &ui.Root()->GetGameObject() : nullptr;
        screen = &engine::RectTransform::CreateObject("CommomRewardPopTip", parent).GetGameObject();
    }
    CommomRewardPopTip& list = screen->GetOrAddComponent<CommomRewardPopTip>();
    list.Init(screen->GetTransform());
    instance = &list;
    return list;
}

void CommomRewardPopTip::ShowRewardPopUIPanel(const RewardMap& rewardDict, const std::string& goodsName,
                                              std::function<void()> finishCb, std::function<void()> flyEndAction,
                                              engine::Transform* endTrans, bool isShowGetAni)
{
    // Test this before calling Instance(), which would return the list on screen; opening that one
    // again would overwrite its rewards and callbacks.
    if (instance) {
        // The end transform is kept as a Ref, so one destroyed during the wait reads as null when
        // the request opens.
        Request waiting{{}, goodsName, std::move(finishCb), std::move(flyEndAction), endTrans, isShowGetAni};
        for (const auto& [id, count] : rewardDict) {
            waiting.rewards[id] = count;
        }
        s_Waiting.push_back(std::move(waiting));
        engine::Log::Info(std::string(kLogTag) + "a list is open; \"" + goodsName + "\" opens after it");
        return;
    }
    Instance().Open(rewardDict, goodsName, std::move(finishCb), std::move(flyEndAction), endTrans, isShowGetAni);
}

// Opens at most one request, the oldest. ReleaseInstance calls it after clearing the instance; if
// another list is still registered, the queue is left as it is.
void CommomRewardPopTip::OpenNextWaiting()
{
    if (s_Waiting.empty() || instance) {
        return;
    }
    Request next = std::move(s_Waiting.front());
    s_Waiting.pop_front();
    Instance().Open(next.rewards, next.title, std::move(next.finishCb), std::move(next.flyEndAction),
                    next.endTrans.Get(), next.isShowGetAni);
}

// Both list variants get here through Open, so the last rewards, the title and the count are
// shared between them.
void CommomRewardPopTip::Record(const RewardMap& rewardDict, const std::string& title)
{
    // The ordered map cannot be copy-assigned (its entries have const keys).
    s_LastRewards.clear();
    for (const auto& [id, count] : rewardDict) {
        s_LastRewards[id] = count;
    }
    s_LastTitle = title;
    ++s_ShowCount;
}

// Waiting requests are discarded without running their callbacks. A list already on screen stays
// open and registered.
void CommomRewardPopTip::Clear()
{
    s_LastRewards.clear();
    s_LastTitle.clear();
    s_ShowCount = 0;
    s_Waiting.clear();
}

// ----- set-up -----

void CommomRewardPopTip::Init(engine::Transform& root)
{
    InitTrans(root);
    m_Trans = &root;
    m_HomeRewardInfos.clear();
    engine::GameObject& self = root.GetGameObject();
    m_Panel_one = self.Find("Panel_one");
    m_Panel_multi = self.Find("Panel_multi");
    engine::GameObject* posList = self.Find("posList");
    if (posList == nullptr) {
        // The grid may sit inside a layout.
        for (engine::GameObject* panel : {m_Panel_one.Get(), m_Panel_multi.Get()}) {
            // The first match wins: the root, then Panel_one, then Panel_multi.
            if (posList == nullptr && panel != nullptr) {
                posList = panel->Find("posList");
            }
        }
    }
    m_PostListTrans = posList != nullptr ? &posList->GetTransform() : nullptr;
    if (engine::GameObject* mask = self.Find("Mask")) {
        engine::Button& button = mask->GetOrAddComponent<engine::Button>();
        maskCloseBtn = &button;
        engine::Ref<CommomRewardPopTip> list(this);
        // The mask has no closing rule of its own: it acts only while the current tap button is
        // active. The button is looked up at each click because Open chooses it per layout, after
        // this listener was added.
        button.OnClick().Subscribe([list] {
            CommomRewardPopTip* self = list.Get();
            if (self == nullptr) {
                return;
            }
            engine::Button* tap = self->m_CloseBtn.Get();
            if (tap != nullptr && tap->GetGameObject().ActiveInHierarchy()) {
                self->OnCloseBtnClick();
            }
        });
    }
    for (const char* name : {"Panel_one", "Panel_multi", "posList", "Mask"}) {
        // A posList found inside a layout counts as present. Missing parts are only logged, since
        // the later steps test for null and go on without them.
        if (self.Find(name) == nullptr && !(std::string(name) == "posList" && m_PostListTrans)) {
            engine::Log::Warning(std::string(kLogTag) + "template lacks " + name);
        }
    }
}

// Resets the state, measures the slots, chooses the layout, then chains two delays: cells after
// 0.1, closing allowed after a further 0.5. m_Closed must be false before the delays are set,
// because both callbacks stop when it is true.
void CommomRewardPopTip::Open(const RewardMap& rewardDict, const std::string& title, std::function<void()> finishCb,
                              std::function<void()> flyEndAction, engine::Transform* endTrans, bool isShowGetAni)
{
    Record(rewardDict, title);
    Show();
    IsShowGetAni = isShowGetAni;
    m_FinishCb = std::move(finishCb);
    m_OnFlyEndAction = std::move(flyEndAction);
    cacheEndTrans = endTrans;
    m_Closed = false;

    const int count = static_cast<int>(rewardDict.size());
    InitItemListPos(count);

    engine::GameObject* one = m_Panel_one.Get();
    engine::GameObject* multi = m_Panel_multi.Get();
    // One reward uses Panel_one. Two or more use Panel_multi, and so does an empty map.
    engine::GameObject* active = count == 1 ? one : multi;
    if (one != nullptr) {
        one->SetActive(count == 1);
    }
    if (multi != nullptr) {
        multi->SetActive(count != 1);
    }
    m_CloseBtn = nullptr;
    m_TitleText = nullptr;
    if (active != nullptr) {
        if (engine::GameObject* tap = active->Find("tapBtn")) {
            engine::Button& button = tap->GetOrAddComponent<engine::Button>();
            // Cleared first so that opening the same object again leaves just one close listener
            // on the button.
            button.OnClick().Clear();
            engine::Ref<CommomRewardPopTip> list(this);
            button.OnClick().Subscribe([list] {
                if (CommomRewardPopTip* self = list.Get()) {
                    self->OnCloseBtnClick();
                }
            });
            // Hidden until the second delay. This also holds back the mask, so a tap cannot close
            // the list before its cells and fly-in records exist.
            tap->SetActive(false);
            m_CloseBtn = &button;
        } else {
            engine::Log::Warning(std::string(kLogTag) + "the layout " + active->Name() + " lacks tapBtn");
        }
        if (engine::GameObject* text = active->Find("titleText")) {
            m_TitleText = text->GetComponent<engine::TextGraphic>();
        }
        if (engine::TextGraphic* text = m_TitleText.Get()) {
            text->SetText(title);
        }
    }

    // The map is copied: the caller's may be gone when the cells are made.
    auto rewards = std::make_shared<RewardMap>();
    for (const auto& [id, num] : rewardDict) {
        (*rewards)[id] = num;
    }
    engine::Ref<CommomRewardPopTip> list(this);
    Delay(
        [list, rewards] {
            CommomRewardPopTip* self = list.Get();
            // The Ref covers a destroyed list and m_Closed covers one that was closed while the
            // delay was running.
            if (self == nullptr || self->m_Closed) {
                return;
            }
            self->CreateCells(*rewards);
            self->Delay(
                [list] {
                    CommomRewardPopTip* self = list.Get();
                    if (self == nullptr || self->m_Closed) {
                        return;
                    }
                    if (engine::Button* tap = self->m_CloseBtn.Get()) {
                        tap->GetGameObject().SetActive(true);
                    } else {
                        // Without a tap button the mask could never close the list.
                        self->OnCloseBtnClick();
                    }
                },
                kTapDelay);
        },
        kCellDelay);
}

// Switches on just the slots needed and stores their positions in reward order. For 5 rewards
// lastRow is 4 / 3 = 1 and lastSlot is 4 % 3 = 1, so row 0 shows three slots and row 1 shows two.
// For 0 rewards lastSlot is -1, so row 0 shows none. For 13, lastRow is 4 and all the grid's slots
// are used.
void CommomRewardPopTip::InitItemListPos(int count)
{
    m_PosList.clear();
    m_PosTransList.clear();
    engine::Transform* grid = m_PostListTrans.Get();
    if (grid == nullptr) {
        return;
    }
    const int lastRow = (count - 1) / MaxColNum;
    const int lastSlot = (count - 1) % MaxColNum;
    for (int r = 0; r < kRowNum && static_cast<std::size_t>(r) < grid->ChildCount(); ++r) {
        engine::Transform* row = grid->GetChild(static_cast<std::size_t>(r));
        row->GetGameObject().SetActive(lastRow >= r);
        for (int s = 0; s < MaxColNum && static_cast<std::size_t>(s) < row->ChildCount(); ++s) {
            engine::Transform* slot = row->GetChild(static_cast<std::size_t>(s));
            slot->GetGameObject().SetActive(r != lastRow || lastSlot >= s);
            m_PosTransList.emplace_back(slot);
        }
    }
    // Hiding slots can move the others, so the layout is rebuilt before their positions are read.
    if (auto* rect = engine::RectTransform::Of(grid->GetGameObject())) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    for (const engine::Ref<engine::Transform>& slot : m_PosTransList) {
        // The parent test matters: slots in rows after the last used one are themselves set
        // active, and only their row is hidden.
        if (slot && slot->GetGameObject().ActiveSelf() && slot->Parent()->GetGameObject().ActiveSelf()) {
            m_PosList.push_back(slot->Position());
        }
    }
}

// The index must be below m_PosList.size(), which CreateCells checks before it takes a cell.
void CommomRewardPopTip::PlaceCell(engine::Transform& cell, std::size_t i) { cell.SetPosition(m_PosList[i]); }

// Makes one fly-in record per reward, with or without a visible cell. The index advances in both
// cases, so it stays the reward's place in the map.
void CommomRewardPopTip::CreateCells(const RewardMap& rewardDict)
{
    // The final scale. A lone reward overshoots to 1.44, dips to 1.14 and settles at 1.2; in a
    // larger batch the steps are 1.2, 0.95 and 1.0.
    const float e = rewardDict.size() == 1 ? 1.2f : 1.0f;
    std::size_t i = 0;
    for (const auto& [id, num] : rewardDict) {
        const engine::Vector3 target = TargetPosition(id);
        engine::GameObject* cell =
            i < kSlotCount && i < m_PosList.size() ? UserData::CreatCommonAwardItemCell() : nullptr;
        if (cell == nullptr) {
            // Past the grid's slots: the overlay starts the reward from its own point.
            HomeRewardInfo info(id, num);
            info.TargetPos = target;
            m_HomeRewardInfos.push_back(info);
            ++i;
            continue;
        }
        engine::Transform& trans = cell->GetTransform();
        trans.SetParent(m_Trans.Get(), false);
        PlaceCell(trans, i);
        if (auto* award = cell->GetComponent<CommonAwardItemCell>()) {
            award->InitCellData(id, num, AwardCellShowType::ShopPop, engine::Vector3(0.0f, 0.0f, 0.0f), 0.5f, 4, 1.0f);
        }
        cell->SetActive(true);
        // Must follow InitCellData, which sets a scale of 0.8 for ShopPop; the pop has to start
        // from zero.
        trans.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        engine::Sequence& pop = engine::Tweens::NewSequence();
        pop.Append(engine::Tweens::Scale(trans, e * 1.2f, 0.3f))
            .Append(engine::Tweens::Scale(trans, e * 0.95f, 0.15f))
            .Append(engine::Tweens::Scale(trans, e, 0.1f))
            .SetTarget(engine::Tweens::TargetOf(trans));
        // The cell's world position is the flight's start, so the record is built after PlaceCell.
        HomeRewardInfo info(id, num, trans.Position(), target);
        info.TargetPos = target;
        m_HomeRewardInfos.push_back(info);
        ++i;
    }
}

// Rules are tried from the most specific to the most general: ids without a target, the trip ball,
// an open shop's button, then the home screen.
engine::Vector3 CommomRewardPopTip::TargetPosition(std::int32_t itemId)
{
    if (itemId == 99991 || itemId == 99994 || IsCardPack(itemId)) {
        return NotGiven();
    }
    MainUIPanel* home = UIManager::Instance().bIsPageExist<MainUIPanel>() ? MainUIPanel::Existing() : nullptr;
    // Tested before the shop, so this id goes to the trip ball button even while the shop exists.
    if (itemId == 40000) {
        return home != nullptr ? home->GetTripBallBtnPos() : engine::Vector3(0.0f, 0.0f, 0.0f);
    }
    if (PurchaseShop* shop = PurchaseShop::Instance()) {
        if (engine::Transform* button = shop->m_ButTrans.Get()) {
            return button->Position();
        }
    }
    if (home != nullptr) {
        return home->m_nShowingPage != 0 ? MainUI_FixedPage::GetPlayBtnPos() : home->GetHomeBtnPos();
    }
    return engine::Vector3(0.0f, 0.0f, 0.0f);
}

engine::Button* CommomRewardPopTip::CloseButton() const { return m_CloseBtn.Get(); }

// ----- closing -----

void CommomRewardPopTip::OnCloseBtnClick()
{
    if (m_Closed) {
        return;
    }
    FlyAndClose();
}

// The overlay gets the records before CloseUI starts to tear the list down. An end transform that
// has since been destroyed is passed as null.
void CommomRewardPopTip::FlyAndClose()
{
    CommonHomeGetRewardTip::Instance().PlayAllAni(m_HomeRewardInfos, m_OnFlyEndAction, cacheEndTrans.Get());
    CloseUI();
}

// m_Closed is set before anything else runs, so a finish callback that closes the list again
// returns at once.
void CommomRewardPopTip::CloseUI()
{
    if (m_Closed) {
        return;
    }
    m_Closed = true;
    ItemBase::CloseUI();
    // Moved to a local first, so the member is already empty while the callback runs. The instance
    // is still set at that point, so a reward list requested by the callback is queued and opens
    // from ReleaseInstance.
    const std::function<void()> finish = std::move(m_FinishCb);
    m_FinishCb = nullptr;
    if (finish) {
        finish();
    }
    Hide(true);
    ReleaseInstance();
}

// Clears the instance only if it is this list, so a late close cannot unregister a different one.
void CommomRewardPopTip::ReleaseInstance()
{
    if (instance.Get() == this) {
        instance = nullptr;
    }
    OpenNextWaiting();
}
