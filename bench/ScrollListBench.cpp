// Cost of one scroll event of the recycling list: the visibility test walks every entry's rectangle,
// so the event grows with the list's length. Lists of 100 and 10,000 rows of 100 units in a view of
// 550; each event either moves within the shown rows (no cell changes) or moves by 130, so that one
// cell leaves, is reset and parked, and is reused for the row that enters.

#include "engine/core/GameObject.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/scroll_list/BaseCell.h"
#include "foundation/scroll_list/ScrollListComponents.h"
#include "foundation/scroll_list/ScrollRectLoop.h"
#include "foundation/scroll_list/VerticalLoopLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class RowModel final : public BaseLoopModel {
public:
    std::string CellName() const override { return "Row"; }
};

class RowCell final : public BaseCell {
public:
    void BuildData(BaseLoopModel& /*model*/) override { ++fills; }
    int fills = 0;
};

// A vertical list of `rows` entries on an overlay canvas, refreshed once.
struct ListScene {
    explicit ListScene(int rows)
    {
        RegisterScrollListComponents();
        engine::RectTransform& canvas = engine::RectTransform::CreateObject("Canvas");
        canvas.GetGameObject().AddComponent<engine::Canvas>();
        engine::RectTransform& list = engine::RectTransform::CreateObject("List", &canvas.GetGameObject());
        list.SetSizeDelta({400.0f, 550.0f});
        content = &engine::RectTransform::CreateObject("Content", &list.GetGameObject());
        content->SetAnchorMin({0.0f, 1.0f});
        content->SetAnchorMax({1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 0.0f});
        auto& fitter = content->GetGameObject().AddComponent<engine::ContentSizeFitter>();
        fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        auto& layout = content->GetGameObject().AddComponent<VerticalLoopLayoutGroup>();
        layout.SetChildForceExpandHeight(false);
        scroll = &list.GetGameObject().AddComponent<engine::ScrollRect>();
        scroll->SetContent(content);
        loop = &list.GetGameObject().AddComponent<ScrollRectLoop>();

        engine::GameObject& templates = engine::GameObject::Create("Templates", &canvas.GetGameObject());
        templates.SetActive(false);
        engine::RectTransform& row = engine::RectTransform::CreateObject("Row", &templates);
        row.GetGameObject().AddComponent<engine::LayoutElement>().SetPreferredHeight(100.0f);
        loop->RegisterCell<RowCell>("Row", &row.GetGameObject());
        for (int i = 0; i < rows; ++i) {
            loop->LoopModels.push_back(std::make_shared<RowModel>());
        }
        loop->RefreshView();
    }

    // Moves the content and tells the list, as the scroll view does after a move.
    void ScrollTo(float y)
    {
        content->SetAnchoredPosition({0.0f, y});
        scroll->OnValueChanged().Invoke(scroll->NormalizedPosition());
    }

    engine::testing::Driver driver{ANT_RESOURCES_DIR};
    engine::RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollRectLoop* loop = nullptr;
};

void BM_ScrollEventWithinShownRows(benchmark::State& state)
{
    ListScene scene(static_cast<int>(state.range(0)));
    bool down = false;
    for (auto _ : state) {
        down = !down;
        scene.ScrollTo(down ? 30.0f : 10.0f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollEventWithinShownRows)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ScrollEventRecyclingACell(benchmark::State& state)
{
    ListScene scene(static_cast<int>(state.range(0)));
    bool down = false;
    for (auto _ : state) {
        down = !down;
        scene.ScrollTo(down ? 130.0f : 0.0f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollEventRecyclingACell)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RefreshView(benchmark::State& state)
{
    ListScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.loop->RefreshView();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshView)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
