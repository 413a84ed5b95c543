/*
 * Computes a grid slot for every entry and stores it in the entry's model, without moving any
 * shown cell. Handing over the entry list runs one layout pass through LoopCalUtil::RunLayoutPass
 * and then calls the listener. The pool has to be set before the list, because the layout steps
 * return early without it and setting the pool starts no pass. Shown cells are placed later, from
 * the models, through SetChildAlongAxis.
 */
#include "foundation/scroll_list/LoopGridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scroll_list/LoopCalUtil.h"
#include "foundation/scroll_list/LoopObjectPool.h"

#include <algorithm>

void LoopGridLayout::constraintCount(int count) { m_Fields.constraintCount = std::max(1, count); }

// Starts the layout and the fitter in the same disabled state that RunLayoutPass leaves behind, so
// they work only during an explicit pass.
void LoopGridLayout::Awake()
{
    SetEnabled(false);
    if (engine::ContentSizeFitter* fitter = ContentSizeFitter()) {
        fitter->SetEnabled(false);
    }
}

engine::ContentSizeFitter* LoopGridLayout::ContentSizeFitter()
{
    // While no fitter has been found the lookup repeats on each call; the result may be null,
    // which RunLayoutPass accepts.
    if (!m_Runtime.contentSizeFitter) {
        m_Runtime.contentSizeFitter = GetComponent<engine::ContentSizeFitter>();
    }
    return m_Runtime.contentSizeFitter.Get();
}

void LoopGridLayout::LoopModels(const LoopModelList* models)
{
    // Only the pointer is kept, so the list must outlive its use here, and changes to its entries
    // reach the models only when this is called again.
    m_Runtime.loopModels = models;
    LoopCalUtil::RunLayoutPass(*this, ContentSizeFitter(), OwnRect());
    // Comes after the pass so that the listener reads the new rectangles. It also runs when the
    // pass had nothing to compute, for instance with a null list.
    if (m_Runtime.onCalculateComplete) {
        m_Runtime.onCalculateComplete();
    }
}

// An empty function removes the listener, since LoopModels tests it before the call.
void LoopGridLayout::AddCalculateCompleteEvent(std::function<void()> action)
{
    m_Runtime.onCalculateComplete = std::move(action);
}

void LoopGridLayout::SetChildAlongAxis(engine::RectTransform& child, const BaseLoopModel& model, int axis)
{
    LoopCalUtil::PlaceCellAlongAxis(child, model, axis);
}

// Gathers the template fields and the group's padding and alignment into one value, so measuring
// and placing work from the same settings.
LoopLayoutMath::GridSettings LoopGridLayout::Settings() const
{
    LoopLayoutMath::GridSettings grid;
    grid.startCorner = m_Fields.startCorner;
    grid.startAxis = m_Fields.startAxis;
    grid.cellSize = m_Fields.cellSize;
    grid.spacing = m_Fields.spacing;
    grid.constraint = m_Fields.constraint;
    grid.constraintCount = m_Fields.constraintCount;
    const engine::RectOffset& padding = Padding();
    grid.paddingLeft = static_cast<float>(padding.left);
    grid.paddingRight = static_cast<float>(padding.right);
    grid.paddingTop = static_cast<float>(padding.top);
    grid.paddingBottom = static_cast<float>(padding.bottom);
    grid.alignment = {AlignmentOnAxis(0), AlignmentOnAxis(1)};
    return grid;
}

void LoopGridLayout::CalculateLayoutInputHorizontal()
{
    // Leaves the previously reported layout input as it was.
    if (m_Runtime.objectPool == nullptr || m_Runtime.loopModels == nullptr) {
        return;
    }
    const LoopLayoutMath::AxisTotals totals = LoopLayoutMath::MeasureGridX(m_Runtime.loopModels->size(), Settings());
    SetLayoutInputForAxis(totals.min, totals.preferred, totals.flexible, 0);
}

void LoopGridLayout::CalculateLayoutInputVertical()
{
    const engine::RectTransform* rect = OwnRect();
    if (m_Runtime.objectPool == nullptr || m_Runtime.loopModels == nullptr || rect == nullptr) {
        return;
    }
    // The height is measured against the content's current width, so the horizontal size must be
    // settled before this step.
    const LoopLayoutMath::AxisTotals totals =
        LoopLayoutMath::MeasureGridY(m_Runtime.loopModels->size(), Settings(), rect->GetRect().width);
    SetLayoutInputForAxis(totals.min, totals.preferred, totals.flexible, 1);
}

void LoopGridLayout::SetLayoutHorizontal()
{
    if (m_Runtime.objectPool == nullptr || m_Runtime.loopModels == nullptr) {
        return;
    }
    // New cells come out of their templates at the cell size.
    for (engine::GameObject* cellTemplate : m_Runtime.objectPool->GetAllTemplates()) {
        if (engine::RectTransform* rect = engine::RectTransform::Of(*cellTemplate)) {
            // With both anchors on the same point the template's size no longer depends on its
            // parent's size.
            rect->SetAnchorMin({0.0f, 1.0f});
            rect->SetAnchorMax({0.0f, 1.0f});
            rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, m_Fields.cellSize.x);
            rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, m_Fields.cellSize.y);
        }
    }
}

void LoopGridLayout::SetLayoutVertical()
{
    const engine::RectTransform* rect = OwnRect();
    if (m_Runtime.objectPool == nullptr || m_Runtime.loopModels == nullptr || rect == nullptr) {
        return;
    }
    const LoopLayoutMath::GridSettings grid = Settings();
    const LoopModelList& models = *m_Runtime.loopModels;
    // The frame is computed once from the full entry count, including entries the loop skips.
    const LoopLayoutMath::GridFrame frame =
        LoopLayoutMath::ComputeGridFrame(models.size(), grid, rect->GetRect().Size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        BaseLoopModel* model = models[i].get();
        // A skipped entry keeps its slot and its old rectangle: if entry 1 of 3 is null, entry 2
        // still gets the offset of index 2 and a gap remains.
        if (model == nullptr) {
            continue;
        }
        // An entry whose kind yields no cell is skipped, as in the linear layout.
        engine::GameObject* cell = m_Runtime.objectPool->GetObject(model->CellName());
        if (cell == nullptr) {
            continue;
        }
        // The cell was fetched only to learn whether its kind yields one. Grid sizes come from
        // cellSize, so it goes back unmeasured.
        m_Runtime.objectPool->ReturnObject(*cell);
        const engine::Vector2 offset = LoopLayoutMath::GridEntryOffset(frame, grid, i);
        // Axis 0 must be written before axis 1, because only the axis 1 call rebuilds the model's
        // rectangle.
        model->RefreshCellSizeData(0, offset.x, m_Fields.cellSize.x);
        model->RefreshCellSizeData(1, offset.y, m_Fields.cellSize.y);
    }
}

void LoopGridLayout::ReadTemplate(engine::TemplateReader& reader, LoopGridLayout& layout)
{
    engine::LayoutGroup::ReadTemplate(reader, layout);
    engine::ReadEnumField(reader, "startCorner", layout.m_Fields.startCorner,
                          {{"UpperLeft", Corner::UpperLeft},
                           {"UpperRight", Corner::UpperRight},
                           {"LowerLeft", Corner::LowerLeft},
                           {"LowerRight", Corner::LowerRight}});
    engine::ReadEnumField(reader, "startAxis", layout.m_Fields.startAxis,
                          {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    engine::ReadEnumField(reader, "constraint", layout.m_Fields.constraint,
                          {{"Flexible", Constraint::Flexible},
                           {"FixedColumnCount", Constraint::FixedColumnCount},
                           {"FixedRowCount", Constraint::FixedRowCount}});
    reader("cellSize", layout.m_Fields.cellSize)("spacing", layout.m_Fields.spacing);
    // The count passes through a local so that the setter can apply its lower bound: a template
    // value of 0 is stored as 1.
    int count = layout.m_Fields.constraintCount;
    reader("constraintCount", count);
    layout.constraintCount(count);
}
