/*
 * Finds each demo cell's text label once, in Awake, so that BuildData can write the entry's text
 * into it on each reuse of the cell.
 */
#include "foundation/scroll_list/demo/TestCell.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/scroll_list/demo/TestModel.h"

namespace {

engine::TextGraphic* FindText(const engine::GameObject& cell)
{
    engine::GameObject* text = cell.FindChild("Text");
    return text != nullptr ? text->GetComponent<engine::TextGraphic>() : nullptr;
}

} // namespace

void TestCell::Awake() { m_Text = FindText(GetGameObject()); }

void TestCell::BuildData(BaseLoopModel& model)
{
    // An entry of the other class or a cell without a label leaves the shown text unchanged.
    if (auto* entry = dynamic_cast<TestModel*>(&model); entry != nullptr && m_Text) {
        m_Text->SetText(entry->content);
    }
}

void TestCell2::Awake() { m_Text = FindText(GetGameObject()); }

void TestCell2::BuildData(BaseLoopModel& model)
{
    if (auto* entry = dynamic_cast<TestModel2*>(&model); entry != nullptr && m_Text) {
        m_Text->SetText(entry->content);
    }
}
