// The server clock: the game service's time request, its per-frame advance, the resync and the time
// away on focus return; and the clock's texts and date helpers.
#include "services/DateTools.h"
#include "services/GameService.h"
#include "tests/services/support/GameServerFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using services_test::GameReply;
using services_test::LoopbackGameServer;

// Used both to script the answers and to count the requests that reached the server.
const std::string kTimeRoute = LoopbackGameServer::Path(RequestURLType::GetTimestamp);

class ServerClockTest : public services_test::GameServerTest {
protected:
    // The time scale is global to the engine. Tests here set it to 0, and without this reset the
    // next test's frames would add no time.
    ~ServerClockTest() override { engine::Time::SetTimeScale(1.0f); }

    // Belongs to one test, so request counts and scripted answers start afresh. The clients learn
    // of it through StartClients.
    LoopbackGameServer server;
};

TEST_F(ServerClockTest, TheTimeReplySetsTheClockInWholeSeconds)
{
    // The clock is set to 0 before a case runs, so an expected 0 means the reply was refused and
    // the clock left alone.
    struct Case {
        const char* name;
        GameReply reply;
        std::int64_t clock;
    };
    // The reply is in milliseconds and the clock in whole seconds: 1767225600999 / 1000 gives
    // 1767225600 and the 999 are dropped, not rounded up. Codes 1 and 200 both count as success,
    // and the number may come as text, but a fractional number is refused.
    const std::vector<Case> cases = {
        {"milliseconds, remainder dropped", GameReply::Envelope(1, 1767225600999LL), 1767225600},
        {"the same as JSON text", GameReply::Envelope(1, "1767225600999"), 1767225600},
        {"a code of 200", GameReply::Text(R"({"code":200,"data":1767225600000})"), 1767225600},
        {"not a number", GameReply::Envelope(1, "soon"), 0},
        {"a fraction", GameReply::Text(R"({"code":1,"data":1767225600999.5})"), 0},
        {"an error code", GameReply::Envelope(500, 1767225600999LL), 0},
        {"no reply", GameReply::Status(502), 0},
    };
    StartClients(server.Config());
    GameService& service = GameService::Instance();
    service.OnInit(); // the first time request goes out (unscripted: it fails)
    // Waits until the first request has ended, so that its failure cannot fall into the first
    // case.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kTimeRoute), 1u);
    for (const Case& c : cases) {
        // Without this a refused reply would leave the previous case's time standing and look like
        // an accepted one.
        DateTools::serverTimestamp = 0;
        server.Answer(kTimeRoute, c.reply);
        service.UpdateServiceTimestamp();
        // Checked before settling, because the flag is up from the moment the request is made
        // until it ends. A failed or refused reply must lower it too, as the check after settling
        // shows.
        EXPECT_TRUE(service.isUpdateserverTime());
        ASSERT_TRUE(Settle()) << c.name;
        EXPECT_EQ(DateTools::serverTimestamp, c.clock) << c.name;
        EXPECT_FALSE(service.isUpdateserverTime()) << c.name;
    }
    EXPECT_FALSE(server.RequestsTo(kTimeRoute).back().Header("client-name").empty())
        << "the route-table headers go with the time request";
}

TEST_F(ServerClockTest, EachFrameAddsAtMostOneSecond)
{
    struct Case {
        std::vector<float> frames;
        std::int64_t added;
    };
    // Frame time is summed until it reaches 1 s; then the clock gains one second and the sum
    // returns to 0, dropping the excess. With five frames of 0.6 s the second brings 1.2 and a
    // second, the fourth does so again, and the fifth leaves 0.6: two seconds, although 3 s went
    // by. Likewise 2.5 then 0.5 gives one second, since the 1.5 left over from the first frame is
    // not carried on.
    const std::vector<Case> cases = {
        {{2.5f}, 1},
        {{0.5f, 0.5f}, 1},
        {{0.6f, 0.6f, 0.6f}, 1},
        {{1.0f, 1.0f, 1.0f}, 3},
        {{0.25f, 0.25f, 0.25f}, 0},
        {{2.5f, 0.5f}, 1},
        {{0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, 2},
    };
    for (const Case& c : cases) {
        // Starts anew for each case; otherwise the unfinished second of one case, such as the 0.75
        // s of three quarter-second frames, could tip the next one over early.
        Start();
        GameService::Instance();
        // Runs the new service for one frame of no length, so nothing is summed before the clock
        // gets its starting value.
        driver->Step(1, 0.0f);
        DateTools::serverTimestamp = 1000;
        for (const float frame : c.frames) {
            driver->Step(1, frame);
        }
        EXPECT_EQ(DateTools::serverTimestamp, 1000 + c.added) << c.frames.size() << " frames from " << c.frames[0];
    }
    Start();
    GameService::Instance();
    // Zero stands for no server time yet. If frames could advance it, the clock would look set
    // after the first second.
    driver->Step(10, 1.0f);
    EXPECT_EQ(DateTools::serverTimestamp, 0) << "an unset clock stays unset";
}

TEST_F(ServerClockTest, TheClockIsResyncedEvery1800SecondsOfFrameTimeEvenWhileARequestIsPending)
{
    // The delay holds the first reply back while the frames below are stepped, so the resync is
    // met with a request still open.
    server.Answer(kTimeRoute, GameReply::Envelope(1, 1767225600999LL).After(std::chrono::seconds(3)));
    StartClients(server.Config());
    GameService::Instance().OnInit();
    ASSERT_TRUE(PumpUntil([&] { return server.CountTo(kTimeRoute) == 1; }));
    // 17 frames of 100 s and one of 99.5 s make 1799.5 s, half a second short. The resync counts
    // the full length of a frame, unlike the clock, which gains at most one second from it.
    driver->Step(17, 100.0f);
    driver->Step(1, 99.5f);
    // Gives a request sent too early real time to reach the server, so that the count of 1 below
    // means something. The frame after it has no length and adds nothing to the sum.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    driver->Step(1, 0.0f);
    EXPECT_EQ(server.CountTo(kTimeRoute), 1u) << "1799.5 s";
    EXPECT_TRUE(GameService::Instance().isUpdateserverTime());
    // The missing half second brings the sum to 1800 s.
    driver->Step(1, 0.5f);
    EXPECT_TRUE(PumpUntil([&] { return server.CountTo(kTimeRoute) == 2; })) << "1800 s, the first still pending";
}

TEST_F(ServerClockTest, FocusReturnAddsTheWholeSecondsAway)
{
    struct Case {
        float away;
        std::int64_t added;
    };
    // The time away is cut to whole seconds on each return, and the rest is not saved up: 2.7 s
    // adds 2, and the 0.6 s after it adds 0, although 0.7 and 0.6 together would pass a second.
    const Case cases[] = {{2.7f, 2}, {0.6f, 0}, {1.0f, 1}, {65.9f, 65}};
    GameService::Instance();
    driver->Step(1, 1.0f);
    // No frame time passes while the app is away, only real time.
    engine::Time::SetTimeScale(0.0f);
    for (const Case& c : cases) {
        DateTools::serverTimestamp = 1000;
        driver->SetFocus(false);
        // Moves real time by the time away; with the time scale at 0 the frame itself gives the
        // clock nothing, so what is added comes from the focus return.
        driver->Step(1, c.away);
        driver->SetFocus(true);
        EXPECT_EQ(DateTools::serverTimestamp, 1000 + c.added) << c.away;
    }

    DateTools::serverTimestamp = 0;
    driver->SetFocus(false);
    driver->Step(1, 5.0f);
    driver->SetFocus(true);
    EXPECT_EQ(DateTools::serverTimestamp, 0) << "an unset clock stays unset";
}

TEST_F(ServerClockTest, TimeAwayThatFramesKeptCountingIsNotAddedAgain)
{
    // The app keeps stepping frames while unfocused (a desktop window): those frames advance the clock
    // themselves; the return adds only the whole seconds in which no frame ran.
    struct Case {
        // The app is first stepped through the given frames while unfocused, then optionally left
        // without frame time for the gap. The expected value is the sum of what the frames and the
        // return add.
        const char* name;
        float timeScale;
        int frames;
        float frame;
        float gapWithoutFrames;
        std::int64_t added;
    };
    // In the first case 162 frames of 1/60 s make 2.7 s, from which the frames add 2 and the
    // return nothing. In the second, 8 frames of 0.25 s add 2 and the gap of 3.4 s adds 3,
    // together 5. In the third the frames have no scaled time and add nothing, so the return
    // brings the 2 whole seconds of 2.7.
    const Case cases[] = {
        {"2.7 s of 1/60 s frames", 1.0f, 162, 1.0f / 60.0f, 0.0f, 2},
        {"2 s of frames, then 3.4 s without any", 1.0f, 8, 0.25f, 3.4f, 5},
        {"frames at time scale 0 count nothing", 0.0f, 162, 1.0f / 60.0f, 0.0f, 2},
    };
    for (const Case& c : cases) {
        Start();
        GameService::Instance();
        driver->Step(1, 1.0f); // a second into the run (a focus loss at 0 s is no recorded loss)
        engine::Time::SetTimeScale(c.timeScale);
        DateTools::serverTimestamp = 1000;
        driver->SetFocus(false);
        driver->Step(c.frames, c.frame);
        if (c.gapWithoutFrames > 0.0f) {
            // No frame: real time alone moves (the scaled frame time stays 0).
            engine::Time::SetTimeScale(0.0f);
            driver->Step(1, c.gapWithoutFrames);
            // Puts the case's own scale back before the focus returns, so the gap alone ran at 0.
            engine::Time::SetTimeScale(c.timeScale);
        }
        driver->SetFocus(true);
        EXPECT_EQ(DateTools::serverTimestamp, 1000 + c.added) << c.name;
    }
}

// The pending reply will set the clock outright, so the return leaves it alone. The 3 s delay
// keeps the request open, and the time scale of 0 keeps frames from moving the clock, so the 5 s
// away would be the one thing that could change the 1000.
TEST_F(ServerClockTest, NothingIsAddedForTheTimeAwayWhileATimeRequestIsPending)
{
    server.Answer(kTimeRoute, GameReply::Envelope(1, 1767225600999LL).After(std::chrono::seconds(3)));
    StartClients(server.Config());
    GameService::Instance().OnInit();
    ASSERT_TRUE(PumpUntil([&] { return server.CountTo(kTimeRoute) == 1; }));
    engine::Time::SetTimeScale(0.0f);
    DateTools::serverTimestamp = 1000;
    driver->SetFocus(false);
    driver->Step(1, 5.0f);
    driver->SetFocus(true);
    EXPECT_EQ(DateTools::serverTimestamp, 1000);
}

TEST_F(ServerClockTest, CountdownTexts)
{
    struct Case {
        std::string got;
        const char* expected;
    };
    // From a day on the text has days and hours: 90000 s is 86400 + 3600, so "1d1h". Below that
    // 3725 s is 1 h, 2 min and 5 s, and under an hour the hour part goes. TimeToEndToLife and
    // GetCountdownTimeStr let the minutes run on: 6005 s is 100 * 60 + 5, so "100:05". When time
    // is up some give "End" and others an empty text, and GetCountdownTimeStr(0) is still "00:00".
    // GetTimeLimitTime takes minutes and drops the rest, so 150 gives "2h".
    const Case cases[] = {
        {DateTools::TimeToEnd(0, 90000), "1d1h"},       {DateTools::TimeToEnd(0, 3725), "01:02:05"},
        {DateTools::TimeToEnd(0, 36000), "10:00:00"},   {DateTools::TimeToEnd(0, 65), "01:05"},
        {DateTools::TimeToEnd(0, 600), "10:00"},        {DateTools::TimeToEnd(0, 0), "End"},
        {DateTools::TimeToEnd(10, 5), "End"},           {DateTools::ButtonSecondFormat(59), "00:59"},
        {DateTools::ButtonSecondFormat(86400), "1d0h"}, {DateTools::ButtonSecondFormat(3725), "01:02:05"},
        {DateTools::ButtonSecondFormat(0), "End"},      {DateTools::TimeToEndToLife(0, 6005), "100:05"},
        {DateTools::TimeToEndToLife(5, 5), ""},         {DateTools::GetCountdownTimeStr(-1), ""},
        {DateTools::GetCountdownTimeStr(0), "00:00"},   {DateTools::GetCountdownTimeStr(3605), "60:05"},
        {DateTools::LimitTimeFormat(0), "End"},         {DateTools::LimitTimeFormat(9), "00:09"},
        {DateTools::GetTimeLimitTime(45), "45m"},       {DateTools::GetTimeLimitTime(60), "1h"},
        {DateTools::GetTimeLimitTime(150), "2h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
    const std::int64_t now = DateTools::GetTimestamp_10();
    EXPECT_EQ(DateTools::TimeToEnd(now + 65), "01:05") << "measured from the device clock";
    EXPECT_EQ(DateTools::TimeToEndToLife(now + 65), "01:05");
}

TEST_F(ServerClockTest, TheDeviceClockWinsWhenItIsAheadOfTheServer)
{
    const std::int64_t device = DateTools::GetTimestamp_10();
    EXPECT_EQ(device, engine::Clock::UnixSeconds());
    EXPECT_FALSE(DateTools::GetNetworkStatus());
    EXPECT_EQ(DateTools::GetTimestampOrServerTime_10(), device) << "no server time yet";
    // Setting the value by hand is enough for a network status of true: it rests on the clock
    // being set, not on a live connection.
    DateTools::serverTimestamp = device - 1000;
    EXPECT_TRUE(DateTools::GetNetworkStatus());
    EXPECT_EQ(DateTools::GetTimestampOrServerTime_10(), device);
    // The later of the two clocks is returned: 1000 s behind, the server's time is passed over;
    // 1000 s ahead, it is used. GetServerTimestamp gives the server's value and
    // GetCurrentUTSeconds the device's.
    DateTools::serverTimestamp = device + 1000;
    EXPECT_EQ(DateTools::GetTimestampOrServerTime_10(), device + 1000);
    EXPECT_EQ(DateTools::GetServerTimestamp(), device + 1000);
    EXPECT_EQ(DateTools::GetCurrentUTSeconds(), device);
}

TEST_F(ServerClockTest, DayBoundariesAndIntervals)
{
    // Second 86399 is the last of the first day and 86400 opens the next one. The order of the two
    // arguments does not matter.
    EXPECT_TRUE(DateTools::isSameDay(0, 86399));
    EXPECT_TRUE(DateTools::isSameDay(86399, 0));
    EXPECT_FALSE(DateTools::isSameDay(0, 86400));
    // Both ends of the span belong to it: 5 and 9 are inside, 10 is not.
    EXPECT_TRUE(DateTools::IsTimeLimit(5, 5, 9));
    EXPECT_TRUE(DateTools::IsTimeLimit(9, 5, 9));
    EXPECT_FALSE(DateTools::IsTimeLimit(10, 5, 9));
    // The interval counts as passed once the difference reaches it: 10 - 4 is 6 and passes, 10 - 5
    // is 5 and does not.
    EXPECT_TRUE(DateTools::IsTimeInterval(10, 4, 6));
    EXPECT_FALSE(DateTools::IsTimeInterval(10, 5, 6));
    EXPECT_EQ(DateTools::GetTwoTimeValue(10, 4), 6);
    EXPECT_EQ(DateTools::SecondsToMilliseconds(3), 3000);

    // The checks from here on need local time to differ from UTC, here by eight hours. The zone is
    // global, hence the switch back at the end.
    engine::Clock::SetTimeZone("Asia/Shanghai");
    // 2026-01-01 00:00:00 local is 2025-12-31 16:00:00 UTC.
    engine::Clock::SetUnixSeconds(1767196800 - 90);
    // The clock stands 90 s before local midnight, which is also why the time of day below reads
    // 23:58:30.
    EXPECT_EQ(DateTools::ToBeforeDawnTimeToCommon(), 90);
    EXPECT_EQ(DateTools::GetToWeeHoursTimestamp(), 1767196800);
    EXPECT_EQ(DateTools::GetTimestamp_13(), (1767196800LL - 90) * 1000);
    EXPECT_EQ(DateTools::TimeStampToDateTime(0, false).ToString("yyyy-MM-dd HH:mm:ss"), "1970-01-01 08:00:00");
    // With true the value is in milliseconds: 3600500 is 3600.5 s, one hour past the 08:00 that
    // second 0 has in this zone, and the half second does not show.
    EXPECT_EQ(DateTools::TimeStampToDateTime(3'600'500, true).ToString("HH:mm:ss"), "09:00:00");
    EXPECT_EQ(DateTools::ConvertLongToDateTime(60'000).ToString("HH:mm"), "08:01");
    EXPECT_EQ(DateTools::Format(86400, DateTools::yyyyMMddHHmmss), "1970-01-02 08:00:00");
    EXPECT_EQ(DateTools::GetNowTime("yyyy-MM-dd HH:mm:ss"), "2025-12-31 23:58:30");
    // A text that is no number gives the same date as timestamp 0, not an error.
    EXPECT_EQ(DateTools::GetDateTime("not a number"), DateTools::TimeStampToDateTime(0, false));
    const engine::DateTime morning(2026, 1, 1, 1, 0, 0);
    const engine::DateTime night(2026, 1, 1, 23, 59, 59);
    EXPECT_TRUE(DateTools::CheckIfTwoDatesAreTheSameDay(morning, night));
    EXPECT_FALSE(DateTools::CheckIfTwoDatesAreTheSameDay(morning, night.AddSeconds(1)));
    EXPECT_EQ(DateTools::GetBetween(morning.AddSeconds(1), morning), 10'000) << "units of 100 us";
    // Reached even when a check above fails, since those are EXPECTs and do not leave the test.
    engine::Clock::SetTimeZone("UTC");
}

} // namespace
