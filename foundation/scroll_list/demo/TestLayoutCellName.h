#pragma once
// The cell kinds of the recycling list's demo scene.

#include <string>

/// The two demo cell kinds.
struct TestLayoutCellName {
    static const std::string& Test()
    {
        static const std::string name = "Test";
        return name;
    }
    static const std::string& Test2()
    {
        static const std::string name = "Test2";
        return name;
    }
};
