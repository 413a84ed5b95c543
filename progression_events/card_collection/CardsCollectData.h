#pragma once
// The card collection's records: its configuration (the remote "CardsCollect" entry), the themes of the
// packaged theme file, the player's progress, and the save record that holds configuration and progress
// together. The save record is written whole as JSON after every change; like the mapper of the
// original data it carries each part twice, under the property name and the field name.

#include "events/ActivityBase.h"

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace CardsCollect {

/// Card bags and badges of the event.
inline constexpr std::int32_t kFirstBagId = 500001;
inline constexpr std::int32_t kLastBagId = 500005;
inline constexpr std::int32_t kWinterBadgeId = 500000;
inline constexpr std::int32_t kSpringBadgeId = 501000;
/// Room of the player record: themes 1..15, nine cards each.
inline constexpr std::int32_t kMaxThemes = 15;
inline constexpr std::int32_t kCardsPerTheme = 9;
/// A card of this many stars or more is a five-star card.
inline constexpr std::int32_t kFiveStar = 5;

/// Card code: theme × 100 + index × 10 + new flag.
constexpr std::int32_t CardCode(std::int32_t theme, std::int32_t index, bool isNew = false)
{
    return theme * 100 + index * 10 + (isNew ? 1 : 0);
}
constexpr std::int32_t CodeTheme(std::int32_t code) { return code / 100; }
constexpr std::int32_t CodeIndex(std::int32_t code) { return (code % 100) / 10; }
constexpr bool CodeIsNew(std::int32_t code) { return (code % 10) > 0; }

/// One star-exchange box: its price in stars and its reward text.
struct StarReward {
    std::int32_t starCount = 0;
    std::optional<std::string> rewards;
};

template <class Archive>
void JsonFields(Archive& a, StarReward& r)
{
    a("starCount", r.starCount)("rewards", r.rewards);
}

/// A draw table: one row per threshold, one percentage per card of the bag.
using DrawTable = std::vector<std::vector<std::int32_t>>;

/// The event's configuration.
class CardsCollectConfig : public corvane::Modules::ActivityBase {
public:
    std::optional<std::vector<StarReward>> starRewards;
    /// Entry n - 1 rewards theme n.
    std::optional<std::vector<std::string>> themeRewards;
    std::optional<std::string> completeRewards;
    /// Ascending thresholds of the owned total; they pick a draw table's row.
    std::optional<std::vector<std::int32_t>> cardAmountCritical;
    std::optional<DrawTable> prob2;
    std::optional<DrawTable> prob3;
    std::optional<DrawTable> prob4;
    std::optional<DrawTable> prob6;
    std::optional<DrawTable> probSuper;
};

template <class Archive>
void JsonFields(Archive& a, CardsCollectConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("starRewards", r.starRewards)("themeRewards", r.themeRewards)("completeRewards", r.completeRewards)(
        "cardAmountCritical", r.cardAmountCritical)("prob2", r.prob2)("prob3", r.prob3)("prob4", r.prob4)(
        "prob6", r.prob6)("probSuper", r.probSuper);
}

/// One card of a theme.
struct CollectCard {
    std::string name;
    std::int32_t star = 0;
    /// Greater than 0: a gold card.
    std::int32_t isGold = 0;
};

template <class Archive>
void JsonFields(Archive& a, CollectCard& r)
{
    a("name", r.name)("star", r.star)("isGold", r.isGold);
}

/// One theme of the theme file: its title and its cards in index order.
struct CardsThemeConfig {
    std::string themeName;
    std::vector<CollectCard> cardsList;
};

template <class Archive>
void JsonFields(Archive& a, CardsThemeConfig& r)
{
    a("themeName", r.themeName)("cardsList", r.cardsList);
}

/// Cards per theme id.
using ThemeCards = std::map<std::int32_t, std::vector<bool>>;

/// Both maps with the keys 1..15, nine false each.
inline ThemeCards NewThemeCards()
{
    ThemeCards cards;
    for (std::int32_t theme = 1; theme <= kMaxThemes; ++theme) {
        cards[theme] = std::vector<bool>(kCardsPerTheme, false);
    }
    return cards;
}

/// The player's progress in one period.
class PlayerDataCardsCollect {
public:
    /// The main screen was opened from the entry button (the button's dot hides).
    bool haveEnterActivity = false;
    std::int32_t starCount = 0;
    /// Owned and seen in the theme view.
    ThemeCards cardCollectDic = NewThemeCards();
    /// Owned, not yet seen (shown as new).
    ThemeCards cardCollectCacheDic = NewThemeCards();
    /// Completed themes whose completion dialog is still due, oldest first.
    std::vector<std::int32_t> waitCompleteThemeList;
    bool isGetBigBox = false;
};

template <class Archive>
void JsonFields(Archive& a, PlayerDataCardsCollect& r)
{
    a("haveEnterActivity", r.haveEnterActivity)("starCount", r.starCount)("cardCollectDic", r.cardCollectDic)(
        "cardCollectCacheDic", r.cardCollectCacheDic)("waitCompleteThemeList", r.waitCompleteThemeList)("isGetBigBox",
                                                                                                        r.isGetBigBox);
}

/// The save record under "CardsCollect".
class CardsCollectData {
public:
    CardsCollectConfig cardsCollectConfig;
    PlayerDataCardsCollect playerDataCardsCollect;
};

/// Written under both spellings (properties first); read from the field key, else the property key.
template <class Archive>
void JsonFields(Archive& a, CardsCollectData& r)
{
    if constexpr (Archive::IsReading) {
        a(a.Has("cardsCollectConfig") ? "cardsCollectConfig" : "CardsCollectConfig", r.cardsCollectConfig);
        a(a.Has("playerDataCardsCollect") ? "playerDataCardsCollect" : "PlayerDataCardsCollect",
          r.playerDataCardsCollect);
    } else {
        a("CardsCollectConfig", r.cardsCollectConfig)("PlayerDataCardsCollect", r.playerDataCardsCollect)(
            "cardsCollectConfig", r.cardsCollectConfig)("playerDataCardsCollect", r.playerDataCardsCollect);
    }
}

} // namespace CardsCollect
