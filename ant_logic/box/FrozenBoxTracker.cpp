/*
 * Lowers the frozen count of queued boxes by the number of boxes just picked.
 */
#include "ant_logic/box/FrozenBoxTracker.h"

#include "ant_logic/box/BoxQueue.h"

#include <algorithm>

void FrozenBoxTracker::Tick(std::int32_t pickedCount, std::vector<ViewCommand>& outQueue)
{
    if (pickedCount <= 0) {
        return;
    }
    m_Queue.ForEachBox([&](AntBox* box) {
        if (box->FrozenRemaining <= 0) {
            return;
        }
        // A count of 2 with 5 picked stops at 0; that zero is reported once, then the box is
        // skipped above.
        box->FrozenRemaining = std::max(0, box->FrozenRemaining - pickedCount);
        ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::BoxFrozenChanged);
        cmd.Box = box;
        cmd.FrozenRemaining = box->FrozenRemaining;
        outQueue.push_back(cmd);
    });
}
