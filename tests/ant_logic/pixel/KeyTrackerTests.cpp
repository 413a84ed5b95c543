/*
 * Checks that key clusters are collected by id, counted by colour and then used up by colour when
 * a lock asks for them. Every test starts from a fresh tracker, so collecting has to come before
 * consuming.
 */
#include "ant_logic/pixel/KeyTracker.h"

#include <gtest/gtest.h>

namespace {

// In each record the colour comes first and the id second. The list also holds a null record, a
// cluster without cells and a second cluster with id 1 in colour 4, which lookups by id never
// reach.
RecordList<KeyClusterConfig> Keys()
{
    RecordList<KeyClusterConfig> keys(std::in_place);
    keys->push_back(KeyClusterConfig{3, 1, std::vector<PixelRef>{{2, 2}}, std::nullopt});
    keys->push_back(std::nullopt);
    keys->push_back(KeyClusterConfig{3, 2, std::nullopt, std::nullopt});
    keys->push_back(KeyClusterConfig{4, 1, std::vector<PixelRef>{{0, 0}}, std::nullopt});
    return keys;
}

} // namespace

TEST(KeyTracker, CollectsEachClusterOnce)
{
    KeyTracker keys(Keys());
    EXPECT_EQ(keys.CollectKey(1), 3);
    EXPECT_EQ(keys.CollectKey(1), -1);
    EXPECT_EQ(keys.KeysCollectedOfColor(3), 1);
    EXPECT_TRUE(keys.IsKeyCollected(1));
    EXPECT_EQ(keys.CollectKey(9), -1);
    EXPECT_EQ(keys.GetKeyColor(1), 3);
    EXPECT_EQ(keys.GetKeyColor(9), -1);
    EXPECT_TRUE(keys.GetKeyCells(2).empty());
}

TEST(KeyTracker, LocksUseKeysUpByColour)
{
    KeyTracker keys(Keys());
    keys.CollectKey(1);
    keys.CollectKey(2);
    EXPECT_TRUE(keys.ConsumeKeys(3, 2));
    EXPECT_EQ(keys.KeysCollectedOfColor(3), 0);
    EXPECT_FALSE(keys.ConsumeKeys(3, 1));
    // A colour without keys cannot pay for one, but a price of 0 always succeeds.
    EXPECT_FALSE(keys.ConsumeKeys(5, 1));
    EXPECT_TRUE(keys.ConsumeKeys(5, 0));
}

TEST(KeyTracker, ListsUncollectedClustersInParallel)
{
    KeyTracker keys(Keys());
    keys.CollectKey(1);
    // Both lists start with one entry to show that results are appended. Cluster 2 has no cells
    // and still adds an empty entry, which keeps the two lists aligned.
    std::vector<std::int32_t> ids = {77};
    std::vector<std::vector<PixelRef>> cells(1);
    keys.GetUncollectedKeys(ids, cells);
    // Only the first cluster with id 1 was collected; the second keeps its place in the list.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{77, 2, 1}));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells[1].empty());
    EXPECT_EQ(cells[2], (std::vector<PixelRef>{{0, 0}}));

    KeyTracker none(RecordList<KeyClusterConfig>{});
    EXPECT_FALSE(none.HasKeys());
    none.GetUncollectedKeys(ids, cells);
    EXPECT_EQ(ids.size(), 3u);
}
