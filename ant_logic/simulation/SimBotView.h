#pragma once

#include <cstdint>
#include <set>
#include <vector>

// What the bot sees before a tap: the columns it may tap (in the queue's alive order) with their head
// box colours, and the colours of the boxes standing in the slots.
struct SimBotView {
    std::vector<std::int32_t> ClickableColumns;
    // Parallel to ClickableColumns.
    std::vector<std::int32_t> HeadColors;
    std::set<std::int32_t> SlotColors;
};
