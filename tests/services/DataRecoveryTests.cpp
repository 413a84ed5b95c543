// The data recovery against a loopback game server: what a record restores, the malformed records that
// must not stop the client, and that a record with an id is applied once.
#include "services/EncryptSet.h"
#include "services/HttpUtils.h"
#include "services/ItemConfig.h"
#include "services/UserData.h"
#include "tests/services/support/GameServerFixture.h"
#include "tests/services/support/KillHarness.h"

#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "rewards/CommomRewardPopTip.h"
#include "shell/AppArchitecture.h"
#include "shell/DebugEvents.h"
#include "shop/RemoveAdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using services_test::GameReply;
using services_test::LoopbackGameServer;

// Requests to this route are counted to tell whether a recovery led to a server exchange.
const std::string kTimeRoute = LoopbackGameServer::Path(RequestURLType::GetTimestamp);

// Each test serves a record, has the client fetch it and compares the player's state before and
// after. The level events, pass broadcasts and requests recorded here show the side effects, and
// they add up over a whole test.
class DataRecoveryTest : public services_test::GameServerTest {
protected:
    DataRecoveryTest()
    {
        BootProfile();
        StartClients(server.Config());
        // The level passed is one below the level played: 29 passed means 30 is being played.
        // Records name the play level.
        UserData::SetLevelPass(29); // playing level 30
        m_LevelEvents = AppArchitecture::Interface().RegisterEvent<EvtDebugLevelUpdate>(
            [this](const EvtDebugLevelUpdate& e) { levelEvents.push_back(e.Level); });
        AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::BattlePassStateChange),
                                               [this] { ++passBroadcasts; });
        Settle();
        // Drops what starting the clients has sent, so the counts in the tests begin at zero, in
        // step with the requests member.
        server.ClearRequests();
    }
    // The handler captures this fixture, so it must be gone before the fixture is.
    ~DataRecoveryTest() override { m_LevelEvents.Unsubscribe(); }

    // Serves the record, asks for it and waits until everything it started has ended.
    void Recover(const engine::Json& record)
    {
        server.ServeRecovery(record);
        Recover();
    }
    void Recover()
    {
        // The server keeps every request, so waiting for more than the known number means waiting
        // for this very one. Settle then lets the follow-up work end before the test looks. A
        // failed ASSERT leaves only this helper, not the calling test.
        HttpUtils::DataRecoveryRequest();
        ASSERT_TRUE(PumpUntil([&] { return server.CountTo(LoopbackGameServer::kRecoveryPath) > requests; }));
        ++requests;
        ASSERT_TRUE(Settle());
    }

    std::vector<std::int32_t> levelEvents;
    int passBroadcasts = 0;
    // Recovery requests already waited for. A test that clears the server's requests or sends a
    // recovery by another way would put this out of step and upset the next wait.
    std::size_t requests = 0;
    LoopbackGameServer server;

private:
    engine::EventHandle m_LevelEvents;
};

TEST_F(DataRecoveryTest, TheRequestNamesTheApp)
{
    // An empty record changes nothing, which leaves the request itself as the only thing to look
    // at.
    Recover(engine::Json::object());
    const auto asked = server.RequestsTo(LoopbackGameServer::kRecoveryPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "POST");
    EXPECT_EQ(asked[0].body, R"({"app":"AndroidGameName"})");
    EXPECT_EQ(asked[0].Header("countryCode"), "US");
}

TEST_F(DataRecoveryTest, ALevelEqualToThePlayLevelChangesNothing)
{
    const int ranks = HttpUtils::ReportRankDataCount();
    // The number behind the dash is the level to play; 30 is what 29 passed levels already give.
    Recover(engine::Json::parse(R"({"level": "5-30"})"));
    EXPECT_EQ(UserData::PassLevel(), 29);
    EXPECT_TRUE(levelEvents.empty());
    EXPECT_EQ(passBroadcasts, 0);
    EXPECT_EQ(server.CountTo(kTimeRoute), 0u) << "no exchange";
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), ranks);
}

TEST_F(DataRecoveryTest, ANewLevelIsRestoredAnnouncedExchangedAndReported)
{
    const int ranks = HttpUtils::ReportRankDataCount();
    // Play level 45 is stored as 44 passed. Each side effect must come exactly once.
    Recover(engine::Json::parse(R"({"level": "7-45"})"));
    EXPECT_EQ(UserData::PassLevel(), 44);
    EXPECT_EQ(UserData::PlayLevel(), 45);
    EXPECT_EQ(levelEvents, std::vector<std::int32_t>{45});
    EXPECT_EQ(passBroadcasts, 1);
    EXPECT_EQ(server.CountTo(kTimeRoute), 1u) << "a server exchange";
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), ranks + 1);
}

TEST_F(DataRecoveryTest, ItemsAreGrantedWithTheRewardListAndEmptyPiecesSkipped)
{
    const int stars = UserData::m_nStar();
    const int coins = UserData::m_nCoin();
    const int ranks = HttpUtils::ReportRankDataCount();
    // The doubled semicolon leaves an empty piece between the two items, which is passed over and
    // does not count as malformed. Here 99992 adds stars and 99991 adds coins.
    Recover(engine::Json::parse(R"({"prop": "99992,50;;99991,100"})"));
    EXPECT_EQ(UserData::m_nStar(), stars + 50);
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(CommomRewardPopTip::ShowCount(), 1);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Data Recovery");
    // Both items are shown in one pop-up, not one each.
    EXPECT_EQ(CommomRewardPopTip::LastRewards().size(), 2u);
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), ranks + 1) << "only the star grant's own upload, no level report";
}

TEST_F(DataRecoveryTest, StarsTakeOverTheRankingReportOfALevelChange)
{
    const int ranks = HttpUtils::ReportRankDataCount();
    Recover(engine::Json::parse(R"({"level": "1-40", "prop": "99992,5"})"));
    EXPECT_EQ(UserData::PlayLevel(), 40);
    // The star grant uploads the ranking by itself, so a level change in the same record must not
    // add a second report.
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), ranks + 1);

    const int again = HttpUtils::ReportRankDataCount();
    Recover(engine::Json::parse(R"({"level": "1-50", "prop": "99991,5"})"));
    EXPECT_EQ(UserData::PlayLevel(), 50);
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), again + 1) << "coins only: the level change reports";
}

TEST_F(DataRecoveryTest, AdvertsAreRemovedByTheTextOne)
{
    // The value is a text, and "0" must not be taken for a yes merely because the member is
    // present.
    Recover(engine::Json::parse(R"({"removeAds": "0"})"));
    EXPECT_FALSE(RemoveAdManager::Instance().IsAdRemoved());
    Recover(engine::Json::parse(R"({"removeAds": "1"})"));
    EXPECT_TRUE(RemoveAdManager::Instance().IsAdRemoved());
}

TEST_F(DataRecoveryTest, MalformedRecordsChangeWhatTheyCanAndNeverStopTheClient)
{
    struct Case {
        const char* name;
        const char* record;
        int coins;     // coins granted
        int playLevel; // play level afterwards
        const char* warning;
    };
    // Faults fall into two groups. A bad item list or a wrong shape refuses the whole record, so
    // even the good piece 99991,5 in front gives no coins. A level that cannot be used is only
    // left out, and the items beside it are still granted. A null warning means that none is
    // checked.
    const Case cases[] = {
        {"a repeated item id ends the recovery", R"({"prop": "99991,5;99991,6"})", 0, 30, nullptr},
        {"a piece that is not two integers ends it", R"({"prop": "99991,5;99992,x"})", 0, 30,
         "data recovery item is not"},
        {"a piece without a count", R"({"prop": "99991"})", 0, 30, "data recovery item is not"},
        {"a level that is no number changes no level", R"({"level": "5-abc", "prop": "99991,5"})", 5, 30,
         "data recovery level is not a level number"},
        {"a level without a dash", R"({"level": "31", "prop": "99991,1"})", 1, 30, nullptr},
        {"a level of 0", R"({"level": "x-0"})", 0, 30, nullptr},
        {"a record of the wrong shape", R"({"level": 31})", 0, 30, "data recovery reply does not map"},
    };
    for (const Case& c : cases) {
        // The cases share one player, so the level is put back each time, while coins pile up and
        // are compared with a fresh reading.
        UserData::SetLevelPass(29);
        const int coins = UserData::m_nCoin();
        const int ranks = HttpUtils::ReportRankDataCount();
        engine::ScopedLogCapture log;
        Recover(engine::Json::parse(c.record));
        EXPECT_EQ(UserData::m_nCoin(), coins + c.coins) << c.name;
        EXPECT_EQ(UserData::PlayLevel(), c.playLevel) << c.name;
        // No coins granted means that nothing of the record took effect, so there must be no
        // ranking report either.
        if (c.coins == 0) {
            EXPECT_EQ(HttpUtils::ReportRankDataCount(), ranks) << c.name;
        }
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.name;
        }
    }
    // The record inside would be worth 5 coins, so an unchanged count proves that the envelope's
    // code is looked at first.
    server.Answer(LoopbackGameServer::kRecoveryPath,
                  GameReply::Envelope(500, engine::Json::parse(R"({"prop": "99991,5"})")));
    const int coins = UserData::m_nCoin();
    // The variant without a record keeps the answer just set; passing a record would serve that
    // instead.
    Recover();
    EXPECT_EQ(UserData::m_nCoin(), coins) << "an error reply is a failure: nothing happens";
    // A success code with a text where the record object belongs; the client has to get through
    // this as well.
    server.Answer(LoopbackGameServer::kRecoveryPath, GameReply::Envelope(1, "text"));
    Recover();
    EXPECT_FALSE(EncryptSet::HasKey(HttpUtils::kDataRecoveryIdsKey)) << "no record with an id was applied";
}

TEST_F(DataRecoveryTest, ARecordWithAnIdIsAppliedOnce)
{
    const engine::Json record = engine::Json::parse(R"({"id": 7, "level": "2-20", "prop": "99991,100"})");
    // Starts below the record's level 20, so the first recovery has a level to restore.
    UserData::SetLevelPass(0);
    const int coins = UserData::m_nCoin();
    Recover(record);
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(UserData::PlayLevel(), 20);

    // With 24 levels passed the player is at 25; applying the record again would throw them back
    // to 20.
    UserData::SetLevelPass(24); // the player went on
    engine::ScopedLogCapture log;
    Recover(record);
    EXPECT_EQ(UserData::m_nCoin(), coins + 100) << "not granted again";
    EXPECT_EQ(UserData::PlayLevel(), 25) << "the level passed since is kept";
    EXPECT_EQ(levelEvents.size(), 1u);
    EXPECT_TRUE(log.Contains("data recovery 7 was applied already", engine::LogLevel::Warning));
    // The applied ids are kept as the text of a JSON array.
    EXPECT_EQ(EncryptSet::GetString(HttpUtils::kDataRecoveryIdsKey), "[7]");

    // A record that does not read is not marked: the same id sent again corrected is applied, once.
    Recover(engine::Json::parse(R"({"id": 8, "prop": "99991,1;99991,1"})"));
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(EncryptSet::GetString(HttpUtils::kDataRecoveryIdsKey), "[7]");
    Recover(engine::Json::parse(R"({"id": 8, "prop": "99991,1"})"));
    Recover(engine::Json::parse(R"({"id": 8, "prop": "99991,1"})"));
    // 100 coins from id 7 and a single one from id 8, although its corrected record was sent
    // twice.
    EXPECT_EQ(UserData::m_nCoin(), coins + 101);
    Recover(engine::Json::parse(R"({"id": 9, "prop": "99991,1"})"));
    EXPECT_EQ(UserData::m_nCoin(), coins + 102);
    EXPECT_EQ(EncryptSet::GetString(HttpUtils::kDataRecoveryIdsKey), "[7,8,9]");
}

TEST_F(DataRecoveryTest, ARecordWithoutAnIdIsAppliedEveryTime)
{
    const int coins = UserData::m_nCoin();
    // An id of 0 counts as no id, just like a missing one: both records pay 100 coins and nothing
    // is marked.
    Recover(engine::Json::parse(R"({"id": 0, "prop": "99991,100"})"));
    Recover(engine::Json::parse(R"({"prop": "99991,100"})"));
    EXPECT_EQ(UserData::m_nCoin(), coins + 200);
    EXPECT_FALSE(EncryptSet::HasKey(HttpUtils::kDataRecoveryIdsKey));
}

} // namespace

namespace {

// A record that does not read as a whole changes nothing at all, however far its good parts go, and
// is left unmarked; one that reads is applied whole.
TEST_F(DataRecoveryTest, ARecordIsReadWholeBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        std::string record;
        const char* warning;
    };
    std::string manyItems;
    // Gives 50001 different items, 100000 to 150000, one more than allowed. None repeats and 99991
    // lies outside the range, so the limit is the reason for refusal and not a duplicate.
    for (int i = 0; i <= 50000; ++i) {
        manyItems += std::to_string(100000 + i) + ",1;";
    }
    // The good parts stand in front of the fault, so a client that applied while reading would
    // already have changed something. Level 2147483646 still fits a 32-bit integer, so it is
    // refused for its size and not as unreadable.
    const Case refused[] = {
        {"a repeated item after adverts, a level and good items",
         R"({"id": 11, "removeAds": "1", "level": "1-40", "prop": "99991,5;99992,3;99991,6"})",
         "data recovery item 99991 is named twice"},
        {"an unreadable piece at the end", R"({"id": 12, "removeAds": "1", "level": "1-40", "prop": "99991,5;x"})",
         "data recovery item is not"},
        {"a level beyond the last one", R"({"id": 13, "level": "1-2147483646", "prop": "99991,5"})",
         "data recovery level 2147483646 is beyond the last level 100000"},
        {"more items than a recovery may name", R"({"id": 14, "prop": ")" + manyItems + R"(99991,5"})",
         "data recovery names more than 50000 items"},
    };
    for (const Case& c : refused) {
        UserData::SetLevelPass(29);
        const int coins = UserData::m_nCoin();
        const int stars = UserData::m_nStar();
        engine::ScopedLogCapture log;
        Recover(engine::Json::parse(c.record));
        EXPECT_EQ(UserData::m_nCoin(), coins) << c.name;
        EXPECT_EQ(UserData::m_nStar(), stars) << c.name;
        EXPECT_EQ(UserData::PlayLevel(), 30) << c.name;
        // Adverts, level events and pop-ups are not reset between the cases, so these checks also
        // cover the cases before.
        EXPECT_FALSE(RemoveAdManager::Instance().IsAdRemoved()) << c.name;
        EXPECT_TRUE(levelEvents.empty()) << c.name;
        EXPECT_EQ(CommomRewardPopTip::ShowCount(), 0) << c.name;
        EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.name;
        EXPECT_TRUE(log.Contains("is not applied and not marked", engine::LogLevel::Warning)) << c.name;
        // Had a refused id been marked, the corrected record below would be taken for one already
        // applied.
        EXPECT_FALSE(EncryptSet::HasKey(HttpUtils::kDataRecoveryIdsKey)) << c.name;
    }

    // Sent again corrected, the record applies whole, and once.
    const int coins = UserData::m_nCoin();
    // The same id 11 as the first refused record, now without the second 99991.
    const engine::Json fixed =
        engine::Json::parse(R"({"id": 11, "removeAds": "1", "level": "1-40", "prop": "99991,5;99992,3"})");
    Recover(fixed);
    Recover(fixed);
    // 5 and not 10, since the second delivery finds the id marked.
    EXPECT_EQ(UserData::m_nCoin(), coins + 5);
    EXPECT_EQ(UserData::PlayLevel(), 40);
    EXPECT_TRUE(RemoveAdManager::Instance().IsAdRemoved());
    EXPECT_EQ(EncryptSet::GetString(HttpUtils::kDataRecoveryIdsKey), "[11]");
}

} // namespace

namespace {

// Killed at any commit, a recovery is given with its mark or not at all; sent again after the new start,
// it then comes exactly once.
TEST_F(DataRecoveryTest, ARecoveryKilledAtAnyCommitIsGivenExactlyOnce)
{
    // Taken before any run, these are the base against which every kill is measured.
    const int coins = UserData::m_nCoin();
    const int picks = UserData::GetItemNum(10012);
    const std::string record = R"({"id": 21, "prop": "99991,5;10012,2"})";
    // Plays the new start: the user data held in memory is dropped and loaded again from what was
    // stored.
    services_test::KillHarness harness([] {
        UserData::ResetForNewRun();
        UserData::Init();
    });
    harness.Seed();
    int marked = 0;
    const int kills = harness.AtEveryCommit(
        [&] {
            // Called directly with the record's text, so no server or request takes part in the
            // runs that are killed.
            HttpUtils::ApplyDataRecovery(record);
            return EncryptSet::GetString(HttpUtils::kDataRecoveryIdsKey) == "[21]";
        },
        [&](std::uint64_t k) {
            // The mark decides what must be found: with it 5 coins and 2 items, without it
            // neither. Goods without a mark would be given twice, and a mark without goods would
            // lose them.
            const bool applied = EncryptSet::GetString(HttpUtils::kDataRecoveryIdsKey) == "[21]";
            marked += applied ? 1 : 0;
            EXPECT_EQ(UserData::m_nCoin(), coins + (applied ? 5 : 0)) << "kill at commit " << k;
            EXPECT_EQ(UserData::GetItemNum(10012), picks + (applied ? 2 : 0)) << "kill at commit " << k;
            HttpUtils::ApplyDataRecovery(record); // the server sends it again after the start
            // Both outcomes must end the same. A marked record adds nothing the second time, an
            // unmarked one is now given in full.
            EXPECT_EQ(UserData::m_nCoin(), coins + 5) << "kill at commit " << k;
            EXPECT_EQ(UserData::GetItemNum(10012), picks + 2) << "kill at commit " << k;
        });
    // Without a single kill the checks above might never have met an interrupted run.
    EXPECT_GE(kills, 1);
    EXPECT_GE(marked, 1) << "the finished run at least";
}

} // namespace
