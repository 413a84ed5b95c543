#pragma once
// The recycling list's demo: registers two cell kinds on the list of its scroll view, fills it with a
// linear list of long texts (modelType 1) or a grid of twelve numbers, refills it on a button, and
// jumps smoothly to entry 5 on another.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class TemplateReader;
} // namespace engine

class ScrollRectLoop;

/// What a template sets on a TestLayout (see ReadTemplate).
struct TestLayoutFields {
    /// 1: a linear list of 13 entries; anything else: a grid of 12.
    int modelType = 2;
    std::string m_TestTransPath;
    std::string m_TestTrans2Path;
    std::string m_TestAddCellBtnPath;
    std::string m_TestFocusBtnPath;

    bool operator==(const TestLayoutFields&) const = default;
};

/// The demo component on a scroll view with a ScrollRectLoop.
class TestLayout final : public engine::Component, private TestLayoutFields {
public:
    using Fields = TestLayoutFields;
    TestLayout() = default;
    TestLayout(const TestLayout& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    using TestLayoutFields::modelType;

    /// Builds a new entry list and refreshes the view.
    void BuildList();

    /// Template fields: TestTrans, TestTrans2 (paths of the two cell templates), TestAddCellBtn,
    /// TestFocusBtn (paths of the two buttons), modelType.
    static void ReadTemplate(engine::TemplateReader& reader, TestLayout& layout);

protected:
    void Awake() override;
    void Start() override;

private:
    // Bound and subscribed in Awake; a copy starts without them.
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> TestTrans;
    engine::RuntimeOnly<engine::Ref<engine::GameObject>> TestTrans2;
    engine::RuntimeOnly<engine::Ref<ScrollRectLoop>> _rectLoop;
    engine::RuntimeOnly<engine::Ref<engine::Button>> TestAddCellBtn;
    engine::RuntimeOnly<engine::Ref<engine::Button>> TestFocusBtn;
    engine::RuntimeOnly<engine::ScopedSubscription> m_AddClick;
    engine::RuntimeOnly<engine::ScopedSubscription> m_FocusClick;
};
