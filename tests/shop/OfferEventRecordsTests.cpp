// The gift pack's and the three boxes' records: how a remote configuration merges with the stored one,
// the lamps a won level lights, the icon ring and bar, and the grants that commit with their marks.
#include "tests/shop/support/OfferEventsFixture.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/ScopedLogCapture.h"
#include "services/EncryptSet.h"

#include <gtest/gtest.h>

namespace offer_event_records_tests {

using shop_test::OfferEventsTest;

// Drives the gift pack and three-box managers without any screen: a configuration enters through
// DataCheck, RefreshConfig or the Config reference, and the checks read the live record and then
// what was stored. Both managers are singletons, so one table row leaves its state for the next;
// each row therefore installs its own starting edition before it acts. Grants are checked as
// differences from balances read beforehand.
class OfferEventRecordsTest : public OfferEventsTest {
protected:
    static GiftPackManager& Pack() { return GiftPackManager::Instance(); }
    static ThreeBoxManager& Boxes() { return ThreeBoxManager::Instance(); }
};

TEST_F(OfferEventRecordsTest, AGiftPackConfigurationAlwaysReplacesTheStoredOneAndOnlyALargerIdResetsTheBuy)
{
    struct Case {
        const char* name;
        std::int64_t server;
        bool doneAfter;
    };
    const Case cases[] = {
        {"same id with new times: bought stays", 3, true},
        {"a larger id: a new edition, not bought", 4, false},
        {"a smaller id: the configuration is taken, bought stays", 2, true},
    };
    for (const Case& c : cases) {
        Pack().DataCheck(GiftPack(3));
        // The second row leaves edition 4 with its buy cleared, so the mark is set again here;
        // otherwise the third row could not show it surviving.
        Pack().PurchaseDone();
        // Rewards and end time differ from the stored copy, so even with the same id the checks
        // can tell which configuration won.
        GiftPackConfig server = GiftPack(c.server, "99991,1");
        server.endTime = kNow + 5;
        Pack().RefreshConfig(engine::ToJsonText(server));
        EXPECT_EQ(Pack().GiftPackData().IsDone, c.doneAfter) << c.name;
        EXPECT_EQ(Pack().GiftPackConfig().activityId, c.server) << c.name;
        EXPECT_EQ(Pack().GiftPackConfig().endTime, kNow + 5) << c.name;
        EXPECT_EQ(Pack().GiftPackConfig().rewards, "99991,1") << c.name;
        EXPECT_EQ(Pack().IsShowIcon(false), !c.doneAfter) << c.name;
        Pack().Load();
        EXPECT_EQ(Pack().GiftPackData().IsDone, c.doneAfter) << c.name << ": as saved";
        EXPECT_EQ(Pack().GiftPackConfig().activityId, c.server) << c.name << ": as saved";
    }
}

TEST_F(OfferEventRecordsTest, TheGiftPackGrantAddsRepeatedIdsAndMarksTheEditionBought)
{
    Pack().DataCheck(GiftPack(3));
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t lightning = UserData::GetItemNum(20001);
    const ItemCountMap awards = Pack().GetPurchaseAwards();
    ASSERT_EQ(awards.size(), 2u);
    // Iteration starts at 99991 although the other id, 20001, is smaller, so this map must not be
    // swapped for one sorted by ascending id.
    EXPECT_EQ(awards.begin()->first, 99991);
    EXPECT_EQ(awards.at(99991), 600);
    EXPECT_EQ(Pack().PackModel().GoogleItemId, "gift_pack");
    EXPECT_EQ(Pack().PackModel().Price, "4.99");

    Pack().GrantPurchase();
    EXPECT_EQ(UserData::m_nCoin(), coins + 600);
    EXPECT_EQ(UserData::GetItemNum(20001), lightning + 1);
    EXPECT_FALSE(Pack().IsShowIcon(false));
    Pack().Load();
    EXPECT_TRUE(Pack().GiftPackData().IsDone);

    // A closed edition shows no icon; a broken save starts anew and is kept aside.
    Pack().DataCheck(GiftPack(9));
    GiftPackConfig closed = GiftPack(9);
    // Edition 9 is taken open first, to leave the bought edition 3 behind; this copy differs only
    // in having ended ten seconds ago, so the time alone hides the icon.
    closed.endTime = kNow - 10;
    Pack().DataCheck(closed);
    EXPECT_FALSE(Pack().IsShowIcon(false));
    engine::ScopedLogCapture log;
    EncryptSet::SetString(GiftPackManager::SaveKey, "{broken");
    Pack().Load();
    EXPECT_EQ(Pack().GiftPackConfig().activityId, 0);
    EXPECT_EQ(EncryptSet::GetString(GiftPackManager::BadSaveKey, ""), "{broken");
}

TEST_F(OfferEventRecordsTest, ThreeBoxesMergeByPeriodsAndANewEditionWaitsForAReachedChest)
{
    struct Case {
        const char* name;
        std::int64_t stored; // 0: none stored
        std::int64_t server;
        bool serverOpen;
        std::int32_t lamps; // lamps collected in the stored edition
        bool firstOpened;
        std::int64_t periodsAfter;
        std::int32_t scoreAfter;
        bool endedNow; // the stored edition was closed at the clock
    };
    // The chests stand at 3, 6 and 10 lamps, so 4 lamps reach only the first and firstOpened alone
    // decides whether a reached chest is waiting. That is why the fourth row keeps edition 5 and
    // the fifth moves to 6 with no lamps.
    const Case cases[] = {
        {"none stored, the server copy open: taken", 0, 5, true, 0, false, 5, 0, false},
        {"none stored, the server copy closed: nothing", 0, 5, false, 0, false, 0, 0, false},
        {"same periods: times and chests from the server, lamps kept", 5, 5, true, 4, true, 5, 4, false},
        {"newer while a reached chest is unopened: the old edition ends now", 5, 6, true, 4, false, 5, 4, true},
        {"newer with every reached chest opened: replaced", 5, 6, true, 4, true, 6, 0, false},
        {"older: nothing changes", 5, 4, true, 4, false, 5, 4, false},
    };
    for (const Case& c : cases) {
        // Drops the edition the previous row left; the rows with nothing stored depend on it.
        Boxes().Config() = ThreeBoxConfig{};
        if (c.stored != 0) {
            ThreeBoxConfig stored = ThreeBoxes(c.stored);
            stored.score = c.lamps;
            (*stored.boxes)[0].isGet = c.firstOpened;
            Boxes().Config() = stored;
        }
        // The same edition re-sent with chest 3 removed and chest 4 added.
        ThreeBoxConfig server = ThreeBoxes(c.server);
        (*server.boxes)[2].id = 4;
        server.endTime = kNow + 777;
        if (!c.serverOpen) {
            server.openLevel = "500-1000";
        }
        Boxes().RefreshConfig(engine::ToJsonText(server));
        const ThreeBoxConfig& after = Boxes().Config();
        EXPECT_EQ(after.periods, c.periodsAfter) << c.name;
        EXPECT_EQ(after.score, c.scoreAfter) << c.name;
        if (c.endedNow) {
            EXPECT_EQ(after.endTime, kNow) << c.name;
            EXPECT_TRUE(after.IsShowIcon()) << c.name << ": the waiting chest keeps the icon";
            // The edition ended at exactly kNow, so the clock has to move past that second before
            // IsOpen is checked.
            driver->StepSeconds(1.1f);
            EXPECT_FALSE(after.IsOpen(0)) << c.name << ": a second later";
        }
        // Chests are matched by id: chest 1 keeps its opened mark, while the server's chest 4
        // takes the place of chest 3 and starts unopened.
        if (c.stored == 5 && c.server == 5) {
            EXPECT_EQ(after.endTime, kNow + 777) << c.name;
            EXPECT_TRUE((*after.boxes)[0].isGet) << c.name << ": opened follows the id";
            EXPECT_EQ((*after.boxes)[2].id, 4) << c.name;
            EXPECT_FALSE((*after.boxes)[2].isGet) << c.name;
        }
        // The stored text is parsed directly, without Load. The older-edition row expects 5 here
        // although the row before it saved 6 and its own edition 5 was only assigned in memory, so
        // RefreshConfig has to save even when it changes nothing.
        ThreeBoxConfig saved;
        const std::string text = EncryptSet::GetString(ThreeBoxManager::SaveKey, "");
        ASSERT_TRUE(engine::FromJsonText(text, saved)) << c.name;
        EXPECT_EQ(saved.periods, c.periodsAfter) << c.name << ": saved";
    }
}

TEST_F(OfferEventRecordsTest, LampsRingBarAndChestsFollowTheThresholds)
{
    Boxes().DataCheck(ThreeBoxes(1));
    for (int win = 0; win < 12; ++win) {
        Boxes().GameWin();
    }
    EXPECT_EQ(Boxes().Config().score, 10) << "lamps past the last chest are not counted";

    struct Row {
        std::int32_t lamps;
        bool firstOpened;
        float ring;
        bool redDot;
        // Lamps missing to the next chest above the count, whether or not lower ones are opened: 3
        // - 0, 6 - 4, 6 - 4 and 10 - 6.
        std::int32_t need;
    };
    const Row rows[] = {
        {0, false, 0.0f, false, 3},
        {4, false, 1.0f, true, 2},        // a reached chest waits: full ring
        {4, true, 1.0f / 3.0f, false, 2}, // (4 - 3) / (6 - 3)
        {6, true, 1.0f, true, 4},         // chest 2 reached, unopened; it counts as reached
    };
    for (const Row& r : rows) {
        ThreeBoxConfig config = ThreeBoxes(1);
        config.score = r.lamps;
        (*config.boxes)[0].isGet = r.firstOpened;
        Boxes().Config() = config;
        EXPECT_FLOAT_EQ(Boxes().GetStageProgress(), r.ring) << r.lamps;
        EXPECT_EQ(Boxes().CanGetReward(), r.redDot) << r.lamps;
        EXPECT_EQ(Boxes().GetNeedScore(), r.need) << r.lamps;
    }
    // Bar at 6 lamps: chest 2's stretch at its end value.
    EXPECT_FLOAT_EQ(Boxes().Config().BarFill({0.0f, 0.3f, 0.6f}, {0.3f, 0.6f, 1.0f}), 0.6f);
    // The loop's last row is still installed: 6 lamps and only chest 1 opened. An id no chest has,
    // such as 77, reads as Default.
    EXPECT_EQ(Boxes().GetBoxStatus(1), ThreeBoxStatus::Opened);
    EXPECT_EQ(Boxes().GetBoxStatus(2), ThreeBoxStatus::CanOpen);
    EXPECT_EQ(Boxes().GetBoxStatus(3), ThreeBoxStatus::Default);
    EXPECT_EQ(Boxes().GetBoxStatus(77), ThreeBoxStatus::Default);

    const std::int32_t coins = UserData::m_nCoin();
    // Chest 2 is exactly at its threshold of 6, which is enough. The three calls add 200 coins
    // once, since the repeated and the unreached chest are refused without a grant.
    EXPECT_TRUE(Boxes().OpenBox(2));
    EXPECT_FALSE(Boxes().OpenBox(2)) << "a chest opens once";
    EXPECT_FALSE(Boxes().OpenBox(3)) << "above the lamps collected";
    EXPECT_EQ(UserData::m_nCoin(), coins + 200);
    Boxes().Load();
    EXPECT_EQ(Boxes().GetBoxStatus(2), ThreeBoxStatus::Opened) << "saved with the grant";

    // A closed edition lights no lamp.
    ThreeBoxConfig closed = ThreeBoxes(1);
    // In an open edition the win below would raise the count from 0 to 1.
    closed.endTime = kNow - 1;
    Boxes().Config() = closed;
    Boxes().GameWin();
    EXPECT_EQ(Boxes().Config().score, 0);
}

} // namespace offer_event_records_tests
