#include "ant_logic/game/ViewCommand.h"

#include <array>
#include <string_view>

std::string ToString(ViewCommand::Type kind)
{
    static constexpr std::array<std::string_view, ViewCommand::KindCount> names = {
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
    const auto index = static_cast<std::int32_t>(kind);
    if (index >= 0 && index < ViewCommand::KindCount)
        return std::string(names[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}
