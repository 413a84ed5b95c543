#pragma once

#include "ant_logic/box/QueueItem.h"
#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>

// One item of an assembled column: a box (by its index in the record's boxes) or a placeholder (by its
// record, which the level record owns; the level record must outlive this item).
struct QueueItemSpec {
    using ItemKind = QueueItemKind;

    ItemKind Kind = ItemKind::Box;
    std::int32_t BoxIndex = -1;
    const LockConfig* Lock = nullptr;
    const HammerConfig* Hammer = nullptr;
    const ClampConfig* Clamp = nullptr;

    QueueItemSpec() = default;
    QueueItemSpec(ItemKind kind, std::int32_t boxIndex, const LockConfig* lock, const HammerConfig* hammer,
                  const ClampConfig* clamp)
        : Kind(kind), BoxIndex(boxIndex), Lock(lock), Hammer(hammer), Clamp(clamp)
    {}

    static QueueItemSpec FromBox(std::int32_t boxIndex) { return {ItemKind::Box, boxIndex, nullptr, nullptr, nullptr}; }
    static QueueItemSpec FromLock(const LockConfig& cfg) { return {ItemKind::Lock, -1, &cfg, nullptr, nullptr}; }
    static QueueItemSpec FromHammer(const HammerConfig& cfg) { return {ItemKind::Hammer, -1, nullptr, &cfg, nullptr}; }
    static QueueItemSpec FromClamp(const ClampConfig& cfg) { return {ItemKind::Clamp, -1, nullptr, nullptr, &cfg}; }

    friend bool operator==(const QueueItemSpec&, const QueueItemSpec&) = default;
};
