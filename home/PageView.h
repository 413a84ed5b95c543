#pragma once
// The home screen's pager: PageView, a snapping left-to-right list of full-width pages (PageItem) with
// a row of tabs (PageDot) and a sliding selection indicator. While the pages move it puts the indicator
// under them and broadcasts PageScrowMoving (indicator x, half the indicator's maximum x) so that the
// fixed bars slide along. A flick moves one page at most; a tab tap or SwitchPage snaps faster the
// further it goes. Pages past "lastPage" (a page that only keeps the tab row's spacing) are never
// settled on: a move that would end there ends on lastPage.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/LoopListView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class Outline;
class RectTransform;
class TemplateReader;
class TextGraphic;
class Transform;
} // namespace engine

/// One page of the pager.
class PageItem : public engine::LoopListViewItem {
public:
    /// The list view the page belongs to (set by the pager).
    engine::Ref<engine::LoopListView> m_ListView;
};

/// What a template sets on a PageDot (see ReadTemplate).
struct PageDotFields {
    std::string m_MovePath = "Move";
    std::string m_IconPath = "Move/Icon";
    std::string m_CaptionPath = "Move/TxtName";

    bool operator==(const PageDotFields&) const = default;
};

/// What a PageDot binds and saves in Init; a copy starts without it.
struct PageDotRuntime {
    engine::Ref<engine::Transform> m_MoveTrans;
    engine::Ref<engine::Image> m_IconNor;
    engine::Ref<engine::TextGraphic> m_TxtName;
    engine::Vector3 m_VecMoveLocalPos;
    engine::Vector3 m_vecMoveUpPos;
    engine::Ref<engine::Outline> m_Outline;
    bool m_bInitted = false;
};

/// Whether a PageDot shows selected; a copy does not.
struct PageDotState {
    bool m_bSelected = false;
};

/// One tab of the pager's tab row.
class PageDot : public engine::Component,
                private PageDotFields,
                public engine::RuntimeOnly<PageDotRuntime>,
                private engine::RuntimeOnly<PageDotState> {
public:
    PageDot() = default;
    using Fields = PageDotFields;
    PageDot(const PageDot& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Saves the rest positions and finds the caption's outline; once.
    void Init();
    /// The selected look (raised, white caption with outline, scale 1.25) or the plain one.
    void ShowSelected(bool selected);
    bool IsSelected() const { return m_bSelected; }

    engine::Color m_ColorWrite = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Color m_ColorGray;

    /// Template fields: move, icon, caption (paths from the tab; defaults "Move", "Move/Icon",
    /// "Move/TxtName").
    static void ReadTemplate(engine::TemplateReader& reader, PageDot& dot);

protected:
    void Awake() override;
};

/// What a template sets on a PageView (see ReadTemplate); the sizes stay public members.
struct PageViewFields {
    float PageWidth = 720.0f;
    float SnapWidthExpand = 220.0f;
    float SnapRizeExpand = 45.0f;
    std::int32_t mFirstPage = 2;
    std::int32_t mLastPage = -1;
    std::string m_ListViewPath;
    std::string m_DotRootPath;
    std::string m_SnapPath;
    std::vector<std::string> m_PagePaths;
    std::vector<std::string> m_DotPaths;

    bool operator==(const PageViewFields&) const = default;
};

/// The parts a PageView binds; a copy starts without them.
struct PageViewRuntime {
    engine::Ref<engine::LoopListView> m_LoopListView;
    engine::Ref<engine::RectTransform> m_DotRoot;
    engine::Ref<engine::RectTransform> m_TransSnap;
    std::vector<engine::Ref<PageItem>> m_PageItems;
    std::vector<engine::Ref<PageDot>> m_PageDots;
};

/// What a PageView measures, shows and listens to while it runs; a copy starts without it.
struct PageViewState {
    engine::Event<std::int32_t> m_OnPageChange;
    std::int32_t mPageCount = 0;
    std::int32_t mPageMaxIndex = 0;
    float mSnapDist = 0.0f;
    float mSnapMinX = 0.0f;
    float mSnapMaxX = 0.0f;
    bool mIsReady = false;
    std::int32_t m_nNowPage = -1;
    std::vector<engine::ScopedSubscription> m_Subscriptions;
};

/// The pager.
class PageView : public engine::Component,
                 private PageViewFields,
                 public engine::RuntimeOnly<PageViewRuntime>,
                 private engine::RuntimeOnly<PageViewState> {
public:
    PageView() = default;
    /// A copy takes the settings, not the bound parts or the listeners.
    using Fields = PageViewFields;
    PageView(const PageView& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }
    using PageViewFields::PageWidth;
    using PageViewFields::SnapRizeExpand;
    using PageViewFields::SnapWidthExpand;

    /// Sets the pager up from its parts (the component's start does it): indicator travel, tab taps,
    /// the list of pages; then shows the first page.
    void Init();
    /// Puts the list on page i at once.
    void TurnPage(std::int32_t i);
    /// Snaps to page i: at speed 50 when it is the nearest page, else 50 per page away (at most 150).
    void SwitchPage(std::int32_t page, bool animated = true);
    /// Marks tab i selected and puts the indicator under it; nothing when i is already the page shown.
    void SetupDots(std::int32_t i);
    /// Allows or forbids dragging the pages.
    void EnableScroll(bool enable);
    /// The page of index, or null.
    PageItem* GetPage(std::int32_t index) const;
    /// The home tab (tab 2), or null.
    engine::Transform* GetHomeDot() const;
    void ShowFirstPage() { TurnPage(mFirstPage); }
    void SetFirstPage(std::int32_t page) { mFirstPage = page; }
    void OnDotClick(std::int32_t index) { SwitchPage(index); }
    /// Raised with the nearest page while the pages move.
    engine::Event<std::int32_t>& OnPageChange() { return m_OnPageChange; }

    /// The list's end of drag: a flick moves one page from the nearest one, a slow release snaps to it.
    void OnEndDrag();
    /// The list moved to the normalised position.
    void OnScroll(engine::Vector2 normalized);

    bool IsReady() const { return mIsReady; }
    std::int32_t NowPage() const { return m_nNowPage; }
    std::int32_t PageCount() const { return mPageCount; }
    /// The last page the pager may settle on.
    std::int32_t LastPage() const;
    float SnapMinX() const { return mSnapMinX; }
    float SnapMaxX() const { return mSnapMaxX; }
    float SnapDist() const { return mSnapDist; }
    const std::vector<engine::Ref<PageDot>>& Dots() const { return m_PageDots; }

    /// Template fields: listView, dotRoot, snap (paths), pages, dots (lists of paths), pageWidth,
    /// snapWidthExpand, snapRizeExpand, firstPage, lastPage.
    static void ReadTemplate(engine::TemplateReader& reader, PageView& view);

protected:
    void Awake() override;
    void Start() override;

private:
    void PlaceIndicator(float x);
};
