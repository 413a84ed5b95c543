#pragma once
// The row of page dots under a paged carousel. With fewer than eight pages there is one dot per page;
// with more, every dot shows, the two end dots mark that more pages lie beyond, and while the lit dot
// stays in the middle each page step slides the row by one step and back.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/TweenHandle.h"

#include <string>
#include <vector>

namespace engine {
class TemplateReader;
class Toggle;
class Transform;
} // namespace engine

/// What a template sets on a ScrollTabBarEx (a base, so that its settings stay public members).
struct ScrollTabBarExFields {
    /// How far the row slides for one step.
    float moveDelta = 0.0f;
    /// Start with 20 pages (set in the template).
    bool DebugModel = false;
    std::vector<std::string> m_DotPaths;

    bool operator==(const ScrollTabBarExFields&) const = default;
};

/// Page dots with a sliding window.
class ScrollTabBarEx final : public engine::Component, public ScrollTabBarExFields {
public:
    using Fields = ScrollTabBarExFields;
    ScrollTabBarEx() = default;
    ScrollTabBarEx(const ScrollTabBarEx& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// The current page.
    int CurrentIndex() const { return currentIndex; }
    /// The lit dot.
    int LightIndex() const { return lightIndex; }

    /// Sets the page count and the current page and lights the matching dot.
    void InitTabBar(int count, int index);
    /// One page back.
    void ScrollLeft();
    /// One page on.
    void ScrollRight();
    /// Sets the dots by code (templates name them by path instead).
    void SetDots(const std::vector<engine::Toggle*>& toggles);

    /// Template fields: dots (paths of the dot toggles, left to right), moveDelta, DebugModel.
    static void ReadTemplate(engine::TemplateReader& reader, ScrollTabBarEx& bar);

protected:
    void Awake() override;
    void Start() override;

private:
    /// The lit dot for the current page.
    void ComputeLightIndex();
    void SetDot(int index, bool on);
    /// Ends a running slide; its end puts the panel back.
    void StopSlide();
    void Slide(float toX);
    void PutPanelBack();

    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::vector<engine::Ref<engine::Toggle>> dots;
        engine::Ref<engine::Transform> panel;
        engine::Vector2 initPos;
        engine::TweenHandle tween;
        bool isNormal = false;
    };
    engine::RuntimeOnly<Runtime> m_Runtime;
    int totalCount = 10;
    int currentIndex = 0;
    int lightIndex = 1;
    [[maybe_unused]] int showCount = 2;
};
