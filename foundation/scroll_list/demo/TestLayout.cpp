/*
 * Drives the recycling list with made-up entries. Awake resolves the template and button paths,
 * registers the cell kinds and subscribes to the buttons; Start and the add button both run
 * BuildList, which swaps in a new entry list and refreshes the view.
 */
#include "foundation/scroll_list/demo/TestLayout.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/scroll_list/ScrollRectLoop.h"
#include "foundation/scroll_list/demo/TestCell.h"
#include "foundation/scroll_list/demo/TestLayoutCellName.h"
#include "foundation/scroll_list/demo/TestModel.h"

#include <memory>

namespace {

// The character entry k of the linear list repeats: digits and Chinese numerals in turn.
std::string RepeatedCharacter(int k)
{
    static const char* const kDigits[] = {"1", "3", "5", "7", "9", "2"};
    static const char* const kNumerals[] = {"二", "四", "六", "八", "十", "一"};
    // Even k takes a digit and odd k a numeral: 0 gives 1, 1 gives 二, 2 gives 3, and 12 is back at
    // 1.
    return k % 2 == 0 ? kDigits[(k / 2) % 6] : kNumerals[(k / 2) % 6];
}

std::string Repeat(const std::string& character, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += character;
    }
    return text;
}

} // namespace

void TestLayout::Awake()
{
    _rectLoop = GetComponent<ScrollRectLoop>();
    TestTrans = engine::ResolveObjectPath(*this, m_TestTransPath);
    TestTrans2 = engine::ResolveObjectPath(*this, m_TestTrans2Path);
    TestAddCellBtn = engine::ResolveComponentPath<engine::Button>(*this, m_TestAddCellBtnPath, "add button");
    TestFocusBtn = engine::ResolveComponentPath<engine::Button>(*this, m_TestFocusBtnPath, "focus button");
    if (_rectLoop) {
        // The paths must be resolved before this, as RegisterCell refuses a null template.
        _rectLoop->RegisterCell<TestCell>(TestLayoutCellName::Test(), TestTrans.Get());
        _rectLoop->RegisterCell<TestCell2>(TestLayoutCellName::Test2(), TestTrans2.Get());
    }
    if (TestAddCellBtn) {
        m_AddClick = TestAddCellBtn->OnClick().Subscribe([this] { BuildList(); });
    }
    if (TestFocusBtn) {
        m_FocusClick = TestFocusBtn->OnClick().Subscribe([this] {
            if (_rectLoop) {
                // Indices start at 0. In the linear list the extra second entry shifts the rest,
                // so 5 is the text for k = 4; in the grid it is the number 6.
                _rectLoop->ScrollToIndex(5, true, 0.1f);
            }
        });
    }
}

// RefreshView does nothing until ScrollRectLoop has found its layout in Awake, so the first fill
// waits for Start.
void TestLayout::Start() { BuildList(); }

void TestLayout::BuildList()
{
    if (!_rectLoop) {
        return;
    }
    LoopModelList models;
    if (modelType == 1) {
        // Twelve texts from 12 to 100 characters long, and a second kind of entry in second place.
        for (int k = 0; k < 12; ++k) {
            models.push_back(std::make_shared<TestModel>(Repeat(RepeatedCharacter(k), 12 + 8 * k)));
            if (k == 0) {
                models.push_back(std::make_shared<TestModel2>("Test2"));
            }
        }
    } else {
        for (int k = 1; k <= 12; ++k) {
            models.push_back(std::make_shared<TestModel>(std::to_string(k)));
        }
    }
    // New entries get their rectangles from the layout during the refresh, so a changed list must
    // be followed by one.
    _rectLoop->LoopModels = std::move(models);
    _rectLoop->RefreshView();
}

void TestLayout::ReadTemplate(engine::TemplateReader& reader, TestLayout& layout)
{
    reader("TestTrans", layout.m_TestTransPath)("TestTrans2", layout.m_TestTrans2Path);
    reader("TestAddCellBtn", layout.m_TestAddCellBtnPath)("TestFocusBtn", layout.m_TestFocusBtnPath);
    reader("modelType", layout.modelType);
}
