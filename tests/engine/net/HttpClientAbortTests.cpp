/*
 * Checks how an HTTP client ends transfers early and shares connections, using local servers that
 * hold their answers or do not accept. Requests run on a worker while the test steps frames, and
 * it is those frames that deliver the callbacks, so every wait goes through PumpUntil. Held routes
 * answer after Release(), which fixes what is in flight at the moment of each check.
 */
#include "engine/net/HttpClient.h"
#include "engine/testing/Driver.h"
#include "tests/engine/support/LoopbackServer.h"
#include "tests/engine/support/UnacceptedListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpResult;

// Steps frames (real time passes for the worker in 1 ms naps) until done; false after the limit.
bool PumpUntil(engine::testing::Driver& driver, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds returns true without
    // stepping a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

HttpRequest Get(const std::string& url, float timeout = 5.0f, float connectTimeout = 0.0f)
{
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeout;
    request.connectTimeoutSeconds = connectTimeout;
    return request;
}

TEST(HttpClientAbort, AnAbortedTransferCallsBackOnceAsAbortedAndAnUnknownIdDoesNothing)
{
    engine::testing::Driver driver;
    engine::testing::LoopbackServer server;
    server.HoldUntilReleased("GET", "/held");
    engine::HttpClient client;
    int calls = 0;
    std::optional<HttpResponse> result;
    const std::uint64_t id = client.Send(Get(server.BaseUrl() + "/held"), [&](const HttpResponse& r) {
        ++calls;
        result = r;
    });
    // Waits until the server has logged the request, so Abort meets a transfer that is under way
    // and not one still waiting to start.
    ASSERT_TRUE(PumpUntil(driver, [&] { return server.Requests().size() == 1; }));
    client.Abort(id);
    client.Abort(id + 100);
    ASSERT_TRUE(PumpUntil(driver, [&] { return result.has_value(); }));
    EXPECT_EQ(result->result, HttpResult::Aborted);
    EXPECT_EQ(result->statusCode, 0);
    server.Release();
    // The held answer is free to arrive now; these extra frames would deliver a second callback if
    // the aborted transfer still had one.
    driver.Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClientAbort, ConnectingHasItsOwnLimitAndOutcomeApartFromAnAnswerThatIsLate)
{
    engine::testing::Driver driver;
    engine::testing::UnacceptedListener silent;
    engine::testing::LoopbackServer server;
    server.HoldUntilReleased("GET", "/held");
    engine::HttpClient client;

    std::optional<HttpResponse> connect;
    const auto started = std::chrono::steady_clock::now();
    // The connect limit of 0.2 s is far below the whole limit of 5 s, so an end within 3 s can
    // only come from the former.
    client.Send(Get(silent.BaseUrl() + "/x", 5.0f, 0.2f), [&](const HttpResponse& r) { connect = r; });
    ASSERT_TRUE(PumpUntil(driver, [&] { return connect.has_value(); }));
    EXPECT_EQ(connect->result, HttpResult::ConnectTimeout);
    EXPECT_EQ(connect->statusCode, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));

    // Connected at once, answered too late: the whole-request limit, not the connect one.
    std::optional<HttpResponse> late;
    client.Send(Get(server.BaseUrl() + "/held", 0.3f, 0.2f), [&](const HttpResponse& r) { late = r; });
    ASSERT_TRUE(PumpUntil(driver, [&] { return late.has_value(); }));
    EXPECT_EQ(late->result, HttpResult::Timeout);
    server.Release();
}

TEST(HttpClientAbort, AClientOpensAtMostItsLimitOfConnectionsToOneServer)
{
    engine::testing::Driver driver;
    engine::testing::LoopbackServer server;
    server.HoldUntilReleased("GET", "/held");
    engine::HttpClient client(2);
    int answered = 0;
    for (int i = 0; i < 3; ++i) {
        client.Send(Get(server.BaseUrl() + "/held"), [&](const HttpResponse& r) { answered += r.Succeeded() ? 1 : 0; });
    }
    ASSERT_TRUE(PumpUntil(driver, [&] { return server.Requests().size() == 2; }));
    // The predicate never holds, so this just runs frames for 150 ms and its false result is
    // ignored. A third connection would show up in the server's log in that time.
    PumpUntil(driver, [] { return false; }, std::chrono::milliseconds(150));
    EXPECT_EQ(server.Requests().size(), 2u);
    server.Release();
    // Once the two held answers are out, the waiting third request gets its turn, so all three
    // succeed.
    ASSERT_TRUE(PumpUntil(driver, [&] { return answered == 3; }));
    EXPECT_EQ(server.Requests().size(), 3u);
}

} // namespace
