#include "engine/ui/LoopListView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

LoopListView::LoopListView(const LoopListView& other)
    : Component(other),
      Spacing(other.Spacing),
      ItemSize(other.ItemSize),
      ArrangeType(other.ArrangeType),
      Circular(other.Circular),
      ItemSnapEnable(other.ItemSnapEnable),
      SnapVelocityThreshold(other.SnapVelocityThreshold),
      SmoothDumpRate(other.SmoothDumpRate),
      SnapFinishThreshold(other.SnapFinishThreshold)
{}

void LoopListView::ReadTemplate(TemplateReader& reader, LoopListView& view)
{
    reader("spacing", view.Spacing)("itemSize", view.ItemSize)("circular", view.Circular);
    reader("itemSnapEnable", view.ItemSnapEnable)("snapVelocityThreshold",
                                                  view.SnapVelocityThreshold)("smoothDumpRate", view.SmoothDumpRate);
    ReadEnumField<ListItemArrangeType>(
        reader, "arrangeType", view.ArrangeType,
        {{"TopToBottom", ListItemArrangeType::TopToBottom}, {"LeftToRight", ListItemArrangeType::LeftToRight}});
}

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
    if (Circular) {
        // The ends are never reached: the content must not spring back.
        m_Scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    }
    m_ValueChanged = m_Scroll->OnValueChanged().Subscribe([this](Vector2 position) {
        UpdateNearest();
        m_OnScrollValueChanged.Invoke(position);
    });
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
    const float stride = ItemStride();
    const float gap = ItemSize > 0.0f ? 0.0f : Spacing;
    const float total = m_ItemCount > 0 ? m_ItemCount * stride - gap : 0.0f;
    if (Horizontal()) {
        m_Content->SetSizeDelta({total, m_Content->SizeDelta().y});
    } else {
        m_Content->SetSizeDelta({m_Content->SizeDelta().x, total});
    }
    if (resetPos) {
        SetScrollDistance(0.0f);
    } else if (!Circular) {
        SetScrollDistance(std::clamp(ScrollDistance(), 0.0f, MaxScroll()));
    }
    Refresh(true);
    UpdateNearest();
}

void LoopListView::RefreshAllShownItem() { Refresh(true); }

void LoopListView::MovePanelToItemIndex(int index, float offset)
{
    if (!Bind()) {
        return;
    }
    const float target =
        Circular
            ? index * ItemStride() + offset
            : std::clamp(ScrollOfIndex(std::clamp(index, 0, std::max(0, m_ItemCount - 1))) + offset, 0.0f, MaxScroll());
    SetScrollDistance(target);
    Refresh(false);
    UpdateNearest();
}

LoopListViewItem* LoopListView::GetShownItemByItemIndex(int index) const
{
    for (const auto& entry : m_Shown) {
        if (entry.second && entry.second->m_ItemIndex == index) {
            return entry.second.Get();
        }
    }
    return nullptr;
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

float LoopListView::ItemOffsetInViewport(int index) const
{
    // A circular list measures to the copy of the item nearest the view.
    float position = index * ItemStride();
    if (Circular && m_ItemCount > 0) {
        const float period = m_ItemCount * ItemStride();
        const float scroll = ScrollDistance();
        position += std::round((scroll - position) / period) * period;
    }
    return position - ScrollDistance();
}

float LoopListView::ScrollDistance() const
{
    if (!m_Content) {
        return 0.0f;
    }
    // Further along means the content moved left (horizontal) or up (vertical).
    return Horizontal() ? -m_Content->AnchoredPosition().x : m_Content->AnchoredPosition().y;
}

void LoopListView::SetScrollDistance(float distance)
{
    if (!m_Content) {
        return;
    }
    const Vector2 position = m_Content->AnchoredPosition();
    m_Content->SetAnchoredPosition(Horizontal() ? Vector2(-distance, position.y) : Vector2(position.x, distance));
}

float LoopListView::AxisVelocity() const
{
    if (!m_Scroll) {
        return 0.0f;
    }
    return Horizontal() ? m_Scroll->Velocity().x : m_Scroll->Velocity().y;
}

float LoopListView::TemplateSize() const
{
    const auto sizeOf = [this](const GameObject& object) {
        const Vector2 size = RectTransform::Of(object)->SizeDelta();
        return Horizontal() ? size.x : size.y;
    };
    for (const auto& entry : m_Templates) {
        if (entry.second) {
            return sizeOf(*entry.second);
        }
    }
    // No item made yet: the first template child's size.
    if (m_Content) {
        for (GameObject* child : m_Content->GetGameObject().Children()) {
            if (child->GetComponent<LoopListViewItem>() == nullptr) {
                return sizeOf(*child);
            }
        }
    }
    return 100.0f;
}

float LoopListView::ItemStride() const { return std::max(1.0f, ItemSize > 0.0f ? ItemSize : TemplateSize() + Spacing); }

float LoopListView::ViewSize() const
{
    if (!m_Viewport) {
        return 0.0f;
    }
    return Horizontal() ? m_Viewport->GetRect().width : m_Viewport->GetRect().height;
}

float LoopListView::MaxScroll() const
{
    if (!m_Content) {
        return 0.0f;
    }
    const float content = Horizontal() ? m_Content->SizeDelta().x : m_Content->SizeDelta().y;
    return std::max(0.0f, content - ViewSize());
}

float LoopListView::ScrollOfIndex(int index) const
{
    const float position = index * ItemStride();
    return Circular ? position : std::clamp(position, 0.0f, MaxScroll());
}

int LoopListView::WrapIndex(int index) const
{
    if (m_ItemCount <= 0) {
        return -1;
    }
    return ((index % m_ItemCount) + m_ItemCount) % m_ItemCount;
}

void LoopListView::Recycle(LoopListViewItem& item)
{
    item.m_ItemIndex = -1;
    // An item its provider owns stays as it is; it is only forgotten.
    if (item.m_TemplateName.empty()) {
        return;
    }
    item.GetGameObject().SetActive(false);
    m_Pools[item.m_TemplateName].emplace_back(&item);
}

void LoopListView::Refresh(bool askAgain)
{
    if (!Bind()) {
        return;
    }
    const float stride = ItemStride();
    const float scroll = Circular ? ScrollDistance() : std::max(0.0f, ScrollDistance());
    m_LastScroll = ScrollDistance();
    int first = static_cast<int>(std::floor(scroll / stride));
    int last = static_cast<int>(std::ceil((scroll + ViewSize()) / stride)) - 1;
    if (!Circular) {
        first = std::max(first, 0);
        last = std::min(last, m_ItemCount - 1);
    } else if (m_ItemCount <= 0) {
        last = first - 1;
    }
    last = std::max(last, first - 1);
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
    for (int slot = first; slot <= last; ++slot) {
        if (m_Shown.count(slot) != 0) {
            continue;
        }
        const int index = Circular ? WrapIndex(slot) : slot;
        LoopListViewItem* item = m_Provider(*this, index);
        if (item == nullptr) {
            continue;
        }
        item->m_ItemIndex = index;
        RectTransform* rect = RectTransform::Of(item->GetGameObject());
        // An item stretched across the list (a page as tall as the pager) stays stretched: pinning it
        // to the middle would leave it as thin as its size delta, and everything laid out inside it
        // with it.
        const Vector2 min = rect->AnchorMin();
        const Vector2 max = rect->AnchorMax();
        const Vector2 pivot = rect->Pivot();
        if (Horizontal()) {
            const bool stretched = min.y != max.y;
            rect->SetAnchorMin({0.0f, stretched ? min.y : 0.5f});
            rect->SetAnchorMax({0.0f, stretched ? max.y : 0.5f});
            rect->SetPivot({0.0f, stretched ? pivot.y : 0.5f});
            rect->SetAnchoredPosition({slot * stride, 0.0f});
        } else {
            const bool stretched = min.x != max.x;
            rect->SetAnchorMin({stretched ? min.x : 0.5f, 1.0f});
            rect->SetAnchorMax({stretched ? max.x : 0.5f, 1.0f});
            rect->SetPivot({stretched ? pivot.x : 0.5f, 1.0f});
            rect->SetAnchoredPosition({0.0f, -slot * stride});
        }
        m_Shown[slot] = item;
    }
}

void LoopListView::UpdateNearest()
{
    int nearest = -1;
    if (m_ItemCount > 0 && m_Content) {
        const int slot = static_cast<int>(std::lround(ScrollDistance() / ItemStride()));
        nearest = Circular ? WrapIndex(slot) : std::clamp(slot, 0, m_ItemCount - 1);
    }
    if (nearest != m_NearestIndex) {
        m_NearestIndex = nearest;
        if (nearest >= 0) {
            m_OnSnapNearestChanged.Invoke(nearest);
        }
    }
}

void LoopListView::SetSnapTargetItemIndex(int index, float maxSpeed)
{
    if (m_ItemCount <= 0) {
        return;
    }
    m_SnapTarget = Circular ? WrapIndex(index) : std::clamp(index, 0, m_ItemCount - 1);
    m_SnapMaxSpeed = maxSpeed;
    m_SnapVelocity = 0.0f;
}

void LoopListView::ClearSnapData()
{
    m_SnapTarget = -1;
    m_SnapVelocity = 0.0f;
}

void LoopListView::FinishSnapImmediately()
{
    if (m_SnapTarget < 0 || !Bind()) {
        return;
    }
    const int target = m_SnapTarget;
    float distance = ScrollOfIndex(target);
    if (Circular) {
        distance = ScrollDistance() + ItemOffsetInViewport(target);
    }
    ClearSnapData();
    if (m_Scroll) {
        m_Scroll->StopMovement();
    }
    SetScrollDistance(distance);
    Refresh(false);
    UpdateNearest();
    m_OnSnapItemFinished.Invoke(target);
}

void LoopListView::UpdateSnap()
{
    if (!ItemSnapEnable || m_Dragging || m_ItemCount <= 0 || !m_Content) {
        return;
    }
    if (m_SnapTarget < 0) {
        if (std::fabs(AxisVelocity()) >= SnapVelocityThreshold) {
            return;
        }
        // At rest on an item there is nothing to do.
        if (std::fabs(ItemOffsetInViewport(m_NearestIndex)) <= SnapFinishThreshold) {
            return;
        }
        SetSnapTargetItemIndex(m_NearestIndex);
    }
    if (m_Scroll) {
        m_Scroll->StopMovement();
    }
    const float dt = Time::UnscaledDeltaTime();
    const float current = ScrollDistance();
    const float target = current + ItemOffsetInViewport(m_SnapTarget);
    if (std::fabs(target - current) <= SnapFinishThreshold) {
        FinishSnapImmediately();
        return;
    }
    if (dt <= 0.0f) {
        return;
    }
    const float maxSpeed = std::max(0.0f, m_SnapMaxSpeed) * ItemStride();
    const float next =
        Mathf::SmoothDamp(current, target, m_SnapVelocity, std::max(0.0001f, SmoothDumpRate), maxSpeed, dt);
    SetScrollDistance(next);
    if (std::fabs(target - next) <= SnapFinishThreshold) {
        FinishSnapImmediately();
    }
}

void LoopListView::OnBeginDrag(PointerEventData& /*data*/)
{
    m_Dragging = true;
    ClearSnapData();
    m_OnBeginDrag.Invoke();
}

void LoopListView::OnEndDrag(PointerEventData& /*data*/)
{
    m_Dragging = false;
    m_OnEndDrag.Invoke();
}

void LoopListView::LateUpdate()
{
    UpdateSnap();
    if (m_Content && std::abs(ScrollDistance() - m_LastScroll) > 0.01f) {
        Refresh(false);
        UpdateNearest();
    }
}

} // namespace engine
