#pragma once
// The card collection's fixture: the live-event fixture (headless application, profile, packaged asset
// set on demand) with a running collection period and helpers to own cards and bags.

#include "progression_events/card_collection/CardCollectManager.h"
#include "tests/events/support/EventsFixture.h"

#include "services/UserData.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace cards_test {

class CardsTest : public events_test::EventsTest {
protected:
    CardsTest() { UserData::SetLevelPass(30); }

    static CardCollectManager& Cards() { return CardCollectManager::Instance(); }

    /// A running period: open from an hour ago for a week, every level, three boxes and theme rewards.
    static CardsCollect::CardsCollectConfig RunningConfig(std::int64_t periods = 1)
    {
        CardsCollect::CardsCollectConfig config;
        config.periods = periods;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.openLevel = "0-10000";
        config.starRewards =
            std::vector<CardsCollect::StarReward>{{30, "99991,100"}, {80, "99991,300"}, {150, "99991,800;10011,1"}};
        config.themeRewards = std::vector<std::string>{"99991,200", "99991,300", "99991,400"};
        config.completeRewards = "99991,2000;10011,2;500000,1";
        return config;
    }
    /// The configuration stored as a merge would leave it, saved.
    static void Store(const CardsCollect::CardsCollectConfig& config)
    {
        Cards().Config() = config;
        Cards().Save();
    }
    /// The package open and the collection's package ready.
    void MakeCardsReady()
    {
        OpenPackage();
        Cards().HotUpdateIsReady = true;
    }
    /// Owns (theme, index) as seen cards.
    static void Own(std::initializer_list<std::pair<std::int32_t, std::int32_t>> cards)
    {
        for (const auto& [theme, index] : cards) {
            Cards().PlayerData().cardCollectDic[theme][static_cast<std::size_t>(index)] = true;
        }
    }
    /// Owns every card of the theme.
    static void OwnTheme(std::int32_t theme)
    {
        Cards().PlayerData().cardCollectDic[theme] = std::vector<bool>(CardsCollect::kCardsPerTheme, true);
    }
    /// Sets the count of an item.
    static void SetItem(std::int32_t id, std::int32_t count)
    {
        UserData::bAddItem(id, count - UserData::GetItemNum(id), false);
    }
};

} // namespace cards_test
