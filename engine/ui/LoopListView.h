#pragma once
// LoopListView: a recycling list on a ScrollRect, top to bottom or left to right. The list knows an
// item count and asks a provider for the item of an index only while that index is in view; items are
// made from named template children of the content ("ItemPrefab", "ScrollItem"), which stay hidden,
// and items that leave the view go back to their template's pool. A provider may also hand back an
// item it owns (not made here): that one is only placed, and forgotten when it leaves the view. Rows
// are laid out from the content's leading edge at their template's size plus "spacing", or at
// "itemSize" when it is set.
//
//     list.InitListView(4, [](LoopListView& view, int index) -> LoopListViewItem* {
//         LoopListViewItem* row = view.NewListViewItem("ItemPrefab");
//         Fill(*row, index);
//         return row;                                   // null leaves the row empty
//     });
//
// Circular lists repeat their items without end in both directions (the provider is asked for the
// index modulo the count). With item snapping on, a released list settles with an item's leading edge
// on the view's leading edge: once the scroll speed falls under the velocity threshold it glides to the
// nearest item (a critically damped spring of the smooth-damp rate, at most the snap's speed in item
// sizes a second); SetSnapTargetItemIndex aims it at a chosen item instead. The list reports the
// nearest item as it changes, the end of each drag and every scroll movement.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;
class ScrollRect;
class TemplateReader;

/// One item of a LoopListView (added to every item it makes).
class LoopListViewItem : public Component {
public:
    /// The index the item shows, or -1 while pooled.
    int ItemIndex() const { return m_ItemIndex; }
    /// The template child it was made from (empty for an item its provider owns).
    const std::string& TemplateName() const { return m_TemplateName; }

private:
    friend class LoopListView;
    int m_ItemIndex = -1;
    std::string m_TemplateName;
};

/// How a LoopListView lays its items out.
enum class ListItemArrangeType { TopToBottom, LeftToRight };

/// What a template sets on a LoopListView (a base, so that the list keeps its public settings).
struct LoopListViewFields {
    float Spacing = 0.0f;
    /// The stride of one item including spacing; 0 takes the template's size plus Spacing.
    float ItemSize = 0.0f;
    ListItemArrangeType ArrangeType = ListItemArrangeType::TopToBottom;
    bool Circular = false;
    bool ItemSnapEnable = false;
    /// A released list starts snapping once its speed is below this (content units a second).
    float SnapVelocityThreshold = 20.0f;
    /// Smooth time of the snap's spring, in seconds.
    float SmoothDumpRate = 0.3f;

    bool operator==(const LoopListViewFields&) const = default;
};

/// The recycling list view (on the object of a ScrollRect).
class LoopListView : public Component, public LoopListViewFields, public IBeginDragHandler, public IEndDragHandler {
public:
    using Fields = LoopListViewFields;
    using Provider = std::function<LoopListViewItem*(LoopListView&, int index)>;

    LoopListView() = default;
    /// A copy takes the settings, not the items, the provider or the listeners.
    LoopListView(const LoopListView& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Speed of a snap when none is given, in item sizes a second.
    static constexpr float kDefaultSnapSpeed = 50.0f;

    /// Sets the count and the provider and fills the view from the leading edge.
    void InitListView(int itemTotalCount, Provider provider);
    /// A pooled or new item made from the template child name; null (with an error) when absent.
    LoopListViewItem* NewListViewItem(const std::string& templateName);
    /// Changes the count; resetPos scrolls back to the leading edge. The items in view are asked again.
    void SetListItemCount(int itemCount, bool resetPos = true);
    /// Asks the provider again for every item in view.
    void RefreshAllShownItem();
    /// Scrolls so that the item of index is at the leading edge of the view (offset further on).
    void MovePanelToItemIndex(int index, float offset = 0.0f);

    int ItemTotalCount() const { return m_Runtime.itemCount; }
    /// The shown item of index, or null when it is not in view.
    LoopListViewItem* GetShownItemByItemIndex(int index) const;
    /// Items in view, in index order.
    std::vector<LoopListViewItem*> ShownItems() const;
    /// Every item made so far, shown or pooled.
    int CreatedItemCount() const { return m_Runtime.created; }
    /// How far the leading edge of the item of index lies past the view's leading edge (to the right
    /// or down; negative when it starts before it).
    float ItemOffsetInViewport(int index) const;
    /// The scroll distance from the leading end, along the list's axis.
    float ScrollDistance() const;
    /// The size of one item including spacing.
    float ItemStride() const;
    /// The scroll rect the list runs on (null before the list found one).
    ScrollRect* GetScrollRect() const { return m_Runtime.scroll.Get(); }
    /// The scroll speed along the list's axis (content units a second, positive to the right / up).
    float AxisVelocity() const;

    // ----- item snapping -----
    /// The item nearest the snap point (-1 for an empty list).
    int CurSnapNearestItemIndex() const { return m_Runtime.nearestIndex; }
    /// Aims the snap at the item of index, at most maxSpeed item sizes a second.
    void SetSnapTargetItemIndex(int index, float maxSpeed = kDefaultSnapSpeed);
    /// Puts the list on its snap target at once (nothing without one).
    void FinishSnapImmediately();
    /// Drops the snap target; a released list snaps again once it slows down.
    void ClearSnapData();
    /// The item the snap aims at, or -1 when it is not snapping.
    int SnapTargetItemIndex() const { return m_Runtime.snapTarget; }
    /// The speed limit of the running snap (0 when it is not snapping).
    float SnapMaxSpeed() const { return m_Runtime.snapTarget >= 0 ? m_Runtime.snapMaxSpeed : 0.0f; }

    /// The nearest item changed (its index).
    Event<int>& OnSnapNearestChanged() { return m_Runtime.onSnapNearestChanged; }
    /// A snap reached its item (its index).
    Event<int>& OnSnapItemFinished() { return m_Runtime.onSnapItemFinished; }
    /// A drag of the list began / ended.
    Event<>& OnBeginDragEvent() { return m_Runtime.onBeginDrag; }
    Event<>& OnEndDragEvent() { return m_Runtime.onEndDrag; }
    /// The list moved: its scroll rect's normalised position.
    Event<Vector2>& OnScrollValueChanged() { return m_Runtime.onScrollValueChanged; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    /// The snap ends (on its target exactly) within this distance of it.
    float SnapFinishThreshold = 1.0f;

    /// Template fields: spacing, itemSize, arrangeType (TopToBottom, LeftToRight), circular,
    /// itemSnapEnable, snapVelocityThreshold, smoothDumpRate.
    static void ReadTemplate(TemplateReader& reader, LoopListView& view);

protected:
    void LateUpdate() override;

private:
    bool Bind();
    bool Horizontal() const { return ArrangeType == ListItemArrangeType::LeftToRight; }
    float TemplateSize() const;
    float ViewSize() const;
    float MaxScroll() const;
    void SetScrollDistance(float distance);
    /// The scroll distance that puts the item of index at the leading edge.
    float ScrollOfIndex(int index) const;
    int WrapIndex(int index) const;
    void UpdateNearest();
    void UpdateSnap();
    void Refresh(bool askAgain);
    void Recycle(LoopListViewItem& item);

    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        Ref<ScrollRect> scroll;
        Ref<RectTransform> content;
        Ref<RectTransform> viewport;
        Provider provider;
        int itemCount = 0;
        int created = 0;
        float lastScroll = -1.0f;
        std::map<int, Ref<LoopListViewItem>> shown;
        std::map<std::string, std::vector<Ref<LoopListViewItem>>> pools;
        std::map<std::string, Ref<GameObject>> templates;
        ScopedSubscription valueChanged;
        bool dragging = false;
        int nearestIndex = -1;
        int snapTarget = -1;
        float snapMaxSpeed = kDefaultSnapSpeed;
        float snapVelocity = 0.0f;
        Event<int> onSnapNearestChanged;
        Event<int> onSnapItemFinished;
        Event<> onBeginDrag;
        Event<> onEndDrag;
        Event<Vector2> onScrollValueChanged;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine
