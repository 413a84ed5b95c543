#pragma once
// The card collection. This header holds only what the reward presentation calls: showing a card
// pack before the other rewards fly. Until the collection is built it shows no entry, so the
// continuation runs at once.

#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <string>

/// The card collection's manager.
class CardCollectManager {
public:
    CardCollectManager() = delete;

    /// Start-up; nothing to load until the collection is built.
    static void OnInit() {}
    /// The collection's remote configuration; ignored until the collection is built.
    static void RefreshConfig(const std::string& /*json*/) {}

    /// Opens the pack view for the pack from startPos and runs callback when it closes; without a
    /// card entry on screen the callback runs at once.
    static void ShowCardBag(std::int32_t /*cardBagId*/, const engine::Vector3& /*startPos*/,
                            const std::function<void()>& callback)
    {
        if (callback) {
            callback();
        }
    }
    /// The collection's home entry shows now (withPackage: also its asset package); never until the
    /// collection is built.
    static bool IsShowIcon(bool /*withPackage*/) { return false; }
};
