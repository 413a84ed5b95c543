/*
 * Derives curse state from the column heads alone, so the result never depends on the previous
 * state. Recompute first settles the heads, asking the two head tests about each neighbour, then
 * clears leftovers from boxes behind a head. Both passes write to the boxes and queue commands for
 * the view.
 */
#include "ant_logic/box/CursedBoxTracker.h"

#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/BoxQueue.h"

namespace {

ViewCommand CurseCommand(const AntBox* box, bool isHead)
{
    ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::BoxCurseChanged);
    cmd.Box = box;
    cmd.CurseDenied = box->CurseDenied;
    cmd.CurseSides = box->CurseSides;
    cmd.CurseIsHead = isHead;
    return cmd;
}

} // namespace

// Out-of-range columns answer false, so callers may pass col - 1 or col + 1 at the edges.
bool CursedBoxTracker::CurseableHeadAt(std::int32_t col) const
{
    if (col < 0 || col >= m_Queue.ColumnCount() || m_Queue.IsColumnDead(col)) {
        return false;
    }
    const AntBox* head = m_Queue.Peek(col);
    return head != nullptr && !head->IsCursedBox;
}

bool CursedBoxTracker::CursedHeadAt(std::int32_t col) const
{
    if (col < 0 || col >= m_Queue.ColumnCount() || m_Queue.IsColumnDead(col)) {
        return false;
    }
    const AntBox* head = m_Queue.Peek(col);
    return head != nullptr && head->IsCursedBox;
}

void CursedBoxTracker::Recompute(std::vector<ViewCommand>& outQueue)
{
    for (std::int32_t col = 0; col < m_Queue.ColumnCount(); ++col) {
        if (m_Queue.IsColumnDead(col)) {
            continue;
        }
        AntBox* head = m_Queue.Peek(col);
        if (head == nullptr) {
            continue;
        }
        bool denied = false;
        std::int32_t sides = 0;
        if (head->IsCursedBox) {
            // With a cursed head in column 2 and plain box heads in columns 1 and 3, both side
            // flags are set; at column 0 the left flag stays clear.
            sides = (CurseableHeadAt(col - 1) ? AntBox::CurseSideLeft : 0) |
                    (CurseableHeadAt(col + 1) ? AntBox::CurseSideRight : 0);
        } else {
            denied = CursedHeadAt(col - 1) || CursedHeadAt(col + 1);
        }
        const bool changed = denied != head->CurseDenied || sides != head->CurseSides;
        head->CurseDenied = denied;
        head->CurseSides = sides;
        // A cursed head is reported even when nothing changed.
        if (changed || head->IsCursedBox) {
            outQueue.push_back(CurseCommand(head, true));
        }
    }
    m_Queue.ForEachBox([&](AntBox* box) {
        if (m_Queue.Peek(box->Col) == box || (!box->CurseDenied && box->CurseSides == 0)) {
            return;
        }
        box->CurseDenied = false;
        box->CurseSides = 0;
        outQueue.push_back(CurseCommand(box, false));
    });
}
