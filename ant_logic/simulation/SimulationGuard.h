#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <optional>
#include <string>
#include <vector>

// Which mechanics keep a level from being a plain box level that the simulator's readings fully
// describe: every placeholder kind, pipes, big blocks, covers, keys, caves and every box mechanic but
// the frozen, cursed, switch and swap states. Hidden cells are allowed.
namespace SimulationGuard {

inline const std::string BoxBitMechanicReason = "盒身机关位(三消/锁盒/自动盒)";
inline const std::string PipeReason = "管道(机关#9)";
inline const std::string BigBlockReason = "大块(机关#8)";
inline const std::string IceReason = "冰(机关#5)";
inline const std::string WoodenBlockReason = "木板(机关#6)";
inline const std::string KeyClusterReason = "钥匙簇(机关#4)";
inline const std::string CaveReason = "洞穴(机关#10)";
inline const std::string BoxMechanicReason = "盒身机关(问号/连接)";

// The specialStatus bits a plain box level may use: frozen, cursed, switch and swap.
inline constexpr std::int32_t AllowedBoxBits = 0x72;

// The first reason found, or none for a level the headless runtime fully supports.
std::optional<std::string> MechanicReason(const AntLevelConfig& cfg);

// The list is present and not empty.
template <class T>
bool HasItems(const std::optional<std::vector<T>>& list)
{
    return list && !list->empty();
}

} // namespace SimulationGuard
