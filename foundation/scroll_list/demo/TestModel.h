#pragma once
// The demo list's entries: a text shown by a cell of kind "Test" or "Test2".

#include "foundation/scroll_list/BaseLoopModel.h"
#include "foundation/scroll_list/demo/TestLayoutCellName.h"

#include <string>
#include <utility>

/// A demo entry shown by a "Test" cell.
class TestModel : public BaseLoopModel {
public:
    explicit TestModel(std::string text = {}) : content(std::move(text)) {}
    std::string CellName() const override { return TestLayoutCellName::Test(); }

    std::string content;
};

/// A demo entry shown by a "Test2" cell.
class TestModel2 : public BaseLoopModel {
public:
    explicit TestModel2(std::string text = {}) : content(std::move(text)) {}
    std::string CellName() const override { return TestLayoutCellName::Test2(); }

    std::string content;
};
