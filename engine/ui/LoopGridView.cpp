/*
 * Shows a long list as rows of cells while keeping live entries just for the rows in the viewport.
 * Bind finds the scroll view, the content and the template, SetListItemCount sizes the content,
 * and RefreshAllShownItem turns the scroll offset into a range of rows. Each refresh returns the
 * shown entries to the free list and asks the builder for the range again; the builder calls back
 * into NewListViewItem, which draws on that list first. Scrolling to other rows, a new count, a
 * jump and a changed view height all lead to that same rebuild.
 */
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

void LoopGridView::ReadTemplate(TemplateReader& reader, LoopGridView& view)
{
    reader("content", view.contentPath)("itemsPerRow", view.itemsPerRow)("itemSize", view.itemSize)("itemSpacing",
                                                                                                    view.itemSpacing);
}

void LoopGridView::Awake() { Bind(); }

// The scroll handler captures this, so it must be dropped before the component goes away.
void LoopGridView::OnDestroy() { m_Runtime.scrolled.Unsubscribe(); }

void LoopGridView::LateUpdate()
{
    // Set up before its canvas was laid out, the view learns its real height a frame later.
    const RectTransform* view = m_Runtime.scroll ? m_Runtime.scroll->ViewRect() : nullptr;
    // builtHeight is a copy of this same reading taken by the last rebuild, so an exact float
    // comparison is enough.
    if (m_Runtime.builder && view != nullptr && view->GetRect().height != m_Runtime.builtHeight) {
        RefreshAllShownItem();
    }
}

// Runs from Awake or InitGridView, whichever comes first. Once a scroll view is found, later calls
// return at the top, which keeps the scroll subscription single.
void LoopGridView::Bind()
{
    if (m_Runtime.scroll) {
        return;
    }
    m_Runtime.scroll = Ref<ScrollRect>(GetGameObject().GetComponent<ScrollRect>());
    // The owner may set the view up from its own creation hook, before the scroll view has bound its
    // content: the path of our own is resolved here.
    if (!contentPath.empty()) {
        if (GameObject* content = GetGameObject().Find(contentPath)) {
            m_Runtime.content = Ref<RectTransform>(RectTransform::Of(*content));
        }
    } else if (m_Runtime.scroll && m_Runtime.scroll->Content() != nullptr) {
        m_Runtime.content = Ref<RectTransform>(m_Runtime.scroll->Content());
    }
    if (m_Runtime.content) {
        if (GameObject* item = m_Runtime.content->GetGameObject().FindChild(kTemplateName)) {
            m_Runtime.itemTemplate = Ref<GameObject>(item);
            // The template serves as the source of copies and must not appear as an entry itself;
            // NewListViewItem activates each copy.
            item->SetActive(false);
        }
        // Rows hang from the content's top edge.
        m_Runtime.content->SetAnchorMin(Vector2(0.0f, 1.0f));
        m_Runtime.content->SetAnchorMax(Vector2(1.0f, 1.0f));
        // With the pivot on the top edge, a taller content grows downward and its anchored y reads
        // directly as the distance scrolled, which ScrollOffset relies on.
        m_Runtime.content->SetPivot(Vector2(0.5f, 1.0f));
    }
    if (m_Runtime.scroll) {
        m_Runtime.scrolled = m_Runtime.scroll->OnValueChanged().Subscribe([this](const Vector2&) {
            // Only a change of the shown rows needs entries made.
            const float pitch = RowPitch();
            if (pitch <= 0.0f || !m_Runtime.builder) {
                return;
            }
            const RectTransform* view = m_Runtime.scroll->ViewRect();
            const float height = view != nullptr ? view->GetRect().height : 0.0f;
            // With a pitch of 110 and a view 300 high, offset 0 shows rows 0 to 2. Offset 20 still
            // ends in row 2 (320 / 110), so nothing is rebuilt; offset 40 reaches row 3 (340 /
            // 110) and triggers a refresh.
            const int first = static_cast<int>(std::floor(ScrollOffset() / pitch));
            const int last = static_cast<int>(std::floor((ScrollOffset() + height) / pitch));
            if (first != m_Runtime.firstShownRow || last != m_Runtime.lastShownRow) {
                RefreshAllShownItem();
            }
        });
    }
    if (!m_Runtime.itemTemplate) {
        Log::Warning("LoopGridView on " + GetGameObject().Path() + ": no content child \"Item\" to copy entries from");
    }
}

// The order matters: Bind supplies the content that SetListItemCount resizes, and the builder must
// be stored before that call because it rebuilds the rows at once.
void LoopGridView::InitGridView(int itemTotalCount, ItemBuilder builder)
{
    Bind();
    m_Runtime.builder = std::move(builder);
    SetListItemCount(itemTotalCount, true);
}

// Rounds up so that a partly filled last row counts: 13 items at 6 per row give (13 + 5) / 6 = 3.
// The floor of 1 keeps a zero or negative itemsPerRow from breaking the division.
int LoopGridView::RowCount() const
{
    const int perRow = std::max(1, itemsPerRow);
    return (m_Runtime.count + perRow - 1) / perRow;
}

// The distance from the top to the last useful offset: 3 rows of 110 in a view of 300 leave 30,
// and a list shorter than the view leaves 0.
float LoopGridView::MaxScroll() const
{
    const RectTransform* view = m_Runtime.scroll ? m_Runtime.scroll->ViewRect() : nullptr;
    const float height = view != nullptr ? view->GetRect().height : 0.0f;
    const float total = RowCount() * RowPitch();
    return std::max(0.0f, total - height);
}

float LoopGridView::ScrollOffset() const { return m_Runtime.content ? m_Runtime.content->AnchoredPosition().y : 0.0f; }

// The limit comes from the current count and view height, so the count has to be updated before
// this is called. The x position is kept.
void LoopGridView::SetScroll(float offset)
{
    if (m_Runtime.content) {
        const Vector2 position = m_Runtime.content->AnchoredPosition();
        m_Runtime.content->SetAnchoredPosition(Vector2(position.x, Mathf::Clamp(offset, 0.0f, MaxScroll())));
    }
}

void LoopGridView::SetListItemCount(int itemCount, bool resetPos)
{
    m_Runtime.count = std::max(0, itemCount);
    if (m_Runtime.content) {
        const Vector2 size = m_Runtime.content->SizeDelta();
        m_Runtime.content->SetSizeDelta(Vector2(size.x, RowCount() * RowPitch()));
    }
    if (resetPos) {
        SetScroll(0.0f);
        if (m_Runtime.scroll) {
            // Speed left over from an earlier fling would otherwise carry the list away from the
            // top again.
            m_Runtime.scroll->StopMovement();
        }
    } else {
        // Setting the offset to itself applies the new limit: after shrinking to 3 rows of 110 in
        // a view of 300, an offset of 500 becomes 30.
        SetScroll(ScrollOffset());
    }
    RefreshAllShownItem();
}

void LoopGridView::MovePanelToItemByIndex(int index, float offsetX, float offsetY)
{
    if (index < 0 || index >= m_Runtime.count) {
        return;
    }
    // Index 13 at 6 per row lies in row 2, so with a pitch of 110 the scroll goes to 220 plus
    // offsetY before clamping.
    const int row = index / std::max(1, itemsPerRow);
    if (m_Runtime.scroll) {
        m_Runtime.scroll->StopMovement();
    }
    SetScroll(row * RowPitch() + offsetY);
    // An offsetX of zero leaves the current x as it is rather than resetting it.
    if (m_Runtime.content && offsetX != 0.0f) {
        const Vector2 position = m_Runtime.content->AnchoredPosition();
        m_Runtime.content->SetAnchoredPosition(Vector2(offsetX, position.y));
    }
    RefreshAllShownItem();
}

// Entries already destroyed or being destroyed are dropped instead of pooled. The free list is
// used from its back, so an entry may return at a different index and still carry its old content;
// the builder has to fill it completely.
void LoopGridView::RecycleAll()
{
    for (Shown& shown : m_Runtime.shown) {
        if (shown.entry && !shown.entry->IsDestroying()) {
            shown.entry->SetActive(false);
            m_Runtime.free.push_back(shown.entry);
        }
    }
    m_Runtime.shown.clear();
}

void LoopGridView::RefreshAllShownItem()
{
    // A builder can call back into the view. Without this guard, a nested refresh would clear the
    // shown list while the loop below is still filling it.
    if (m_Runtime.building) {
        return;
    }
    RecycleAll();
    // -1 marks that no rows are built, and it stays that way when there is no builder or the list
    // is empty.
    m_Runtime.firstShownRow = -1;
    m_Runtime.lastShownRow = -1;
    if (!m_Runtime.builder || m_Runtime.count == 0) {
        return;
    }
    const float pitch = RowPitch();
    const RectTransform* view = m_Runtime.scroll ? m_Runtime.scroll->ViewRect() : nullptr;
    const float height = view != nullptr ? view->GetRect().height : 0.0f;
    const int perRow = std::max(1, itemsPerRow);
    // At offset 230 with a pitch of 110 and a height of 300, the range is row 2 to row 4 (530 /
    // 110). The limits keep a scroll past either end from asking for rows that do not exist.
    // Without a positive pitch rows cannot be told apart by position, so the whole list is built.
    const int first = pitch > 0.0f ? std::max(0, static_cast<int>(std::floor(ScrollOffset() / pitch))) : 0;
    const int last = pitch > 0.0f
                         ? std::min(RowCount() - 1, static_cast<int>(std::floor((ScrollOffset() + height) / pitch)))
                         : RowCount() - 1;
    m_Runtime.builtHeight = height;
    m_Runtime.firstShownRow = first;
    m_Runtime.lastShownRow = last;
    m_Runtime.building = true;
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < perRow; ++column) {
            const int index = row * perRow + column;
            // The last row may be short: with 13 items at 6 per row, row 2 holds index 12 and
            // stops at 13.
            if (index >= m_Runtime.count) {
                break;
            }
            GameObject* entry = m_Runtime.builder(*this, index, row, column);
            if (entry != nullptr) {
                PlaceEntry(*entry, row, column);
                m_Runtime.shown.push_back({index, Ref<GameObject>(entry)});
            }
        }
    }
    m_Runtime.building = false;
}

// Pins the entry to the content's top left corner, which makes the size delta its actual size.
// Spacing also applies before the first row and column: with cells of 100 and spacing of 10, row
// 2, column 1 lands at x = 110 + 10 = 120 and y = -(220 + 10) = -230.
void LoopGridView::PlaceEntry(GameObject& entry, int row, int column) const
{
    RectTransform* rect = RectTransform::Of(entry);
    if (rect == nullptr || !m_Runtime.content) {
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
    if (prefabName != kTemplateName || !m_Runtime.itemTemplate || !m_Runtime.content) {
        Log::Warning("LoopGridView: no entry template named \"" + std::string(prefabName) + "\"");
        return nullptr;
    }
    // References that died while waiting in the free list are discarded until a usable one turns
    // up; a new copy is made only when the list runs out.
    while (!m_Runtime.free.empty()) {
        Ref<GameObject> entry = m_Runtime.free.back();
        m_Runtime.free.pop_back();
        if (entry && !entry->IsDestroying()) {
            entry->SetActive(true);
            return entry.Get();
        }
    }
    GameObject* made = Instantiate(*m_Runtime.itemTemplate, &m_Runtime.content->GetGameObject());
    if (made != nullptr) {
        made->SetActive(true);
        m_Runtime.made.emplace_back(made);
    }
    return made;
}

// Follows the order in which the rows were built and leaves out entries that have died since.
std::vector<std::pair<int, GameObject*>> LoopGridView::ShownItems() const
{
    std::vector<std::pair<int, GameObject*>> items;
    for (const Shown& shown : m_Runtime.shown) {
        if (shown.entry) {
            items.emplace_back(shown.index, shown.entry.Get());
        }
    }
    return items;
}

} // namespace engine
