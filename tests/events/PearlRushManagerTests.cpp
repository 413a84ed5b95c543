// The pearl rush's data and its exchange with the game server: the multiplier ladder with its saves and
// notifications, the first win's sign-up, the score reports, the icon test, the merge of a new edition,
// the rank rewards' texts, the player's place in the list and replies that arrive out of order or are
// not a success.
#include "tests/events/support/EventsFixture.h"

#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/NotifyConst.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

namespace {

using events_test::EventsTest;
using events_test::GameReply;
using events_test::Row;
using PearlRush::PearlRushConfig;

/// A notification 161: [isSave, old, target].
using MultipleChange = std::tuple<bool, int, int>;

// Each test gets a fresh fixture, while PearlRushManager itself is a singleton. Tests therefore
// set the edition and the player they need through StorePearl and JoinPearl, then read the result
// both in memory and through Saved.
class PearlRushManagerTest : public EventsTest {
protected:
    // kGroup takes the sign-up and kUpload the score reports, so counting requests per route tells
    // the two apart.
    static constexpr const char* kGroup = "/v2/activity/group";
    static constexpr const char* kUpload = "/v2/activity/uploadData";

    PearlRushManagerTest()
    {
        // Level 30 lies inside the "20-10000" range that PearlConfig opens, so the level alone
        // does not keep the player out.
        UserData::SetLevelPass(30);
        server.AddRoute(kGroup);
        server.AddRoute(kUpload);
        // The delegate captures this and appends to changes, so a test sees multiplier steps in
        // the order they were sent.
        NotificationController::Instance().RegisterNotify(
            NotifyConst::PearlRushMultipleChange, NotificationDelegate([this](const Notification& n) {
                // any_cast needs the exact stored type and at() needs three entries. A sender that
                // changes the type or number of the parameters makes this throw instead of
                // recording a wrong step.
                changes.emplace_back(std::any_cast<bool>(n.param.at(0)), std::any_cast<std::int32_t>(n.param.at(1)),
                                     std::any_cast<std::int32_t>(n.param.at(2)));
            }));
    }

    static PearlRushManager& Pearl() { return PearlRushManager::Instance(); }

    /// An open edition: from an hour ago for a week, entries closing a day before the end.
    static PearlRushConfig PearlConfig(std::int64_t id = 11)
    {
        // With the default times, entries close at six days from now and the edition ends at
        // seven. Tests that need a closed edition move forbiddenTime or endTime afterwards.
        PearlRushConfig config;
        config.activityId = id;
        config.activityName = "PearlRush";
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "20-10000";
        config.groupingConfig = "pearl-default";
        // Each text is a rank range, a hash, then item,count pairs split by semicolons. The second
        // text has no range and takes its place in the list as its rank, here 2.
        config.awards = std::vector<std::string>{"1-1#99991,500;99993,3600", "99991,300", "3-10#99991,100"};
        // Fills Awards from the awards texts, so it has to run after they are set; changing awards
        // later needs another call.
        PearlRushManager::ParseRankAward(config);
        return config;
    }
    static void StorePearl(const PearlRushConfig& config)
    {
        // Only the edition is replaced. The player's score, group and multiplier stay as the
        // previous step left them, which lets a test close an edition under a joined player.
        Pearl().PearlRushConfig() = config;
        Pearl().Save();
    }
    static void JoinPearl(std::int32_t score = 1, std::int32_t multiple = 2)
    {
        // A reference into the manager, so the assignments change the live player. A groupId other
        // than 0 is what makes the player joined; no request is sent. isGet is not touched here.
        PearlRush::PlayerDataPearlRush& player = Pearl().PlayerDataPearlRush();
        player.groupId = 77;
        player.level = "20";
        player.seq = 3;
        player.score = score;
        player.multiple = multiple;
        Pearl().Save();
    }
    static PearlRush::PearlRushData Saved()
    {
        // Reads the stored text instead of the manager's memory, so a value that was changed but
        // not saved shows up as a difference. EXPECT is used because ASSERT cannot return from a
        // function with a result.
        PearlRush::PearlRushData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(PearlRushManager::SaveKey, ""), saved));
        return saved;
    }
    /// The level run's entry step.
    static void EnterLevel()
    {
        // The order matters: the current multiplier is first taken in as the stake, then dropped
        // to 1 and saved. Swapped, the stake would be 1 for each level. With a stake of 4, a win
        // scores 4 and a level left without a win leaves the saved multiplier at 1.
        if (Pearl().IsOpenNotForbiddenTime(UserData::PlayLevel()) && Pearl().IsJoin()) {
            Pearl().SetEnterGameMultiple();
            Pearl().SetMultiple(1, true);
            Pearl().Save();
        }
    }
    void ServeList(const std::vector<Row>& rows, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        // The delay holds back the reply, not the request, so a test can let a later report be
        // answered first.
        server.Answer(kUpload, GameReply::Envelope(1, events_test::Standings(rows)).After(delay));
    }
    void ServeSignUp(bool withGroup = true)
    {
        // The group's seq of 5 differs from the 3 that JoinPearl writes, so finding 5 in the save
        // shows that the reply was stored.
        engine::Json data = engine::Json::object();
        data["list"] = events_test::Standings({{"me", 1, 1}});
        if (withGroup) {
            data["group"] = engine::Json{{"level", "20"}, {"seq", 5}, {"groupId", 77}};
        }
        server.Answer(kGroup, GameReply::Envelope(1, data));
    }

    // Cleared by the tests between cases, so that the first entry belongs to the step under test.
    std::vector<MultipleChange> changes;
};

// Runs entry and win for each rung and checks score, multiplier, save and notifications together,
// then a restart and a win after entries closed.
TEST_F(PearlRushManagerTest, AWonLevelScoresTheMultiplierTakenInAndClimbsTheLadder)
{
    struct Case {
        std::int32_t entered;
        std::int32_t gained;
        std::int32_t after;
        std::int32_t savedAfter;
        MultipleChange lastChange;
    };
    // Row {4, 4, 6, 6}: the entry keeps 4 as the stake and saves 1, the win takes the score from 5
    // to 9 and moves the multiplier to 6. The notification reads 1 to 6 because the entry had
    // already dropped it. At 10 the ladder ends and the win's last change is an unsaved 10 to 10.
    const Case cases[] = {
        {1, 1, 2, 2, {true, 1, 2}},        {2, 2, 4, 4, {true, 1, 4}},
        {4, 4, 6, 6, {true, 1, 6}},        {6, 6, 10, 10, {true, 1, 10}},
        {10, 10, 10, 10, {false, 10, 10}}, {3, 3, 1, 1, {true, 3, 1}} /* off the ladder: no step */,
    };
    StorePearl(PearlConfig());
    ServeList({{"me", 1, 1}});
    // Bound by reference, so points sent during the loop appear in it.
    const std::vector<int>& exps = Listen(NotifyConst::PearlRushExpChange);
    for (const Case& c : cases) {
        // Puts the score back to 5 and sets the stake for this row, so no row builds on the one
        // before.
        JoinPearl(5, c.entered);
        changes.clear();
        EnterLevel();
        EXPECT_EQ(Saved().playerDataPearlRush.multiple, 1) << c.entered << ": the entry saves 1";
        EXPECT_EQ(changes.at(0), (MultipleChange{true, c.entered, 1})) << c.entered;
        Pearl().GameWin();
        EXPECT_EQ(Pearl().PlayerDataPearlRush().score, 5 + c.gained) << c.entered;
        EXPECT_EQ(Pearl().GetMultiple(), c.after) << c.entered;
        EXPECT_EQ(Saved().playerDataPearlRush.multiple, c.savedAfter) << c.entered;
        EXPECT_EQ(Saved().playerDataPearlRush.score, 5 + c.gained) << c.entered;
        // From 3 the win scores 3 but the multiplier stays at the 1 set on entry, so there is no
        // ladder step to compare.
        if (c.entered != 3) {
            EXPECT_EQ(changes.back(), c.lastChange) << c.entered;
        }
        EXPECT_EQ(exps.back(), c.gained) << c.entered << ": 160 with the points";
        // Lets the report finish before the next row rewrites the player, so a late reply cannot
        // mix into it.
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(server.CountTo(kUpload), 6u) << "every scoring win reports";

    // x10 won, then a restart: the streak is still x10.
    JoinPearl(5, 10);
    EnterLevel();
    Pearl().GameWin();
    ASSERT_TRUE(Settle());
    // Drops the state in memory, and OnInit then brings back what was saved. The x10 returns
    // because the win stored it; the stake is not part of the save and falls back to 1.
    Pearl().ResetForNewRun();
    Pearl().OnInit();
    EXPECT_EQ(Pearl().GetMultiple(), 10);
    EXPECT_EQ(Pearl().GetEnterGameMultiple(), 1) << "in memory only";

    // A joined player's win after entries closed scores nothing, as after the end.
    PearlRushConfig closed = PearlConfig();
    // Only the entry deadline has passed; the end is still a week away. This separates the closing
    // of entries from the end of the edition.
    closed.forbiddenTime = kNow - 10;
    StorePearl(closed);
    JoinPearl(7, 4);
    // Called directly because EnterLevel first asks IsOpenNotForbiddenTime and might not take in
    // the stake. With 4 taken in, an unchanged score of 7 shows that the win itself was refused.
    Pearl().SetEnterGameMultiple();
    Pearl().GameWin();
    EXPECT_EQ(Pearl().PlayerDataPearlRush().score, 7);
    EXPECT_EQ(Pearl().GetMultiple(), 4);
}

// Follows one player from outside the rush to the third win: the first win goes to the group
// route, the later ones to the upload route.
TEST_F(PearlRushManagerTest, TheFirstWinSignsUpAndTheNextWinsReportTheScore)
{
    // Name and head are set before the win because the sign-up request carries them.
    UserData::SetUserName("Diver");
    UserData::SetHeadID(4);
    StorePearl(PearlConfig());
    Pearl().OnInit();
    ServeSignUp();
    ServeList({{"me", 3, 1}});
    const std::vector<int>& exps = Listen(NotifyConst::PearlRushExpChange);
    // The player has no group yet, so this win signs up. The score, save and multiplier checks
    // stand before Settle to show that they do not wait for the reply.
    Pearl().GameWin();
    EXPECT_EQ(Pearl().PlayerDataPearlRush().score, 1);
    EXPECT_EQ(Saved().playerDataPearlRush.multiple, 2) << "saved before the request";
    EXPECT_EQ(changes, (std::vector<MultipleChange>{{true, 1, 2}}));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(exps.empty()) << "no 160 for the sign-up";
    EXPECT_EQ(server.CountTo(kUpload), 0u) << "no report for the sign-up";
    ASSERT_TRUE(Pearl().IsJoin());
    EXPECT_EQ(Saved().playerDataPearlRush.seq, 5);
    // No upload has been made at this point, so the rank can only come from the list inside the
    // sign-up reply.
    EXPECT_EQ(Pearl().GetMyRanking(), 1) << "the sign-up's list";

    const engine::Json signUp = server.RequestsTo(kGroup).at(0).JsonBody();
    const PearlRushConfig& config = Pearl().PearlRushConfig();
    // The whole object is compared, so an added or missing field fails as well as a wrong value.
    // minStageId is the lower bound of openLevel, mapping is groupingConfig, and headId travels as
    // text.
    const engine::Json expected = {{"activityId", 11},
                                   {"activityName", "PearlRush"},
                                   {"endTime", config.endTime},
                                   {"forbiddenTime", config.forbiddenTime},
                                   {"groupNum", 50},
                                   {"mapping", "pearl-default"},
                                   {"minStageId", 20},
                                   {"stage", 1},
                                   {"stageId", 100},
                                   {"startTime", config.startTime},
                                   {"winNum", 0},
                                   {"userId", "me"},
                                   {"photoFrameId", "1"},
                                   {"nickName", "Diver"},
                                   {"headId", "4"},
                                   {"badgeId", 0},
                                   {"passVip", 0},
                                   {"progress", 1},
                                   {"stageNum", 0}};
    EXPECT_EQ(signUp, expected) << engine::DumpJson(signUp);

    // The sign-up left the multiplier at 2. The first pass scores 2 and moves it to 4, the second
    // scores 4 and moves it to 6, giving totals of 3 and then 7.
    for (int win = 0; win < 2; ++win) {
        EnterLevel();
        Pearl().GameWin();
        ASSERT_TRUE(Settle());
    }
    const auto reports = server.RequestsTo(kUpload);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].JsonBody()["progress"], 3);
    const engine::Json last = reports[1].JsonBody();
    EXPECT_EQ(last["progress"], 7) << "1 + 2 + 4";
    // Checks chosen fields only. Group, seq and level come from the sign-up reply, and winNum and
    // stageId differ from the values the sign-up sent.
    for (const auto& [key, value] : std::vector<std::pair<const char*, engine::Json>>{{"stage", 1},
                                                                                      {"groupNum", 50},
                                                                                      {"winNum", 1},
                                                                                      {"flag", true},
                                                                                      {"groupId", 77},
                                                                                      {"seq", 5},
                                                                                      {"level", "20"},
                                                                                      {"nickName", "Diver"},
                                                                                      {"stageId", 0},
                                                                                      {"stageNum", 0}}) {
        EXPECT_EQ(last[key], value) << key;
    }
    EXPECT_EQ(Pearl().GetMultiple(), 6);

    // With false the report carries the same score but a false flag, so the server can tell it
    // from a win.
    Pearl().ReportMy(false, nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.RequestsTo(kUpload).back().JsonBody()["flag"], false);
    EXPECT_EQ(server.RequestsTo(kUpload).back().JsonBody()["progress"], 7) << "the panel's report, score unchanged";
}

// Covers a server error, a lost connection, a reply with a list but no group, and a group that is
// not an object. None of them may leave the player half joined.
TEST_F(PearlRushManagerTest, ASignUpThatFailsOrHasNoGroupLeavesThePlayerOutAndTheNextWinStartsAgain)
{
    StorePearl(PearlConfig());
    const GameReply replies[] = {GameReply::Status(500, "busy"), GameReply::Dropped(),
                                 GameReply::Envelope(1, engine::Json{{"list", events_test::Standings({})}}),
                                 GameReply::Envelope(1, engine::Json{{"group", "x"}})};
    for (const GameReply& reply : replies) {
        server.Answer(kGroup, reply);
        // A leftover score of 4 makes the reset visible: had the win added to it, the result would
        // be 5 instead of 1.
        Pearl().PlayerDataPearlRush().score = 4;
        Pearl().GameWin();
        ASSERT_TRUE(Settle()) << reply.body;
        EXPECT_FALSE(Pearl().IsJoin()) << reply.body;
        EXPECT_EQ(Pearl().PlayerDataPearlRush().score, 1) << reply.body << ": starts again from 1";
        EXPECT_FALSE(Pearl().NewSailingData().has_value()) << reply.body;
    }
    EXPECT_EQ(server.CountTo(kGroup), 4u);

    // Entries closed: no sign-up and nothing changes.
    PearlRushConfig closed = PearlConfig();
    closed.forbiddenTime = kNow - 10;
    StorePearl(closed);
    Pearl().PlayerDataPearlRush().score = 4;
    Pearl().GameWin();
    // Asks for the sign-up without a win, to show that it refuses closed entries by itself. The
    // count staying at 4 covers both calls.
    Pearl().SignUpMy(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kGroup), 4u);
    EXPECT_EQ(Pearl().PlayerDataPearlRush().score, 4);
}

// The list is replaced by arrival, not by the order of sending, and only by a reply that carries
// one.
TEST_F(PearlRushManagerTest, TheLastReplyToArriveSetsTheListAndAFailureKeepsIt)
{
    StorePearl(PearlConfig());
    JoinPearl(3, 2);
    ServeList({{"A", 9, 1}, {"me", 3, 2}}, std::chrono::milliseconds(400));
    Pearl().ReportMy(true, nullptr);
    // Waits until the first request has reached the server before the answer is swapped. Otherwise
    // the slow answer could be replaced before the first report used it.
    ASSERT_TRUE(PumpUntil([&] { return server.CountTo(kUpload) == 1; }));
    ServeList({{"me", 12, 1}});
    Pearl().ReportMy(true, nullptr);
    ASSERT_TRUE(Settle());
    // The slow list puts the player second and the quick one first, so a rank of 2 shows which
    // reply was applied last.
    EXPECT_EQ(Pearl().GetMyRanking(), 2) << "the slow first reply arrived last";

    server.Answer(kUpload, GameReply::Envelope(1, engine::Json{{"groupId", 77}}));
    Pearl().ReportMy(true, nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Pearl().NewSailingData()->Rows().size(), 2u) << "a list-less reply replaces nothing";

    Pearl().PlayerDataPearlRush().groupId = 0;
    // Empties the request record, so the zero below counts this call alone.
    server.ClearRequests();
    Pearl().ReportMy(true, nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kUpload), 0u) << "not joined: nothing is sent";
}

// Two tables: when the icon shows, and which edition survives when the server sends a config. Both
// depend on whether the player joined and whether the reward was taken.
TEST_F(PearlRushManagerTest, TheIconAndANewEditionFollowTheJoinAndTheReward)
{
    struct IconCase {
        const char* name;
        std::int64_t forbidden; // relative to now
        std::int64_t end;
        bool joined;
        bool isGet;
        bool shown;
    };
    // Between the entry deadline and the end only a joined player sees the icon; after the end it
    // stays until isGet is set.
    const IconCase icons[] = {
        {"open, not joined", 100, 200, false, false, true},
        {"entries closed, not joined", -100, 200, false, false, false},
        {"entries closed, joined", -100, 200, true, false, true},
        {"over, reward pending", -200, -100, true, false, true},
        {"over, reward taken", -200, -100, true, true, false},
    };
    for (const IconCase& c : icons) {
        PearlRushConfig config = PearlConfig();
        config.forbiddenTime = kNow + c.forbidden;
        config.endTime = kNow + c.end;
        Pearl().PearlRushConfig() = config;
        // Clears the group and the reward flag of the row before; without this a row for a player
        // who has not joined would inherit groupId 77.
        Pearl().PlayerDataPearlRush() = {};
        if (c.joined) {
            JoinPearl();
        }
        Pearl().PlayerDataPearlRush().isGet = c.isGet;
        EXPECT_EQ(Pearl().IsShowIcon(), c.shown) << c.name;
    }

    struct MergeCase {
        const char* name;
        std::int64_t stored;
        std::int64_t server;
        bool joined;
        bool isGet;
        std::int64_t idAfter;
        bool fresh;
    };
    // A higher id replaces the stored edition unless a joined player's reward is still pending. An
    // equal or lower id leaves the stored one in place.
    const MergeCase merges[] = {
        {"same edition", 11, 11, true, false, 11, false},
        {"newer, joined, reward pending: held", 11, 12, true, false, 11, false},
        {"newer, joined, reward taken", 11, 12, true, true, 12, true},
        {"newer, never joined", 11, 12, false, false, 12, true},
        {"older", 12, 11, true, false, 12, false},
        {"none stored, open", 0, 11, false, false, 11, false},
    };
    for (const MergeCase& c : merges) {
        // Resets the manager and overwrites the saved text, so the previous row's edition does not
        // take part in the merge.
        Pearl().ResetForNewRun();
        EncryptSet::SetString(PearlRushManager::SaveKey, "");
        if (c.stored != 0) {
            Pearl().PearlRushConfig() = PearlConfig(c.stored);
        }
        if (c.joined) {
            JoinPearl(9, 4);
        }
        Pearl().PlayerDataPearlRush().isGet = c.isGet;
        changes.clear();
        PearlRushConfig remote = PearlConfig(c.server);
        // Drops the parsed rewards from the incoming config. The three entries expected below then
        // have to be parsed from its texts or belong to the edition that was kept.
        remote.Awards.reset();
        Pearl().RefreshConfig(engine::ToJsonText(remote));
        EXPECT_EQ(Pearl().PearlRushConfig().activityId, c.idAfter) << c.name;
        EXPECT_EQ(Saved().pearlRushConfig.activityId, c.idAfter) << c.name << ": always saved";
        ASSERT_TRUE(Pearl().PearlRushConfig().Awards.has_value()) << c.name;
        EXPECT_EQ(Pearl().PearlRushConfig().Awards->size(), 3u) << c.name;
        // A fresh edition starts the player over and announces 1 to 1 without a save, even where
        // the old multiplier was 4. Taking the first edition with none stored sends no change.
        if (c.fresh) {
            EXPECT_EQ(Pearl().PlayerDataPearlRush().score, 0) << c.name;
            EXPECT_FALSE(Pearl().PlayerDataPearlRush().isGet) << c.name;
            EXPECT_EQ(changes, (std::vector<MultipleChange>{{false, 1, 1}})) << c.name;
        } else {
            EXPECT_TRUE(changes.empty()) << c.name;
        }
        // The held edition is ended in the past, so its reward becomes due while the player's
        // score of 9 is kept.
        if (std::string(c.name).starts_with("newer, joined, reward pending")) {
            EXPECT_EQ(Pearl().PearlRushConfig().endTime, kNow - 1000) << c.name << ": the old one ends";
            EXPECT_EQ(Pearl().PlayerDataPearlRush().score, 9) << c.name;
        }
    }
}

// Parses well-formed and broken reward texts, looks up ranks in the result, then checks the
// player's own place in a served list.
TEST_F(PearlRushManagerTest, RankRewardsParseLenientlyAndTheFirstMatchingRangeCounts)
{
    PearlRushConfig config;
    config.awards = std::vector<std::string>{
        "1-1#99991,500;99993,3600", "99991,300", "3-10#99991,100", "a#b#c", "x-9#7,q", "2-3#5,5"};
    PearlRushManager::ParseRankAward(config);
    ASSERT_TRUE(config.Awards.has_value());
    struct Expected {
        std::int32_t min, max;
        std::vector<std::pair<int, int>> items;
    };
    // Parts that are not numbers read as 0: "x-9#7,q" becomes ranks 0 to 9 with item 7, count 0.
    // "a#b#c" becomes 0 to 0 without items. Broken texts keep their entry, so the positions of the
    // later ones do not shift.
    const Expected expected[] = {{1, 1, {{99991, 500}, {99993, 3600}}},
                                 {2, 2, {{99991, 300}}},
                                 {3, 10, {{99991, 100}}},
                                 {0, 0, {}},
                                 {0, 9, {{7, 0}}},
                                 {2, 3, {{5, 5}}}};
    ASSERT_EQ(config.Awards->size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PearlRush::RankAward& award = (*config.Awards)[i];
        EXPECT_EQ(award.RankMin, expected[i].min) << i;
        EXPECT_EQ(award.RankMax, expected[i].max) << i;
        std::vector<std::pair<int, int>> items;
        for (const AwardInfo& item : award.Items) {
            items.emplace_back(item.ItemId, item.ItemNum);
        }
        EXPECT_EQ(items, expected[i].items) << i;
    }
    Pearl().PearlRushConfig() = config;
    struct RankCase {
        std::int32_t rank;
        std::optional<int> firstCount; // none: no reward
    };
    // Ranks 2 and 3 also fall in the later ranges 0-9 and 2-3, so 300 and 100 show that the search
    // stops at the first match. Rank 12 lies outside every range.
    for (const RankCase& c : {RankCase{1, 3600}, RankCase{2, 300}, RankCase{3, 100}, RankCase{12, std::nullopt},
                              RankCase{0, std::nullopt}}) {
        const auto items = Pearl().GetAwardsByRank(c.rank);
        if (!c.firstCount) {
            // Rank 0 meets the range 0-0, which has no items.
            EXPECT_TRUE(!items || items->empty()) << c.rank;
        } else {
            ASSERT_TRUE(items.has_value()) << c.rank;
            // Looks at the last item of the range, which for rank 1 is the 3600 and not the 500.
            EXPECT_EQ(items->back().ItemNum, *c.firstCount) << c.rank << ": the first range that holds it";
        }
    }
    // Unlike GetAwardsByRank, this takes a zero-based position in the texts: 1 gives the second
    // text, and 6 is one past the last of the six.
    EXPECT_EQ(Pearl().GetRewardByRank(1), "99991,300");
    EXPECT_EQ(Pearl().GetRewardByRank(6), std::nullopt);

    config.awards->clear();
    PearlRushManager::ParseRankAward(config);
    EXPECT_TRUE(config.Awards->empty()) << "an emptied list empties the parsed one";

    // The player's place: 12th of 50.
    std::vector<Row> rows;
    for (int i = 0; i < 50; ++i) {
        // Index 11 is the player, which gives rank 12 and a score of 100 - 11 = 89.
        rows.push_back({i == 11 ? "me" : "R" + std::to_string(i), 100 - i, i + 1});
    }
    StorePearl(PearlConfig());
    JoinPearl();
    ServeList(rows);
    Pearl().ReportMy(false, nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Pearl().GetMyRanking(), 12);
    EXPECT_EQ(Pearl().GetMyRankingItemData()->progress, 89);
    Pearl().ClearRankListData();
    // Without a list the rank is 0 and the row pointer is null, so callers must test for both.
    EXPECT_EQ(Pearl().GetMyRanking(), 0);
    EXPECT_EQ(Pearl().GetMyRankingItemData(), nullptr);
}

} // namespace
