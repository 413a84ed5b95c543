/*
 * Chooses one column from a view of the board, drawing once from the caller's generator unless the
 * policy is Sequential or nothing can be tapped.
 */
#include "ant_logic/simulation/SimPlayerBot.h"

#include "ant_logic/game/Random.h"

#include <vector>

namespace SimPlayerBot {

std::int32_t Pick(SimPolicy policy, const SimBotView& view, AntLogic::Random& random)
{
    const std::vector<std::int32_t>& clickable = view.ClickableColumns;
    if (clickable.empty()) {
        return -1;
    }
    switch (policy) {
    case SimPolicy::Sequential: return clickable.front();
    case SimPolicy::Greedy: {
        std::vector<std::int32_t> candidates;
        for (std::size_t i = 0; i < clickable.size(); ++i) {
            // The size check keeps a shorter HeadColors list from being read past its end.
            if (i < view.HeadColors.size() && view.SlotColors.contains(view.HeadColors[i])) {
                candidates.push_back(clickable[i]);
            }
        }
        if (candidates.empty()) {
            candidates = clickable;
        }
        // With columns 0, 2 and 3, head colours 5, 1 and 5, and colour 5 in a slot, the draw is
        // between columns 0 and 3.
        return candidates[static_cast<std::size_t>(random.Next(static_cast<int>(candidates.size())))];
    }
    case SimPolicy::Random: break;
    }
    return clickable[static_cast<std::size_t>(random.Next(static_cast<int>(clickable.size())))];
}

} // namespace SimPlayerBot
