/*
 * Keeps a snapping page list, its tabs and a sliding indicator on the same page. Awake resolves
 * the template paths, Start checks the parts, and Init measures the indicator's travel, subscribes
 * to the list and shows the first page. Tab taps and drag ends go through SwitchPage, immediate
 * moves through TurnPage; both clamp to LastPage and end in SetupDots, which records the page and
 * informs the home panel and the fixed bars. Until Init sets mIsReady, these moves return without
 * effect.
 */
#include "home/PageView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/notify/AppMessenger.h"
#include "home/MainUIPanel.h"
#include "home/MainUI_FixedPage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

/// Below this release speed the pages snap back to the nearest page; at or above it they turn one.
constexpr float kFlickSpeed = 50.0f;
/// Snap speed for the page nearest the list; farther pages multiply it, up to three times.
constexpr float kSnapSpeed = 50.0f;

} // namespace

// ----- PageDot -----

void PageDot::ReadTemplate(engine::TemplateReader& reader, PageDot& dot)
{
    reader("move", dot.m_MovePath)("icon", dot.m_IconPath)("caption", dot.m_CaptionPath);
}

void PageDot::Awake()
{
    engine::GameObject& self = GetGameObject();
    if (engine::GameObject* move = self.Find(m_MovePath)) {
        m_MoveTrans = &move->GetTransform();
    }
    if (engine::GameObject* icon = self.Find(m_IconPath)) {
        m_IconNor = icon->GetComponent<engine::Image>();
    }
    if (engine::GameObject* caption = self.Find(m_CaptionPath)) {
        m_TxtName = caption->GetComponent<engine::TextGraphic>();
    }
}

void PageDot::Init()
{
    // Runs once because the rest position has to be read before ShowSelected moves the part; a
    // later read could save the raised position instead.
    if (m_bInitted) {
        return;
    }
    m_bInitted = true;
    m_ColorWrite = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    // #A6BFFF is about (0.65, 0.75, 1.0), so the fallback gives nearly the same colour if parsing
    // fails.
    m_ColorGray = engine::ColorUtility::ParseHtmlString("#A6BFFF").value_or(engine::Color(0.65f, 0.75f, 1.0f, 1.0f));
    if (m_MoveTrans) {
        m_VecMoveLocalPos = m_MoveTrans->LocalPosition();
        m_vecMoveUpPos = m_VecMoveLocalPos + engine::Vector3(0.0f, 20.0f, 0.0f);
    }
    if (m_TxtName) {
        m_Outline = m_TxtName->GetGameObject().GetComponent<engine::Outline>();
    }
}

void PageDot::ShowSelected(bool selected)
{
    // The grey colour and the outline are set in Init, so it has to run before they are used
    // below.
    Init();
    m_bSelected = selected;
    if (m_MoveTrans) {
        m_MoveTrans->SetLocalPosition(selected ? engine::Vector3(0.0f, 15.0f, 0.0f)
                                               : engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    if (m_TxtName) {
        m_TxtName->SetColor(selected ? m_ColorWrite : m_ColorGray);
        const float scale = selected ? 1.25f : 1.0f;
        m_TxtName->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
    }
    if (m_Outline) {
        m_Outline->SetEnabled(selected);
    }
}

// ----- PageView -----

void PageView::ReadTemplate(engine::TemplateReader& reader, PageView& view)
{
    reader("listView", view.m_ListViewPath)("dotRoot", view.m_DotRootPath)("snap", view.m_SnapPath);
    reader("pages", view.m_PagePaths)("dots", view.m_DotPaths);
    reader("pageWidth", view.PageWidth)("snapWidthExpand", view.SnapWidthExpand)("snapRizeExpand", view.SnapRizeExpand);
    reader("firstPage", view.mFirstPage)("lastPage", view.mLastPage);
}

void PageView::Awake()
{
    m_LoopListView = engine::ResolveComponentPath<engine::LoopListView>(*this, m_ListViewPath, "page list view");
    m_DotRoot = engine::ResolveComponentPath<engine::RectTransform>(*this, m_DotRootPath, "tab row");
    m_TransSnap = engine::ResolveComponentPath<engine::RectTransform>(*this, m_SnapPath, "selection indicator");
    m_PageItems.clear();
    for (const std::string& path : m_PagePaths) {
        // An unresolved path still adds an empty entry, so indices keep matching the template's
        // order; Start then refuses the set.
        m_PageItems.push_back(engine::ResolveComponentPath<PageItem>(*this, path, "page"));
    }
    m_PageDots.clear();
    for (const std::string& path : m_DotPaths) {
        m_PageDots.push_back(engine::ResolveComponentPath<PageDot>(*this, path, "page tab"));
    }
}

void PageView::Start()
{
    const bool missing = std::any_of(m_PageItems.begin(), m_PageItems.end(), [](const auto& p) { return !p; }) ||
                         std::any_of(m_PageDots.begin(), m_PageDots.end(), [](const auto& d) { return !d; });
    if (!m_LoopListView || missing) {
        engine::Log::Error("Page Elements invalid");
        return;
    }
    // Pages and tabs share one index, so their counts must match. A failed check leaves mIsReady
    // false, and later page moves do nothing.
    if (m_PageItems.empty() || m_PageItems.size() != m_PageDots.size()) {
        engine::Log::Error("Page Elements Count invalid");
        return;
    }
    Init();
}

// With five pages (maximum index 4), mLastPage 3 gives 3, -1 gives 4 because a negative value sets
// no limit, and 9 is cut to 4.
std::int32_t PageView::LastPage() const { return mLastPage >= 0 ? std::min(mLastPage, mPageMaxIndex) : mPageMaxIndex; }

void PageView::PlaceIndicator(float x)
{
    if (m_TransSnap) {
        const engine::Vector2 position = m_TransSnap->AnchoredPosition();
        m_TransSnap->SetAnchoredPosition({x, position.y});
    }
}

void PageView::Init()
{
    if (mIsReady || !m_LoopListView) {
        return;
    }
    mPageCount = static_cast<std::int32_t>(m_PageItems.size());
    mPageMaxIndex = mPageCount - 1;
    const float rowWidth = m_DotRoot ? m_DotRoot->GetRect().width : PageWidth;
    // A row 720 wide less the default 220 leaves 500, so the indicator runs from -250 to 250. With
    // five pages, page 2 sits at 500 * 2 / 4 - 250 = 0. A single page would divide by zero, so it
    // is placed at 0 directly.
    const float d = rowWidth - SnapWidthExpand;
    mSnapMinX = -d / 2.0f;
    mSnapMaxX = d / 2.0f;
    mSnapDist = d;
    PlaceIndicator(mPageMaxIndex > 0 ? d * static_cast<float>(mFirstPage) / static_cast<float>(mPageMaxIndex) - d / 2.0f
                                     : 0.0f);

    m_Subscriptions.clear();
    for (std::size_t index = 0; index < m_PageDots.size(); ++index) {
        auto* button = m_PageDots[index]->GetGameObject().GetComponent<engine::Button>();
        if (button != nullptr) {
            const auto page = static_cast<std::int32_t>(index);
            m_Subscriptions.emplace_back(button->OnClick().Subscribe([this, page] { OnDotClick(page); }));
        }
    }

    engine::LoopListView& list = *m_LoopListView;
    list.ArrangeType = engine::ListItemArrangeType::LeftToRight;
    list.ItemSize = PageWidth;
    list.ItemSnapEnable = true;
    list.SnapVelocityThreshold = 99999.0f;
    list.SmoothDumpRate = 0.1f;
    m_Subscriptions.emplace_back(list.OnEndDragEvent().Subscribe([this] { OnEndDrag(); }));
    m_Subscriptions.emplace_back(
        list.OnSnapNearestChanged().Subscribe([this](int nearest) { m_OnPageChange.Invoke(nearest); }));
    m_Subscriptions.emplace_back(list.OnScrollValueChanged().Subscribe([this](engine::Vector2 p) { OnScroll(p); }));
    // A snap that still ended past the last page (a release whose nearest page was out of view) goes back.
    m_Subscriptions.emplace_back(list.OnSnapItemFinished().Subscribe([this](int page) {
        // The corrective snap targets LastPage(), which fails this test when it finishes, so the
        // correction does not repeat itself.
        if (page > LastPage()) {
            SwitchPage(LastPage());
        }
    }));
    // The list receives the pages that already exist in the template; an index outside them gives
    // null.
    list.InitListView(mPageCount, [this](engine::LoopListView&, int index) -> engine::LoopListViewItem* {
        return index >= 0 && index < mPageCount ? m_PageItems[static_cast<std::size_t>(index)].Get() : nullptr;
    });
    for (const engine::Ref<PageItem>& page : m_PageItems) {
        page->m_ListView = m_LoopListView;
    }
    // Must be set before TurnPage, which returns at once while it is false. Scroll events raised
    // during the setup above are ignored for the same reason.
    mIsReady = true;
    TurnPage(mFirstPage);
}

void PageView::TurnPage(std::int32_t i)
{
    if (!mIsReady) {
        return;
    }
    i = std::clamp(i, 0, LastPage());
    m_LoopListView->MovePanelToItemIndex(i, 0.0f);
    m_LoopListView->SetSnapTargetItemIndex(i);
    m_LoopListView->FinishSnapImmediately();
    SetupDots(i);
}

void PageView::OnScroll(engine::Vector2 normalized)
{
    if (!mIsReady) {
        return;
    }
    // Maps 0 to 1 onto the indicator's travel: with limits of -250 and 250, x = 0.25 gives -250 +
    // 0.25 * 500 = -125.
    const float f = mSnapMinX + normalized.x * mSnapDist;
    PlaceIndicator(f);
    AppMessenger::Instance().Broadcast<float, float>(static_cast<int>(MessageDefines::PageScrowMoving), f,
                                                     mSnapMaxX * 0.5f);
}

void PageView::OnEndDrag()
{
    if (!mIsReady) {
        return;
    }
    engine::LoopListView& list = *m_LoopListView;
    const float v = list.AxisVelocity();
    std::int32_t n = list.CurSnapNearestItemIndex();
    // With the nearest page out of view no target is chosen here; if the list then settles past
    // the last page, the snap-finished handler from Init brings it back.
    if (list.GetShownItemByItemIndex(n) == nullptr) {
        list.ClearSnapData();
        return;
    }
    // The sign of the speed gives the direction, and the page's offset tells whether the nearest
    // page is already the one being flicked to. Nearest page 2 at offset -100 with speed -300 goes
    // on to page 3. If page 3 is already nearest at offset 200 with speed -300, no branch applies
    // and it stays the target, so a flick does not skip a page.
    if (std::fabs(v) >= kFlickSpeed) {
        const float c = list.ItemOffsetInViewport(n);
        if (c > 0.0f && v > 0.0f) {
            n -= 1;
        } else if (c < 0.0f && v <= 0.0f) {
            n += 1;
        } else if (c == 0.0f) {
            n += v > 0.0f ? -1 : 1;
        }
    }
    SwitchPage(n);
}

void PageView::SwitchPage(std::int32_t page, bool /*animated*/)
{
    if (!mIsReady) {
        return;
    }
    page = std::clamp(page, 0, LastPage());
    // Distance counts from the page nearest in the list, not from m_nNowPage. A distance of 0 or 1
    // gives speed 50, 2 gives 100, 3 or more gives 150; 0 has its own case because multiplying
    // would give a speed of 0.
    const std::int32_t k = std::abs(m_LoopListView->CurSnapNearestItemIndex() - page);
    const float speed = k == 0 ? kSnapSpeed : kSnapSpeed * static_cast<float>(std::min(k, 3));
    m_LoopListView->SetSnapTargetItemIndex(page, speed);
    // The tabs change when the snap starts, not when it ends.
    SetupDots(page);
}

void PageView::SetupDots(std::int32_t i)
{
    if (!mIsReady) {
        return;
    }
    i = std::clamp(i, 0, mPageMaxIndex);
    // m_nNowPage starts at -1, so the first call after Init gets past this test and draws the
    // tabs.
    if (i == m_nNowPage) {
        return;
    }
    for (std::size_t index = 0; index < m_PageDots.size(); ++index) {
        if (m_PageDots[index]) {
            m_PageDots[index]->ShowSelected(static_cast<std::int32_t>(index) == i);
        }
    }
    PlaceIndicator(mPageMaxIndex > 0 ? mSnapMinX + mSnapDist * static_cast<float>(i) / static_cast<float>(mPageMaxIndex)
                                     : 0.0f);
    m_nNowPage = i;
    // Only the home panel's own pager may change its page number; the fixed bars below are told by
    // whichever pager changes page.
    if (MainUIPanel* home = MainUIPanel::Existing(); home != nullptr && home->mPageView.Get() == this) {
        home->m_nShowingPage = i;
    }
    if (MainUI_FixedPage* bars = MainUI_FixedPage::Existing()) {
        bars->EnteredDecorateScene(i == MainUIPanel::kAreasPage);
    }
}

void PageView::EnableScroll(bool enable)
{
    // A call made before Init is dropped, not remembered, so it has to be repeated once the pager
    // is ready.
    if (!mIsReady) {
        return;
    }
    if (engine::ScrollRect* scroll = m_LoopListView->GetScrollRect()) {
        scroll->SetEnabled(enable);
    }
}

PageItem* PageView::GetPage(std::int32_t index) const
{
    // Needs no ready check, since Awake fills m_PageItems; a page whose path was not resolved also
    // comes back as null.
    if (index < 0 || index >= static_cast<std::int32_t>(m_PageItems.size())) {
        return nullptr;
    }
    return m_PageItems[static_cast<std::size_t>(index)].Get();
}

engine::Transform* PageView::GetHomeDot() const
{
    const std::size_t home = static_cast<std::size_t>(MainUIPanel::kHomePage);
    return home < m_PageDots.size() && m_PageDots[home] ? &m_PageDots[home]->GetTransform() : nullptr;
}
