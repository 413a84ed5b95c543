#pragma once
// ScriptTool: small helpers of the home screen that other screens call. This header holds what the
// refill-lives dialog calls; until the home screen's fixed bar exists, the order is only kept.

#include <cstdint>

/// Home-screen helpers.
class ScriptTool {
public:
    /// Sets the sort order of the fixed bar's top area (lives and coins) while the bar is open; a
    /// negative order restores the bar's own.
    static void ChangeMainUIFixedPageTopAreaOrder(std::int32_t order) { LastTopAreaOrder() = order; }
    /// The last order asked for (-1: the bar's own).
    static std::int32_t& LastTopAreaOrder()
    {
        static std::int32_t order = -1;
        return order;
    }
};
