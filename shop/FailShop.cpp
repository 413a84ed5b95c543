/*
 * Chooses which offers become pages, shows them in a snapping list view and turns the pages from
 * the rings round the dots. InitShopItems does the choosing, and nothing is shown until it has
 * run; it runs again on each RefreshFailShopItems notification. A ring that fills calls
 * OnTabBarItemAnimEnd, which scrolls on and starts the next dot's ring, so each turn sets up the
 * one after it. Drags break into that loop through mAutoScroll, while mCurPageIndex and
 * mCurTabBarItem must move together because dot i stands for page i.
 */
#include "shop/FailShop.h"

#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/timing/TimerManager.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shop/LimitedTimePackManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Listed in page order. Three are enough: the discount, limited and star pages can all show at
// once, but the normal page comes only when those are absent.
constexpr const char* kDots[] = {"TabBar/Dot0", "TabBar/Dot1", "TabBar/Dot2"};

void SetShown(engine::Image* image, bool shown)
{
    if (image != nullptr) {
        image->GetGameObject().SetActive(shown);
    }
}

} // namespace

// ----- the dot -----

void TabBarItem::Awake() { Bind(); }

// Awake and both public methods call this, so whichever runs first does the lookup. A child that
// is missing leaves its reference empty, which SetShown accepts.
void TabBarItem::Bind()
{
    // The dots' bar may still be hidden (and the dots not awake) when the carousel first lights one.
    if (whiteImg && quanImg) {
        return;
    }
    engine::GameObject& root = GetGameObject();
    if (engine::GameObject* white = root.FindChild("White")) {
        whiteImg = white->GetComponent<engine::Image>();
    }
    if (engine::GameObject* ring = root.FindChild("Quan")) {
        quanImg = ring->GetComponent<engine::Image>();
    }
}

// The ring animates this dot's image and transform, so it must not outlive them.
void TabBarItem::OnDestroy() { sequence.Kill(); }

// Timeline from the call: the ring fills until 3.0 s, the callback runs, the dot grows to 1.1 by
// 3.2 s, shrinks back by 3.4 s and goes dark. Calling it again in the middle starts over from
// zero.
void TabBarItem::StartCountDown()
{
    Bind();
    sequence.Kill();
    // The killed ring may have been in mid-pulse, with the scale somewhere between 1.0 and 1.1.
    GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    SetShown(whiteImg.Get(), true);
    SetShown(quanImg.Get(), true);
    isPlaying = true;
    engine::Sequence& ring = engine::Tweens::NewSequence();
    if (engine::Image* quan = quanImg.Get()) {
        quan->SetFillAmount(0.0f);
        ring.Append(engine::Tweens::FillAmount(*quan, 1.0f, kRingSeconds).SetEase(engine::Ease::Linear));
    } else {
        // Without a ring image the wait still takes the same time, so the carousel keeps turning
        // at its usual pace.
        ring.AppendInterval(kRingSeconds);
    }
    engine::Ref<TabBarItem> self(this);
    ring.AppendCallback([self] {
        if (self && self->animEncCallback) {
            // The callback may start another dot's ring; this one still pulses and goes dark.
            const std::function<void()> callback = self->animEncCallback;
            // The local copy stays valid even if animEncCallback is assigned anew during the call,
            // as InitShopItems does for every dot.
            callback();
        }
    });
    ring.Append(engine::Tweens::Scale(GetTransform(), 1.1f, 0.2f));
    ring.Append(engine::Tweens::Scale(GetTransform(), 1.0f, 0.2f));
    ring.OnComplete([self] {
        if (TabBarItem* dot = self.Get()) {
            // InitShopItems reads this flag to find the rings it has to stop.
            dot->isPlaying = false;
            SetShown(dot->whiteImg.Get(), false);
            SetShown(dot->quanImg.Get(), false);
        }
    });
    ring.SetTarget(engine::Tweens::TargetOf(GetGameObject()));
    sequence = ring;
}

void TabBarItem::SetBarIsOn(bool isOn)
{
    Bind();
    isPlaying = false;
    // Only the white image follows isOn; the ring image is hidden either way, since no ring runs
    // after this call.
    SetShown(whiteImg.Get(), isOn);
    SetShown(quanImg.Get(), false);
    sequence.Kill();
    // Reset after the kill, so that no running pulse can write the scale again.
    GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

// ----- the carousel -----

void FailShop::Awake()
{
    engine::GameObject& root = GetGameObject();
    if (engine::GameObject* bar = root.FindChild("TabBar")) {
        tabBarRoot = &bar->GetTransform();
    }
    tabBarItems.clear();
    for (const char* path : kDots) {
        engine::GameObject* dot = root.Find(path);
        TabBarItem* item = dot != nullptr ? dot->GetComponent<TabBarItem>() : nullptr;
        if (item != nullptr) {
            // Appended in kDots order, which is what lets Dot use a page index directly.
            tabBarItems.emplace_back(item);
        }
    }
    if (engine::GameObject* list = root.FindChild("ScrollView")) {
        mLoopListView = list->GetComponent<engine::LoopListView>();
    }
    // OnDestroy removes the same name and delegate pair; change the two together.
    NotificationController::Instance().RegisterNotify(NotifyConst::RefreshFailShopItems,
                                                      NotificationDelegate::Of(this, &FailShop::OnRefreshNoti));
}

void FailShop::Start()
{
    engine::LoopListView* list = mLoopListView.Get();
    if (list == nullptr || m_Hooked) {
        return;
    }
    // Subscribing twice would handle each drag twice, so the flag allows the hooks only once.
    m_Hooked = true;
    engine::Ref<FailShop> self(this);
    list->OnBeginDragEvent().Subscribe([self] {
        if (self) {
            self->OnBeginDrag();
        }
    });
    list->OnEndDragEvent().Subscribe([self] {
        if (self) {
            self->OnEndDrag();
        }
    });
    list->OnSnapNearestChanged().Subscribe([self](int index) {
        if (self) {
            self->OnSnapNearestChanged(index);
        }
    });
}

void FailShop::OnDestroy()
{
    // The pending ring restart is cancelled only while the timer manager still exists, so that
    // teardown does not call on one that is gone.
    if (TimerManager::bCheckExist()) {
        TimerManager::Instance().StopDelayInvoke(mDelayID);
    }
    NotificationController::Instance().RemoveEventListener(NotifyConst::RefreshFailShopItems,
                                                           NotificationDelegate::Of(this, &FailShop::OnRefreshNoti));
}

void FailShop::OnRefreshNoti(const Notification& /*notification*/) { InitShopItems(); }

// The order of steps matters: the page list first, then the dots' callbacks, then the list view,
// and last the current page and its ring, which depend on the new count.
void FailShop::InitShopItems()
{
    ++m_InitCount;
    mShopList.clear();
    // The order of these tests is the page order. With the discount closed and the other two on
    // sale, the limited pack is page 0 and the star pack page 1.
    if (UserData::IsDiscountGiftOpen()) {
        mShopList.push_back(ShopItemType::ShopItem_Discount);
    }
    if (LimitedTimePackManager::Instance().Config().IsShowIcon()) {
        mShopList.push_back(ShopItemType::ShopItem_Limit);
    }
    if (ModelManager::m_mapShopItemDict) {
        const auto it = ModelManager::m_mapShopItemDict->find(1);
        if (it != ModelManager::m_mapShopItemDict->end()) {
            // The first look starts a timed entry's clock.
            const auto [timed, left] = UserData::GetShopItemExpire(&it->second);
            // Catalogue entry 1 gets a page only if it is timed, has at least one second left and
            // can still be bought.
            if (timed && left >= 1 && UserData::bCanBeBought(&it->second)) {
                mShopList.push_back(ShopItemType::ShopItem_Star);
            }
        }
    }
    // The fallback keeps the list from being empty, so the clamp below always has a valid upper
    // bound of 0 or more.
    if (mShopList.empty()) {
        mShopList.push_back(ShopItemType::ShopItem_Normal);
    }
    mMaxPageCount = static_cast<std::int32_t>(mShopList.size());
    for (std::size_t i = 0; i < tabBarItems.size(); ++i) {
        if (TabBarItem* dot = tabBarItems[i].Get()) {
            // With two pages, dots 0 and 1 show and dot 2 is hidden.
            dot->GetGameObject().SetActive(static_cast<std::int32_t>(i) < mMaxPageCount);
            engine::Ref<FailShop> self(this);
            dot->animEncCallback = [self] {
                if (self) {
                    self->OnTabBarItemAnimEnd();
                }
            };
        }
    }
    // Needs mShopList already filled, because ProvidePage reads it when the list view asks for
    // pages.
    RefreshPages(mMaxPageCount);
    // A page list that shrank past the current page shows its last one.
    mCurPageIndex = std::clamp(mCurPageIndex, 0, mMaxPageCount - 1);
    // Example: on page 2 of three, a sale leaves two pages; the index becomes 1 and dot 1 is the
    // current one.
    mCurTabBarItem = Dot(mCurPageIndex);
    // A ring left running on another dot would also reach OnTabBarItemAnimEnd and turn the page a
    // second time. The current dot is passed over, as StartCountDown kills its old ring itself.
    for (const engine::Ref<TabBarItem>& dot : tabBarItems) {
        if (dot && dot.Get() != mCurTabBarItem.Get() && dot->isPlaying) {
            dot->SetBarIsOn(false);
        }
    }
    // A single page has nowhere to turn, so it gets no ring and the whole bar is hidden.
    if (mMaxPageCount > 1 && mCurTabBarItem) {
        mCurTabBarItem->StartCountDown();
    }
    if (engine::Transform* bar = tabBarRoot.Get()) {
        bar->GetGameObject().SetActive(mMaxPageCount > 1);
    }
}

// The first call sets up the list view and gives it the page provider; later calls only change the
// count and redraw.
void FailShop::RefreshPages(int count)
{
    mPageCount = count;
    engine::LoopListView* list = mLoopListView.Get();
    if (list == nullptr) {
        return;
    }
    if (!initFlag) {
        list->ArrangeType = engine::ListItemArrangeType::LeftToRight;
        list->ItemSnapEnable = true;
        list->SnapVelocityThreshold = 99999.0f;
        list->SmoothDumpRate = 0.1f;
        // Each page is as wide as the screen, so one page fills the view.
        list->ItemSize = static_cast<float>(engine::Screen::Width());
        list->InitListView(count, [this](engine::LoopListView& view, int index) { return ProvidePage(view, index); });
        initFlag = true;
    } else {
        list->SetListItemCount(count, false);
        // The count can stay the same while the offers behind it change, so the shown pages are
        // rebuilt as well.
        list->RefreshAllShownItem();
    }
}

engine::LoopListViewItem* FailShop::ProvidePage(engine::LoopListView& list, int index)
{
    // Both limits are tested because InitShopItems refills mShopList before RefreshPages updates
    // mPageCount, and the two can differ in between.
    if (index < 0 || index >= mPageCount || index >= static_cast<int>(mShopList.size())) {
        return nullptr;
    }
    engine::LoopListViewItem* item = list.NewListViewItem("ItemPrefab");
    if (item == nullptr) {
        return nullptr;
    }
    engine::GameObject& holder = item->GetGameObject();
    engine::Transform& trans = holder.GetTransform();
    // A reused item still carries the page of its last use. Going from the last child down keeps
    // the remaining indices right even if a child leaves the list during the loop.
    for (std::size_t i = trans.ChildCount(); i > 0; --i) {
        engine::GameObject& old = trans.GetChild(i - 1)->GetGameObject();
        // Out of the way at once: the rebuilt page takes its place in this frame.
        old.SetActive(false);
        engine::Destroy(old);
    }
    // The type's name is both the holder's name and the last part of the template path, so it must
    // match a template.
    const std::string name = ShopItemTypeName(mShopList[static_cast<std::size_t>(index)]);
    holder.SetName(name);
    if (engine::GameObject* page = engine::Templates::Instantiate(FailShopPage::kTemplateFolder + name, &holder)) {
        page->GetTransform().SetLocalPosition(engine::Vector3(360.0f, 0.0f, 0.0f));
        page->GetTransform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    }
    return item;
}

// Gives null for a page without a dot; callers test for it.
TabBarItem* FailShop::Dot(int index) const
{
    return index >= 0 && index < static_cast<int>(tabBarItems.size())
               ? tabBarItems[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

void FailShop::ResumeAutoScroll()
{
    // Must be true before the ring ends, or OnTabBarItemAnimEnd ignores it.
    mAutoScroll = true;
    if (mCurTabBarItem) {
        mCurTabBarItem->StartCountDown();
    }
}

void FailShop::OnTabBarItemAnimEnd()
{
    // While a drag holds the turning, a ring that fills starts no other, so the loop stops until a
    // flick or ResumeAutoScroll.
    if (!mAutoScroll || mPageCount <= 0) {
        return;
    }
    // Wraps at the end: three pages run 0, 1, 2, 0.
    mCurPageIndex = mCurPageIndex + 1 >= mPageCount ? 0 : mCurPageIndex + 1;
    ScrollToIndex(mCurPageIndex, true);
    mCurTabBarItem = Dot(mCurPageIndex);
    if (mCurTabBarItem) {
        mCurTabBarItem->StartCountDown();
    }
}

void FailShop::ScrollToIndex(int index, bool anim)
{
    engine::LoopListView* list = mLoopListView.Get();
    if (list == nullptr) {
        return;
    }
    const int s = list->CurSnapNearestItemIndex();
    // Nothing moves when the list has no valid nearest page or already rests on the wanted one.
    if (s < 0 || s >= mPageCount || s == index) {
        return;
    }
    if (anim) {
        // The speed grows with the distance: one page gives 50, and the wrap from page 2 to page 0
        // gives 100.
        list->SetSnapTargetItemIndex(index, static_cast<float>(std::abs(s - index)) * 50.0f);
    } else {
        list->MovePanelToItemIndex(index, 0.0f);
        list->SetSnapTargetItemIndex(index);
        list->FinishSnapImmediately();
    }
}

void FailShop::OnSnapNearestChanged(int /*index*/)
{
    // Only a second page-dot bar follows the snapped page; this carousel's template has none.
}

void FailShop::OnBeginDrag()
{
    mAutoScroll = false;
    if (mCurTabBarItem) {
        // Kills the ring but keeps the dot lit, as its page is still the current one.
        mCurTabBarItem->SetBarIsOn(true);
    }
}

void FailShop::OnEndDrag()
{
    engine::LoopListView* list = mLoopListView.Get();
    if (list == nullptr) {
        return;
    }
    const float v = list->AxisVelocity();
    const int s = list->CurSnapNearestItemIndex();
    if (list->GetShownItemByItemIndex(s) == nullptr) {
        list->ClearSnapData();
        return;
    }
    // On this path mAutoScroll stays false from OnBeginDrag and no ring is started, so a slow
    // release ends the turning.
    if (std::fabs(v) < kFlickSpeed) {
        list->SetSnapTargetItemIndex(s);
        return;
    }
    const float x = list->ItemOffsetInViewport(s);
    int target = s;
    // The page changes only when its offset and the speed point the same way. For page 1, offset
    // 80 with speed 600 gives page 0, and offset -80 with speed -600 gives page 2. Offset 80 with
    // speed -600 is a page already on its way back, so it stays the target.
    if (x > 0.0f && v > 0.0f) {
        target = s - 1;
    } else if (x < 0.0f && v <= 0.0f) {
        target = s + 1;
    } else if (x == 0.0f) {
        target = v > 0.0f ? s - 1 : s + 1;
    }
    // The list has no page before the first or after the last: it settles on the nearest one.
    list->SetSnapTargetItemIndex(std::clamp(target, 0, std::max(0, mPageCount - 1)));
    mAutoScroll = true;
    // A flick past either end, such as target -1 from page 0, leaves the current page and its dot
    // as they were.
    if (target >= 0 && target < mPageCount) {
        if (mCurTabBarItem) {
            mCurTabBarItem->SetBarIsOn(false);
        }
        mCurPageIndex = target;
        mCurTabBarItem = Dot(mCurPageIndex);
        if (mCurTabBarItem) {
            mCurTabBarItem->SetBarIsOn(true);
        }
    }
    if (mPageCount >= 2) {
        // Dropping the earlier timer means several quick flicks lead to one restart, counted from
        // the last.
        TimerManager::Instance().StopDelayInvoke(mDelayID);
        engine::Ref<FailShop> self(this);
        // The wait comes before the ring's own 3 s, so the next turn is about 6 s after the flick.
        // The dot is looked up when the timer fires, so it is the one current by then.
        mDelayID = TimerManager::Instance().DelayInvoke(kRestartSeconds, [self] {
            if (self && self->mCurTabBarItem) {
                self->mCurTabBarItem->StartCountDown();
            }
        });
    }
}
