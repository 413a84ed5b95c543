#pragma once

#include <cstdint>

// The layout formula of a column with a pipe (the view's only): the items behind a covered run close up
// behind the pipe.
namespace PipeSlotMath {

// j when there is no pipe (firstCovered < 0) or j is in front of the run, else
// j + pipeSlot - firstCovered - coverCount + 1.
constexpr std::int32_t VisSlotOf(std::int32_t j, std::int32_t firstCovered, std::int32_t coverCount,
                                 std::int32_t pipeSlot)
{
    if (firstCovered < 0 || j < firstCovered) {
        return j;
    }
    return j + pipeSlot - firstCovered - coverCount + 1;
}

} // namespace PipeSlotMath
