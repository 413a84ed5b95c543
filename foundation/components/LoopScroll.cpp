/*
 * Shows a long list through a small pool of row objects. Init and DoForceUpdate go through
 * RefreshAll, which clones the items still lacking, fills them from the head row on and scrolls
 * the content there. After that, scroll events move single items from one end of the pool to the
 * other and refill only those. m_itemList stays in top-to-bottom order, so slot i shows row
 * m_headIndex + i, and the head and tail indices must move together with it.
 */
#include "foundation/components/LoopScroll.h"

#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <string>

LoopScroll::LoopScroll(engine::ScrollRect& scrollView, float topPading, float spacing)
    : m_topPading(topPading), m_spacing(spacing), m_scrollView(scrollView)
{
    m_contentRect = scrollView.Content();
    if (m_contentRect) {
        m_content = &m_contentRect->GetGameObject();
    }
    // The handler captures this, which is sound because the class cannot be copied and the
    // subscription, declared last, is destroyed before the other members.
    m_ValueChanged =
        scrollView.OnValueChanged().Subscribe([this](engine::Vector2 position) { OnValueChanged(position); });
}

void LoopScroll::Init(const engine::GameObject& itemTemplate, int maxItem, int maxData, SetInfoCallback setItemCallback,
                      int curIndex)
{
    m_itemTemplate = const_cast<engine::GameObject*>(&itemTemplate);
    m_setInfoCallback = std::move(setItemCallback);
    m_headIndex = curIndex;
    m_tailIndex = 0;
    m_maxItemCount = maxItem;
    m_DataCount = maxData;
    const engine::RectTransform* templateRect = engine::RectTransform::Of(itemTemplate);
    // This is the step from row to row, gap included: a template 100 high with spacing 10 gives
    // 110.
    m_itemHeight = (templateRect != nullptr ? templateRect->GetRect().height : 0.0f) + m_spacing;
    SetContentHeight();
    RefreshAll();
}

// Also the way to show a count changed by SetDataCount, which refreshes nothing itself.
void LoopScroll::DoForceUpdate(int index)
{
    m_headIndex = index;
    RefreshAll();
}

std::vector<engine::GameObject*> LoopScroll::Items() const
{
    std::vector<engine::GameObject*> items;
    for (const auto& item : m_itemList) {
        items.push_back(item.Get());
    }
    return items;
}

void LoopScroll::SetContentHeight()
{
    if (m_contentRect) {
        const engine::Vector2 size = m_contentRect->SizeDelta();
        // The height covers all rows, not just the pooled ones, so the scroll range is right: a
        // top gap of 20 and 50 rows of 110 give 5520.
        m_contentRect->SetSizeDelta(
            engine::Vector2(size.x, m_topPading + m_itemHeight * static_cast<float>(m_DataCount)));
    }
}

void LoopScroll::Place(engine::GameObject& item, int index)
{
    if (auto* rect = engine::RectTransform::Of(item)) {
        // With a step of 110 and a top gap of 20, row 3 sits at y = -350.
        rect->SetAnchoredPosition(engine::Vector2(0.0f, -m_itemHeight * static_cast<float>(index) - m_topPading));
    }
    item.SetName(std::to_string(index));
    if (m_setInfoCallback) {
        m_setInfoCallback(item, index);
    }
}

void LoopScroll::RefreshAll()
{
    for (std::size_t i = 0; i < m_itemList.size(); ++i) {
        if (static_cast<int>(i) >= m_DataCount && m_itemList[i]) {
            m_itemList[i]->SetActive(false);
        }
    }
    const int itemCount = m_DataCount < 0 ? 0 : std::min(m_maxItemCount, m_DataCount);
    // Pulls a late start back so that the pool stays full: with 50 rows and 10 items, index 45
    // becomes 40.
    if (m_headIndex + itemCount > m_DataCount) {
        m_headIndex = m_DataCount - itemCount;
    }
    for (int i = 0; i < itemCount; ++i) {
        engine::GameObject* item = static_cast<std::size_t>(i) < m_itemList.size() ? m_itemList[i].Get() : nullptr;
        if (static_cast<std::size_t>(i) >= m_itemList.size()) {
            if (!m_itemTemplate || !m_content) {
                break;
            }
            item = engine::Templates::Clone(*m_itemTemplate, m_content.Get());
            if (item == nullptr) {
                break;
            }
            // Anchors and pivot at the top centre make the y set by Place the distance from the
            // content's top edge to the item's.
            if (auto* rect = engine::RectTransform::Of(*item)) {
                rect->SetAnchorMin(engine::Vector2(0.5f, 1.0f));
                rect->SetAnchorMax(engine::Vector2(0.5f, 1.0f));
                rect->SetPivot(engine::Vector2(0.5f, 1.0f));
            }
            m_itemList.emplace_back(item);
        }
        // A slot whose object is gone is skipped but kept, so the later slots still match their
        // rows.
        if (item == nullptr) {
            continue;
        }
        item->SetActive(true);
        Place(*item, m_headIndex + i);
    }
    // The tail is inclusive: head 40 with 10 items gives 49.
    m_tailIndex = m_headIndex + itemCount - 1;
    SetContentHeight();
    if (m_contentRect) {
        m_contentRect->SetAnchoredPosition(
            engine::Vector2(0.0f, m_StartOffY + m_topPading + m_itemHeight * static_cast<float>(m_headIndex)));
    }
}

void LoopScroll::OnValueChanged(const engine::Vector2& /*position*/)
{
    // The view can scroll before Init has made any items, and front() and back() need a non-empty
    // list.
    if (m_itemList.empty() || !m_contentRect) {
        return;
    }
    // Whole rows, without the top gap. The bounds are tested as ranges, so a row count lowered without a
    // refresh stops the recycling instead of running past it.
    while (m_contentRect->AnchoredPosition().y > m_itemHeight * static_cast<float>(m_headIndex + 1) &&
           m_tailIndex < m_DataCount - 1) {
        // With a step of 110 and head 4, a content y above 550 means row 4 has passed, so its item
        // becomes the row after the tail. The loop repeats until a long jump is caught up.
        engine::Ref<engine::GameObject> item = m_itemList.front();
        m_itemList.erase(m_itemList.begin());
        m_itemList.push_back(item);
        ++m_headIndex;
        ++m_tailIndex;
        if (item) {
            item->SetAsLastSibling();
            Place(*item, m_tailIndex);
        }
    }
    while (m_headIndex > 0 && m_contentRect->AnchoredPosition().y < m_itemHeight * static_cast<float>(m_headIndex)) {
        // The reverse move: with head 5, a y below 550 brings the last item up as row 4. At
        // exactly 550 neither loop acts, so an item cannot bounce between the ends.
        engine::Ref<engine::GameObject> item = m_itemList.back();
        m_itemList.pop_back();
        m_itemList.insert(m_itemList.begin(), item);
        --m_headIndex;
        --m_tailIndex;
        if (item) {
            item->SetAsFirstSibling();
            Place(*item, m_headIndex);
        }
    }
}
