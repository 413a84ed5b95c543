#include "engine/ui/LoopGridView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kTemplateName = "Item";

} // namespace

LoopGridView::LoopGridView(const LoopGridView& other)
    : Component(other),
      contentPath(other.contentPath),
      itemsPerRow(other.itemsPerRow),
      itemSize(other.itemSize),
      itemSpacing(other.itemSpacing)
{}

void LoopGridView::ReadTemplate(TemplateReader& reader, LoopGridView& view)
{
    reader("content", view.contentPath)("itemsPerRow", view.itemsPerRow)("itemSize", view.itemSize)("itemSpacing",
                                                                                                    view.itemSpacing);
}

void LoopGridView::Awake() { Bind(); }

void LoopGridView::OnDestroy() { m_Scrolled.Unsubscribe(); }

void LoopGridView::LateUpdate()
{
    // Set up before its canvas was laid out, the view learns its real height a frame later.
    const RectTransform* view = m_Scroll ? m_Scroll->ViewRect() : nullptr;
    if (m_Builder && view != nullptr && view->GetRect().height != m_BuiltHeight) {
        RefreshAllShownItem();
    }
}

void LoopGridView::Bind()
{
    if (m_Scroll) {
        return;
    }
    m_Scroll = Ref<ScrollRect>(GetGameObject().GetComponent<ScrollRect>());
    // The owner may set the view up from its own creation hook, before the scroll view has bound its
    // content: the path of our own is resolved here.
    if (!contentPath.empty()) {
        if (GameObject* content = GetGameObject().Find(contentPath)) {
            m_Content = Ref<RectTransform>(RectTransform::Of(*content));
        }
    } else if (m_Scroll && m_Scroll->Content() != nullptr) {
        m_Content = Ref<RectTransform>(m_Scroll->Content());
    }
    if (m_Content) {
        if (GameObject* item = m_Content->GetGameObject().FindChild(kTemplateName)) {
            m_Template = Ref<GameObject>(item);
            item->SetActive(false);
        }
        // Rows hang from the content's top edge.
        m_Content->SetAnchorMin(Vector2(0.0f, 1.0f));
        m_Content->SetAnchorMax(Vector2(1.0f, 1.0f));
        m_Content->SetPivot(Vector2(0.5f, 1.0f));
    }
    if (m_Scroll) {
        m_Scrolled = m_Scroll->OnValueChanged().Subscribe([this](const Vector2&) {
            // Only a change of the shown rows needs entries made.
            const float pitch = RowPitch();
            if (pitch <= 0.0f || !m_Builder) {
                return;
            }
            const RectTransform* view = m_Scroll->ViewRect();
            const float height = view != nullptr ? view->GetRect().height : 0.0f;
            const int first = static_cast<int>(std::floor(ScrollOffset() / pitch));
            const int last = static_cast<int>(std::floor((ScrollOffset() + height) / pitch));
            if (first != m_FirstShownRow || last != m_LastShownRow) {
                RefreshAllShownItem();
            }
        });
    }
    if (!m_Template) {
        Log::Warning("LoopGridView on " + GetGameObject().Path() + ": no content child \"Item\" to copy entries from");
    }
}

void LoopGridView::InitGridView(int itemTotalCount, ItemBuilder builder)
{
    Bind();
    m_Builder = std::move(builder);
    SetListItemCount(itemTotalCount, true);
}

int LoopGridView::RowCount() const
{
    const int perRow = std::max(1, itemsPerRow);
    return (m_Count + perRow - 1) / perRow;
}

float LoopGridView::MaxScroll() const
{
    const RectTransform* view = m_Scroll ? m_Scroll->ViewRect() : nullptr;
    const float height = view != nullptr ? view->GetRect().height : 0.0f;
    const float total = RowCount() * RowPitch();
    return std::max(0.0f, total - height);
}

float LoopGridView::ScrollOffset() const { return m_Content ? m_Content->AnchoredPosition().y : 0.0f; }

void LoopGridView::SetScroll(float offset)
{
    if (m_Content) {
        const Vector2 position = m_Content->AnchoredPosition();
        m_Content->SetAnchoredPosition(Vector2(position.x, Mathf::Clamp(offset, 0.0f, MaxScroll())));
    }
}

void LoopGridView::SetListItemCount(int itemCount, bool resetPos)
{
    m_Count = std::max(0, itemCount);
    if (m_Content) {
        const Vector2 size = m_Content->SizeDelta();
        m_Content->SetSizeDelta(Vector2(size.x, RowCount() * RowPitch()));
    }
    if (resetPos) {
        SetScroll(0.0f);
        if (m_Scroll) {
            m_Scroll->StopMovement();
        }
    } else {
        SetScroll(ScrollOffset());
    }
    RefreshAllShownItem();
}

void LoopGridView::MovePanelToItemByIndex(int index, float offsetX, float offsetY)
{
    if (index < 0 || index >= m_Count) {
        return;
    }
    const int row = index / std::max(1, itemsPerRow);
    if (m_Scroll) {
        m_Scroll->StopMovement();
    }
    SetScroll(row * RowPitch() + offsetY);
    if (m_Content && offsetX != 0.0f) {
        const Vector2 position = m_Content->AnchoredPosition();
        m_Content->SetAnchoredPosition(Vector2(offsetX, position.y));
    }
    RefreshAllShownItem();
}

void LoopGridView::RecycleAll()
{
    for (Shown& shown : m_Shown) {
        if (shown.entry && !shown.entry->IsDestroying()) {
            shown.entry->SetActive(false);
            m_Free.push_back(shown.entry);
        }
    }
    m_Shown.clear();
}

void LoopGridView::RefreshAllShownItem()
{
    if (m_Building) {
        return;
    }
    RecycleAll();
    m_FirstShownRow = -1;
    m_LastShownRow = -1;
    if (!m_Builder || m_Count == 0) {
        return;
    }
    const float pitch = RowPitch();
    const RectTransform* view = m_Scroll ? m_Scroll->ViewRect() : nullptr;
    const float height = view != nullptr ? view->GetRect().height : 0.0f;
    const int perRow = std::max(1, itemsPerRow);
    const int first = pitch > 0.0f ? std::max(0, static_cast<int>(std::floor(ScrollOffset() / pitch))) : 0;
    const int last = pitch > 0.0f
                         ? std::min(RowCount() - 1, static_cast<int>(std::floor((ScrollOffset() + height) / pitch)))
                         : RowCount() - 1;
    m_BuiltHeight = height;
    m_FirstShownRow = first;
    m_LastShownRow = last;
    m_Building = true;
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < perRow; ++column) {
            const int index = row * perRow + column;
            if (index >= m_Count) {
                break;
            }
            GameObject* entry = m_Builder(*this, index, row, column);
            if (entry != nullptr) {
                PlaceEntry(*entry, row, column);
                m_Shown.push_back({index, Ref<GameObject>(entry)});
            }
        }
    }
    m_Building = false;
}

void LoopGridView::PlaceEntry(GameObject& entry, int row, int column) const
{
    RectTransform* rect = RectTransform::Of(entry);
    if (rect == nullptr || !m_Content) {
        return;
    }
    rect->SetAnchorMin(Vector2(0.0f, 1.0f));
    rect->SetAnchorMax(Vector2(0.0f, 1.0f));
    rect->SetPivot(Vector2(0.0f, 1.0f));
    rect->SetSizeDelta(itemSize);
    rect->SetAnchoredPosition(
        Vector2(column * (itemSize.x + itemSpacing.x) + itemSpacing.x, -(row * RowPitch() + itemSpacing.y)));
}

GameObject* LoopGridView::NewListViewItem(std::string_view prefabName)
{
    if (prefabName != kTemplateName || !m_Template || !m_Content) {
        Log::Warning("LoopGridView: no entry template named \"" + std::string(prefabName) + "\"");
        return nullptr;
    }
    while (!m_Free.empty()) {
        Ref<GameObject> entry = m_Free.back();
        m_Free.pop_back();
        if (entry && !entry->IsDestroying()) {
            entry->SetActive(true);
            return entry.Get();
        }
    }
    GameObject* made = Instantiate(*m_Template, &m_Content->GetGameObject());
    if (made != nullptr) {
        made->SetActive(true);
        m_Made.emplace_back(made);
    }
    return made;
}

std::vector<std::pair<int, GameObject*>> LoopGridView::ShownItems() const
{
    std::vector<std::pair<int, GameObject*>> items;
    for (const Shown& shown : m_Shown) {
        if (shown.entry) {
            items.emplace_back(shown.index, shown.entry.Get());
        }
    }
    return items;
}

} // namespace engine
