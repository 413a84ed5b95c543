/*
 * Runs a scrolling list that holds items just for the slots in view. Refresh turns the scroll
 * distance into a range of slots, recycles the items outside it and asks the provider for the
 * missing ones. A slot is a position along the content; in a circular list slots run on without
 * bounds and WrapIndex maps them to item indices. The content's anchored position is the one
 * record of the scroll: drags, jumps and the snap all move it, and LateUpdate lets the snap step
 * first, then refreshes if it moved. UpdateNearest tracks the item that the snap will aim for.
 */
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

void LoopListView::ReadTemplate(TemplateReader& reader, LoopListView& view)
{
    reader("spacing", view.Spacing)("itemSize", view.ItemSize)("circular", view.Circular);
    reader("itemSnapEnable", view.ItemSnapEnable)("snapVelocityThreshold",
                                                  view.SnapVelocityThreshold)("smoothDumpRate", view.SmoothDumpRate);
    ReadEnumField<ListItemArrangeType>(
        reader, "arrangeType", view.ArrangeType,
        {{"TopToBottom", ListItemArrangeType::TopToBottom}, {"LeftToRight", ListItemArrangeType::LeftToRight}});
}

// Called on demand by the methods that need the content. A set content marks the list as bound, so
// the subscription below is made once; after a failure the next call tries again.
bool LoopListView::Bind()
{
    if (m_Runtime.content) {
        return true;
    }
    m_Runtime.scroll = GetGameObject().GetComponent<ScrollRect>();
    m_Runtime.content = m_Runtime.scroll ? m_Runtime.scroll->Content() : nullptr;
    if (!m_Runtime.content) {
        Log::Error("[LoopListView] " + GetGameObject().Path() + " has no ScrollRect with a content");
        return false;
    }
    // Without a separate viewport, the list's own rectangle decides what is in view.
    m_Runtime.viewport =
        m_Runtime.scroll->Viewport() != nullptr ? m_Runtime.scroll->Viewport() : RectTransform::Of(GetGameObject());
    if (Circular) {
        // The ends are never reached: the content must not spring back.
        m_Runtime.scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    }
    // The nearest index is brought up to date before listeners run, so they read the current one.
    // Items are not rebuilt here; LateUpdate does that.
    m_Runtime.valueChanged = m_Runtime.scroll->OnValueChanged().Subscribe([this](Vector2 position) {
        UpdateNearest();
        m_Runtime.onScrollValueChanged.Invoke(position);
    });
    return true;
}

LoopListViewItem* LoopListView::NewListViewItem(const std::string& templateName)
{
    if (!Bind()) {
        return nullptr;
    }
    // Pools are kept per template name, so an item is reused only for the template it was copied
    // from.
    std::vector<Ref<LoopListViewItem>>& pool = m_Runtime.pools[templateName];
    while (!pool.empty()) {
        Ref<LoopListViewItem> item = pool.back();
        pool.pop_back();
        if (item) {
            item->GetGameObject().SetActive(true);
            return item.Get();
        }
    }
    // The child is looked up once and remembered. A failed lookup leaves an empty reference
    // behind, so a later call searches again.
    Ref<GameObject>& prototype = m_Runtime.templates[templateName];
    if (!prototype) {
        prototype = m_Runtime.content->GetGameObject().FindChild(templateName);
        if (!prototype) {
            Log::Error("[LoopListView] no template child \"" + templateName + "\" in " +
                       m_Runtime.content->GetGameObject().Path());
            return nullptr;
        }
        prototype->SetActive(false);
    }
    GameObject* copy = Instantiate(*prototype, &m_Runtime.content->GetGameObject());
    if (copy == nullptr) {
        return nullptr;
    }
    // The running counter gives each copy its own name: ItemPrefab_0, ItemPrefab_1 and so on.
    copy->SetName(templateName + "_" + std::to_string(m_Runtime.created++));
    LoopListViewItem& item = copy->GetOrAddComponent<LoopListViewItem>();
    // This name leads the item back to its pool in Recycle; an empty name marks an item the
    // provider owns.
    item.m_TemplateName = templateName;
    copy->SetActive(true);
    return &item;
}

// The provider is stored first because setting the count fills the view immediately.
void LoopListView::InitListView(int itemTotalCount, Provider provider)
{
    m_Runtime.provider = std::move(provider);
    SetListItemCount(itemTotalCount, true);
}

void LoopListView::SetListItemCount(int itemCount, bool resetPos)
{
    if (!Bind()) {
        return;
    }
    m_Runtime.itemCount = std::max(0, itemCount);
    const float stride = ItemStride();
    // The gap after the last item is cut off when the stride is template size plus Spacing: 4
    // items of 100 with spacing 10 take 4 * 110 - 10 = 430. A set ItemSize is used whole, so 4
    // items of 110 take 440.
    const float gap = ItemSize > 0.0f ? 0.0f : Spacing;
    const float total = m_Runtime.itemCount > 0 ? m_Runtime.itemCount * stride - gap : 0.0f;
    if (Horizontal()) {
        m_Runtime.content->SetSizeDelta({total, m_Runtime.content->SizeDelta().y});
    } else {
        m_Runtime.content->SetSizeDelta({m_Runtime.content->SizeDelta().x, total});
    }
    if (resetPos) {
        // A shorter list may end before the old position, so it is clamped against the content
        // size set just above. A circular list has no ends to clamp to.
        SetScrollDistance(0.0f);
    } else if (!Circular) {
        SetScrollDistance(std::clamp(ScrollDistance(), 0.0f, MaxScroll()));
    }
    // The same index may stand for other data after a count change, so items in view are asked for
    // again rather than kept.
    Refresh(true);
    UpdateNearest();
}

void LoopListView::RefreshAllShownItem() { Refresh(true); }

void LoopListView::MovePanelToItemIndex(int index, float offset)
{
    if (!Bind()) {
        return;
    }
    // A circular list goes to the slot as given: index 7 of 5 items scrolls to slot 7, which shows
    // item 2. Otherwise the index and the result are both clamped: with 10 items of stride 100 in
    // a view of 300, index 9 stops at 700 instead of 900. The inner max keeps the clamp's upper
    // bound from dropping below 0 for an empty list.
    const float target =
        Circular ? index * ItemStride() + offset
                 : std::clamp(ScrollOfIndex(std::clamp(index, 0, std::max(0, m_Runtime.itemCount - 1))) + offset, 0.0f,
                              MaxScroll());
    SetScrollDistance(target);
    Refresh(false);
    UpdateNearest();
}

// Compares the stored item index because the map is keyed by slot. A circular list can show one
// index in several slots, and the lowest slot wins.
LoopListViewItem* LoopListView::GetShownItemByItemIndex(int index) const
{
    for (const auto& entry : m_Runtime.shown) {
        if (entry.second && entry.second->m_ItemIndex == index) {
            return entry.second.Get();
        }
    }
    return nullptr;
}

std::vector<LoopListViewItem*> LoopListView::ShownItems() const
{
    std::vector<LoopListViewItem*> items;
    for (const auto& entry : m_Runtime.shown) {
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
    if (Circular && m_Runtime.itemCount > 0) {
        const float period = m_Runtime.itemCount * ItemStride();
        const float scroll = ScrollDistance();
        // With 5 items of stride 100 the period is 500. At scroll 480, item 0 moves by round(480 /
        // 500) = 1 period to 500, so its offset is 20 instead of -480.
        position += std::round((scroll - position) / period) * period;
    }
    return position - ScrollDistance();
}

float LoopListView::ScrollDistance() const
{
    if (!m_Runtime.content) {
        return 0.0f;
    }
    // Further along means the content moved left (horizontal) or up (vertical).
    return Horizontal() ? -m_Runtime.content->AnchoredPosition().x : m_Runtime.content->AnchoredPosition().y;
}

// The inverse of ScrollDistance, leaving the cross axis alone. It moves the content without
// updating items or the nearest index, so callers follow with Refresh and UpdateNearest or leave
// that to LateUpdate.
void LoopListView::SetScrollDistance(float distance)
{
    if (!m_Runtime.content) {
        return;
    }
    const Vector2 position = m_Runtime.content->AnchoredPosition();
    m_Runtime.content->SetAnchoredPosition(Horizontal() ? Vector2(-distance, position.y)
                                                        : Vector2(position.x, distance));
}

// In a horizontal list the sign is opposite to that of ScrollDistance, which grows as the content
// moves left. The snap compares just the magnitude.
float LoopListView::AxisVelocity() const
{
    if (!m_Runtime.scroll) {
        return 0.0f;
    }
    return Horizontal() ? m_Runtime.scroll->Velocity().x : m_Runtime.scroll->Velocity().y;
}

float LoopListView::TemplateSize() const
{
    const auto sizeOf = [this](const GameObject& object) {
        const Vector2 size = RectTransform::Of(object)->SizeDelta();
        return Horizontal() ? size.x : size.y;
    };
    // One stride serves the whole list, so with several templates the first by name that was found
    // sets the size for all of them.
    for (const auto& entry : m_Runtime.templates) {
        if (entry.second) {
            return sizeOf(*entry.second);
        }
    }
    // No item made yet: the first template child's size.
    if (m_Runtime.content) {
        for (GameObject* child : m_Runtime.content->GetGameObject().Children()) {
            // Children carrying a LoopListViewItem are copies, not templates.
            if (child->GetComponent<LoopListViewItem>() == nullptr) {
                return sizeOf(*child);
            }
        }
    }
    return 100.0f;
}

// The floor of 1 keeps the divisions by the stride valid even when the size comes out as zero or
// negative.
float LoopListView::ItemStride() const { return std::max(1.0f, ItemSize > 0.0f ? ItemSize : TemplateSize() + Spacing); }

float LoopListView::ViewSize() const
{
    if (!m_Runtime.viewport) {
        return 0.0f;
    }
    return Horizontal() ? m_Runtime.viewport->GetRect().width : m_Runtime.viewport->GetRect().height;
}

float LoopListView::MaxScroll() const
{
    if (!m_Runtime.content) {
        return 0.0f;
    }
    const float content = Horizontal() ? m_Runtime.content->SizeDelta().x : m_Runtime.content->SizeDelta().y;
    return std::max(0.0f, content - ViewSize());
}

// Near the end of a plain list an item cannot reach the leading edge, so its distance stops at
// MaxScroll.
float LoopListView::ScrollOfIndex(int index) const
{
    const float position = index * ItemStride();
    return Circular ? position : std::clamp(position, 0.0f, MaxScroll());
}

int LoopListView::WrapIndex(int index) const
{
    if (m_Runtime.itemCount <= 0) {
        return -1;
    }
    // The remainder keeps the sign of its left operand in C++, hence the extra addition: with 5
    // items, -1 becomes (-1 + 5) % 5 = 4, and 7 becomes (2 + 5) % 5 = 2.
    return ((index % m_Runtime.itemCount) + m_Runtime.itemCount) % m_Runtime.itemCount;
}

void LoopListView::Recycle(LoopListViewItem& item)
{
    item.m_ItemIndex = -1;
    // An item its provider owns stays as it is; it is only forgotten.
    if (item.m_TemplateName.empty()) {
        return;
    }
    item.GetGameObject().SetActive(false);
    m_Runtime.pools[item.m_TemplateName].emplace_back(&item);
}

// Brings the shown items in line with the scroll. With askAgain set, even the items still in view
// are recycled and requested again; otherwise those stay untouched and only newly visible slots
// reach the provider.
void LoopListView::Refresh(bool askAgain)
{
    if (!Bind()) {
        return;
    }
    const float stride = ItemStride();
    const float scroll = Circular ? ScrollDistance() : std::max(0.0f, ScrollDistance());
    // Stores the raw distance, not the limited one, since LateUpdate compares it with the raw
    // distance. Otherwise a list pulled before its start would refresh each frame.
    m_Runtime.lastScroll = ScrollDistance();
    // With stride 100 and a view of 300, scroll 250 covers slots 2 to 5 (ceil(5.5) - 1). Scroll
    // 200 covers 2 to 4: a slot that merely touches the far edge is not counted.
    int first = static_cast<int>(std::floor(scroll / stride));
    int last = static_cast<int>(std::ceil((scroll + ViewSize()) / stride)) - 1;
    if (!Circular) {
        first = std::max(first, 0);
        last = std::min(last, m_Runtime.itemCount - 1);
    } else if (m_Runtime.itemCount <= 0) {
        last = first - 1;
    }
    // An empty range always becomes first - 1, so the fill loop below does not run.
    last = std::max(last, first - 1);
    // Recycling comes before the provider is asked, so items that just left the view can be reused
    // in the same pass.
    for (auto it = m_Runtime.shown.begin(); it != m_Runtime.shown.end();) {
        const bool keep = it->first >= first && it->first <= last && !askAgain;
        if (!keep) {
            if (it->second) {
                Recycle(*it->second);
            }
            it = m_Runtime.shown.erase(it);
        } else {
            ++it;
        }
    }
    if (!m_Runtime.provider) {
        return;
    }
    for (int slot = first; slot <= last; ++slot) {
        if (m_Runtime.shown.count(slot) != 0) {
            continue;
        }
        const int index = Circular ? WrapIndex(slot) : slot;
        LoopListViewItem* item = m_Runtime.provider(*this, index);
        // The slot stays out of the shown map, so the provider is asked for it again on the next
        // refresh.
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
            // The position follows the slot, not the index, so repeated copies in a circular list
            // get places of their own, and negative slots fall before the content's leading edge.
            rect->SetAnchoredPosition({slot * stride, 0.0f});
        } else {
            const bool stretched = min.x != max.x;
            rect->SetAnchorMin({stretched ? min.x : 0.5f, 1.0f});
            rect->SetAnchorMax({stretched ? max.x : 0.5f, 1.0f});
            rect->SetPivot({stretched ? pivot.x : 0.5f, 1.0f});
            rect->SetAnchoredPosition({0.0f, -slot * stride});
        }
        m_Runtime.shown[slot] = item;
    }
}

void LoopListView::UpdateNearest()
{
    int nearest = -1;
    if (m_Runtime.itemCount > 0 && m_Runtime.content) {
        // Rounds to the closest slot: distance 160 at stride 100 gives slot 2, distance 140 gives
        // slot 1.
        const int slot = static_cast<int>(std::lround(ScrollDistance() / ItemStride()));
        nearest = Circular ? WrapIndex(slot) : std::clamp(slot, 0, m_Runtime.itemCount - 1);
    }
    if (nearest != m_Runtime.nearestIndex) {
        // Stored before the event fires, so a listener that reads the index gets the new one. A
        // change to -1 is recorded without an event.
        m_Runtime.nearestIndex = nearest;
        if (nearest >= 0) {
            m_Runtime.onSnapNearestChanged.Invoke(nearest);
        }
    }
}

// Just records the aim; UpdateSnap does the moving from LateUpdate. The spring's velocity is reset
// so that motion toward an earlier target does not carry over.
void LoopListView::SetSnapTargetItemIndex(int index, float maxSpeed)
{
    if (m_Runtime.itemCount <= 0) {
        return;
    }
    m_Runtime.snapTarget = Circular ? WrapIndex(index) : std::clamp(index, 0, m_Runtime.itemCount - 1);
    m_Runtime.snapMaxSpeed = maxSpeed;
    m_Runtime.snapVelocity = 0.0f;
}

void LoopListView::ClearSnapData()
{
    m_Runtime.snapTarget = -1;
    m_Runtime.snapVelocity = 0.0f;
}

void LoopListView::FinishSnapImmediately()
{
    if (m_Runtime.snapTarget < 0 || !Bind()) {
        return;
    }
    const int target = m_Runtime.snapTarget;
    float distance = ScrollOfIndex(target);
    if (Circular) {
        // Goes to the copy of the item nearest the current position instead of winding back
        // through whole periods to the first one.
        distance = ScrollDistance() + ItemOffsetInViewport(target);
    }
    // The target was copied above and is cleared before the event, so a listener may set the next
    // target without having it wiped.
    ClearSnapData();
    if (m_Runtime.scroll) {
        m_Runtime.scroll->StopMovement();
    }
    SetScrollDistance(distance);
    Refresh(false);
    UpdateNearest();
    m_Runtime.onSnapItemFinished.Invoke(target);
}

void LoopListView::UpdateSnap()
{
    if (!ItemSnapEnable || m_Runtime.dragging || m_Runtime.itemCount <= 0 || !m_Runtime.content) {
        return;
    }
    if (m_Runtime.snapTarget < 0) {
        // Without a target, the list coasts until its speed drops below the threshold; then the
        // nearest item becomes the target at the default speed limit.
        if (std::fabs(AxisVelocity()) >= SnapVelocityThreshold) {
            return;
        }
        // At rest on an item there is nothing to do.
        if (std::fabs(ItemOffsetInViewport(m_Runtime.nearestIndex)) <= SnapFinishThreshold) {
            return;
        }
        SetSnapTargetItemIndex(m_Runtime.nearestIndex);
    }
    if (m_Runtime.scroll) {
        // The scroll view's own inertia would otherwise keep moving the content against the glide.
        m_Runtime.scroll->StopMovement();
    }
    const float dt = Time::UnscaledDeltaTime();
    const float current = ScrollDistance();
    const float target = current + ItemOffsetInViewport(m_Runtime.snapTarget);
    if (std::fabs(target - current) <= SnapFinishThreshold) {
        FinishSnapImmediately();
        return;
    }
    if (dt <= 0.0f) {
        return;
    }
    // The limit is given in item sizes a second and the spring works in content units: 50 at a
    // stride of 110 gives 5500.
    const float maxSpeed = std::max(0.0f, m_Runtime.snapMaxSpeed) * ItemStride();
    const float next =
        Mathf::SmoothDamp(current, target, m_Runtime.snapVelocity, std::max(0.0001f, SmoothDumpRate), maxSpeed, dt);
    SetScrollDistance(next);
    // Checked again after the step, so the list lands exactly on its target in this frame instead
    // of one frame later.
    if (std::fabs(target - next) <= SnapFinishThreshold) {
        FinishSnapImmediately();
    }
}

void LoopListView::OnBeginDrag(PointerEventData& /*data*/)
{
    m_Runtime.dragging = true;
    // A drag takes over from a running snap; a new target is chosen after release, once the list
    // slows down.
    ClearSnapData();
    m_Runtime.onBeginDrag.Invoke();
}

void LoopListView::OnEndDrag(PointerEventData& /*data*/)
{
    m_Runtime.dragging = false;
    m_Runtime.onEndDrag.Invoke();
}

void LoopListView::LateUpdate()
{
    // The snap moves the content first, so the refresh below already covers this frame's step.
    // Shifts of up to 0.01 are ignored, and a list that is not bound yet has no content to
    // refresh.
    UpdateSnap();
    if (m_Runtime.content && std::abs(ScrollDistance() - m_Runtime.lastScroll) > 0.01f) {
        Refresh(false);
        UpdateNearest();
    }
}

} // namespace engine
