#pragma once
// The fixture of the offer-event tests: the live events' fixture (booted profile, UI root, package
// opener, loopback game server) with the player past level 30 and helpers that make an open edition
// of each offer event.

#include "shop/ContinuousGiftManager.h"
#include "shop/ContinuousGiftVerticalManager.h"
#include "shop/ConvertStoreManager.h"
#include "shop/GiftPackManager.h"
#include "shop/ThreeBoxManager.h"
#include "tests/events/support/EventsFixture.h"

#include "services/UserData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shop_test {

class OfferEventsTest : public events_test::EventsTest {
protected:
    OfferEventsTest() { UserData::SetLevelPass(30); }

    static ContinuousGiftManager& Gifts() { return ContinuousGiftManager::Instance(); }
    static ContinuousGiftVerticalManager& Vertical() { return ContinuousGiftVerticalManager::Instance(); }

    /// The window and level range of an edition open now.
    template <class Config>
    static Config Open(Config config, std::int64_t edition)
    {
        config.activityId = edition;
        config.periods = edition;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 86400;
        config.openLevel = "0-10000";
        return config;
    }

    static GiftPackConfig GiftPack(std::int64_t id, std::string rewards = "99991,500;20001,1;99991,100")
    {
        GiftPackConfig config = Open(GiftPackConfig{}, id);
        config.GoogleItemId = "gift_pack";
        config.rewards = std::move(rewards);
        config.price = "4.99";
        return config;
    }

    static ThreeBoxConfig ThreeBoxes(std::int64_t periods, std::vector<std::int32_t> thresholds = {3, 6, 10})
    {
        ThreeBoxConfig config = Open(ThreeBoxConfig{}, periods);
        config.boxes.emplace();
        std::int32_t id = 1;
        for (std::int32_t threshold : thresholds) {
            config.boxes->push_back(
                {id, threshold, "99991," + std::to_string(100 * id), "bx0" + std::to_string(id), false});
            ++id;
        }
        return config;
    }

    /// A chain of count boxes with ids 1..count; box 2 is paid, the rest free.
    static ContinuousGift::ContinuousGiftConfig Chain(std::int64_t periods, int count)
    {
        ContinuousGift::ContinuousGiftConfig config = Open(ContinuousGift::ContinuousGiftConfig{}, periods);
        config.continuousGiftConfigItems.emplace();
        for (int id = 1; id <= count; ++id) {
            ContinuousGift::ContinuousGiftConfigItem item;
            item.id = id;
            item.rewards = "99991," + std::to_string(10 * id);
            if (id == 2) {
                item.sku = "chain_box_2";
                item.price = "1.99";
            }
            config.continuousGiftConfigItems->push_back(item);
        }
        return config;
    }

    /// The same for the vertical chain.
    static ContinuousGiftVerticalConfig VerticalChain(std::int64_t periods, int count)
    {
        ContinuousGiftVerticalConfig config = Open(ContinuousGiftVerticalConfig{}, periods);
        config.continuousGiftConfigVerticalItems.emplace();
        for (int id = 1; id <= count; ++id) {
            ContinuousGiftConfigVerticalItem item;
            item.id = id;
            item.rewards = "99991," + std::to_string(10 * id);
            if (id == 2) {
                item.sku = "vertical_box_2";
                item.price = "0.99";
            }
            config.continuousGiftConfigVerticalItems->push_back(item);
        }
        return config;
    }

    /// Nine cells of 10 to 90 tokens and a pack of propCount tokens.
    static ConvertStoreConfig Store(std::int64_t id, std::int32_t propCount = 50)
    {
        ConvertStoreConfig config = Open(ConvertStoreConfig{}, id);
        for (int i = 1; i <= 9; ++i) {
            config.storeCells.push_back({i, 10 * i, "99991," + std::to_string(100 * i)});
        }
        config.finalAwards = "99991,1000;20001,2";
        config.purchaseConfig.id = 1;
        config.purchaseConfig.GoogleItemId = "glove_pack";
        config.purchaseConfig.propCount = propCount;
        config.purchaseConfig.rewards = "99991,300";
        config.purchaseConfig.price = "2.99";
        return config;
    }
};

} // namespace shop_test
