// The winning streak's record: tiers by count, the count over a run of levels (entry stores 0, a win
// the entry count + 1), a kill during a level, merges by edition and tiers delivered out of order.
#include "shop/WinningStreakManager.h"

#include "services/EncryptSet.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::int64_t kNow = 1'700'000'000;

/// Tiers at 0, 2, 4 and 6 wins; the bonuses from tier 1 on.
std::string StreakJson(std::int64_t periods, std::int64_t start = kNow - 100, int exp = 0)
{
    // By default the edition opened 100 s before kNow and ends a day after it; a start later than
    // kNow gives one that is not open yet. Tier 0 has an empty awards string, which is what makes
    // it the tier without bonuses.
    return "{\"periods\": " + std::to_string(periods) + ", \"startTime\": " + std::to_string(start) +
           ", \"endTime\": " + std::to_string(kNow + 86400) +
           ", \"openLevel\": \"0-99999\", \"exp\": " + std::to_string(exp) +
           ", \"levels\": [{\"index\": 0, \"exp\": 0, \"awards\": \"\"}, {\"index\": 1, \"exp\": 2, \"awards\": "
           "\"30011,1\"}, {\"index\": 2, \"exp\": 4, \"awards\": \"30011,1;30012,1\"}, {\"index\": 3, \"exp\": 6, "
           "\"awards\": \"30011,2;30012,2\"}]}";
}

class WinningStreakManagerTest : public services_test::ServicesFixture {
protected:
    WinningStreakManagerTest() { Boot(); }
    // Also called in the middle of a test to play a restart: it starts the services again on the
    // same kept data folder, so only what was stored survives.
    void Boot()
    {
        services_test::StartAt at;
        at.data = keptData.Path();
        at.unixMilliseconds = kNow * 1000;
        Start(at);
        BootProfile();
        Streak().OnInit();
    }
    static WinningStreakManager& Streak() { return WinningStreakManager::Instance(); }
    // Reads the count from storage rather than from the manager, as a level in progress is judged
    // by what a kill would leave behind. A missing or unreadable record fails the test.
    static int SavedExp()
    {
        WinningStreakConfig saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString("WinningStreakConfig", ""), saved));
        return saved.exp;
    }
};

TEST_F(WinningStreakManagerTest, TheCountPicksTheHighestTierReached)
{
    Streak().RefreshConfig(StreakJson(1));
    const struct {
        int exp;
        // A tier holds from its own threshold up to the next one: 5 wins lie between 4 and 6 and
        // give tier 2. Above the last threshold the top tier stays, as with 40.
        int tier;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {5, 2}, {6, 3}, {40, 3}};
    for (const auto& c : cases) {
        Streak().Config().exp = c.exp;
        ASSERT_NE(Streak().Level(), nullptr) << c.exp;
        EXPECT_EQ(Streak().Level()->index, c.tier) << c.exp;
    }
    EXPECT_TRUE(Streak().IsShowIcon());
    // Without tier 0 the lowest threshold is 2, so a count of 1 reaches no tier and the icon goes
    // too.
    Streak().Config().levels->erase(Streak().Config().levels->begin());
    Streak().Config().exp = 1;
    EXPECT_EQ(Streak().Level(), nullptr) << "below the first threshold";
    EXPECT_FALSE(Streak().IsShowIcon());
}

TEST_F(WinningStreakManagerTest, AnEntryStoresZeroAndOnlyItsWinRestoresTheCount)
{
    Streak().RefreshConfig(StreakJson(1));
    // Each round enters with the count so far, stores 0, and the win writes the entry count plus
    // one: 0 to 1, then 1 to 2.
    for (int win = 1; win <= 2; ++win) {
        Streak().SetEnterGameExp();
        EXPECT_EQ(SavedExp(), 0);
        Streak().GameWin();
        EXPECT_EQ(SavedExp(), win);
    }
    Streak().SetEnterGameExp();
    // The entry count is 2 although 0 is stored, so the tier at stake is still the one with
    // threshold 2.
    EXPECT_EQ(Streak().ActiveLevel()->index, 1) << "the tier of the count before the level";
    EXPECT_TRUE(Streak().IsActive()) << "tier 1 has bonuses at stake";
    EXPECT_EQ(SavedExp(), 0) << "the third level is lost or still played";

    // A kill during the level: the next run starts from the stored 0.
    Boot();
    // The level was never won, so the count of 2 kept for it in memory is lost with the restart.
    EXPECT_EQ(Streak().Config().exp, 0);
    EXPECT_EQ(Streak().ActiveLevel()->index, 0);
    EXPECT_FALSE(Streak().IsActive()) << "tier 0 has no bonuses";

    Streak().Config().exp = 2;
    Streak().SetEnterGameExp();
    Streak().GameWin();
    EXPECT_EQ(SavedExp(), 3);
    // A win after an entry while the event was closed counts from the last open entry.
    Streak().GameWin();
    // The win sets the count from the entry value instead of adding to it: the entry is still 2,
    // so a second win gives 3 again and not 4.
    EXPECT_EQ(SavedExp(), 3);
}

TEST_F(WinningStreakManagerTest, EditionsMergeAndTiersAreRenumbered)
{
    Streak().RefreshConfig(StreakJson(2, kNow + 100));
    EXPECT_EQ(Streak().Config().periods, 0) << "nothing stored and not yet open";
    Streak().RefreshConfig(StreakJson(2));
    // Entering at 5 and winning brings the count to 6, and the level entry stays on record for the
    // merge below.
    Streak().Config().exp = 5;
    Streak().SetEnterGameExp();
    Streak().GameWin();
    ASSERT_TRUE(Streak().ActiveLevel());

    // The incoming record carries a count of 0, which must not overwrite the player's 6; its new
    // start time is taken over.
    Streak().RefreshConfig(StreakJson(2, kNow - 50, 0));
    EXPECT_EQ(Streak().Config().exp, 6) << "the same edition keeps the count";
    EXPECT_EQ(Streak().Config().startTime, kNow - 50);
    EXPECT_TRUE(Streak().ActiveLevel());

    // A replacement takes the count from the incoming record and forgets the level entry, so a
    // later win cannot build on the old edition's count.
    Streak().RefreshConfig(StreakJson(1, kNow - 100, 1));
    EXPECT_EQ(Streak().Config().periods, 1) << "any other edition replaces, an older one too";
    EXPECT_EQ(Streak().Config().exp, 1);
    EXPECT_FALSE(Streak().ActiveLevel());
    EXPECT_EQ(Streak().EnterGameExp(), 0);

    // The tiers arrive as 2, 0, 1 with thresholds 4, 0, 2; after the merge position i must hold
    // index i and threshold 2 * i.
    Streak().RefreshConfig("{\"periods\": 3, \"startTime\": 0, \"endTime\": " + std::to_string(kNow + 10) +
                           ", \"openLevel\": \"0-99999\", \"levels\": [{\"index\": 2, \"exp\": 4}, {\"index\": 0, "
                           "\"exp\": 0}, {\"index\": 1, \"exp\": 2}]}");
    // Asserted rather than expected, because the loop below indexes three elements.
    ASSERT_EQ(Streak().Config().levels->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*Streak().Config().levels)[i].index, i);
        EXPECT_EQ((*Streak().Config().levels)[i].exp, 2 * i);
    }
    // Text that cannot be parsed is ignored and the stored edition stays.
    Streak().RefreshConfig("not a record");
    EXPECT_EQ(Streak().Config().periods, 3);
}

} // namespace
