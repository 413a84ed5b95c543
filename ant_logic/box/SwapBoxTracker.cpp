/*
 * Links swap boxes that name each other, then trades their places or dissolves the link. Bind must
 * run before SwapPairs can find any partner.
 */
#include "ant_logic/box/SwapBoxTracker.h"

#include "ant_logic/box/BoxQueue.h"

#include <unordered_set>

void SwapBoxTracker::Bind(std::vector<ViewCommand>& outQueue)
{
    for (AntBox* box : m_Queue.GetAllBoxes()) {
        if (!box->IsSwapBox || box->SwapPartner() != nullptr || box->SwapCol < 0) {
            continue;
        }
        AntBox* candidate = m_Queue.FindAt(box->SwapCol, box->SwapIdx);
        // The link must be mutual: the candidate's own target has to lead back to this box, and
        // both must share a column. A box that names itself is refused.
        if (candidate == nullptr || candidate == box || !candidate->IsSwapBox || candidate->Col != box->Col ||
            candidate->SwapCol < 0 || m_Queue.FindAt(candidate->SwapCol, candidate->SwapIdx) != box) {
            continue;
        }
        box->SetSwapPartner(candidate);
        ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::SwapPairBound);
        cmd.Box = box;
        cmd.BoxB = candidate;
        outQueue.push_back(cmd);
    }
}

void SwapBoxTracker::SwapPairs(std::vector<ViewCommand>& outQueue, bool swapPositions)
{
    // Both members are recorded when the first is met; otherwise the second would swap the pair
    // straight back.
    std::unordered_set<const AntBox*> handled;
    m_Boxes.clear();
    m_Queue.ForEachBox([&](AntBox* box) { m_Boxes.push_back(box); });
    for (AntBox* box : m_Boxes) {
        AntBox* partner = box->SwapPartner();
        if (partner == nullptr || handled.contains(box) || handled.contains(partner)) {
            continue;
        }
        handled.insert(box);
        handled.insert(partner);
        // This test runs even when swapPositions is false, so a broken pair is dissolved on such
        // calls too.
        if (!m_Queue.ContainsInColumn(box->Col, partner)) {
            box->CutSwapPair();
            ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::SwapPairUnbound);
            cmd.Box = box;
            // A refused exchange reports nothing and leaves the pair linked.
            outQueue.push_back(cmd);
        } else if (swapPositions && m_Queue.SwapInColumn(box->Col, box, partner)) {
            ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::QueueBoxSwap);
            cmd.Box = box;
            cmd.BoxB = partner;
            outQueue.push_back(cmd);
        }
    }
}
