#pragma once
// LoopScroll: a fixed-height vertical list that recycles a few item objects as an outside scroll view
// moves. Rows grow downwards from the top of the content; each item sits at (0, -row height x index -
// top gap) and is named with its data index.

#include "engine/arch/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

/// The recycling list; owned by the screen that makes it.
class LoopScroll {
public:
    /// Fills one item with the data row of the index.
    using SetInfoCallback = std::function<void(engine::GameObject& item, int index)>;

    /// Follows scrollView's position; rows start topPading below the top and are spacing apart (negative
    /// values overlap them).
    LoopScroll(engine::ScrollRect& scrollView, float topPading, float spacing);
    LoopScroll(const LoopScroll&) = delete;
    LoopScroll& operator=(const LoopScroll&) = delete;

    /// Sets up maxItem item objects at most for maxData rows, starting at row curIndex, and fills them.
    void Init(const engine::GameObject& itemTemplate, int maxItem, int maxData, SetInfoCallback setItemCallback,
              int curIndex);
    /// Starts at row index and refills every item.
    void DoForceUpdate(int index);

    /// The number of data rows (no refresh).
    int DataCount() const { return m_DataCount; }
    void SetDataCount(int count) { m_DataCount = count; }

    /// The item objects, top to bottom.
    std::vector<engine::GameObject*> Items() const;
    int HeadIndex() const { return m_headIndex; }
    int TailIndex() const { return m_tailIndex; }

private:
    void RefreshAll();
    void OnValueChanged(const engine::Vector2& position);
    void SetContentHeight();
    void Place(engine::GameObject& item, int index);

    int m_headIndex = 0;
    int m_tailIndex = 0;
    float m_itemHeight = 0.0f;
    float m_topPading = 0.0f;
    float m_spacing = 0.0f;
    int m_maxItemCount = 0;
    float m_StartOffY = 0.0f;
    SetInfoCallback m_setInfoCallback;
    std::vector<engine::Ref<engine::GameObject>> m_itemList;
    engine::Ref<engine::GameObject> m_itemTemplate;
    engine::Ref<engine::ScrollRect> m_scrollView;
    engine::Ref<engine::GameObject> m_content;
    engine::Ref<engine::RectTransform> m_contentRect;
    int m_DataCount = 0;
    // Ends with the list: the scroll view may outlive it.
    engine::ScopedSubscription m_ValueChanged;
};
