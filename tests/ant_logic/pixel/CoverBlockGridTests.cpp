/*
 * Checks how ice and wooden blocks cover picture cells: what a hit does to their hit points, which
 * block answers for a cell when covers overlap, and what lookups give for unknown ids or cells
 * outside the picture. Three small builders turn plain values into config records, and a test
 * makes its own grids from them. Hits change the grid for good, so the assertions inside a test
 * form a sequence, and moving one changes the hit points that later ones expect. Random picks run
 * from fixed seeds, which makes them repeatable.
 */
#include "ant_logic/game/Random.h"
#include "ant_logic/pixel/CoverBlockGrid.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The hit points are stored exactly as given, zero and negative values included, since several
// tests depend on how the grid treats them.
IceBlockConfig Ice(int id, int hp, std::vector<PixelRef> cells)
{
    IceBlockConfig c;
    c.id = id;
    c.hp = hp;
    c.coveredPixels = std::move(cells);
    return c;
}

WoodenBlockConfig Wood(int id, int hp, std::vector<PixelRef> cells)
{
    WoodenBlockConfig c;
    c.id = id;
    c.hp = hp;
    c.coveredPixels = std::move(cells);
    return c;
}

// Wraps each item in an optional because a record list may hold null records. The result is a
// present list, unlike a default RecordList, which stands for an absent one.
template <class T>
RecordList<T> List(std::vector<T> items)
{
    std::vector<std::optional<T>> out(items.begin(), items.end());
    return out;
}

TEST(CoverBlockGridTest, IceBreaksAfterItsHitPointsAndReportsOnce)
{
    CoverBlockGrid covers(List<IceBlockConfig>({Ice(7, 3, {{0, 0}}), Ice(8, 0, {{1, 1}})}), 3, 3);
    EXPECT_TRUE(covers.HasIce());
    EXPECT_FALSE(covers.HasWooden());

    // hp 0 breaks on the first pickup.
    EXPECT_EQ(covers.DamageAllIce(), (std::vector<int>{8}));
    // Each call takes one point from every unbroken ice block: ice 7 goes 3, 2, 1 and breaks on
    // the third call, while ice 8 is already gone after the first. A fourth call must return
    // nothing, so a broken id is reported a single time.
    EXPECT_EQ(covers.IceHpAt(7), 2);
    EXPECT_EQ(covers.IceHpAt(8), -1);
    EXPECT_TRUE(covers.IsCovered(0, 0));
    EXPECT_FALSE(covers.IsCovered(1, 1));
    EXPECT_TRUE(covers.DamageAllIce().empty());
    EXPECT_EQ(covers.DamageAllIce(), (std::vector<int>{7}));
    EXPECT_TRUE(covers.DamageAllIce().empty());
    EXPECT_TRUE(covers.AllIceBroken());
    EXPECT_TRUE(covers.IsBroken(7));
    EXPECT_FALSE(covers.IsCovered(0, 0));
    EXPECT_EQ(covers.IceBlockAt(0, 0), -1);
}

TEST(CoverBlockGridTest, HitRulesTable)
{
    struct Case {
        int hp;
        bool breaks;
        int hpAfter; // -1 = broken
    };
    // A hit takes one point first and then breaks the block if nothing is left: 2 becomes 1 and
    // holds, 1 becomes 0 and breaks. Starting at 0 or -4 therefore also breaks on the first hit.
    const Case cases[] = {{3, false, 2}, {2, false, 1}, {1, true, -1}, {0, true, -1}, {-4, true, -1}};
    for (const Case& k : cases) {
        // The blocks have no cells here, because single hits and hit point lookups go by id alone.
        CoverBlockGrid covers(List<IceBlockConfig>({Ice(1, k.hp, {})}), List<WoodenBlockConfig>({Wood(2, k.hp, {})}), 2,
                              2);
        EXPECT_EQ(covers.DamageIce(1), k.breaks) << k.hp;
        EXPECT_EQ(covers.IceHpAt(1), k.hpAfter) << k.hp;
        EXPECT_EQ(covers.DamageWooden(2), k.breaks) << k.hp;
        EXPECT_EQ(covers.WoodenHpAt(2), k.hpAfter) << k.hp;
        if (k.breaks) {
            EXPECT_FALSE(covers.DamageIce(1)) << "a broken block gives false";
            EXPECT_FALSE(covers.DamageWooden(2));
        }
    }
    CoverBlockGrid covers(List<IceBlockConfig>({Ice(1, 2, {})}), 2, 2);
    // Neither an unknown id nor the id of an ice block passed to the wooden call may cost ice 1 a
    // point, so it still has 2 at the end.
    EXPECT_FALSE(covers.DamageIce(99));
    EXPECT_FALSE(covers.DamageWooden(1)) << "ids are looked up per kind";
    EXPECT_EQ(covers.IceHpAt(1), 2);
}

TEST(CoverBlockGridTest, WoodWinsOverIceAndALaterRecordOverAnEarlier)
{
    // Cell (0,0) lies under ice 1 and wood 3, and cell (0,1) under ice 1 and then ice 2. A cell
    // reports one block at most, so the covered ice 1 is hidden from the lookup at both places.
    CoverBlockGrid covers(List<IceBlockConfig>({Ice(1, 1, {{0, 0}, {0, 1}}), Ice(2, 5, {{0, 1}})}),
                          List<WoodenBlockConfig>({Wood(3, 2, {{0, 0}})}), 2, 2);
    EXPECT_EQ(covers.WoodenBlockAt(0, 0), 3);
    EXPECT_EQ(covers.IceBlockAt(0, 0), -1);
    EXPECT_EQ(covers.IceBlockAt(0, 1), 2);
    EXPECT_EQ(covers.WoodenBlockAt(0, 1), -1);

    // Breaking the ice under the board does not uncover the cell.
    EXPECT_EQ(covers.DamageAllIce(), (std::vector<int>{1}));
    EXPECT_TRUE(covers.IsCovered(0, 0));
    EXPECT_TRUE(covers.IsCovered(0, 1)) << "ice 2 still lies on (0,1)";
    // Wood 3 has two hit points, so the first hit only weakens it. The second opens (0,0) at once,
    // since the ice beneath broke earlier.
    EXPECT_FALSE(covers.DamageWooden(3));
    EXPECT_TRUE(covers.DamageWooden(3));
    EXPECT_FALSE(covers.IsCovered(0, 0));
    EXPECT_EQ(covers.WoodenBlockAt(0, 0), -1);
}

TEST(CoverBlockGridTest, CellsOutsideThePictureAreNeverCovered)
{
    CoverBlockGrid covers(List<IceBlockConfig>({Ice(1, 2, {{-1, 0}, {0, 5}, {1, 1}})}), 2, 2);
    EXPECT_FALSE(covers.IsCovered(-1, 0));
    EXPECT_FALSE(covers.IsCovered(0, 5));
    EXPECT_FALSE(covers.IsCovered(2, 0));
    EXPECT_TRUE(covers.IsCovered(1, 1));
    EXPECT_EQ(covers.GetCoveredPixels(1).size(), 3u) << "the record's cells are kept as given";
    EXPECT_TRUE(covers.GetCoveredPixels(9).empty());
    EXPECT_TRUE(covers.IsBroken(9)) << "an unknown ice id reads as broken";
}

TEST(CoverBlockGridTest, UncoveredSolidDrivesTheIceDeadlock)
{
    PixelGrid grid(2, 2);
    grid.SetSolid(0, 0, 1);
    CoverBlockGrid covers(List<IceBlockConfig>({Ice(1, 2, {{0, 0}})}), 2, 2);
    // The only solid pixel is under ice, so nothing can be reached. A null grid gives the same
    // answer.
    EXPECT_FALSE(covers.HasUncoveredSolid(&grid));
    EXPECT_FALSE(covers.HasUncoveredSolid(nullptr));
    grid.SetSolid(1, 1, 1);
    EXPECT_TRUE(covers.HasUncoveredSolid(&grid));

    CoverBlockGrid woodOnly(RecordList<IceBlockConfig>{}, List<WoodenBlockConfig>({Wood(4, 1, {{0, 0}})}), 2, 2);
    EXPECT_TRUE(woodOnly.AllIceBroken()) << "a level with only wood never reports the ice deadlock";
    EXPECT_FALSE(woodOnly.AllWoodenBroken());
}

TEST(CoverBlockGridTest, PickRandomUnbrokenChoosesAmongUnbrokenWood)
{
    AntLogic::Random random(11);
    CoverBlockGrid noWood(List<IceBlockConfig>({Ice(1, 1, {})}), 2, 2);
    EXPECT_EQ(noWood.PickRandomUnbroken(random), -1);

    CoverBlockGrid covers(RecordList<IceBlockConfig>{},
                          List<WoodenBlockConfig>({Wood(10, 1, {}), Wood(11, 1, {}), Wood(12, 1, {})}), 2, 2);
    // Breaking the middle block leaves ids 10 and 12, which shows that the pick skips a gap
    // instead of drawing from a continuous range.
    EXPECT_TRUE(covers.DamageWooden(11));
    std::vector<int> ids = {99};
    covers.GetUnbrokenWoodenIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{99, 10, 12})) << "appends without clearing";

    std::set<int> seen;
    // With two candidates, 64 draws make it extremely unlikely that one of them never turns up.
    for (int i = 0; i < 64; ++i) {
        seen.insert(covers.PickRandomUnbroken(random));
    }
    EXPECT_EQ(seen, (std::set<int>{10, 12}));

    // The same seed gives the same choice.
    AntLogic::Random a(5), b(5);
    EXPECT_EQ(covers.PickRandomUnbroken(a), covers.PickRandomUnbroken(b));

    EXPECT_TRUE(covers.DamageWooden(10));
    EXPECT_TRUE(covers.DamageWooden(12));
    EXPECT_TRUE(covers.AllWoodenBroken());
    EXPECT_EQ(covers.PickRandomUnbroken(random), -1) << "the hammer hits nothing";
}

TEST(CoverBlockGridTest, NullRecordsAndAbsentListsAreNoBlocks)
{
    // The null entry comes before the real record, so ice 3 must be found by its id even though
    // its position in the list is 1.
    RecordList<IceBlockConfig> ice = std::vector<std::optional<IceBlockConfig>>{std::nullopt, Ice(3, 1, {{0, 0}})};
    CoverBlockGrid covers(ice, RecordList<WoodenBlockConfig>{}, 1, 1);
    EXPECT_EQ(covers.IceBlockAt(0, 0), 3);
    EXPECT_EQ(covers.DamageAllIce(), (std::vector<int>{3}));
    CoverBlockGrid none(RecordList<IceBlockConfig>{}, 1, 1);
    EXPECT_FALSE(none.HasIce());
    EXPECT_TRUE(none.DamageAllIce().empty());
}

} // namespace
