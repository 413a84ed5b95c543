#include "ant_logic/box/SwapBoxTracker.h"

#include "ant_logic/box/BoxQueue.h"

#include <unordered_set>

namespace {

// The box at a target place; none for a place outside the queue, which can hold no partner.
AntBox* BoxAt(const BoxQueue& queue, std::int32_t col, std::int32_t idx)
{
    if (col < 0 || col >= queue.ColumnCount())
        return nullptr;
    return queue.PeekAt(col, idx);
}

} // namespace

void SwapBoxTracker::Bind(std::vector<ViewCommand>& outQueue)
{
    for (AntBox* box : m_Queue.GetAllBoxes()) {
        if (!box->IsSwapBox || box->SwapPartner() != nullptr || box->SwapCol < 0)
            continue;
        AntBox* candidate = BoxAt(m_Queue, box->SwapCol, box->SwapIdx);
        if (candidate == nullptr || candidate == box || !candidate->IsSwapBox || candidate->Col != box->Col ||
            candidate->SwapCol < 0 || BoxAt(m_Queue, candidate->SwapCol, candidate->SwapIdx) != box)
            continue;
        box->SetSwapPartner(candidate);
        ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::SwapPairBound);
        cmd.Box = box;
        cmd.BoxB = candidate;
        outQueue.push_back(cmd);
    }
}

void SwapBoxTracker::SwapPairs(std::vector<ViewCommand>& outQueue, bool swapPositions)
{
    std::unordered_set<const AntBox*> handled;
    for (AntBox* box : m_Queue.GetAllBoxes()) {
        AntBox* partner = box->SwapPartner();
        if (partner == nullptr || handled.contains(box) || handled.contains(partner))
            continue;
        handled.insert(box);
        handled.insert(partner);
        if (!m_Queue.ContainsInColumn(box->Col, partner)) {
            box->CutSwapPair();
            ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::SwapPairUnbound);
            cmd.Box = box;
            outQueue.push_back(cmd);
        } else if (swapPositions && m_Queue.SwapInColumn(box->Col, box, partner)) {
            ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::QueueBoxSwap);
            cmd.Box = box;
            cmd.BoxB = partner;
            outQueue.push_back(cmd);
        }
    }
}
