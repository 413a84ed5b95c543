#pragma once
// LoopGridView: a recycling grid of list entries in a scroll view. Only the rows the viewport shows
// have entries; an entry that scrolls out is handed back to a free list and reused for the next one
// the owner's builder asks for. The owner gives the count and a builder that makes the entry of an
// index (at its row and column) with NewListViewItem; entries are copies of the content's child named
// like the template ("Item"), which stays hidden. Rows run from the top down, itemsPerRow to a row.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;
class ScrollRect;
class TemplateReader;

/// What a template sets on a LoopGridView (a base, so that the view keeps its public settings).
struct LoopGridViewFields {
    /// Path of the content below the view ("Viewport/Content"); empty: the scroll view's content.
    std::string contentPath;
    int itemsPerRow = 6;
    Vector2 itemSize = Vector2(100.0f, 100.0f);
    Vector2 itemSpacing = Vector2(10.0f, 10.0f);

    bool operator==(const LoopGridViewFields&) const = default;
};

class LoopGridView : public Component, public LoopGridViewFields {
public:
    using Fields = LoopGridViewFields;
    /// Makes the entry of index at its row and column; null leaves the place empty.
    using ItemBuilder = std::function<GameObject*(LoopGridView& view, int index, int row, int column)>;

    LoopGridView() = default;
    /// A copy takes the settings, not the builder or the entries.
    LoopGridView(const LoopGridView& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Sets the view up: the count and the builder; the scroll starts at the top and the shown rows are built.
    void InitGridView(int itemTotalCount, ItemBuilder builder);
    /// A new count; the scroll goes back to the top when resetPos is set. The shown rows are rebuilt.
    void SetListItemCount(int itemCount, bool resetPos = true);
    /// Builds every shown entry again.
    void RefreshAllShownItem();
    /// Scrolls so that the row of index starts offsetY below the top of the view (clamped to the list),
    /// offsetX across; then rebuilds the shown entries. Nothing outside the list.
    void MovePanelToItemByIndex(int index, float offsetX, float offsetY);
    /// A free entry made from the template of that name, active under the content; null (with a warning)
    /// for a name that is not the template's.
    GameObject* NewListViewItem(std::string_view prefabName);

    bool IsInited() const { return static_cast<bool>(m_Runtime.builder); }
    int ItemTotalCount() const { return m_Runtime.count; }
    /// The entries on screen with their indices, in index order.
    std::vector<std::pair<int, GameObject*>> ShownItems() const;
    /// The content's scroll offset from the top.
    float ScrollOffset() const;

    static void ReadTemplate(TemplateReader& reader, LoopGridView& view);

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Shown {
        int index = 0;
        Ref<GameObject> entry;
    };

    void Bind();
    int RowCount() const;
    float RowPitch() const { return itemSize.y + itemSpacing.y; }
    float MaxScroll() const;
    void SetScroll(float offset);
    void PlaceEntry(GameObject& entry, int row, int column) const;
    void RecycleAll();

    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        ItemBuilder builder;
        int count = 0;
        Ref<ScrollRect> scroll;
        Ref<RectTransform> content;
        Ref<GameObject> itemTemplate;
        std::vector<Shown> shown;
        std::vector<Ref<GameObject>> free;
        std::vector<Ref<GameObject>> made;
        EventHandle scrolled;
        float builtHeight = 0.0f;
        int firstShownRow = -1;
        int lastShownRow = -1;
        bool building = false;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine
