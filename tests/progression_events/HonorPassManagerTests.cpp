// The honour pass's rules: points from wins, the merge of a server season into the stored one, what
// counts as a waiting reward, the premium track, the automatic opening once a season, the panel's point
// steps, and claims that grant exactly once, also across a kill.
#include "tests/progression_events/support/PassTowerFixture.h"
#include "tests/services/support/KillHarness.h"

#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/AppMessenger.h"
#include "home/EnergyController.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "rewards/DialogInfo.h"
#include "services/RemoteConfig.h"
#include "shop/PurchaseManager.h"

#include "engine/sdk/Sdks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pass_tower_test::PassTowerTest;

using HonorPassTest = PassTowerTest;

// The score and the pending points are separate results: WinScore can be 6 while nothing is added
// to waitAddExp, as at the last level. Each case checks both, together with the saved copy and the
// notification.
TEST_F(HonorPassTest, AWinEarnsOneOrTwiceTheHardnessWhileOpenAndNothingAtTheLastLevel)
{
    // Only level 31 has a hardness here. Its win scores 2 * 3 = 6, while level 32 is not in the
    // list and falls back to 1.
    RemoteConfig::LevelHardLevels = {{31, 3}};
    struct Case {
        const char* name;
        bool open;
        std::int32_t myLevel;
        std::int32_t level;
        std::int32_t score;
        std::int32_t pending;
        std::vector<int> heard;
    };
    // The closed season scores 1 even on level 31, so the hardness counts only while the season is
    // open. In both cases that add nothing, no notification is sent either.
    const Case cases[] = {
        {"a hardness-3 level", true, 0, 31, 6, 6, {6}},
        {"a level without hardness", true, 0, 32, 1, 1, {1}},
        {"a closed season", false, 0, 31, 1, 0, {}},
        {"the last level", true, 2, 31, 6, 0, {}},
    };
    std::vector<int>& heard = Listen(NotifyConst::HonorPassExpChange);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HonorPassConfig season = PassSeason({2, 2});
        // Moving the end ten seconds into the past closes the season and leaves its levels as they
        // were.
        if (!c.open) {
            season.endTime = kNow - 10;
        }
        season.myLevel = c.myLevel;
        Pass().SetConfig(season);
        // Listen returns a reference to a list that keeps growing, so it is emptied after the
        // season is set and just before the win; what it then holds comes from GameWin alone.
        heard.clear();
        HonorPassManager::GameWin(c.level);
        EXPECT_EQ(HonorPassManager::WinScore(), c.score);
        EXPECT_EQ(Live().waitAddExp, c.pending);
        EXPECT_EQ(SavedPass().waitAddExp, c.pending) << "saved with the points";
        EXPECT_EQ(heard, c.heard);
    }
    // The season of the last case is still live here: two levels of 2 points with myLevel 2, so
    // there is no next level to show progress toward.
    EXPECT_EQ(Live().GetNextExpStr(), "Max/Max");
    EXPECT_EQ(Live().GetSchedule(), 1.0f);
}

// A merge compares periods. With equal periods the player's state stays and the server's settings
// are taken over; a lower number from the server is ignored.
TEST_F(HonorPassTest, MergesKeepTheSeasonTakeANewerOneOnlyWhenNothingWaitsAndIgnoreAnOlderOne)
{
    // The same season with one more level: progress, the purchase and every claim stay.
    HonorPassConfig stored = PassSeason({2, 2});
    // Every value differs from what a fresh season holds, so a merge that started again from the
    // server's copy would fail the checks below.
    stored.myLevel = 1;
    stored.myExp = 1;
    stored.waitAddExp = 3;
    stored.isBuy = true;
    stored.forbiddenTime = kNow + 86400;
    (*stored.passLevelConfig)[1].passAwards[0].isGet = true;
    (*stored.passLevelConfig)[1].passAwards[1].isGet = true;
    Pass().SetConfig(stored);
    // PassSeason makes level 0 plus one level for each number, so this season has four levels, 0
    // to 3, against the stored three. Its periods equal the stored ones, which makes this a merge
    // and not a replacement.
    HonorPassConfig server = PassSeason({2, 2, 3});
    server.sku = "pass_two";
    server.endTime = kNow + 100;
    server.newSkinId = 4;
    Pass().DataCheck(server);
    EXPECT_EQ(Live().myLevel, 1);
    EXPECT_EQ(Live().myExp, 1);
    EXPECT_EQ(Live().waitAddExp, 3);
    EXPECT_TRUE(Live().isBuy);
    EXPECT_EQ(Live().forbiddenTime, kNow + 86400) << "kept";
    EXPECT_EQ(Live().sku, "pass_two");
    EXPECT_EQ(Live().endTime, kNow + 100);
    EXPECT_EQ(Live().newSkinId, 4);
    ASSERT_EQ(Live().LevelCount(), 4);
    EXPECT_TRUE(Live().LevelAt(1)->passAwards[0].isGet);
    EXPECT_TRUE(Live().LevelAt(1)->passAwards[1].isGet);
    EXPECT_FALSE(Live().LevelAt(3)->passAwards[0].isGet) << "the new level starts unclaimed";
    // The merge is also written to the save, so a restart loads the longer season.
    EXPECT_EQ(SavedPass().LevelCount(), 4);

    // A level the server sends with one award cannot take the old claims: its own flags stand.
    HonorPassConfig oneAward = PassSeason({2, 2, 3});
    (*oneAward.passLevelConfig)[1].passAwards.resize(1);
    {
        engine::ScopedLogCapture log;
        Pass().DataCheck(oneAward);
        EXPECT_TRUE(log.Contains("level 1 lacks an award", engine::LogLevel::Warning));
    }
    // Claims are carried over per level and only when the award lists match. Level 1 was claimed
    // before this merge and is unclaimed after it, because the server's single award brings its
    // own flag.
    EXPECT_FALSE(Live().LevelAt(1)->passAwards[0].isGet);
    EXPECT_EQ(Live().LevelAt(1)->Award(1), nullptr) << "a missing award is absent";

    // An older season changes nothing.
    Pass().SetConfig(PassSeason({5}, 2));
    // Comparing the whole season as text catches a change in any field that is written out, not
    // only in the periods.
    const std::string before = engine::ToJsonText(Live());
    Pass().DataCheck(PassSeason({9}, 1));
    EXPECT_EQ(engine::ToJsonText(Live()), before);
}

// The same server season is offered twice. The first time an unclaimed reward holds it back, and
// the second time, after ClaimAllEnd, it replaces the old one.
TEST_F(HonorPassTest, ANewerSeasonWaitsForTheOldRewardsThenOpensTheNextSeasonAgain)
{
    HonorPassConfig old = PassSeason({2, 2});
    old.myLevel = 1; // level 1's free award is unclaimed
    Pass().SetConfig(old);
    // Marks the old season's automatic opening as done. The mark has to outlast the refused season
    // and go only when the new one is taken, or the old pass would open itself again.
    EncryptSet::SetString(HonorPassManager::TipKey, "1");
    Pass().DataCheck(PassSeason({3}, 2));
    EXPECT_EQ(Live().periods, 1) << "kept while a reward waits";
    // The refusal still changes the stored season: its end is set to 1000 seconds before now. It
    // can then earn nothing more, while its icon stays for as long as a reward waits.
    EXPECT_EQ(Live().endTime, kNow - 1000) << "and closed";
    EXPECT_FALSE(Live().IsOpen(0));
    EXPECT_TRUE(Live().IsShowIcon()) << "the icon shows for the waiting reward";
    EXPECT_EQ(EncryptSet::GetString(HonorPassManager::TipKey, ""), "1");

    // With myLevel 1 the claim covers levels 0 and 1: one 10011 from level 0 and one 10012 from
    // level 1. Afterwards IsNoReceive is false; despite its name, it is true while something waits
    // to be received.
    const HonorPassManager::RewardMap granted = Pass().ClaimAllEnd();
    EXPECT_FALSE(Live().IsNoReceive());
    Pass().DataCheck(PassSeason({3}, 2));
    EXPECT_EQ(Live().periods, 2) << "the new season replaces the old one";
    // Progress starts again from level 0 and is not carried from the old season, unlike in a merge
    // of equal periods.
    EXPECT_EQ(Live().myLevel, 0);
    EXPECT_EQ(EncryptSet::GetString(HonorPassManager::TipKey, "x"), "") << "so the pass opens once more";
    EXPECT_EQ(granted.at(10011), 1);
    EXPECT_EQ(granted.at(10012), 1);
}

TEST_F(HonorPassTest, WithNoSeasonStoredOnlyAnOpenOneIsTaken)
{
    struct Case {
        const char* name;
        bool open;
        std::int64_t periods;
    };
    for (const Case& c : {Case{"an open season", true, 5}, Case{"a closed season", false, 0}}) {
        SCOPED_TRACE(c.name);
        // A default season has periods 0, which stands for having none stored. Setting it on each
        // round keeps the first case's season from turning the second into a comparison of
        // periods.
        Pass().SetConfig(HonorPassConfig{});
        EncryptSet::SetString(HonorPassManager::TipKey, "1");
        HonorPassConfig server = PassSeason({2}, 5);
        if (!c.open) {
            // Only the level range is changed, so it is the player's level and not the dates that
            // keeps this season closed.
            server.openLevel = "40-50";
        }
        Pass().DataCheck(server);
        EXPECT_EQ(Live().periods, c.periods);
        EXPECT_EQ(EncryptSet::GetString(HonorPassManager::TipKey, ""), c.open ? "" : "1");
        EXPECT_EQ(SavedPass().periods, c.periods) << "saved either way";
    }
}

TEST_F(HonorPassTest, TextsThatDoNotReadChangeNothingOrStartWithoutASeason)
{
    Pass().SetConfig(PassSeason({2}));
    {
        engine::ScopedLogCapture log;
        // The closing brace is missing, so this text is not JSON at all; the merge stops before it
        // touches the stored season.
        Pass().RefreshConfig(std::string("{\"periods\": \"two\""));
        EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning));
    }
    EXPECT_EQ(Live().periods, 1);
    // Passes a parsed tree instead of text. Its periods are the same, so the two levels become
    // three by a merge.
    Pass().RefreshConfig(engine::Json::parse(engine::ToJsonText(PassSeason({2, 3}))));
    EXPECT_EQ(Live().LevelCount(), 3) << "the tree overload merges too";

    // This text is valid JSON, but myLevel is a list where a number is needed, so it fails only
    // when it is read into the season.
    EncryptSet::SetString(HonorPassManager::SaveKey, "{\"myLevel\": [1]}");
    {
        engine::ScopedLogCapture log;
        Pass().OnInit();
        EXPECT_TRUE(log.Contains("does not read", engine::LogLevel::Warning));
    }
    EXPECT_EQ(Live().periods, 0);
    EXPECT_FALSE(Live().IsNoReceive());
    EXPECT_EQ(Live().GetNextLevel(), -1);
    EXPECT_TRUE(Live().IsMax()) << "a season without levels earns nothing";
    // OnInit copies the save it could not read to a second key, so the player's data is not lost
    // when the empty season is saved over it.
    EXPECT_EQ(EncryptSet::GetString(HonorPassManager::BadSaveKey, ""), "{\"myLevel\": [1]}");
}

// IsNoReceive is followed through one season: an ad-gated award does not count, premium awards
// count once the track is bought, and so do pending points that are enough for the next level.
TEST_F(HonorPassTest, WaitingRewardsCountAdGatedAwardsOutAndPremiumOnesOnceBought)
{
    HonorPassConfig season = PassSeason({2, 2, 2});
    season.myLevel = 2;
    // All free awards are marked claimed first, so that the ad-gated one put into level 2 below is
    // the only free award left open.
    for (HonorPassLevelConfigItem& level : *season.passLevelConfig) {
        level.passAwards[0].isGet = true;
    }
    (*season.passLevelConfig)[2].passAwards[0] = {"10013,1", 1, std::nullopt, false};
    Pass().SetConfig(season);
    EXPECT_FALSE(Live().IsNoReceive()) << "an unclaimed ad-gated free award alone";

    Pass().BuyVipSuccess();
    EXPECT_TRUE(Live().LevelAt(0)->passAwards[1].isGet) << "level 0's premium award comes with the purchase";
    EXPECT_TRUE(Live().IsNoReceive()) << "the premium awards of levels 1 and 2";
    for (std::int32_t level : {1, 2}) {
        ASSERT_TRUE(Pass().ClaimAward(level, 1));
    }
    EXPECT_FALSE(Live().IsNoReceive());
    // Level 3 needs 2 points and myExp is 0, so 2 pending points just reach it. Its award counts
    // as waiting before the points have been applied.
    Live().waitAddExp = 2;
    EXPECT_TRUE(Live().IsNoReceive()) << "enough points for the next level";

    EXPECT_TRUE(HonorPassManager::IsVip());
    EXPECT_EQ(UserData::PassVip(), 6);
    // IsVip needs the purchase and an open season, level range included; IsPassVip looks at the
    // purchase and the dates only. Closing first the range and then the dates shows the two apart.
    Live().openLevel = "40-50";
    EXPECT_FALSE(HonorPassManager::IsVip()) << "bought, but the season is not open";
    EXPECT_TRUE(Live().IsPassVip()) << "the window alone";
    Live().endTime = kNow - 1;
    EXPECT_FALSE(Live().IsPassVip());
}

TEST_F(HonorPassTest, ThePremiumTrackSavesNotifiesAndGivesEightLives)
{
    Pass().SetConfig(PassSeason({2}));
    std::vector<std::uint32_t> heard;
    for (const std::uint32_t id : {NotifyConst::HonorPassUnlockAnimation, NotifyConst::RankingListRefresh}) {
        // The id is captured by value, because the loop variable is gone by the time the
        // notification arrives; the shared list is captured by reference, so that it records the
        // order across both ids.
        NotificationController::Instance().RegisterNotify(
            id, NotificationDelegate([&heard, id](const Notification&) { heard.push_back(id); }));
    }
    EnergyController& lives = EnergyController::Instance();
    // Takes away every life first, so the 8 checked below must come from the purchase and not from
    // lives already there.
    lives.bAddEnergy(-lives.m_nEnergy);
    Pass().BuyVipSuccess();
    EXPECT_EQ(heard,
              (std::vector<std::uint32_t>{NotifyConst::HonorPassUnlockAnimation, NotifyConst::RankingListRefresh}));
    EXPECT_EQ(lives.m_nEnergy, 8) << "the cap is 8 from now on";
    EXPECT_TRUE(SavedPass().isBuy);
    EXPECT_TRUE(SavedPass().LevelAt(0)->passAwards[1].isGet);
}

TEST_F(HonorPassTest, ThePassOpensItselfOnceASeason)
{
    Pass().OnInit();
    std::vector<std::string> next;
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::NextDialog),
                                           engine::Delegate<void()>([&next] { next.push_back("next"); }));
    // Plays one turn of the dialog queue: it broadcasts a CheckDialog for the pass and returns
    // whether a listener marked it as handled. The info lives on the stack, so it is valid only
    // during the broadcast.
    const auto check = [] {
        DialogInfo info(DialogType::HonorPass, 97);
        AppMessenger::Instance().Broadcast<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), &info);
        return info.Checked;
    };
    EXPECT_TRUE(check()) << "no season: marked and handed on";
    EXPECT_EQ(next.size(), 1u);
    Pass().DataCheck(PassSeason({2}));
    // With a season and no opening mark the panel opens and the mark is saved. NextDialog is not
    // sent yet, so the count stays at 1 and the queue waits for the panel.
    EXPECT_TRUE(check());
    EXPECT_EQ(HonorPassPannel::Openings(), (std::vector<bool>{true}));
    EXPECT_EQ(EncryptSet::GetString(HonorPassManager::TipKey, ""), "1");
    EXPECT_EQ(next.size(), 1u) << "the panel hands on when it closes";
    // The mark is now set, so this turn opens nothing and must send NextDialog itself; otherwise
    // the queue would stop here.
    check();
    EXPECT_EQ(HonorPassPannel::Openings().size(), 1u) << "not twice a season";
    EXPECT_EQ(next.size(), 2u);

    DialogInfo other(DialogType::TaskOpen, 10);
    AppMessenger::Instance().Broadcast<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), &other);
    EXPECT_FALSE(other.Checked) << "another dialog's turn is not the pass's";
}

TEST_F(HonorPassTest, PendingPointsApplyInStepsUpToEachLevel)
{
    HonorPassConfig season = PassSeason({2, 2, 3});
    season.waitAddExp = 5;
    Pass().SetConfig(season);
    std::vector<std::int32_t> steps;
    int levelUps = 0;
    // NextExpStep never goes past the next level. Of 5 points, 2 fill level 1, 2 fill level 2 and
    // 1 remains toward the 3 of level 3; then it returns 0 and the loop ends. ApplyExpStep returns
    // true when the step reached a level.
    while (const std::int32_t step = Live().NextExpStep()) {
        steps.push_back(step);
        levelUps += Live().ApplyExpStep(step) ? 1 : 0;
    }
    EXPECT_EQ(steps, (std::vector<std::int32_t>{2, 2, 1}));
    EXPECT_EQ(levelUps, 2);
    EXPECT_EQ(Live().myLevel, 2);
    EXPECT_EQ(Live().myExp, 1);
    EXPECT_EQ(Live().waitAddExp, 0);
    EXPECT_EQ(Live().GetNextExpStr(), "1/3");

    Live().myLevel = 3;
    Live().waitAddExp = 4;
    EXPECT_EQ(Live().NextExpStep(), 0) << "at the last level points stay pending";
}

TEST_F(HonorPassTest, AClaimGrantsReportsAndSavesOnceAndOnlyWhatMayBeClaimed)
{
    HonorPassConfig season = PassSeason({2, 2});
    season.myLevel = 2;
    Pass().SetConfig(season);
    // Starting from zero makes the count of 10012 equal to the number of grants.
    SetItem(10012, 0);
    ASSERT_TRUE(Pass().ClaimAward(1, 0));
    EXPECT_EQ(UserData::GetItemNum(10012), 1);
    EXPECT_TRUE(SavedPass().LevelAt(1)->passAwards[0].isGet);
    EXPECT_EQ(Reported("PassRewardGet"), (std::vector<std::string>{"0_1"}));

    engine::ScopedLogCapture log;
    // Each refusal has a different cause, and none may grant or report anything: the item count
    // and the number of reports are checked again after all three.
    EXPECT_FALSE(Pass().ClaimAward(1, 0)) << "claimed already";
    EXPECT_FALSE(Pass().ClaimAward(1, 1)) << "premium without the track";
    EXPECT_FALSE(Pass().ClaimAward(7, 0)) << "no such level";
    EXPECT_EQ(UserData::GetItemNum(10012), 1);
    EXPECT_EQ(Reported("PassRewardGet").size(), 1u);
}

// The totals cover reached levels and leave out claimed and ad-gated awards. The claim pays just
// those totals, yet it marks every award of every level, so nothing can hold back the next season.
TEST_F(HonorPassTest, TheEndTotalsLeaveAdGatedAwardsOutAndTheClaimMarksEverything)
{
    HonorPassConfig season = PassSeason({2, 2, 2});
    season.myLevel = 2;
    season.isBuy = true;
    (*season.passLevelConfig)[0].passAwards[1].isGet = true;
    (*season.passLevelConfig)[2].passAwards[0] = {"10013,1", 1, std::nullopt, false};
    Pass().SetConfig(season);
    HonorPassManager::RewardMap free;
    HonorPassManager::RewardMap pay;
    Pass().GetEndTotals(free, pay);
    EXPECT_EQ(free.size(), 2u);
    EXPECT_EQ(free.at(10011), 1);
    EXPECT_EQ(free.at(10012), 1) << "level 2's ad-gated award is left out";
    // Level 0's premium award is already marked as claimed, so levels 1 and 2 make up the total at
    // 100 each.
    EXPECT_EQ(pay.at(99991), 200) << "levels 1 and 2; level 3 is not reached";

    const std::int32_t coins = UserData::m_nCoin();
    Pass().ClaimAllEnd();
    EXPECT_EQ(UserData::m_nCoin(), coins + 200);
    const HonorPassConfig saved = SavedPass();
    // This includes level 3, which was not reached, and the ad-gated award, which was not paid.
    for (const HonorPassLevelConfigItem& level : *saved.passLevelConfig) {
        EXPECT_TRUE(level.passAwards[0].isGet && level.passAwards[1].isGet) << level.level;
    }
}

// The item and the claim mark must be saved in one commit. Apart, a kill between them would lose
// the award or let it be claimed twice.
TEST_F(HonorPassTest, AClaimAndItsMarkSurviveAKillAtEveryCommitTogether)
{
    HonorPassConfig season = PassSeason({2});
    season.myLevel = 1;
    Pass().SetConfig(season);
    SetItem(10012, 0);
    // This function stands for the restart after a kill: it drops the state in memory, then loads
    // the user data and the pass again from what was saved.
    services_test::KillHarness harness([] {
        UserData::ResetForNewRun();
        UserData::Init();
        HonorPassManager::Instance().Load();
    });
    harness.Seed();
    int given = 0;
    const int kills = harness.AtEveryCommit([] { return HonorPassManager::Instance().ClaimAward(1, 0); },
                                            [&](std::uint64_t k) {
                                                const bool marked = Live().LevelAt(1)->passAwards[0].isGet;
                                                const std::int32_t items = UserData::GetItemNum(10012);
                                                // Either both are there after the reload or neither
                                                // is; one without the other means they were
                                                // committed apart.
                                                EXPECT_EQ(items, marked ? 1 : 0) << "kill at commit " << k;
                                                given += marked ? 1 : 0;
                                            });
    EXPECT_GE(kills, 1);
    // At least one kill must find the claim saved. Without this the test would also pass if no
    // claim were ever kept.
    EXPECT_GT(given, 0);
    EXPECT_LT(given, kills + 1);
}

} // namespace

namespace {

using HonorPassPurchaseTest = pass_tower_test::PassTowerTest;

TEST_F(HonorPassPurchaseTest, ThePremiumTrackIsBoughtThroughTheStoreOnceAndOnlyOnCompletion)
{
    engine::sdk::Store& store = engine::sdk::Sdks::Current().GetStore();
    // Keeps the store from answering by itself, so each purchase stays pending until the test
    // raises its event.
    store.Script().result = engine::sdk::StoreResult::None;
    HonorPassConfig season = PassSeason({2});
    season.sku = "";
    Pass().SetConfig(season);
    EXPECT_EQ(Pass().PremiumPriceText(), "US$ 9.99");
    int shown = 0;
    ASSERT_TRUE(Pass().BuyPremium([&shown] { ++shown; }));
    EXPECT_EQ(PurchaseManager::Instance().PendingProduct(), "honor_pass") << "the pass entry's product without a sku";
    EXPECT_FALSE(Pass().BuyPremium([&shown] { ++shown; })) << "one purchase at a time";
    // A cancelled purchase also ends the pending state, otherwise the next BuyPremium would be
    // refused as a second one.
    store.Events().Cancelled.Invoke("honor_pass");
    EXPECT_FALSE(Live().isBuy);

    Live().sku = "pass_season_1";
    ASSERT_TRUE(Pass().BuyPremium([&shown] { ++shown; }));
    EXPECT_EQ(PurchaseManager::Instance().PendingProduct(), "pass_season_1");
    store.Events().Failed.Invoke("pass_season_1", "declined");
    EXPECT_FALSE(Live().isBuy);
    // The callback runs on completion only; the cancelled and the failed purchase have left the
    // count at 0.
    EXPECT_EQ(shown, 0);

    ASSERT_TRUE(Pass().BuyPremium([&shown] { ++shown; }));
    store.Events().Completed.Invoke("pass_season_1", "GPA.0001");
    EXPECT_TRUE(Live().isBuy);
    EXPECT_TRUE(SavedPass().isBuy);
    EXPECT_EQ(shown, 1);
    // Sends the same product and order id again, as a store may do. The callback must not run a
    // second time.
    store.Events().Completed.Invoke("pass_season_1", "GPA.0001");
    EXPECT_EQ(shown, 1) << "a repeated order changes nothing";
    EXPECT_FALSE(Pass().BuyPremium([&shown] { ++shown; })) << "owned already";
}

} // namespace
