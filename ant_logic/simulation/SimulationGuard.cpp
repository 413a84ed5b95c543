/*
 * Checks a level's mechanics in a fixed order and returns the reason for the first one present, so
 * a level with several names only the earliest. Placeholder kinds come first, then the level-wide
 * lists, then the boxes one by one.
 */
#include "ant_logic/simulation/SimulationGuard.h"

#include "ant_logic/level/QueuePlaceholderMeta.h"

namespace SimulationGuard {

namespace {

bool IsPlainBox(const AntBoxConfig& box)
{
    // Once an allowed bit is set, only the other bits matter and the fields below are not looked
    // at: 0x12 passes, 0x13 fails.
    if ((box.specialStatus & AllowedBoxBits) != 0) {
        return (box.specialStatus & ~AllowedBoxBits) == 0;
    }
    // With no allowed bit set, a leftover count, switch or swap target is enough to make the box
    // not plain.
    return box.specialStatus == 0 && box.frozenCount == 0 && !box.initSwitch && box.swapTargetX == 0 &&
           box.swapTargetY == 0;
}

} // namespace

std::optional<std::string> MechanicReason(const AntLevelConfig& cfg)
{
    for (const IQueuePlaceholderKind* kind : QueuePlaceholderMeta::All()) {
        if (kind->AnyIn(cfg)) {
            return kind->SimReason();
        }
    }
    if (HasItems(cfg.pipes)) {
        return PipeReason;
    }
    if (HasItems(cfg.bigBlocks)) {
        return BigBlockReason;
    }
    if (HasItems(cfg.iceBlocks)) {
        return IceReason;
    }
    if (HasItems(cfg.woodenBlocks)) {
        return WoodenBlockReason;
    }
    if (HasItems(cfg.keys)) {
        return KeyClusterReason;
    }
    if (HasItems(cfg.caves)) {
        return CaveReason;
    }
    if (cfg.boxes) {
        for (const auto& box : *cfg.boxes) {
            if (!box) {
                continue;
            }
            if (box->IsQuestionMark || box->ConnectCol != -1 || box->ConnectIdx != -1) {
                return BoxMechanicReason;
            }
            if (!IsPlainBox(*box)) {
                return BoxBitMechanicReason;
            }
        }
    }
    return std::nullopt;
}

} // namespace SimulationGuard
