/*
 * Fills in sample events and shows their panels. Four of the five kinds of screen follow one path:
 * OpenForWalk stamps the common fields, the function adds its own, and the finished configuration
 * is stored in the singleton manager before ShowView, which is not handed it. The endless chain
 * has no such configuration here; its dialog is loaded directly and its cells are filled one by
 * one.
 */
#pragma once
// The offer events' screens as the walk opens them: each event gets an open edition in memory (nothing
// saved) with a few boxes, chests or cells, so that its screen shows what a player meets.

#include "services/DateTools.h"
#include "shop/ContinuousGiftPanel.h"
#include "shop/ContinuousGiftVerticalPanel.h"
#include "shop/ConvertStorePanel.h"
#include "shop/EndlessCellItem.h"
#include "shop/GiftPackManager.h"
#include "shop/GiftPackPanel.h"
#include "shop/ThreeBoxManager.h"
#include "shop/ThreeBoxView.h"

#include "engine/core/GameObject.h"
#include "foundation/ui_root/UIManager.h"

#include <string>

namespace screen_walk {

// Works for any configuration type with these five members. The window runs from 60 before now to
// 259,200 after it, so the event stays open however long the walk takes within that span.
template <class Config>
Config OpenForWalk(Config config)
{
    const std::int64_t now = DateTools::GetTimestampOrServerTime_10();
    config.activityId = 1;
    config.periods = 1;
    config.startTime = now - 60;
    config.endTime = now + 3 * 86400;
    config.openLevel = "0-10000";
    return config;
}

// IsDone is reset along with the configuration because both live in the singleton, which outlasts
// the panel.
inline void OpenGiftPackForWalk()
{
    GiftPackConfig config = OpenForWalk(GiftPackConfig{});
    config.GoogleItemId = "gift_pack";
    config.rewards = "99991,500;10012,1;99993,3600;10011,2";
    config.price = "4.99";
    GiftPackManager::Instance().GiftPackData().giftPackConfig = config;
    GiftPackManager::Instance().GiftPackData().IsDone = false;
    GiftPackPanel::ShowView(false);
}

// The score of 4 lies between the first box's 3 and the second's 6, so the boxes fall on both
// sides of it.
inline void OpenThreeBoxesForWalk()
{
    ThreeBoxConfig config = OpenForWalk(ThreeBoxConfig{});
    config.score = 4;
    config.boxes = std::vector<ThreeBoxData>{{1, 3, "99991,100", "bx01", false},
                                             {2, 6, "99991,200;10011,1", "bx02", false},
                                             {3, 10, "99991,500;10011,2", "bx03", false}};
    ThreeBoxManager::Instance().Config() = config;
    ThreeBoxView::ShowView();
}

inline void OpenGiftChainForWalk()
{
    ContinuousGift::ContinuousGiftConfig config = OpenForWalk(ContinuousGift::ContinuousGiftConfig{});
    // The list is optional and starts out empty, so it must be created before push_back can reach
    // it.
    config.continuousGiftConfigItems.emplace();
    for (int id = 1; id <= 7; ++id) {
        ContinuousGift::ContinuousGiftConfigItem item;
        item.id = id;
        // Ids 3 and 6 get three rewards, 2 and 4 get two, and 1, 5 and 7 get one. The test for 3
        // comes first, so 6 takes the longest list though it is even, and it still gets its sku
        // and price below.
        item.rewards = id % 3 == 0 ? "99991,300;10012,1;10011,1" : (id % 2 == 0 ? "99991,200;10011,1" : "99991,100");
        if (id % 2 == 0) {
            item.sku = "chain_" + std::to_string(id);
            item.price = "1.99";
        }
        config.continuousGiftConfigItems->push_back(item);
    }
    ContinuousGiftManager::Instance().ContinuousGiftConfig() = config;
    ContinuousGiftPanel::ShowView();
}

inline void OpenVerticalChainForWalk()
{
    ContinuousGiftVerticalConfig config = OpenForWalk(ContinuousGiftVerticalConfig{});
    config.continuousGiftConfigVerticalItems.emplace();
    for (int id = 1; id <= 4; ++id) {
        ContinuousGiftConfigVerticalItem item;
        item.id = id;
        item.rewards = id == 3 ? "99991,300;10012,1;10011,1;500002,1" : "99991,100;10011,1";
        item.boxImg = "Box_2";
        // Ids 1 to 4 give bg_2, bg_3, bg_1 and bg_2, which stays within three backgrounds.
        item.bg = "bg_" + std::to_string(1 + id % 3);
        if (id % 2 == 0) {
            item.sku = "vertical_" + std::to_string(id);
            item.price = "0.99";
        }
        config.continuousGiftConfigVerticalItems->push_back(item);
    }
    ContinuousGiftVerticalManager::Instance().ContinuousGiftVerticalConfig() = config;
    ContinuousGiftVerticalPanel::ShowView();
}

inline void OpenExchangeStoreForWalk()
{
    ConvertStoreConfig config = OpenForWalk(ConvertStoreConfig{});
    for (int i = 1; i <= 9; ++i) {
        // The cells run from {1, 10, "99991,100"} to {9, 90, "99991,900"}. The collection count of
        // 25 set below lies between the second cell's 20 and the third's 30.
        config.storeCells.push_back({i, 10 * i, "99991," + std::to_string(100 * i)});
    }
    config.finalAwards = "99991,1000";
    config.purchaseConfig = {1, "glove_pack", "", 50, "99991,300;10011,1", "2.99"};
    ConvertStoreManager::Instance().StoreData().StoreConfig = config;
    ConvertStoreManager::Instance().StoreData().MyCollectionsCount = 25;
    ConvertStorePanel::ShowView(false);
}

/// The endless chain's dialog, which nothing in the game opens: a free line of coins and an item on
/// top, a paid line of lives and coins, and a paid line of five in its chest at the bottom.
inline void OpenEndlessChainForWalk()
{
    engine::GameObject* dialog = UIManager::Instance().LoadUi("UIManager/EndlessUI/EndlessMarathonDialog");
    if (dialog == nullptr) {
        return;
    }
    const std::vector<RewardList> lines{
        {{{99991, 100, 0}, {99991, 50, 0}, {10011, 1, 0}}, "", "free"},
        {{{99993, 7200, 0}, {99991, 500, 0}}, "endless_2", "4.99"},
        {{{99991, 800, 0}, {10011, 2, 0}, {10012, 1, 0}, {99993, 3600, 0}, {99995, 3, 0}}, "endless_3", "19.99"},
    };
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* object = dialog->Find("Frame/Column/cell" + std::to_string(i));
        EndlessCellItem* cell = object != nullptr ? object->GetComponent<EndlessCellItem>() : nullptr;
        // A cell that is missing from the dialog is skipped, and the others are still filled.
        if (cell == nullptr) {
            continue;
        }
        cell->InitCellIndex(i);
        // The data must be in place before the Init calls that follow, as they are given none of
        // it as arguments.
        cell->m_RewardCellData = lines[static_cast<std::size_t>(i)];
        // The lines hold 3, 2 and 5 rewards, so the first two take the plain list and the last
        // takes the other one.
        if (lines[static_cast<std::size_t>(i)].itemGroup.size() > 3) {
            cell->InitRewardItemList();
        } else {
            cell->NewInitRewardList();
        }
        cell->InitPrice();
    }
}

} // namespace screen_walk
