#pragma once
// The red-dot node paths: "Root" and one path below it per home feature that can carry a dot.

#include <string>
#include <vector>

/// Node paths of the red-dot tree, "Root" first.
class NodeNames {
public:
    NodeNames() = delete;

    static constexpr const char* Root = "Root";
    static constexpr const char* RemoveAd = "Root|RemoveAd";
    static constexpr const char* Sale = "Root|Sale";
    static constexpr const char* WinningRoad = "Root|WinningRoad";
    static constexpr const char* Star = "Root|Star";
    static constexpr const char* GoldReserve = "Root|GoldReserve";
    static constexpr const char* Turntable = "Root|Turntable";
    static constexpr const char* CollectTask = "Root|CollectTask";
    static constexpr const char* GroupRank = "Root|GroupRank";
    static constexpr const char* BattlePass = "Root|BattlePass";
    static constexpr const char* PurchaseGift = "Root|PurchaseGift";
    static constexpr const char* ActFreeCoin = "Root|ActFreeCoin";

    /// Every path, in tree order.
    static const std::vector<std::string>& NodeList();
};
