#pragma once
// The draw of one card bag: which cards come out, new or duplicate by the bag's draw table, each one
// recorded in the collection; then one save and the bag leaves the inventory. Random choices come from
// the shared engine::Random, so a seeded test sees the same bag every time.

#include "progression_events/card_collection/CardsCollectData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace CardsCollect {

/// Cards in a bag: 2, 3, 4, 6, 6 for 500001..500005; 0 for any other id.
std::int32_t BagCardCount(std::int64_t cardBagId);
/// The bag's draw table in the configuration; none for another id or an absent table.
const std::optional<DrawTable>* BagTable(const CardsCollectConfig& config, std::int64_t cardBagId);
/// The table row for the owned total: b is the position of the first threshold above total (or the
/// threshold count when all are reached); the row is b - 1, none when b is 0, there are no thresholds,
/// or the table has fewer than b rows.
std::optional<std::vector<std::int32_t>> DrawRow(const CardsCollectConfig& config, std::int64_t cardBagId,
                                                 std::int32_t total);

/// The four pools of a draw: codes with new flag 0, in theme-then-index order.
struct DrawPools {
    std::vector<std::int32_t> newCards;
    std::vector<std::int32_t> oldCards;
    std::vector<std::int32_t> newFiveStar;
    std::vector<std::int32_t> oldFiveStar;
};

/// Draws the bag's cards, records them (duplicates add stars, new cards are owned), saves once and takes
/// the bag from the inventory. Returns the card codes in draw order; fewer than the bag holds when no
/// card is left to draw, none for an id that is no bag (nothing taken then).
std::vector<std::int32_t> DrawCardBag(std::int64_t cardBagId);

} // namespace CardsCollect
