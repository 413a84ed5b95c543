#include "foundation/scroll_list/LoopGridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scroll_list/LoopCalUtil.h"
#include "foundation/scroll_list/LoopObjectPool.h"

#include <algorithm>

LoopGridLayout::LoopGridLayout(const LoopGridLayout& other)
    : engine::LayoutGroup(other),
      m_StartCorner(other.m_StartCorner),
      m_StartAxis(other.m_StartAxis),
      m_CellSize(other.m_CellSize),
      m_Spacing(other.m_Spacing),
      m_Constraint(other.m_Constraint),
      m_ConstraintCount(other.m_ConstraintCount)
{}

void LoopGridLayout::constraintCount(int count) { m_ConstraintCount = std::max(1, count); }

void LoopGridLayout::Awake()
{
    SetEnabled(false);
    if (engine::ContentSizeFitter* fitter = ContentSizeFitter()) {
        fitter->SetEnabled(false);
    }
}

engine::ContentSizeFitter* LoopGridLayout::ContentSizeFitter()
{
    if (!_contentSizeFitter) {
        _contentSizeFitter = GetComponent<engine::ContentSizeFitter>();
    }
    return _contentSizeFitter.Get();
}

void LoopGridLayout::LoopModels(const LoopModelList* models)
{
    _loopModels = models;
    LoopCalUtil::RunLayoutPass(*this, ContentSizeFitter(), OwnRect());
    if (_onLayoutCalculateCompleteEvent) {
        _onLayoutCalculateCompleteEvent();
    }
}

void LoopGridLayout::AddCalculateCompleteEvent(std::function<void()> action)
{
    _onLayoutCalculateCompleteEvent = std::move(action);
}

void LoopGridLayout::SetChildAlongAxis(engine::RectTransform& child, const BaseLoopModel& model, int axis)
{
    LoopCalUtil::PlaceCellAlongAxis(child, model, axis);
}

LoopLayoutMath::GridSettings LoopGridLayout::Settings() const
{
    LoopLayoutMath::GridSettings grid;
    grid.startCorner = m_StartCorner;
    grid.startAxis = m_StartAxis;
    grid.cellSize = m_CellSize;
    grid.spacing = m_Spacing;
    grid.constraint = m_Constraint;
    grid.constraintCount = m_ConstraintCount;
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
    if (m_ObjectPool == nullptr || _loopModels == nullptr) {
        return;
    }
    const LoopLayoutMath::AxisTotals totals = LoopLayoutMath::MeasureGridX(_loopModels->size(), Settings());
    SetLayoutInputForAxis(totals.min, totals.preferred, totals.flexible, 0);
}

void LoopGridLayout::CalculateLayoutInputVertical()
{
    const engine::RectTransform* rect = OwnRect();
    if (m_ObjectPool == nullptr || _loopModels == nullptr || rect == nullptr) {
        return;
    }
    const LoopLayoutMath::AxisTotals totals =
        LoopLayoutMath::MeasureGridY(_loopModels->size(), Settings(), rect->GetRect().width);
    SetLayoutInputForAxis(totals.min, totals.preferred, totals.flexible, 1);
}

void LoopGridLayout::SetLayoutHorizontal()
{
    if (m_ObjectPool == nullptr || _loopModels == nullptr) {
        return;
    }
    // New cells come out of their templates at the cell size.
    for (engine::GameObject* cellTemplate : m_ObjectPool->GetAllTemplates()) {
        if (engine::RectTransform* rect = engine::RectTransform::Of(*cellTemplate)) {
            rect->SetAnchorMin({0.0f, 1.0f});
            rect->SetAnchorMax({0.0f, 1.0f});
            rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, m_CellSize.x);
            rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, m_CellSize.y);
        }
    }
}

void LoopGridLayout::SetLayoutVertical()
{
    const engine::RectTransform* rect = OwnRect();
    if (m_ObjectPool == nullptr || _loopModels == nullptr || rect == nullptr) {
        return;
    }
    const LoopLayoutMath::GridSettings grid = Settings();
    const LoopModelList& models = *_loopModels;
    const LoopLayoutMath::GridFrame frame =
        LoopLayoutMath::ComputeGridFrame(models.size(), grid, rect->GetRect().Size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        BaseLoopModel* model = models[i].get();
        if (model == nullptr) {
            continue;
        }
        // An entry whose kind yields no cell is skipped, as in the linear layout.
        engine::GameObject* cell = m_ObjectPool->GetObject(model->CellName());
        if (cell == nullptr) {
            continue;
        }
        m_ObjectPool->ReturnObject(*cell);
        const engine::Vector2 offset = LoopLayoutMath::GridEntryOffset(frame, grid, i);
        model->RefreshCellSizeData(0, offset.x, m_CellSize.x);
        model->RefreshCellSizeData(1, offset.y, m_CellSize.y);
    }
}

void LoopGridLayout::ReadTemplate(engine::TemplateReader& reader, LoopGridLayout& layout)
{
    engine::LayoutGroup::ReadTemplate(reader, layout);
    engine::ReadEnumField(reader, "startCorner", layout.m_StartCorner,
                          {{"UpperLeft", Corner::UpperLeft},
                           {"UpperRight", Corner::UpperRight},
                           {"LowerLeft", Corner::LowerLeft},
                           {"LowerRight", Corner::LowerRight}});
    engine::ReadEnumField(reader, "startAxis", layout.m_StartAxis,
                          {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    engine::ReadEnumField(reader, "constraint", layout.m_Constraint,
                          {{"Flexible", Constraint::Flexible},
                           {"FixedColumnCount", Constraint::FixedColumnCount},
                           {"FixedRowCount", Constraint::FixedRowCount}});
    reader("cellSize", layout.m_CellSize)("spacing", layout.m_Spacing);
    int count = layout.m_ConstraintCount;
    reader("constraintCount", count);
    layout.constraintCount(count);
}
