#pragma once
// ScriptTool: small helpers of the home screen that other screens call.

#include <cstdint>

/// Home-screen helpers.
class ScriptTool {
public:
    ScriptTool() = delete;

    /// Sets the sort order of the fixed bars' top area (lives and coins) while the bars are open; a
    /// negative order restores the bars' own.
    static void ChangeMainUIFixedPageTopAreaOrder(std::int32_t order);
};
