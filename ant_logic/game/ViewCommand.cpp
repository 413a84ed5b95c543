/*
 * Finds a command kind's name in a table indexed by the kind's numeric value.
 */
#include "ant_logic/game/ViewCommand.h"

#include <iterator>
#include <string_view>

std::string ToString(ViewCommand::Type kind)
{
    // The position is the value: entry 12 is "LevelWon". The assertion below checks the count
    // only, so two names in swapped order would still compile and be returned for each other's
    // kind.
    static constexpr std::string_view names[] = {
        "AntEnterState",    "AntRecycle",       "PixelHide",          "PixelPickedUp",
        "PixelRevealColor", "BoxFlyToSlot",     "BoxDestroy",         "BoxUpdateAntCount",
        "SlotRelease",      "BoxRelocate",      "QueueBoxDestroy",    "ColumnCollapsed",
        "LevelWon",         "LevelDeadlock",    "PropUsed",           "PlayerBoostDeactivated",
        "SlotExpanded",     "ConnectPairBound", "ConnectPairUnbound", "IceBlockBreak",
        "KeyClusterPickup", "LockOpen",         "HammerTrigger",      "ClampTrigger",
        "WoodenBlockBreak", "PipeSpit",         "PipeAbsorb",         "PipeBreak",
        "CavePush",         "CaveCountChanged", "CaveColorChanged",   "CaveDisappear",
        "BoxFrozenChanged", "BoxSwitchToggled", "SwapPairBound",      "SwapPairUnbound",
        "QueueBoxSwap",     "BoxCurseChanged"};
    static_assert(std::size(names) == ViewCommand::KindCount, "every kind needs its name");
    const auto index = static_cast<std::int32_t>(kind);
    // The index is signed, so both ends are checked: -1 and 38 come out as numbers.
    if (index >= 0 && index < ViewCommand::KindCount) {
        return std::string(names[static_cast<std::size_t>(index)]);
    }
    return std::to_string(index);
}
