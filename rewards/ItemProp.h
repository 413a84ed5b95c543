#pragma once
// One configured reward line (sign-in days, the lucky wheel, tasks).

#include <cstdint>

/// Item id, count and initial state of one reward line.
struct ItemProp {
    std::int32_t itemID = 0;
    std::int32_t itemNum = 0;
    std::int32_t initState = 0;
};

template <class A>
void JsonFields(A& a, ItemProp& p)
{
    a("itemID", p.itemID)("itemNum", p.itemNum)("initState", p.initState);
}
