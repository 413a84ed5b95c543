#pragma once
// FailShop: the lose panel's offer carousel, one page per paid offer (the discount gift, the
// limited-time pack, a timed catalogue pack, or the standard pack when none of these is on sale). With
// more than one page it turns by itself: a ring round the current page's dot fills in 3 s, then the
// next page comes. A drag holds the turning; a flick pages and the ring restarts 3 s later; a slow drag
// snaps back and ends the turning. A purchase on any page rebuilds the page list
// (RefreshFailShopItems), keeping the current page.

#include "shop/FailShopPages.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Image;
class LoopListView;
class LoopListViewItem;
class Transform;
} // namespace engine

class Notification;

/// One dot of the carousel: lit ("White") and a ring ("Quan") that fills while its page shows.
class TabBarItem : public engine::Component {
public:
    /// Seconds the ring takes to fill.
    static constexpr float kRingSeconds = 3.0f;

    TabBarItem() = default;
    TabBarItem(const TabBarItem& other) : engine::Component(other) {}

    engine::Ref<engine::Image> whiteImg;
    engine::Ref<engine::Image> quanImg;
    /// Called when the ring is full.
    std::function<void()> animEncCallback;
    engine::TweenHandle sequence;
    bool isPlaying = false;

    /// Starts the ring: it fills in 3 s, calls animEncCallback, pulses, then the dot goes dark.
    void StartCountDown();
    /// Stops the ring; the dot lit exactly when isOn.
    void SetBarIsOn(bool isOn);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
};

/// The offer carousel of the lose panel.
class FailShop : public engine::Component {
public:
    /// Below this horizontal speed a released drag snaps back to its page.
    static constexpr float kFlickSpeed = 50.0f;
    /// The restart of the ring after a flick.
    static constexpr float kRestartSeconds = 3.0f;

    FailShop() = default;
    FailShop(const FailShop& other) : engine::Component(other) {}

    engine::Ref<engine::Transform> tabBarRoot;
    std::vector<engine::Ref<TabBarItem>> tabBarItems;
    engine::Ref<engine::LoopListView> mLoopListView;
    std::int32_t mPageCount = 0;
    bool initFlag = false;
    std::int32_t mCurPageIndex = 0;
    std::int32_t mMaxPageCount = 4;
    bool mAutoScroll = true;
    engine::Ref<TabBarItem> mCurTabBarItem;
    std::int32_t mDelayID = 0;
    std::vector<ShopItemType> mShopList;

    /// Chooses the pages and restarts the current dot's ring.
    void InitShopItems();
    /// Turns automatic turning back on and starts the current dot's ring.
    void ResumeAutoScroll();
    /// Times the pages were chosen.
    int InitCount() const { return m_InitCount; }

    // The list view's events.
    void OnBeginDrag();
    void OnEndDrag();
    void OnSnapNearestChanged(int index);
    /// The ring of the current dot is full: the next page.
    void OnTabBarItemAnimEnd();
    /// Moves the list to a page (animated: at |current - index| x 50).
    void ScrollToIndex(int index, bool anim);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnRefreshNoti(const Notification& notification);
    void RefreshPages(int count);
    engine::LoopListViewItem* ProvidePage(engine::LoopListView& list, int index);
    TabBarItem* Dot(int index) const;

    int m_InitCount = 0;
    bool m_Hooked = false;
};
