#pragma once
// What the two gift chains share: the tests of a chain of boxes and the merge of a remote configuration
// with the stored one. A chain is taken strictly in order; its next unclaimed box decides whether a
// reward is waiting.

#include "services/DateTools.h"
#include "services/UserData.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace GiftChain {

/// The first unclaimed box, or null.
template <class Item>
const Item* FirstUnclaimed(const std::optional<std::vector<Item>>& items)
{
    if (!items) {
        return nullptr;
    }
    const auto it = std::find_if(items->begin(), items->end(), [](const Item& item) { return !item.IsGet; });
    return it != items->end() ? &*it : nullptr;
}

/// The box a purchase of productId was for: the first unclaimed box sold under it (boxes are bought in
/// order, so it is the one the player tapped); null when none.
template <class Item>
const Item* BoxOnSale(const std::optional<std::vector<Item>>& items, const std::string& productId)
{
    if (!items || productId.empty()) {
        return nullptr;
    }
    const auto it = std::find_if(items->begin(), items->end(),
                                 [&productId](const Item& item) { return !item.IsGet && item.sku == productId; });
    return it != items->end() ? &*it : nullptr;
}

/// The box with the id, or null.
template <class Item>
Item* BoxById(std::optional<std::vector<Item>>& items, std::int32_t id)
{
    if (!items) {
        return nullptr;
    }
    const auto it = std::find_if(items->begin(), items->end(), [id](const Item& item) { return item.id == id; });
    return it != items->end() ? &*it : nullptr;
}

/// Open with an unclaimed box left.
template <class Config, class Item>
bool IsPop(const Config& config, const std::optional<std::vector<Item>>& items)
{
    return config.IsOpen(0) && FirstUnclaimed(items) != nullptr;
}

/// The next unclaimed box is free (whatever the time and level).
template <class Item>
bool IsGetReward(const std::optional<std::vector<Item>>& items)
{
    const Item* next = FirstUnclaimed(items);
    return next != nullptr && next->IsFree();
}

/// How a merge ended, for the caller's log lines.
enum class Merge { Ignored, Taken, SameEdition, Waiting, Replaced, KeptNewer };

/// Merges server into stored (items: the member holding the boxes); Ignored means nothing changed and
/// nothing is to be saved.
template <class Config, class Items>
Merge MergeChain(Config& stored, const Config& server, Items Config::* items, std::int32_t playLevel)
{
    if (!server.IsTimeOpen() || !server.IsOpenLevel(playLevel)) {
        return Merge::Ignored;
    }
    if (stored.periods == 0) {
        stored = server;
        return Merge::Taken;
    }
    if (stored.periods == server.periods) {
        Config merged = server;
        if (merged.*items && stored.*items) {
            for (auto& item : *(merged.*items)) {
                for (const auto& old : *(stored.*items)) {
                    if (old.id == item.id) {
                        item.IsGet = old.IsGet;
                    }
                }
            }
        }
        stored = std::move(merged);
        return Merge::SameEdition;
    }
    if (stored.periods < server.periods) {
        if (IsGetReward(stored.*items)) {
            // The waiting free box can still be claimed; the new edition comes with the next refresh.
            stored.endTime = DateTools::GetTimestampOrServerTime_10();
            return Merge::Waiting;
        }
        stored = server;
        return Merge::Replaced;
    }
    return Merge::KeptNewer;
}

} // namespace GiftChain
