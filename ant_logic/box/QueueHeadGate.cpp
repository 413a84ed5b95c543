/*
 * Decides whether a head box may be taken and, if not, gives one reason. Each guard tests a single
 * condition and returns None when it passes; FirstHit walks a guard list in order, so the list
 * order decides which reason is reported. ClickReason puts the pair and pipe tests before the body
 * guards, while LinkReason runs a shorter list over both boxes of a pair.
 */
#include "ant_logic/box/QueueHeadGate.h"

#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/ConnectBoxTracker.h"
#include "ant_logic/box/PipeOverlayState.h"

namespace {

HeadBlock FrozenGuard(const AntBox& box) { return box.FrozenRemaining > 0 ? HeadBlock::Frozen : HeadBlock::None; }

HeadBlock SwitchGuard(const AntBox& box)
{
    return box.IsSwitchBox && !box.SwitchActive ? HeadBlock::SwitchInactive : HeadBlock::None;
}

HeadBlock CurseGuard(const AntBox& box) { return box.CurseDenied ? HeadBlock::CurseDenied : HeadBlock::None; }

} // namespace

std::string ToString(HeadBlock reason)
{
    switch (reason) {
    case HeadBlock::None: return "None";
    case HeadBlock::ConnectLocked: return "ConnectLocked";
    case HeadBlock::PipeCovered: return "PipeCovered";
    case HeadBlock::Frozen: return "Frozen";
    case HeadBlock::SwitchInactive: return "SwitchInactive";
    case HeadBlock::CurseDenied: return "CurseDenied";
    }
    // A value outside the enum is written as its number.
    return std::to_string(static_cast<std::int32_t>(reason));
}

const std::vector<QueueHeadGate::Guard>& QueueHeadGate::BodyGuards()
{
    // A box both frozen and cursed reports Frozen, since that guard comes first.
    static const std::vector<Guard> guards = {FrozenGuard, SwitchGuard, CurseGuard};
    return guards;
}

const std::vector<QueueHeadGate::Guard>& QueueHeadGate::LinkGuards()
{
    static const std::vector<Guard> guards = {FrozenGuard, SwitchGuard};
    return guards;
}

HeadBlock QueueHeadGate::FirstHit(const std::vector<Guard>& guards, const AntBox& box)
{
    for (const Guard guard : guards) {
        const HeadBlock hit = guard(box);
        if (hit != HeadBlock::None) {
            return hit;
        }
    }
    return HeadBlock::None;
}

HeadBlock QueueHeadGate::BodyReason(const AntBox* box)
{
    return box == nullptr ? HeadBlock::None : FirstHit(BodyGuards(), *box);
}

// The head's own reason wins; the partner is tested only when the head passes and has one.
HeadBlock QueueHeadGate::LinkReason(const AntBox* head)
{
    if (head == nullptr) {
        return HeadBlock::None;
    }
    const HeadBlock own = FirstHit(LinkGuards(), *head);
    if (own != HeadBlock::None || head->Partner() == nullptr) {
        return own;
    }
    return FirstHit(LinkGuards(), *head->Partner());
}

// A null tracker skips its test. A null head can still be ConnectLocked, because that test goes by
// column.
HeadBlock QueueHeadGate::ClickReason(std::int32_t col, const AntBox* head, const ConnectBoxTracker* connect,
                                     const PipeOverlayState* pipes)
{
    if (connect != nullptr && !connect->IsClickable(col)) {
        return HeadBlock::ConnectLocked;
    }
    if (pipes != nullptr && pipes->IsPipeCovered(head)) {
        return HeadBlock::PipeCovered;
    }
    return BodyReason(head);
}
