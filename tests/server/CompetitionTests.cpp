// What the competitions' routes are built on: sign-up grouping that is idempotent per player, edition
// and stage (also across a restart and under concurrent sign-ups), simulated rivals that follow only
// from a seed and the clock, standings with their ties, and the rank list built from a competition's tables.
#include "server/competition/GroupStandings.h"
#include "server/competition/GroupStore.h"
#include "server/competition/RivalSimulator.h"
#include "server/competition/Standings.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using gameserver::GroupKey;
using gameserver::GroupShape;
using gameserver::GroupStore;

// Tests here reach the stored groups through server->Db() and take the time and the seed from the
// fixture's clock and seed, so a sign-up can be repeated with the same input. Restart() is called
// in the middle of a test to show which values come back from storage.
class CompetitionTest : public server_test::ServerTest {
protected:
    // Builds a new store on the current server's database at each call, so a test calls it again
    // after Restart() instead of going on with the store it had.
    GroupStore Groups() { return GroupStore(server->Db()); }
};

TEST_F(CompetitionTest, SignUpsAreIdempotentPerPlayerEditionAndStage)
{
    struct Step {
        const char* player;
        const char* edition;
        std::int64_t stage;
        std::int64_t playersPerGroup;
        /// Steps with the same label must land in the same group, others in other groups.
        const char* group;
        // Seats count from 0 within a group: C takes seat 0 of g5 and D takes seat 1.
        std::int64_t seat;
        // True for the sign-up that takes the seat, false when the same player asks again for the
        // same edition and stage.
        bool isNew;
    };
    // The order matters. C and D fill g5, which takes two players, so E has to open g6. D then
    // asks again and must still get seat 1 of g5, although a newer group with a free seat exists
    // by then.
    const Step steps[] = {
        {"A", "7", 1, 1, "g1", 0, true}, {"A", "7", 1, 1, "g1", 0, false}, // asked again
        {"B", "7", 1, 1, "g2", 0, true},                                   // a group of its own
        {"A", "8", 1, 1, "g3", 0, true},                                   // another edition
        {"A", "7", 2, 1, "g4", 0, true},                                   // another stage
        {"C", "9", 1, 2, "g5", 0, true}, {"D", "9", 1, 2, "g5", 1, true},  // two players share a group
        {"E", "9", 1, 2, "g6", 0, true}, {"D", "9", 1, 2, "g5", 1, false},
    };
    // Holds the group id first seen for each label. It outlives the restart below, so the second
    // pass compares against the ids given out before it.
    std::map<std::string, std::int64_t> groupIds;
    std::set<std::int64_t> distinct;
    const auto run = [&](const Step& step, GroupStore& groups) {
        GroupShape shape;
        shape.size = 5;
        shape.playersPerGroup = step.playersPerGroup;
        shape.level = "25";
        const gameserver::GroupSeat seat =
            groups.Join({"SailingRace", step.edition, step.stage}, step.player, shape, clock->NowMilliseconds(), seed);
        const std::string where = std::string(step.player) + " in " + step.edition + "/" + std::to_string(step.stage);
        EXPECT_EQ(seat.seat, step.seat) << where;
        EXPECT_EQ(seat.isNew, step.isNew) << where;
        EXPECT_EQ(seat.level, "25") << where;
        EXPECT_EQ(seat.size, 5) << where;
        // emplace leaves a known label's id alone, so known->second is the id from the label's
        // first step. For a new label the next check holds trivially, and the insert into distinct
        // does the work: it fails if another label already has this id.
        const auto [known, inserted] = groupIds.emplace(step.group, seat.groupId);
        EXPECT_EQ(known->second, seat.groupId) << where << " should be in " << step.group;
        if (inserted) {
            EXPECT_TRUE(distinct.insert(seat.groupId).second) << where << " should be in a new group";
        }
        // Each step runs a minute after the last, so a repeated sign-up carries a later time than
        // the first one. A store that rewrote the start on a repeat would show up in the createdMs
        // comparison at the end.
        clock->AdvanceSeconds(60);
    };
    GroupStore groups = Groups();
    for (const Step& step : steps) {
        run(step, groups);
    }

    // A restart keeps every group, its seed and its start.
    const gameserver::GroupSeat before = *groups.Find({"SailingRace", "7", 1}, "A");
    Restart();
    GroupStore reopened = Groups();
    for (const Step& step : steps) {
        // The steps are const and serve both passes, so a copy is changed: after the restart every
        // seat already exists and no sign-up may report a new one.
        Step again = step;
        again.isNew = false;
        run(again, reopened);
    }
    // Read after the replay, so the comparison covers both the restart and the nine repeated
    // sign-ups, which passed later times to Join.
    const gameserver::GroupSeat after = *reopened.Find({"SailingRace", "7", 1}, "A");
    EXPECT_EQ(after.seed, before.seed);
    EXPECT_EQ(after.createdMs, before.createdMs);
}

TEST_F(CompetitionTest, ConcurrentSignUpsOfOnePlayerTakeOneSeat)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and the vector is not
    // reallocated while they run.
    std::vector<std::int64_t> ids(16);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The index is captured by value because the loop goes on changing i. Everything else is
        // captured by reference and stays alive until the joins below.
        threads.emplace_back([&, i] {
            GroupStore groups(server->Db());
            ids[i] =
                groups.Join({"SoloRace", "1", 1}, "A", GroupShape{2, 1, "1"}, clock->NowMilliseconds(), seed).groupId;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()).size(), 1u);
    // Equal ids alone would not rule out the player being entered twice in the same group, so the
    // members are counted as well.
    EXPECT_EQ(GroupStore(server->Db()).Members(ids[0]).size(), 1u);
}

TEST_F(CompetitionTest, RivalsFollowOnlyTheirSeedAndTheClock)
{
    GroupStore groups = Groups();
    const gameserver::GroupSeat seat =
        groups.Join({"SailingRace", "7", 1}, "A", GroupShape{5, 1, "25"}, clock->NowMilliseconds(), seed);
    gameserver::RivalPace pace;
    pace.minStepSeconds = 300;
    pace.maxStepSeconds = 1500;
    pace.cap = 10;
    // Turns the rivals into lines of id, nickname, progress and time reached, so one comparison
    // covers every field and the order. A new simulator is built on each call, so equal results
    // can't come from state kept between calls. The four rivals are the five seats less the
    // player's.
    const auto standings = [&](std::uint64_t groupSeed, std::int64_t at) {
        std::vector<std::string> rows;
        for (const gameserver::RivalState& rival :
             gameserver::RivalSimulator(groupSeed, pace).All(4, seat.createdMs, at)) {
            rows.push_back(rival.id + " " + rival.nickName + " " + std::to_string(rival.progress) + " " +
                           std::to_string(rival.reachedMs));
        }
        return rows;
    };
    // Ten minutes, one hour and six hours after the group's start, in milliseconds. They must
    // rise, because the loop expects a larger total at each time.
    const std::int64_t times[] = {seat.createdMs + 600'000, seat.createdMs + 3'600'000, seat.createdMs + 21'600'000};
    std::vector<std::vector<std::string>> first;
    // Starts below zero so that a first total of 0, with no rival having scored after ten minutes,
    // still passes the strict comparison.
    std::int64_t previousTotal = -1;
    for (const std::int64_t at : times) {
        first.push_back(standings(seat.seed, at));
        EXPECT_EQ(standings(seat.seed, at), first.back()) << "the same seed and time, the same standings";
        std::int64_t total = 0;
        for (const gameserver::RivalState& rival :
             gameserver::RivalSimulator(seat.seed, pace).All(4, seat.createdMs, at)) {
            EXPECT_LE(rival.progress, pace.cap);
            EXPECT_LE(rival.reachedMs, at);
            total += rival.progress;
        }
        EXPECT_GT(total, previousTotal) << "rivals move on as time passes";
        previousTotal = total;
    }
    EXPECT_EQ(standings(seat.seed, seat.createdMs + 21'600'000 * 10).size(), 4u);
    // The LL suffix is needed: 30 days are 2,592,000,000 milliseconds, more than a 32-bit int can
    // hold.
    for (const gameserver::RivalState& rival :
         gameserver::RivalSimulator(seat.seed, pace).All(4, seat.createdMs, seat.createdMs + 86'400'000LL * 30)) {
        EXPECT_EQ(rival.progress, pace.cap) << "a month on, every rival has finished";
    }
    EXPECT_NE(standings(seat.seed + 1, times[2]), first[2]) << "another seed, another race";

    // After a restart the group's stored seed gives the same standings at the same times.
    Restart();
    // Only the seed is taken from the stored group here; the lambda still uses the start in seat,
    // read before the restart.
    const gameserver::GroupSeat again = *Groups().Find({"SailingRace", "7", 1}, "A");
    for (std::size_t i = 0; i < std::size(times); ++i) {
        EXPECT_EQ(standings(again.seed, times[i]), first[i]) << "time " << i;
    }
}

// What a report keeps of how a player shows is what the list shows, for a table with frames and one
// without; rivals fill the other seats and stop at the edition's end.
TEST_F(CompetitionTest, TheRankListShowsTheLooksItsPlayersTableKeeps)
{
    // Which table a player's looks go to and what the list must then show. Both rows send frame
    // "4" and pass 2; the table without those columns falls back to "1" and 0.
    struct Row {
        bool keepsFrameAndVip;
        const char* frame;
        std::int64_t passVip;
    };
    const Row rows[] = {{true, "4", 2}, {false, "1", 0}};
    gameserver::Database& db = server->Db();
    db.ExecScript("CREATE TABLE t_groups (group_id INTEGER PRIMARY KEY, end_ms INTEGER NOT NULL);"
                  "CREATE TABLE t_full (group_id INTEGER NOT NULL, player TEXT NOT NULL, nick TEXT NOT NULL,"
                  " head TEXT NOT NULL, photo_frame TEXT NOT NULL, pass_vip INTEGER NOT NULL,"
                  " PRIMARY KEY (group_id, player));"
                  "CREATE TABLE t_short (group_id INTEGER NOT NULL, player TEXT NOT NULL, nick TEXT NOT NULL,"
                  " head TEXT NOT NULL, PRIMARY KEY (group_id, player));");
    GroupStore groups = Groups();
    const std::int64_t now = clock->NowMilliseconds();
    for (const Row& row : rows) {
        const gameserver::StandingsSource source{"t_groups", row.keepsFrameAndVip ? "t_full" : "t_short",
                                                 row.keepsFrameAndVip, gameserver::RivalPace{60, 60, 100}};
        // The edition is part of the group key, so the same player gets a separate group for each
        // table.
        const std::string edition = row.keepsFrameAndVip ? "full" : "short";
        const gameserver::GroupSeat seat = groups.Join({"Looks", edition, 1}, "me", GroupShape{3, 1, "1"}, now, seed);
        db.Exec("INSERT INTO t_groups (group_id, end_ms) VALUES (?, ?)", {seat.groupId, now + 600'000});
        // The 50 points put the player ahead of both rivals, at the start and at the end. The
        // checks below rely on that when they take rankList[0] as the player's row.
        groups.Report(seat.groupId, "me", 50, now);

        // At this point the player has points but no row in the looks table, and must still be
        // listed, with an empty name and the first head.
        const gameserver::GroupStandings fresh = gameserver::StandingsOfGroup(db, groups, source, seat.groupId, now);
        ASSERT_EQ(fresh.data["rankList"].size(), 3u) << edition;
        EXPECT_EQ(fresh.data["rankList"][0]["headId"], "1") << "no report of looks yet";
        EXPECT_EQ(fresh.data["rankList"][0]["nickName"], "") << edition;

        gameserver::SavePlayerLooks(
            db, source, seat.groupId, "me",
            engine::Json{{"nickName", "Nell"}, {"headId", ""}, {"photoFrameId", "4"}, {"passVip", 2}});
        // The time is passed in and the clock stays put. This is exactly end_ms, and since its
        // data must equal the late data, which is complete, the end itself already counts as over.
        // One millisecond earlier, checked last, does not.
        const gameserver::GroupStandings atEnd =
            gameserver::StandingsOfGroup(db, groups, source, seat.groupId, now + 600'000);
        const gameserver::GroupStandings late =
            gameserver::StandingsOfGroup(db, groups, source, seat.groupId, now + 86'400'000);
        EXPECT_EQ(late.data, atEnd.data) << "nobody moves after the end";
        EXPECT_TRUE(late.ended) << edition;
        EXPECT_EQ(late.data["complete"], true) << edition;
        EXPECT_EQ(late.data["userIds"], "me") << edition;
        const engine::Json& mine = late.data["rankList"][0];
        EXPECT_EQ(mine["userId"], "me") << edition;
        EXPECT_EQ(mine["nickName"], "Nell") << edition;
        EXPECT_EQ(mine["headId"], "1") << "an empty head shows the first one";
        EXPECT_EQ(mine["photoFrameId"], row.frame) << edition;
        EXPECT_EQ(mine["passVip"], row.passVip) << edition;
        for (std::size_t i = 1; i < 3; ++i) {
            EXPECT_GT(late.data["rankList"][i]["progress"], 0) << edition << " rival " << i;
        }
        EXPECT_FALSE(gameserver::EditionEnded(db, source, seat.groupId, now + 599'999)) << edition;
    }
}

TEST(Standings, MoreProgressIsAheadThenWhoReachedItFirstThenTheSeat)
{
    // r1 leads with 5 points although it got there last. Of the three with 3 points, r2 reached
    // them at 4000, before the two at 5000, and of those "me" in seat 0 goes ahead of r3 in seat
    // 3. The ranks go in as 0 and are filled by the ranking.
    const std::vector<gameserver::StandingRow> ranked = gameserver::RankStandings({
        {"me", 3, 5000, 0, 0},
        {"r1", 5, 9000, 1, 0},
        {"r2", 3, 4000, 2, 0},
        {"r3", 3, 5000, 3, 0},
        {"r4", 0, 0, 4, 0},
    });
    std::vector<std::string> order;
    for (const gameserver::StandingRow& row : ranked) {
        order.push_back(row.id + "#" + std::to_string(row.rank));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"r1#1", "r2#2", "me#3", "r3#4", "r4#5"}));
    // Counts rows with at least 3 points, so r1 with 5 is included along with the three that have
    // exactly 3.
    EXPECT_EQ(gameserver::CountReached(ranked, 3), 4);
}

} // namespace
