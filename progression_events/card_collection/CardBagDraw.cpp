/*
 * Draws the cards of one bag, records them and takes the bag from the player. DrawCardBag picks a
 * row of new-card chances by total progress and sorts the themes' cards into four pools: new or
 * owned, ordinary or five-star. For each card it chooses the new or the owned side, then
 * TakeFromSide picks within that side and removes the card, so one bag does not draw the same card
 * twice. The pools are built once and not refreshed while cards are recorded.
 */
#include "progression_events/card_collection/CardBagDraw.h"

#include "progression_events/card_collection/CardCollectManager.h"

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/UserData.h"

#include <string>

namespace CardsCollect {

namespace {

/// Wishes for a five-star card: below 5, 10, 15 of 100 for 2-, 3-, 4-card bags, never for six.
bool WishesFiveStar(std::int32_t cardCount, std::int32_t r1)
{
    switch (cardCount) {
    case 2: return r1 < 5;
    case 3: return r1 < 10;
    case 4: return r1 < 15;
    default: return false;
    }
}

std::int32_t TakeAt(std::vector<std::int32_t>& pool, std::size_t index)
{
    const std::int32_t code = pool[index];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    return code;
}

// The pool must not be empty, since there would be no index to take.
std::int32_t TakeAny(std::vector<std::int32_t>& pool)
{
    return TakeAt(pool, static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size()))));
}

/// One card from one side (its ordinary and five-star pools, not both empty); it leaves its pool.
std::int32_t TakeFromSide(std::vector<std::int32_t>& ordinary, std::vector<std::int32_t>& fiveStar, bool wish,
                          std::int32_t cardCount)
{
    // A wish with no five-star card left on this side falls through to the normal pick.
    if (wish && !fiveStar.empty()) {
        return TakeAny(fiveStar);
    }
    if (cardCount >= 6) {
        // One index runs over both pools laid end to end: with 10 ordinary and 3 five-star cards,
        // index 11 takes five-star entry 1.
        const std::size_t index =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ordinary.size() + fiveStar.size())));
        return index < ordinary.size() ? TakeAt(ordinary, index) : TakeAt(fiveStar, index - ordinary.size());
    }
    // Smaller bags without a wish reach five-star cards only when this side has no ordinary ones
    // left.
    if (!ordinary.empty()) {
        return TakeAny(ordinary);
    }
    return TakeAny(fiveStar);
}

DrawPools MakePools(CardCollectManager& manager)
{
    DrawPools pools;
    const std::int32_t themes = manager.GetThemeCount();
    for (std::int32_t theme = 1; theme <= themes; ++theme) {
        const CardsThemeConfig* config = manager.GetThemeConfig(theme);
        // A theme without a configuration counts as having no cards, so the loop never reads a
        // null config.
        const std::size_t cards = config != nullptr ? config->cardsList.size() : 0;
        // A short theme gives only the cards it has.
        for (std::int32_t index = 0; index < kCardsPerTheme && static_cast<std::size_t>(index) < cards; ++index) {
            const bool owned = manager.ThemeCardIsCollected(theme, index);
            const bool fiveStar = config->cardsList[static_cast<std::size_t>(index)].star >= kFiveStar;
            std::vector<std::int32_t>& pool = owned ? (fiveStar ? pools.oldFiveStar : pools.oldCards)
                                                    : (fiveStar ? pools.newFiveStar : pools.newCards);
            pool.push_back(CardCode(theme, index));
        }
    }
    return pools;
}

} // namespace

std::int32_t BagCardCount(std::int64_t cardBagId)
{
    switch (cardBagId) {
    case 500001: return 2;
    case 500002: return 3;
    case 500003: return 4;
    case 500004:
    case 500005: return 6;
    default: return 0;
    }
}

// The result points into config and must not outlive it. Null means an unknown bag, an empty
// optional a table that is not configured.
const std::optional<DrawTable>* BagTable(const CardsCollectConfig& config, std::int64_t cardBagId)
{
    switch (cardBagId) {
    case 500001: return &config.prob2;
    case 500002: return &config.prob3;
    case 500003: return &config.prob4;
    case 500004: return &config.prob6;
    case 500005: return &config.probSuper;
    default: return nullptr;
    }
}

std::optional<std::vector<std::int32_t>> DrawRow(const CardsCollectConfig& config, std::int64_t cardBagId,
                                                 std::int32_t total)
{
    if (!config.cardAmountCritical) {
        return std::nullopt;
    }
    const std::vector<std::int32_t>& thresholds = *config.cardAmountCritical;
    std::size_t b = thresholds.size();
    // b becomes the number of thresholds before the first one above total. With 0, 50 and 100, a
    // total of 50 gives b = 2 and so row 1; a total of 100 passes them all and gives row 2.
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        if (thresholds[i] > total) {
            b = i;
            break;
        }
    }
    const std::optional<DrawTable>* table = BagTable(config, cardBagId);
    // b is 0 when there are no thresholds or total lies below the first; b - 1 would then wrap
    // around.
    if (b < 1 || table == nullptr || !table->has_value() || (*table)->size() < b) {
        return std::nullopt;
    }
    return (**table)[b - 1];
}

std::vector<std::int32_t> DrawCardBag(std::int64_t cardBagId)
{
    const std::int32_t cardCount = BagCardCount(cardBagId);
    if (cardCount == 0) {
        engine::Log::Warning("[CardsCollect] no card bag " + std::to_string(cardBagId) + ", nothing drawn");
        return {};
    }
    CardCollectManager& manager = CardCollectManager::Instance();
    // The cards recorded and the bag taken commit together: a kill keeps both or neither.
    engine::PrefsTransaction transaction;
    // Looked up before any card is recorded, so the whole bag uses the chances of the progress it
    // started with.
    const std::optional<std::vector<std::int32_t>> row =
        DrawRow(manager.Config(), cardBagId, manager.GetTotalProgress());
    DrawPools pools = MakePools(manager);

    std::vector<std::int32_t> result;
    for (std::int32_t k = 0; k < cardCount; ++k) {
        // A row shorter than the bag reads its missing entries as no row.
        const std::int32_t p =
            row && static_cast<std::size_t>(k) < row->size() ? (*row)[static_cast<std::size_t>(k)] : -1;
        const bool wish = WishesFiveStar(cardCount, engine::Random::Range(0, 100));
        const bool newEmpty = pools.newCards.empty() && pools.newFiveStar.empty();
        const bool oldEmpty = pools.oldCards.empty() && pools.oldFiveStar.empty();
        if (newEmpty && oldEmpty) {
            break; // every card is in this bag already: it gives what it drew
        }
        bool isNew = false;
        if (p < 0) {
            if (newEmpty) {
                isNew = false;
            } else if (oldEmpty) {
                isNew = true;
            } else {
                // Without a row the sides are weighted by size: 30 new and 10 owned cards make a
                // new one come up 3 times in 4.
                const std::size_t newSize = pools.newCards.size() + pools.newFiveStar.size();
                const std::size_t all = newSize + pools.oldCards.size() + pools.oldFiveStar.size();
                isNew = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(all))) < newSize;
            }
        } else {
            const bool wantsNew = engine::Random::Range(0, 100) < p;
            // p is the percent chance of a new card: 70 wants one on rolls 0 to 69. An empty side
            // yields to the other, because TakeFromSide needs at least one card.
            isNew = wantsNew ? !newEmpty : oldEmpty;
        }
        const std::int32_t code = isNew ? TakeFromSide(pools.newCards, pools.newFiveStar, wish, cardCount)
                                        : TakeFromSide(pools.oldCards, pools.oldFiveStar, wish, cardCount);
        result.push_back(manager.RecordCard(code));
    }
    manager.Save();
    // The bag is taken even when the loop stopped early.
    UserData::bAddItem(static_cast<std::int32_t>(cardBagId), -1, false);
    return result;
}

} // namespace CardsCollect
