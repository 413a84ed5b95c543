#pragma once
// The demo list's cells: each finds its child label "Text" when created and shows its entry's text.

#include "engine/core/Ref.h"
#include "foundation/scroll_list/BaseCell.h"

namespace engine {
class TextGraphic;
}

/// Shows a TestModel.
class TestCell : public BaseCell {
public:
    void BuildData(BaseLoopModel& model) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::TextGraphic> m_Text;
};

/// Shows a TestModel2.
class TestCell2 : public BaseCell {
public:
    void BuildData(BaseLoopModel& model) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::TextGraphic> m_Text;
};
