#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <cstdint>
#include <map>
#include <vector>

class AntBox;
class AntGameConfig;
class BoxQueue;
class SlotManager;

// The result of a connect pair's joint entry; a refusal is all zero.
struct ConnectResolve {
    bool Accepted = false;
    AntBox* Box = nullptr;
    AntBox* Partner = nullptr;
    std::int32_t SlotIdx = 0;
    std::int32_t PartnerSlotIdx = 0;
    // Old slot -> new slot of every box the compaction moved.
    std::map<std::int32_t, std::int32_t> SlotRemap;
};

// Connected pairs: two boxes that can only be taken together, once both stand at the front of the
// queue. All pair state lives on the boxes; the tracker binds the pairs, keeps their lock flags, moves a
// pair into the slot bar and answers the pair questions of the deadlock and board-clear tests.
class ConnectBoxTracker {
public:
    ConnectBoxTracker(BoxQueue& queue, SlotManager& slots, const AntGameConfig& config);

    // Pairs every connected box with the box its record names and reports ConnectPairBound per pair.
    void Bind(std::vector<ViewCommand>& outQueue);
    // Recomputes every queued connected box's lock flag.
    void OnBoxLeftQueue();
    // Both stand at the front: the heads of their two columns, or the first two boxes of one column.
    bool IsPairAtHead(const AntBox* box, const AntBox* partner) const;
    bool IsClickable(std::int32_t col) const;
    // The second box of a pair at the head of one column.
    bool IsClickablePairMember(const AntBox* box) const;
    // Moves the pair of the column's head into two slots, compacting the bar first. Needs two free
    // unblocked slots before it takes anything from the columns; a refusal leaves the columns as they
    // were.
    ConnectResolve ResolveEntry(std::int32_t col, float logicClock, std::vector<ViewCommand>& outQueue);
    // Puts both boxes back at the heads of their columns in their original order.
    void RollbackQueueBoth(std::int32_t colA, AntBox* boxA, std::int32_t colB, AntBox* boxB);
    // Both boxes become ordinary; ConnectPairUnbound for the pair.
    void BreakBind(AntBox* box, std::vector<ViewCommand>& outQueue);
    // Some open slot holds a connected box.
    bool HasOccupied() const;
    // Boxes are queued, every slot box is stuck, and no head can be taken (a pair only when two free
    // unblocked slots could take it).
    bool IsQueueUnplayable() const;
    // No box, no partner, or a partner that has sent out all its ants.
    static bool CanDestroy(const AntBox* box);

private:
    BoxQueue& m_Queue;
    SlotManager& m_Slots;
    const AntGameConfig& m_Config;
};
