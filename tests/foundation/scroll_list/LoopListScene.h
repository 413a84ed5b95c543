#pragma once
// A recycling list on an overlay canvas for tests: a 400 x 550 scroll view at the screen's centre whose
// content carries a vertical or grid loop layout and a size fitter, one cell template per kind with a
// layout element, and cells that count their fills and resets.

#include "engine/core/GameObject.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/scroll_list/BaseCell.h"
#include "foundation/scroll_list/HorizontalLoopLayoutGroup.h"
#include "foundation/scroll_list/LoopGridLayout.h"
#include "foundation/scroll_list/ScrollRectLoop.h"
#include "foundation/scroll_list/VerticalLoopLayoutGroup.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace looptest {

/// An entry of a given kind and height.
class SizedModel final : public BaseLoopModel {
public:
    SizedModel(std::string kind, float height, int id, float width = -1.0f)
        : height(height), width(width), id(id), m_Kind(std::move(kind))
    {}
    std::string CellName() const override { return m_Kind; }

    float height;
    /// Negative: no opinion.
    float width;
    int id;

private:
    std::string m_Kind;
};

/// What the cells did, for the whole test.
struct CellLog {
    std::vector<int> built;
    int resets = 0;
    int created = 0;
};

inline CellLog& Log()
{
    static CellLog log;
    return log;
}

/// A cell whose preferred height follows its entry.
class SizedCell final : public BaseCell {
public:
    void BuildData(BaseLoopModel& model) override
    {
        auto& entry = static_cast<SizedModel&>(model);
        shownId = entry.id;
        Log().built.push_back(entry.id);
        if (auto* element = GetComponent<engine::LayoutElement>()) {
            element->SetPreferredHeight(entry.height);
            element->SetPreferredWidth(entry.width);
        }
    }
    void OnReset() override { ++Log().resets; }

    int shownId = -1;

protected:
    void Awake() override { ++Log().created; }
};

enum class ListKind { Vertical, Horizontal, Grid };

class LoopListScene : public ::testing::Test {
protected:
    explicit LoopListScene(ListKind kind = ListKind::Vertical)
    {
        Log() = {};
        RegisterGameComponents();
        canvas = &engine::RectTransform::CreateObject("Canvas");
        canvas->GetGameObject().AddComponent<engine::Canvas>();
        canvas->GetGameObject().AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

        list = &engine::RectTransform::CreateObject("List", &canvas->GetGameObject());
        list->SetSizeDelta({400.0f, 550.0f});
        list->GetGameObject().AddComponent<engine::Image>();

        content = &engine::RectTransform::CreateObject("Content", &list->GetGameObject());
        // Vertical lists and grids grow down from the top; a horizontal list grows right from the left.
        const bool across = kind == ListKind::Horizontal;
        content->SetAnchorMin({0.0f, across ? 0.0f : 1.0f});
        content->SetAnchorMax({across ? 0.0f : 1.0f, 1.0f});
        content->SetPivot({across ? 0.0f : 0.5f, across ? 0.5f : 1.0f});
        content->SetSizeDelta({0.0f, 0.0f});
        content->SetAnchoredPosition({0.0f, 0.0f});
        engine::GameObject& contentObject = content->GetGameObject();
        fitter = &contentObject.AddComponent<engine::ContentSizeFitter>();
        if (kind == ListKind::Vertical) {
            vertical = &contentObject.AddComponent<VerticalLoopLayoutGroup>();
            vertical->SetChildControlWidth(true);
            vertical->SetChildControlHeight(true);
            vertical->SetChildForceExpandWidth(true);
            vertical->SetChildForceExpandHeight(false);
            fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        } else if (kind == ListKind::Horizontal) {
            horizontal = &contentObject.AddComponent<HorizontalLoopLayoutGroup>();
            horizontal->SetChildControlWidth(true);
            horizontal->SetChildControlHeight(true);
            horizontal->SetChildForceExpandWidth(false);
            horizontal->SetChildForceExpandHeight(true);
            fitter->SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        } else {
            grid = &contentObject.AddComponent<LoopGridLayout>();
            fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        }

        scroll = &list->GetGameObject().AddComponent<engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(kind == ListKind::Horizontal);
        scroll->SetVertical(kind != ListKind::Horizontal);
        scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
        scroll->SetInertia(false);
        loop = &list->GetGameObject().AddComponent<ScrollRectLoop>();

        templates = &engine::GameObject::Create("Templates", &canvas->GetGameObject());
        templates->SetActive(false);
        // The scroll view's first frame: from the next one on it reports every move.
        driver.Step(1);
    }

    /// A cell template of a kind, registered with the list.
    engine::GameObject& AddKind(const std::string& kind)
    {
        engine::RectTransform& cell = engine::RectTransform::CreateObject(kind, templates);
        cell.SetSizeDelta({400.0f, 100.0f});
        cell.GetGameObject().AddComponent<engine::LayoutElement>();
        EXPECT_TRUE(loop->RegisterCell<SizedCell>(kind, &cell.GetGameObject()));
        return cell.GetGameObject();
    }

    /// `count` entries of one kind and height.
    void Fill(int count, float height, const std::string& kind = "Row")
    {
        loop->LoopModels.clear();
        for (int i = 0; i < count; ++i) {
            loop->LoopModels.push_back(std::make_shared<SizedModel>(kind, height, i));
        }
    }

    /// The entries the shown cells show, ascending.
    std::vector<int> ShownIds() const
    {
        std::vector<int> ids;
        for (engine::GameObject* child : content->GetGameObject().Children()) {
            if (auto* cell = child->GetComponent<SizedCell>(); cell != nullptr && child->ActiveSelf()) {
                ids.push_back(cell->shownId);
            }
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    /// Cell objects anywhere: shown under the content and idle under the holder.
    std::size_t CellObjects() const
    {
        std::size_t count = content->GetGameObject().ChildCount();
        if (engine::GameObject* holder = list->GetGameObject().FindChild("ObjectPoolContainer")) {
            count += holder->ChildCount();
        }
        return count;
    }

    engine::RectTransform& CellAt(std::size_t index) const
    {
        return *engine::RectTransform::Of(*content->GetGameObject().GetChild(index));
    }

    engine::testing::Driver driver;
    engine::RectTransform* canvas = nullptr;
    engine::RectTransform* list = nullptr;
    engine::RectTransform* content = nullptr;
    engine::ContentSizeFitter* fitter = nullptr;
    VerticalLoopLayoutGroup* vertical = nullptr;
    HorizontalLoopLayoutGroup* horizontal = nullptr;
    LoopGridLayout* grid = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollRectLoop* loop = nullptr;
    engine::GameObject* templates = nullptr;
};

} // namespace looptest
