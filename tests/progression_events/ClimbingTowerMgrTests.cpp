// The climbing tower's rules: targets and checkpoints over the reward floors, the floor held at level
// entry, wins and losses with the panel's animation flags, the merge by tower id, visibility with the
// package and the level range, and chest claims that grant once, also across a kill.
#include "tests/progression_events/support/PassTowerFixture.h"
#include "tests/services/support/KillHarness.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pass_tower_test::PassTowerTest;

using ClimbingTowerTest = PassTowerTest;

// Checks the rules through ClimbingTowerMgr alone, with no panel open. The sample tower has chests
// on floors 5, 10 and 20; tests reach a floor by played levels or by writing the record directly.
// curLevel is the floor reached, lastLevel the floor the panel starts from, and a claim makes its
// floor the checkpoint a loss falls back to. SavedTower reads the stored text instead of the live
// record, as the two differ on purpose during a level.
ClimbingTowerData SavedTower()
{
    ClimbingTowerData saved;
    EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(ClimbingTowerMgr::SaveKey, ""), saved));
    return saved;
}

TEST_F(ClimbingTowerTest, FiveWinsReachTheFirstChestWhoseClaimBecomesTheCheckpoint)
{
    JoinTower(SampleTower());
    // The target is a distance from the checkpoint, not a floor number: 5 - 0 here, and 10 - 5
    // after the claim, while GetNextRewardLv gives the floor itself.
    EXPECT_EQ(Tower().GetCurTarget(), 5);
    EXPECT_EQ(Tower().GetNextRewardLv(), 5);
    for (int win = 0; win < 5; ++win) {
        PlayTowerLevel(true);
    }
    EXPECT_EQ(Tower().Data().curLevel, 5);
    EXPECT_EQ(Tower().GetTempScore(), 5);
    EXPECT_TRUE(Tower().IsStageFinish());
    EXPECT_TRUE(Tower().IsLoseProgress());

    const std::int32_t coins = UserData::m_nCoin();
    const ClimbingTowerMgr::RewardMap granted = Tower().ClaimReward(5);
    // The result maps item id to amount; the same 100 shows up in the coins.
    EXPECT_EQ(granted.at(99991), 100);
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(Tower().GetLastRewardLv(), 5);
    EXPECT_EQ(Tower().Data().lastLevel, 5);
    EXPECT_EQ(Tower().GetCurTarget(), 5) << "10 - 5";
    EXPECT_EQ(Tower().GetCurProgress(), 0);
    EXPECT_FALSE(Tower().IsStageFinish());
    EXPECT_FALSE(Tower().IsLoseProgress());
    EXPECT_EQ(Reported("ClimbingTower"), (std::vector<std::string>{"5"}));
    // An empty map is the answer for a refused claim, both for a chest already taken and for a
    // floor that has none.
    EXPECT_TRUE(Tower().ClaimReward(5).empty()) << "claimed once";
    EXPECT_TRUE(Tower().ClaimReward(6).empty()) << "no chest there";
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(SavedTower().claimedList.size(), 1u);
}

TEST_F(ClimbingTowerTest, ALevelSavesTheCheckpointAtEntryAndTheRulesReadTheFloorReached)
{
    JoinTower(SampleTower());
    // Writing the floor stands in for five wins; the claim then makes 5 the checkpoint.
    Tower().Data().curLevel = 5;
    Tower().ClaimReward(5);
    Tower().AddProgress(3); // floor 8, checkpoint 5
    // Entering a level stores the checkpoint 5 while memory keeps floor 8. If the app dies during
    // the level, the next start reads 5, just as after a loss.
    Tower().SetEnterGameMultiple();
    Tower().SetMultiple();
    EXPECT_EQ(SavedTower().curLevel, 5) << "a level killed midway counts as lost";
    EXPECT_TRUE(Tower().IsLoseProgress()) << "the warning reads the floor held at entry";
    Tower().GameWin();
    // The win counts from the floor held at entry, 8 + 1 = 9, and writes it over the checkpoint
    // stored there.
    EXPECT_EQ(Tower().Data().curLevel, 9);
    EXPECT_EQ(SavedTower().curLevel, 9);

    // A loss after unshown wins: the drop starts from the floor reached.
    Tower().SetEnterGameMultiple();
    Tower().SetMultiple();
    Tower().GameLost();
    EXPECT_EQ(Tower().Data().curLevel, 5);
    // The claim had left this at 5 and no panel showed the climb since. The loss moves it to 9, so
    // the panel walks down from 9 to 5.
    EXPECT_EQ(Tower().Data().lastLevel, 9);
    EXPECT_TRUE(Tower().GetLoseAni());
    EXPECT_FALSE(Tower().GetWinAni());
    EXPECT_FALSE(Tower().IsLoseProgress());

    // A win after an unshown loss: the panel starts from the floor held at entry.
    PlayTowerLevel(true);
    // The unshown drop from 9 is forgotten: the panel starts at 5 and climbs to 6, and the lose
    // flag gives way to the win flag.
    EXPECT_EQ(Tower().Data().lastLevel, 5);
    EXPECT_EQ(Tower().Data().curLevel, 6);
    EXPECT_FALSE(Tower().GetLoseAni());
    EXPECT_TRUE(Tower().GetWinAni());
}

TEST_F(ClimbingTowerTest, NothingCountsWithoutJoiningTheReadyPackageOrTheLevelRange)
{
    // Each row plays one won level: floor is 1 if the win counted and 0 if not. A tower not joined
    // still shows its icon, as that is the way to join it.
    struct Case {
        const char* name;
        bool joined;
        bool ready;
        std::int32_t passed;
        // The lower bound itself is outside the range: with "10-100", 10 passed levels hide the
        // tower and 11 show it.
        const char* range;
        std::int32_t floor;
        bool shown;
    };
    const Case cases[] = {
        {"joined and ready", true, true, 30, "0-10000", 1, true},
        {"not joined", false, true, 30, "0-10000", 0, true},
        {"package not ready", true, false, 30, "0-10000", 0, false},
        {"10 passed of 10-100", true, true, 10, "10-100", 0, false},
        {"11 passed of 10-100", true, true, 11, "10-100", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClimbingTowerConfig config = SampleTower();
        config.openLevel = c.range;
        // Cleared before DataCheck, because the same tower id would otherwise keep the floor won
        // in the previous row.
        Tower().Data() = ClimbingTowerData{};
        Tower().DataCheck(config);
        Tower().Data().isJoined = c.joined;
        Tower().HotUpdateIsReady = c.ready;
        UserData::SetLevelPass(c.passed);
        PlayTowerLevel(true);
        EXPECT_EQ(Tower().Data().curLevel, c.floor);
        EXPECT_EQ(Tower().IsShowIcon(true), c.shown);
    }
}

TEST_F(ClimbingTowerTest, ATowerIsCompleteOnlyWhenItsTopIsReachedAndClaimed)
{
    JoinTower(SampleTower());
    for (const std::int32_t floor : {5, 10}) {
        Tower().Data().curLevel = floor;
        Tower().ClaimReward(floor);
    }
    Tower().Data().curLevel = 20;
    // Reaching the top is not enough: the icon must stay while the last chest waits, or the player
    // could not fetch it.
    EXPECT_FALSE(Tower().IsComplete()) << "reached, unclaimed";
    EXPECT_TRUE(Tower().IsShowIcon(true));
    EXPECT_TRUE(Tower().IsStageFinish());
    Tower().ClaimReward(20);
    EXPECT_TRUE(Tower().IsComplete());
    // With no chest left above, the next reward floor stays at 20 instead of falling to 0, so the
    // target is 20 - 20 = 0.
    EXPECT_EQ(Tower().GetNextRewardLv(), 20) << "the checkpoint on the top floor";
    EXPECT_EQ(Tower().GetCurTarget(), 0) << "every floor claimed";
    EXPECT_FALSE(Tower().IsShowIcon(false));
    PlayTowerLevel(true);
    EXPECT_EQ(Tower().Data().curLevel, 20) << "a complete tower is inert";
}

TEST_F(ClimbingTowerTest, AnEmptyTowerAndFloorsWithoutChestsReadAsNothing)
{
    Tower().DataCheck(TowerConfig({}));
    EXPECT_EQ(Tower().GetMaxLevel(), 0);
    EXPECT_EQ(Tower().GetNextRewardLv(), 0);
    EXPECT_EQ(Tower().GetCurTarget(), 0);
    EXPECT_TRUE(Tower().IsHaveRewardNotReceive());
    // Floor 3 has no chest; the lookups answer with an empty text and type 0 instead of failing.
    EXPECT_EQ(Tower().GetItemRewardByLv(3), "");
    EXPECT_EQ(Tower().GetItemBoxTypeByLv(3), 0);
    EXPECT_FALSE(Tower().IsRewardClaimedByLv(3));
}

TEST_F(ClimbingTowerTest, ANewTowerStartsAgainButTheSameTowerKeepsItsProgress)
{
    OpenPackage();
    JoinTower(SampleTower(3));
    Tower().Data().curLevel = 5;
    Tower().ClaimReward(5);
    Tower().SetFirst();

    // Same id with one more chest: the new list is taken over, so the top becomes 30, while floor,
    // claims and package stay.
    ClimbingTowerConfig changed = SampleTower(3);
    changed.rewardList.push_back({30, 5, "99991,900"});
    Tower().DataCheck(changed);
    EXPECT_TRUE(Tower().HotUpdateIsReady) << "the same tower keeps its package";
    EXPECT_EQ(Tower().Data().curLevel, 5);
    EXPECT_EQ(Tower().GetLastRewardLv(), 5);
    EXPECT_EQ(Tower().GetMaxLevel(), 30);

    // Another id clears the floor, the claims and the floor last shown, and brings the
    // introduction back, but carries the join over.
    Tower().DataCheck(SampleTower(4));
    EXPECT_EQ(Tower().Data().curLevel, 0);
    EXPECT_TRUE(Tower().Data().claimedList.empty());
    EXPECT_EQ(Tower().Data().lastLevel, 0);
    EXPECT_TRUE(Tower().IsFirst());
    EXPECT_TRUE(Tower().IsJoin()) << "joined in the earlier tower, joined now";
    EXPECT_EQ(SavedTower().config.activityId, 4);
}

TEST_F(ClimbingTowerTest, TextsThatDoNotReadChangeNothingOrGiveTheDefaultRecord)
{
    JoinTower(SampleTower());
    {
        engine::ScopedLogCapture log;
        // The id is text where a number is expected; the whole config is refused and the running
        // tower stays.
        Tower().RefreshConfig("{\"activityId\": \"x\"}");
        EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning));
    }
    EXPECT_EQ(Tower().Data().config.activityId, 3);

    // Valid JSON of the wrong shape, a list instead of an object. Load falls back to the default
    // record and keeps the unread text under BadSaveKey.
    EncryptSet::SetString(ClimbingTowerMgr::SaveKey, "[1, 2]");
    {
        engine::ScopedLogCapture log;
        Tower().Load();
        EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning));
    }
    EXPECT_EQ(Tower().Data().config.activityId, 0);
    EXPECT_TRUE(Tower().IsFirst());
    EXPECT_FALSE(Tower().IsJoin());
    EXPECT_EQ(EncryptSet::GetString(ClimbingTowerMgr::BadSaveKey, ""), "[1, 2]");
}

TEST_F(ClimbingTowerTest, AChestClaimAndItsCheckpointSurviveAKillAtEveryCommitTogether)
{
    JoinTower(SampleTower());
    Tower().Data().curLevel = 10;
    Tower().ClaimReward(5);
    Tower().Save();
    // Starting from zero, the item count shows directly how often the chest was granted.
    SetItem(10011, 0);
    // Rebuilds the state as a new run would: user data first, then the tower's record from the
    // save.
    services_test::KillHarness harness([] {
        UserData::ResetForNewRun();
        UserData::Init();
        ClimbingTowerMgr::Instance().Load();
    });
    harness.Seed();
    int given = 0;
    const int kills = harness.AtEveryCommit([] { return !ClimbingTowerMgr::Instance().ClaimReward(10).empty(); },
                                            [&](std::uint64_t k) {
                                                // Whichever commit the kill hits, the claimed mark,
                                                // the item and the checkpoint must agree: either
                                                // marked with 1 item and floor 10, or unmarked with
                                                // 0 items and floor 5.
                                                const bool marked = Tower().IsRewardClaimedByLv(10);
                                                EXPECT_EQ(UserData::GetItemNum(10011), marked ? 1 : 0) << k;
                                                EXPECT_EQ(Tower().Data().lastLevel, marked ? 10 : 5) << k;
                                                given += marked ? 1 : 0;
                                            });
    EXPECT_GE(kills, 1);
    // At least one run must end with the claim kept; otherwise the checks above would also pass if
    // nothing were ever granted.
    EXPECT_GT(given, 0);
    EXPECT_LT(given, kills + 1);
}

} // namespace
