#pragma once
// LoopListView: a recycling vertical list on a ScrollRect. The list knows an item count and asks a
// provider for the item of an index only while that index is in view; items are made from named
// template children of the content ("ItemPrefab", "ScrollItem"), which stay hidden, and items that
// leave the view go back to their template's pool. Rows are laid out from the top of the content at
// their template's height plus "spacing".
//
//     list.InitListView(4, [](LoopListView& view, int index) -> LoopListViewItem* {
//         LoopListViewItem* row = view.NewListViewItem("ItemPrefab");
//         Fill(*row, index);
//         return row;                                   // null leaves the row empty
//     });

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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
    /// The template child it was made from.
    const std::string& TemplateName() const { return m_TemplateName; }

private:
    friend class LoopListView;
    int m_ItemIndex = -1;
    std::string m_TemplateName;
};

/// The recycling list view (on the object of a ScrollRect).
class LoopListView : public Component {
public:
    using Provider = std::function<LoopListViewItem*(LoopListView&, int index)>;

    /// Sets the count and the provider and fills the view from the top.
    void InitListView(int itemTotalCount, Provider provider);
    /// A pooled or new item made from the template child name; null (with an error) when absent.
    LoopListViewItem* NewListViewItem(const std::string& templateName);
    /// Changes the count; resetPos scrolls back to the top. The items in view are asked again.
    void SetListItemCount(int itemCount, bool resetPos = true);
    /// Asks the provider again for every item in view.
    void RefreshAllShownItem();
    /// Scrolls so that the row of index is at the top of the view (offset further down).
    void MovePanelToItemIndex(int index, float offset = 0.0f);

    int ItemTotalCount() const { return m_ItemCount; }
    /// The shown item of index, or null when it is not in view.
    LoopListViewItem* GetShownItemByItemIndex(int index) const;
    /// Items in view, in index order.
    std::vector<LoopListViewItem*> ShownItems() const;
    /// Every item made so far, shown or pooled.
    int CreatedItemCount() const { return m_Created; }

    float Spacing = 0.0f;
    static void ReadTemplate(TemplateReader& reader, LoopListView& view);

protected:
    void LateUpdate() override;

private:
    bool Bind();
    float RowHeight() const;
    void Refresh(bool askAgain);
    void Recycle(LoopListViewItem& item);

    Ref<ScrollRect> m_Scroll;
    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    Provider m_Provider;
    int m_ItemCount = 0;
    int m_Created = 0;
    float m_LastScroll = -1.0f;
    std::map<int, Ref<LoopListViewItem>> m_Shown;
    std::map<std::string, std::vector<Ref<LoopListViewItem>>> m_Pools;
    std::map<std::string, Ref<GameObject>> m_Templates;
};

} // namespace engine
