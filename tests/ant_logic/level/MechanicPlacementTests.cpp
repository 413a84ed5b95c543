/*
 * Exercises the level editor's geometry and bookkeeping helpers on small hand-built configs:
 * whether a rectangle may hold a mechanic, whether a key can be reached, which pixels lie in an
 * area, and how ice blocks, ids and key counts are kept consistent. Queries read the config and
 * return values, messages or pointers into it, while the ice cleanup also edits block records in
 * place. Absent results and absent messages carry meaning throughout, nullopt from a check being
 * approval. Several fixtures include null entries, unsorted lists or zero colours, because the
 * helpers have to cope with them.
 */
#include "ant_logic/level/MechanicEditMath.h"

#include <gtest/gtest.h>

namespace {

namespace E = MechanicEditMath;
using E::PlacementBase;

// A 5 x 5 picture: row 0 and row 4 are pixels of colour 2, (2,2) a pixel of colour 0, the rest empty;
// an ice block over (0,0), a wooden block over (0,1), a big block on (1,1) and (2,1) that also claims
// (0,0), and a key cluster on (3,3).
AntLevelConfig Picture()
{
    // The overlapping claims on (0,0) and (2,1) are deliberate: they let the tests below see which
    // mechanic is consulted first.
    AntLevelConfig cfg;
    cfg.pixelRows = 5;
    cfg.pixelCols = 5;
    cfg.pixels.emplace();
    // Pixels go in from the last row and column backwards, so a query that returned them in
    // storage order would fail the sorted order expected later.
    for (const int r : {4, 0}) {
        for (int c = 4; c >= 0; --c) {
            cfg.pixels->push_back(PixelEntry{r, c, 2, false});
        }
    }
    cfg.pixels->push_back(PixelEntry{2, 2, 0, false});
    cfg.pixels->push_back(std::nullopt);
    cfg.iceBlocks.emplace(1, IceBlockConfig{1, 5, std::vector<PixelRef>{{0, 0}}});
    cfg.woodenBlocks.emplace(1, WoodenBlockConfig{2, 3, std::vector<PixelRef>{{0, 1}}});
    BigBlockConfig block;
    block.id = 3;
    block.hp = 4;
    block.color = 6;
    block.cells = std::vector<PixelRef>{{1, 1}, {2, 1}, {0, 0}};
    // Hides colour 9 at (2,1), where the key cluster below hides colour 11, to give the colour
    // lookup two candidates.
    block.hiddenPixels.emplace(1, PixelEntry{2, 1, 9, false});
    cfg.bigBlocks.emplace(1, block);
    KeyClusterConfig key;
    key.color = 4;
    key.id = 1;
    key.cells = std::vector<PixelRef>{{3, 3}};
    key.hiddenPixels.emplace(1, PixelEntry{2, 1, 11, false});
    cfg.keys.emplace(1, key);
    return cfg;
}

TEST(MechanicPlacement, ChecksDrawnRectangles)
{
    const AntLevelConfig cfg = Picture();
    struct Case {
        PlacementBase basis;
        int r0, c0, r1, c1;
        // nullopt means the placement is allowed; otherwise the whole text is compared,
        // coordinates included.
        std::optional<std::string> message;
    };
    // The table walks through the refusals: empty cells under a covering mechanic, cells already
    // taken, reversed corners and areas off the canvas. Both corners are inclusive, so 0,3,0,3 is
    // one cell. For 1,0 to 2,1 the block holds (1,1) and (2,1), and the message names the first in
    // row order. The pixel of colour 0 at (2,2) counts as empty: covering is refused there, while
    // EmptyOrPixels accepts it.
    const Case cases[] = {
        {PlacementBase::CoverPixels, 0, 3, 0, 3, std::nullopt},
        {PlacementBase::CoverPixels, 4, 0, 4, 4, std::nullopt},
        {PlacementBase::CoverPixels, 1, 3, 1, 3, "(1,3) 是空格——覆盖类机关(冰/木)必须全部盖住普通像素"},
        {PlacementBase::CoverPixels, 2, 2, 2, 2, "(2,2) 是空格——覆盖类机关(冰/木)必须全部盖住普通像素"},
        {PlacementBase::EmptyOrPixels, 1, 2, 3, 4, "(3,3) 已被钥匙簇占用,与既有机关重叠"},
        {PlacementBase::EmptyOrPixels, 1, 2, 2, 4, std::nullopt},
        {PlacementBase::CoverPixels, 0, 0, 0, 0,
         "(0,0) 已被冰块占用,与既有机关重叠"}, // ice claims before the big block
        {PlacementBase::CoverPixels, 0, 1, 0, 2, "(0,1) 已被木板占用,与既有机关重叠"},
        {PlacementBase::EmptyOrPixels, 1, 0, 2, 1, "(1,1) 已被大块占用,与既有机关重叠"},
        {PlacementBase::CoverPixels, 1, 0, 0, 0, "空矩形(r0>r1 或 c0>c1),框选区域至少 1 格"},
        {PlacementBase::CoverPixels, 0, 2, 0, 1, "空矩形(r0>r1 或 c0>c1),框选区域至少 1 格"},
        {PlacementBase::CoverPixels, -1, 0, 0, 0, "区域越界 [-1..0]×[0..0](画布 5×5)"},
        {PlacementBase::EmptyOrPixels, 3, 3, 5, 4, "区域越界 [3..5]×[3..4](画布 5×5)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(E::CheckPlacement(cfg, c.basis, c.r0, c.c0, c.r1, c.c1), c.message)
            << "[" << c.r0 << ".." << c.r1 << "]x[" << c.c0 << ".." << c.c1 << "]";
    }
}

TEST(MechanicPlacement, KeyReachability)
{
    AntLevelConfig cfg;
    cfg.pixelRows = 5;
    cfg.pixelCols = 5;
    cfg.pixels.emplace();
    // A ring of pixels around the centre cell, except (1,2) which is a big-block cell.
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            // Leaves out the centre and (1,2), which gives seven pixels; the big block then closes
            // the gap, so the ring holds only if block cells also obstruct.
            if ((r != 2 || c != 2) && (r != 1 || c != 2)) {
                cfg.pixels->push_back(PixelEntry{r, c, 3, false});
            }
        }
    }
    BigBlockConfig block;
    block.cells = std::vector<PixelRef>{{1, 2}};
    cfg.bigBlocks.emplace(1, block);

    EXPECT_FALSE(E::IsKeyReachableFromOutside(cfg, {{2, 2}})) << "enclosed by pixels and a big block";
    EXPECT_TRUE(E::IsKeyReachableFromOutside(cfg, {{0, 0}})) << "open ground at the edge";
    // The cluster's own cells never block it: (2,3) lies on the ring but belongs to the cluster,
    // and from there (2,4) on the edge is open.
    EXPECT_TRUE(E::IsKeyReachableFromOutside(cfg, {{2, 2}, {2, 3}})) << "a cluster cell on the ring is passable";
    // With no cells there is nowhere to start from, so the answer is false.
    EXPECT_FALSE(E::IsKeyReachableFromOutside(cfg, {}));

    // Fill the outer ring too: only a cluster cell on the border opens the way.
    for (int i = 0; i < 5; ++i) {
        // Each corner is added twice, 20 entries for 16 cells, so the search has to tolerate
        // duplicate pixels.
        for (const auto& cell : {PixelRef{0, i}, PixelRef{4, i}, PixelRef{i, 0}, PixelRef{i, 4}}) {
            cfg.pixels->push_back(PixelEntry{cell.r, cell.c, 3, false});
        }
    }
    // The cluster may stand on (1,1), but pixels now fill the border around it. A cluster cell at
    // (0,1) is itself on the border and needs no further step.
    EXPECT_FALSE(E::IsKeyReachableFromOutside(cfg, {{1, 1}}));
    EXPECT_TRUE(E::IsKeyReachableFromOutside(cfg, {{0, 1}}));
}

TEST(MechanicPlacement, PixelQueries)
{
    AntLevelConfig cfg = Picture();
    // Columns 1 and 2 of rows 0 to 4 hold five entries, of which (2,2) has colour 0 and drops out.
    const auto covered = E::CoveredPixelsInRect(cfg, 0, 1, 4, 2);
    ASSERT_TRUE(covered.has_value());
    ASSERT_EQ(covered->size(), 4u) << "colour 0 is no pixel";
    const std::pair<int, int> order[] = {{0, 1}, {0, 2}, {4, 1}, {4, 2}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::make_pair((*covered)[i]->r, (*covered)[i]->c), order[i]);
    }
    (*covered)[0]->IsHidden = true;
    // Index 8 is (0,1): row 4 fills indexes 0 to 4, then row 0 runs from column 4 at index 5 down
    // to column 1 at index 8.
    EXPECT_TRUE((*cfg.pixels)[8]->IsHidden) << "the record's own entries, not copies";
    // Rows 1 to 3 contain just the colour 0 entry, and finding nothing is reported as nullopt, not
    // as an empty list.
    EXPECT_FALSE(E::CoveredPixelsInRect(cfg, 1, 0, 3, 4).has_value());

    EXPECT_EQ(E::HiddenPixelColorAt(cfg, 2, 1), 11) << "key clusters before big blocks";
    cfg.keys.reset();
    EXPECT_EQ(E::HiddenPixelColorAt(cfg, 2, 1), 9);
    // 0 stands for no hidden pixel at that cell.
    EXPECT_EQ(E::HiddenPixelColorAt(cfg, 3, 3), 0);

    const auto cells = E::ExpandRect(1, 2, 2, 4);
    const std::vector<PixelRef> expected = {{1, 2}, {1, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}};
    EXPECT_EQ(cells, expected);
}

TEST(MechanicPlacement, CleansIceAfterErasedPixels)
{
    // Five entries: blocks 1, 2 and 4 with pixels, block 3 without, and a null one.
    AntLevelConfig cfg;
    cfg.iceBlocks.emplace();
    cfg.iceBlocks->push_back(IceBlockConfig{1, 5, std::vector<PixelRef>{{0, 0}, {0, 1}}});
    cfg.iceBlocks->push_back(std::nullopt);
    cfg.iceBlocks->push_back(IceBlockConfig{2, 5, std::vector<PixelRef>{{3, 3}}});
    cfg.iceBlocks->push_back(IceBlockConfig{3, 5, std::vector<PixelRef>{}});
    cfg.iceBlocks->push_back(IceBlockConfig{4, 5, std::vector<PixelRef>{{2, 2}}});

    bool changed = true;
    // No block covers (9,9), yet the list shrinks from five to three, since null and empty entries
    // are dropped whatever was erased.
    const auto untouched = E::CleanseDanglingIceRefs(cfg, {{9, 9}}, changed);
    EXPECT_TRUE(changed) << "the null block and the empty block are dropped";
    ASSERT_TRUE(untouched.has_value());
    EXPECT_EQ(untouched->size(), 3u);

    // Block 1 loses (0,1) and keeps (0,0); block 2 loses its last pixel and goes, which leaves ids
    // 1 and 4.
    const auto kept = E::CleanseDanglingIceRefs(cfg, {{0, 1}, {3, 3}}, changed);
    EXPECT_TRUE(changed);
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ((*kept)[0]->id, 1);
    EXPECT_EQ((*kept)[0]->coveredPixels, (std::vector<PixelRef>{{0, 0}}));
    EXPECT_EQ((*kept)[1]->id, 4);
    EXPECT_EQ((*cfg.iceBlocks)[0]->coveredPixels, (std::vector<PixelRef>{{0, 0}})) << "the block record is updated";

    // The cleaned list is a return value, so the caller has to store it. Running again on it finds
    // nothing to do, and the flag must be set back to false from the earlier true.
    cfg.iceBlocks = kept;
    EXPECT_EQ(E::CleanseDanglingIceRefs(cfg, {{5, 5}}, changed), kept);
    EXPECT_FALSE(changed);
    // An empty list comes back as a present, empty list, not as nullopt.
    cfg.iceBlocks.emplace();
    EXPECT_EQ(E::CleanseDanglingIceRefs(cfg, {{0, 0}}, changed), cfg.iceBlocks);
    EXPECT_FALSE(changed);
}

TEST(MechanicPlacement, FreshIds)
{
    const std::vector<int> ids = {3, 7, 5};
    // One more than the largest id, wherever it stands in the list. Ids below zero count as zero,
    // so -4 and -1 give 1 and not 0.
    EXPECT_EQ(E::NextId(ids), 8);
    const std::vector<int> negative = {-4, -1};
    EXPECT_EQ(E::NextId(negative), 1);
    EXPECT_EQ(E::NextId({}), 1);
}

// Key clusters: two of colour 4, one of colour 2; locks: colour 4 needing 1, colour 7 needing 2, colour 2
// needing 3.
AntLevelConfig Keys()
{
    AntLevelConfig cfg;
    cfg.keys.emplace();
    // The colours are unsorted so that first-seen order (4, 2) and ascending order (2, 4) can be
    // told apart.
    for (const int color : {4, 2, 4}) {
        KeyClusterConfig key;
        key.color = color;
        cfg.keys->push_back(key);
    }
    cfg.keys->push_back(std::nullopt);
    cfg.locks.emplace();
    cfg.locks->push_back(LockConfig{0, 0, 4, 1});
    cfg.locks->push_back(LockConfig{0, 1, 7, 2});
    cfg.locks->push_back(LockConfig{1, 0, 2, 3});
    return cfg;
}

TEST(MechanicPlacement, KeyAndLockBookkeeping)
{
    const AntLevelConfig cfg = Keys();
    const auto pairings = E::CalcKeyLockPairing(cfg);
    ASSERT_EQ(pairings.size(), 3u);
    // Pairings are sorted by colour and include colours found on just one side: 7 has a lock but
    // no cluster. Colour 4 has two clusters for one required key, so it is not balanced.
    EXPECT_EQ(pairings[0].Color, 2);
    EXPECT_EQ(pairings[0].Clusters, 1);
    EXPECT_EQ(pairings[0].RequiredKeys, 3);
    EXPECT_EQ(pairings[1].Color, 4);
    EXPECT_FALSE(pairings[1].Balanced());
    EXPECT_EQ(pairings[2].Color, 7);
    EXPECT_EQ(pairings[2].Clusters, 0);

    // Quota is clusters minus keys required: 2 - 1 = 1 for colour 4, 1 - 3 = -2 for colour 2. It
    // follows the order of the clusters and omits colour 7, which has none.
    EXPECT_EQ(E::KeyQuotaByColor(cfg), (std::vector<std::pair<int, std::int64_t>>{{4, 1}, {2, -2}}));
    EXPECT_EQ(E::DefaultLockColor(cfg, 4), 4);
    // Colour 2 is overdrawn, so the choice moves to a colour with a key left. In the spent config
    // colour 4 is at 0 and colour 2 at -2, so the colour passed in comes back.
    EXPECT_EQ(E::DefaultLockColor(cfg, 2), 4);
    AntLevelConfig spent = cfg;
    spent.locks->push_back(LockConfig{0, 2, 4, 1});
    EXPECT_EQ(E::DefaultLockColor(spent, 9), 9);

    // The remaining quota is exactly 1, so asking for 1 passes and asking for 2 is refused.
    EXPECT_EQ(E::CheckLockQuota(cfg, 4, 1), std::nullopt);
    EXPECT_EQ(E::CheckLockQuota(cfg, 4, 2),
              "色 4 钥匙额度不足:簇 2 把、已配需 1 把,最多再配 1 把(配平:每把钥匙恰开一锁);有余量的色:c4 Rose(余1)");
    EXPECT_EQ(E::CheckLockQuota(cfg, 7, 1),
              "色 7 没有钥匙簇——锁只能配已有钥匙的颜色(先去像素页「钥匙」模式摆簇);有余量的色:c4 Rose(余1)");
    // The closing list of colours with keys left disappears when there are none, and a negative
    // remainder is printed as it is.
    EXPECT_EQ(E::CheckLockQuota(spent, 2, 1),
              "色 2 钥匙额度不足:簇 1 把、已配需 3 把,最多再配 -2 把(配平:每把钥匙恰开一锁)");

    AntLevelConfig unknownColour;
    unknownColour.keys.emplace();
    KeyClusterConfig odd;
    // Colour 40 has no name to show, so the message keeps a blank where "Rose" stood.
    odd.color = 40;
    unknownColour.keys->push_back(odd);
    EXPECT_EQ(E::CheckLockQuota(unknownColour, 40, 2),
              "色 40 钥匙额度不足:簇 1 把、已配需 0 把,最多再配 1 把(配平:每把钥匙恰开一锁);有余量的色:c40 (余1)");
}

} // namespace
