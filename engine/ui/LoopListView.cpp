#include "engine/ui/LoopListView.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LoopListView::ReadTemplate(TemplateReader& reader, LoopListView& view) { reader("spacing", view.Spacing); }

bool LoopListView::Bind()
{
    if (m_Content) {
        return true;
    }
    m_Scroll = GetGameObject().GetComponent<ScrollRect>();
    m_Content = m_Scroll ? m_Scroll->Content() : nullptr;
    if (!m_Content) {
        Log::Error("[LoopListView] " + GetGameObject().Path() + " has no ScrollRect with a content");
        return false;
    }
    m_Viewport = m_Scroll->Viewport() != nullptr ? m_Scroll->Viewport() : RectTransform::Of(GetGameObject());
    return true;
}

LoopListViewItem* LoopListView::NewListViewItem(const std::string& templateName)
{
    if (!Bind()) {
        return nullptr;
    }
    std::vector<Ref<LoopListViewItem>>& pool = m_Pools[templateName];
    while (!pool.empty()) {
        Ref<LoopListViewItem> item = pool.back();
        pool.pop_back();
        if (item) {
            item->GetGameObject().SetActive(true);
            return item.Get();
        }
    }
    Ref<GameObject>& prototype = m_Templates[templateName];
    if (!prototype) {
        prototype = m_Content->GetGameObject().FindChild(templateName);
        if (!prototype) {
            Log::Error("[LoopListView] no template child \"" + templateName + "\" in " +
                       m_Content->GetGameObject().Path());
            return nullptr;
        }
        prototype->SetActive(false);
    }
    GameObject* copy = Instantiate(*prototype, &m_Content->GetGameObject());
    if (copy == nullptr) {
        return nullptr;
    }
    copy->SetName(templateName + "_" + std::to_string(m_Created++));
    LoopListViewItem& item = copy->GetOrAddComponent<LoopListViewItem>();
    item.m_TemplateName = templateName;
    copy->SetActive(true);
    return &item;
}

void LoopListView::InitListView(int itemTotalCount, Provider provider)
{
    m_Provider = std::move(provider);
    SetListItemCount(itemTotalCount, true);
}

void LoopListView::SetListItemCount(int itemCount, bool resetPos)
{
    if (!Bind()) {
        return;
    }
    m_ItemCount = std::max(0, itemCount);
    const float height = RowHeight();
    const float total = m_ItemCount > 0 ? m_ItemCount * (height + Spacing) - Spacing : 0.0f;
    m_Content->SetSizeDelta({m_Content->SizeDelta().x, total});
    if (resetPos) {
        m_Content->SetAnchoredPosition({m_Content->AnchoredPosition().x, 0.0f});
    }
    Refresh(true);
}

void LoopListView::RefreshAllShownItem() { Refresh(true); }

void LoopListView::MovePanelToItemIndex(int index, float offset)
{
    if (!Bind()) {
        return;
    }
    index = std::clamp(index, 0, std::max(0, m_ItemCount - 1));
    const float viewHeight = m_Viewport ? m_Viewport->GetRect().height : 0.0f;
    const float maxScroll = std::max(0.0f, m_Content->SizeDelta().y - viewHeight);
    const float y = std::clamp(index * (RowHeight() + Spacing) + offset, 0.0f, maxScroll);
    m_Content->SetAnchoredPosition({m_Content->AnchoredPosition().x, y});
    Refresh(false);
}

LoopListViewItem* LoopListView::GetShownItemByItemIndex(int index) const
{
    const auto it = m_Shown.find(index);
    return it != m_Shown.end() ? it->second.Get() : nullptr;
}

std::vector<LoopListViewItem*> LoopListView::ShownItems() const
{
    std::vector<LoopListViewItem*> items;
    for (const auto& entry : m_Shown) {
        if (entry.second) {
            items.push_back(entry.second.Get());
        }
    }
    return items;
}

float LoopListView::RowHeight() const
{
    for (const auto& entry : m_Templates) {
        if (entry.second) {
            return RectTransform::Of(*entry.second)->SizeDelta().y;
        }
    }
    // No item made yet: the first template child's height.
    if (m_Content) {
        for (GameObject* child : m_Content->GetGameObject().Children()) {
            if (child->GetComponent<LoopListViewItem>() == nullptr) {
                return RectTransform::Of(*child)->SizeDelta().y;
            }
        }
    }
    return 100.0f;
}

void LoopListView::Recycle(LoopListViewItem& item)
{
    item.m_ItemIndex = -1;
    item.GetGameObject().SetActive(false);
    m_Pools[item.m_TemplateName].emplace_back(&item);
}

void LoopListView::Refresh(bool askAgain)
{
    if (!Bind()) {
        return;
    }
    const float height = RowHeight();
    const float stride = std::max(1.0f, height + Spacing);
    const float scroll = std::max(0.0f, m_Content->AnchoredPosition().y);
    const float viewHeight = m_Viewport ? m_Viewport->GetRect().height : 0.0f;
    m_LastScroll = scroll;
    int first = static_cast<int>(std::floor(scroll / stride));
    int last = static_cast<int>(std::floor((scroll + viewHeight) / stride));
    first = std::max(first, 0);
    last = std::min(last, m_ItemCount - 1);
    for (auto it = m_Shown.begin(); it != m_Shown.end();) {
        const bool keep = it->first >= first && it->first <= last && !askAgain;
        if (!keep) {
            if (it->second) {
                Recycle(*it->second);
            }
            it = m_Shown.erase(it);
        } else {
            ++it;
        }
    }
    if (!m_Provider) {
        return;
    }
    for (int index = first; index <= last; ++index) {
        if (m_Shown.count(index) != 0) {
            continue;
        }
        LoopListViewItem* item = m_Provider(*this, index);
        if (item == nullptr) {
            continue;
        }
        item->m_ItemIndex = index;
        RectTransform* rect = RectTransform::Of(item->GetGameObject());
        rect->SetAnchorMin({0.5f, 1.0f});
        rect->SetAnchorMax({0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetAnchoredPosition({0.0f, -index * stride});
        m_Shown[index] = item;
    }
}

void LoopListView::LateUpdate()
{
    if (m_Content && std::abs(m_Content->AnchoredPosition().y - m_LastScroll) > 0.01f) {
        Refresh(false);
    }
}

} // namespace engine
