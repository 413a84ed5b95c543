/*
 * Links connect boxes into pairs, keeps their locks in step with the queue, and moves a pair into
 * two slots as a unit. Bind turns the stored coordinates into partner pointers, which the other
 * methods rely on. OnBoxLeftQueue works out the locks from the current heads and must run again
 * after the columns change, because IsClickable and ResolveEntry read the stored flag. Pair and
 * slot changes are reported to the view as commands appended to the caller's list.
 */
#include "ant_logic/box/ConnectBoxTracker.h"

#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/QueueHeadGate.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"

#include <algorithm>
#include <unordered_set>

ConnectBoxTracker::ConnectBoxTracker(BoxQueue& queue, SlotManager& slots, const AntGameConfig& config)
    : m_Queue(queue), m_Slots(slots), m_Config(config)
{}

void ConnectBoxTracker::Bind(std::vector<ViewCommand>& outQueue)
{
    // When both members hold coordinates, the scan meets the pair twice. The set lets only the
    // first one met announce it: A and B pointing at each other give one command, with A as Box.
    std::unordered_set<const AntBox*> announced;
    for (AntBox* box : m_Queue.GetConnectBoxes()) {
        AntBox* partner = m_Queue.FindAt(box->ConnectCol, box->ConnectIdx);
        // Coordinates that lead to no box set no partner.
        if (partner == nullptr) {
            continue;
        }
        box->SetPartner(partner);
        partner->SetPartner(box);
        if (announced.contains(box)) {
            continue;
        }
        ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::ConnectPairBound);
        cmd.Box = box;
        cmd.BoxB = partner;
        outQueue.push_back(cmd);
        announced.insert(box);
        announced.insert(partner);
    }
    // Locks depend on the partner pointers, so they are worked out only after the whole scan has
    // linked the pairs.
    OnBoxLeftQueue();
}

void ConnectBoxTracker::OnBoxLeftQueue()
{
    m_Queue.ForEachBox([&](AntBox* box) {
        if (!box->IsConnectBox()) {
            return;
        }
        AntBox* partner = box->Partner();
        if (partner == nullptr) {
            // Without a partner the pair can never stand complete at the head, so the box stays
            // locked.
            box->IsLocked = true;
            return;
        }
        // Both sides get the same flag, so meeting the pair again from the partner's side gives
        // the same result.
        const bool locked = !IsPairAtHead(box, partner);
        box->IsLocked = locked;
        partner->IsLocked = locked;
    });
}

bool ConnectBoxTracker::IsPairAtHead(const AntBox* box, const AntBox* partner) const
{
    // Peek throws for a column outside the queue, so both Col values are checked first; a box
    // never enqueued still has -1.
    if (box == nullptr || partner == nullptr || box->Col < 0 || partner->Col < 0 || box->Col >= m_Queue.ColumnCount() ||
        partner->Col >= m_Queue.ColumnCount()) {
        return false;
    }
    if (box->Col != partner->Col) {
        return m_Queue.Peek(box->Col) == box && m_Queue.Peek(partner->Col) == partner;
    }
    // In a shared column the two boxes must fill positions 0 and 1, in either order.
    const AntBox* first = m_Queue.Peek(box->Col);
    const AntBox* second = m_Queue.PeekAt(box->Col, 1);
    return (first == box && second == partner) || (first == partner && second == box);
}

bool ConnectBoxTracker::IsClickable(std::int32_t col) const
{
    const AntBox* head = m_Queue.Peek(col);
    if (head == nullptr) {
        return false;
    }
    if (!head->IsConnectBox()) {
        return true;
    }
    return !head->IsLocked;
}

// True only for the box at position 1 of a shared column whose partner is the head. With partners
// in two columns both are heads, so the answer is false.
bool ConnectBoxTracker::IsClickablePairMember(const AntBox* box) const
{
    if (box == nullptr || !box->IsConnectBox() || box->Partner() == nullptr || !IsPairAtHead(box, box->Partner())) {
        return false;
    }
    return m_Queue.Peek(box->Col) != box;
}

ConnectResolve ConnectBoxTracker::ResolveEntry(std::int32_t col, float logicClock, std::vector<ViewCommand>& outQueue)
{
    AntBox* head = m_Queue.Peek(col);
    if (head == nullptr || head->IsLocked) {
        return {};
    }
    AntBox* partner = head->Partner();
    // An ordinary head without a partner also ends here, so a result that is not accepted does not
    // by itself mean a blocked pair.
    if (partner == nullptr || QueueHeadGate::LinkReason(head) != HeadBlock::None) {
        return {};
    }
    // Both boxes need a free slot that no clamp blocks; testing before anything is popped means the
    // columns never have to be repaired after a late refusal.
    if (m_Slots.FreeUnblockedCount() < 2) {
        return {};
    }

    const std::int32_t partnerCol = partner->Col;
    AntBox* popped = m_Queue.TryPop(col);
    if (popped == nullptr) {
        return {};
    }
    // In a shared column the first pop has just brought the partner to the head, so one call
    // serves both layouts.
    AntBox* second = m_Queue.TryPop(partnerCol);
    if (second != partner) {
        // The second box goes back before the first, so a shared column regains its order; the
        // locks are then worked out again.
        if (second != nullptr) {
            m_Queue.EnqueueAtHead(partnerCol, second);
        }
        m_Queue.EnqueueAtHead(col, popped);
        OnBoxLeftQueue();
        return {};
    }

    head->SetPartner(partner);
    partner->SetPartner(head);

    ConnectResolve result;
    // Compacting before the slots are assigned puts the relocation commands ahead of the two
    // fly-in commands.
    result.SlotRemap = m_Slots.CompactSlots();
    for (const auto& [oldIndex, newIndex] : result.SlotRemap) {
        const SlotRuntime& slot = m_Slots[newIndex];
        if (!slot.IsOccupied || slot.Box == nullptr) {
            continue;
        }
        // A moved box gets a new ready time: at clock 10 with a rearrange time of 0.5 it becomes
        // 10.5.
        slot.Box->FlyReadyTime = logicClock + m_Config.SlotRearrangeTime;
        ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::BoxRelocate);
        cmd.SlotIndex = oldIndex;
        cmd.NewSlotIndex = newIndex;
        cmd.Box = slot.Box;
        outQueue.push_back(cmd);
    }

    // The box from the lower column is assigned first, and in a shared column the head is. With
    // the head in column 3 and the partner in column 1, the partner goes first.
    const bool partnerFirst = partnerCol < col;
    AntBox* first = partnerFirst ? partner : head;
    AntBox* last = partnerFirst ? head : partner;
    const std::int32_t firstSlot = m_Slots.AssignSlot(first, logicClock);
    if (firstSlot < 0) {
        RollbackQueueBoth(col, head, partnerCol, partner);
        return {};
    }
    const std::int32_t lastSlot = m_Slots.AssignSlot(last, logicClock);
    if (lastSlot < 0) {
        // The first slot must be released before the boxes return, or one box would be in a slot
        // and in the queue at once.
        m_Slots.ReleaseSlot(firstSlot);
        RollbackQueueBoth(col, head, partnerCol, partner);
        return {};
    }
    // Turns assignment order back into roles: SlotIdx belongs to the head whichever box was
    // assigned first.
    result.SlotIdx = partnerFirst ? lastSlot : firstSlot;
    result.PartnerSlotIdx = partnerFirst ? firstSlot : lastSlot;

    ViewCommand flyHead = ViewCommand::Of(ViewCommand::Type::BoxFlyToSlot);
    flyHead.SlotIndex = result.SlotIdx;
    flyHead.Box = head;
    outQueue.push_back(flyHead);
    ViewCommand flyPartner = ViewCommand::Of(ViewCommand::Type::BoxFlyToSlot);
    flyPartner.SlotIndex = result.PartnerSlotIdx;
    flyPartner.Box = partner;
    outQueue.push_back(flyPartner);

    result.Accepted = true;
    result.Box = head;
    result.Partner = partner;
    return result;
}

void ConnectBoxTracker::RollbackQueueBoth(std::int32_t colA, AntBox* boxA, std::int32_t colB, AntBox* boxB)
{
    // B first: when both share a column, A must end up in front of B as it stood.
    m_Queue.EnqueueAtHead(colB, boxB);
    m_Queue.EnqueueAtHead(colA, boxA);
    OnBoxLeftQueue();
}

void ConnectBoxTracker::BreakBind(AntBox* box, std::vector<ViewCommand>& outQueue)
{
    if (box == nullptr) {
        return;
    }
    // Clearing the coordinates on both sides makes IsConnectBox false for each, so both count as
    // ordinary boxes from here on.
    if (AntBox* partner = box->Partner()) {
        partner->SetPartner(nullptr);
        partner->ConnectCol = -1;
        partner->ConnectIdx = -1;
        partner->IsLocked = false;
    }
    box->IsLocked = false;
    box->ConnectCol = -1;
    box->ConnectIdx = -1;
    box->SetPartner(nullptr);
    // One command covers the pair and names only the box passed in; it is also sent when that box
    // had no partner.
    ViewCommand cmd = ViewCommand::Of(ViewCommand::Type::ConnectPairUnbound);
    cmd.Box = box;
    outQueue.push_back(cmd);
}

bool ConnectBoxTracker::HasOccupied() const
{
    // Clamped to 0 through MaxSlotCount so that the loop indexes no slot beyond the maximum.
    const std::int32_t open = std::min(std::max(m_Slots.CurrentSlotCount(), 0), SlotManager::MaxSlotCount);
    for (std::int32_t i = 0; i < open; ++i) {
        const SlotRuntime& slot = m_Slots[i];
        if (slot.IsOccupied && slot.Box != nullptr && slot.Box->IsConnectBox()) {
            return true;
        }
    }
    return false;
}

// Looks for one remaining way to go on and returns false at the first it finds. With a single free
// slot, no working box in the slots and only pairs at the heads, it returns true.
bool ConnectBoxTracker::IsQueueUnplayable() const
{
    if (!m_Queue.HasAnyBox()) {
        return false;
    }
    const std::int32_t open = std::min(std::max(m_Slots.CurrentSlotCount(), 0), SlotManager::MaxSlotCount);
    for (std::int32_t i = 0; i < open; ++i) {
        const SlotRuntime& slot = m_Slots[i];
        // A box in a slot that is not stuck still counts as progress, so the queue is not judged
        // yet.
        if (slot.IsOccupied && slot.Box != nullptr && !slot.Box->IsStuck) {
            return false;
        }
    }
    const bool full = m_Slots.IsFull();
    // A pair can enter only with two free slots that no clamp blocks.
    const bool pairFits = m_Slots.FreeUnblockedCount() >= 2;
    for (std::int32_t col = 0; col < m_Queue.ColumnCount(); ++col) {
        if (m_Queue.IsColumnDead(col)) {
            continue;
        }
        const AntBox* head = m_Queue.Peek(col);
        // A column headed by a placeholder, or by a box with a block of its own, offers no move.
        if (head == nullptr || QueueHeadGate::BodyReason(head) != HeadBlock::None) {
            continue;
        }
        // An ordinary box needs only that the slots are not full, whereas a pair must be unlocked,
        // fit and have no link block.
        if (!head->IsConnectBox()) {
            if (!full) {
                return false;
            }
            continue;
        }
        if (IsClickable(col) && pairFits && QueueHeadGate::LinkReason(head) == HeadBlock::None) {
            return false;
        }
    }
    return true;
}

bool ConnectBoxTracker::CanDestroy(const AntBox* box)
{
    if (box == nullptr || box->Partner() == nullptr) {
        return true;
    }
    // The partner must have sent out all its ants: with 9 of 10 spawned this is false. A box
    // without a partner has already returned true.
    return box->Partner()->AntCount == box->Partner()->SpawnedCount;
}
