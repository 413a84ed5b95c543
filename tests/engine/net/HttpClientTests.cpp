/*
 * Drives an HTTP client against local servers and checks what goes on the wire, how each kind of
 * failure is reported, and which requests never call back. A request is handed to the client, the
 * frames stepped by StepUntil deliver its response, and Run wraps both for tests that need one
 * answer at a time. Tests then compare the response with what the server logged. Routes that hold
 * their answer must be released before a normal answer can come.
 */
#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Driver.h"
#include "tests/engine/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpResult;

// Members are destroyed in reverse order: the client goes first, then the server it talks to, and
// the driver last.
class HttpClientTest : public ::testing::Test {
protected:
    // Steps frames until done() holds (real time passes for the worker, in 1 ms naps); false after 5 s.
    bool StepUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more after the loop, so a condition met by the last frame before the deadline
        // still counts. The predicate therefore has to be free of side effects.
        return done();
    }

    // Sends the request and steps frames until its response is delivered on the main thread.
    std::optional<HttpResponse> Run(HttpRequest request)
    {
        std::optional<HttpResponse> result;
        client.Send(std::move(request), [&result](const HttpResponse& r) { result = r; });
        StepUntil([&] { return result.has_value(); });
        return result;
    }

    engine::testing::Driver driver;
    engine::testing::LoopbackServer server;
    engine::HttpClient client;
};

TEST_F(HttpClientTest, PostsWithMethodHeadersAndBodyAndDeliversOnTheMainThread)
{
    // The handler splices the request body into its reply, so {"app":"ant"} comes back as the
    // value of "echo" and one comparison covers the body in both directions.
    server.On("POST", "/q7v/v2/getTimestamp", [](const httplib::Request& request, httplib::Response& response) {
        response.set_header("X-Reply", "yes");
        response.set_content(R"({"code":1,"data":1700000000123,"echo":)" + request.body + "}", "application/json");
    });
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    std::optional<HttpResponse> result;
    HttpRequest request;
    request.method = "POST";
    request.url = server.BaseUrl() + "/q7v/v2/getTimestamp";
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"uid", "u1"}};
    request.body = R"({"app":"ant"})";
    client.Send(request, [&](const HttpResponse& r) {
        // The thread is noted inside the callback, the one place where the delivering thread can
        // be seen.
        callbackThread = std::this_thread::get_id();
        result = r;
    });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_EQ(result->result, HttpResult::Success);
    EXPECT_EQ(result->statusCode, 200);
    EXPECT_EQ(result->body, R"({"code":1,"data":1700000000123,"echo":{"app":"ant"}})");
    // The server set "X-Reply"; finding it as "x-reply" shows that the lookup ignores case.
    EXPECT_EQ(result->Header("x-reply"), "yes");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("uid"), "u1");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests[0].body, R"({"app":"ant"})");
}

TEST_F(HttpClientTest, HeadersGoOnTheWireInTheGivenOrder)
{
    // The order is checked on the raw bytes, because it is the text itself that has to keep the
    // sequence.
    engine::testing::RawRequestCapture capture;
    HttpRequest request;
    request.method = "POST";
    request.url = capture.BaseUrl() + "/route";
    request.headers = {{"client-name", "ant"},
                       {"version", "1.0.3"},
                       {"uid", "u1"},
                       {"userid", "42"},
                       {"countrycode", "CN"},
                       {"platform", "Android"},
                       {"Content-Type", "application/json;charset=utf-8"}};
    request.body = "{}";
    const auto result = Run(request);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded());
    const std::string raw = capture.Wait();
    // Each header is searched as a whole line between line breaks, so a name or value inside
    // another line cannot match. Positions must rise strictly; the request line comes first, so
    // even the first header lies beyond 0.
    std::size_t last = 0;
    for (const auto& header : request.headers) {
        const std::size_t at = raw.find("\r\n" + header.name + ": " + header.value + "\r\n");
        ASSERT_NE(at, std::string::npos) << header.name << " in\n" << raw;
        EXPECT_GT(at, last) << header.name << " out of order in\n" << raw;
        last = at;
    }
    // An Expect header would ask the server for its consent before the body is sent.
    EXPECT_EQ(raw.find("Expect:"), std::string::npos);
}

TEST_F(HttpClientTest, FailuresAreReportedAsSuch)
{
    server.Reply("GET", "/busy", 500, R"({"code":500,"msg":"busy"})");
    server.Reply("GET", "/missing", 404, "no");
    server.HoldUntilReleased("GET", "/slow");

    HttpRequest status;
    status.url = server.BaseUrl() + "/busy";
    // An error status is still a complete answer: the result is HttpError, yet the status code and
    // the body are filled in.
    const auto serverError = Run(status);
    ASSERT_TRUE(serverError.has_value());
    EXPECT_EQ(serverError->result, HttpResult::HttpError);
    EXPECT_EQ(serverError->statusCode, 500);
    EXPECT_EQ(serverError->body, R"({"code":500,"msg":"busy"})");
    EXPECT_FALSE(serverError->Succeeded());

    status.url = server.BaseUrl() + "/missing";
    const auto missing = Run(status);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->statusCode, 404);

    HttpRequest slow;
    slow.url = server.BaseUrl() + "/slow";
    // The route holds its answer until Release(), so nothing but this 0.2 s limit can end the
    // request.
    slow.timeoutSeconds = 0.2f;
    const auto timedOut = Run(slow);
    ASSERT_TRUE(timedOut.has_value());
    EXPECT_EQ(timedOut->result, HttpResult::Timeout);
    server.Release();

    // A port nobody listens on: bind one, then close it.
    int freePort = 0;
    {
        engine::testing::RawRequestCapture probe;
        freePort = std::stoi(probe.BaseUrl().substr(probe.BaseUrl().rfind(':') + 1));
    }
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(freePort) + "/";
    const auto transport = Run(refused);
    ASSERT_TRUE(transport.has_value());
    EXPECT_EQ(transport->result, HttpResult::TransportError);
    EXPECT_FALSE(transport->error.empty());

    HttpRequest notHttp;
    // Only the scheme is wrong here; the refusal arrives through the callback as a TransportError
    // like other failures.
    notHttp.url = "file:///etc/passwd";
    const auto file = Run(notHttp);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->result, HttpResult::TransportError);
}

TEST_F(HttpClientTest, RequestsThatWouldPutOtherLinesOnTheWireOrNeverTimeOutAreRefused)
{
    server.Reply("GET", "/ok", 200, "fine");
    // Says is a piece of text that the error must contain, so each case fails for its own reason
    // and not for some other one.
    struct Case {
        const char* Name;
        std::vector<engine::HttpHeader> Headers;
        float Timeout;
        const char* Says;
    };
    using namespace std::string_literals;
    // The s suffix on the NUL case matters: it makes a string of 7 characters, while a plain
    // literal would be cut at the NUL and leave the valid value "u1".
    const Case cases[] = {
        {"CR LF in a value", {{"uid", "u1\r\nX-Admin: 1"}}, 10.0f, "header \"uid\" holds a line break"},
        {"LF in a value", {{"uid", "u1\nX-Admin: 1"}}, 10.0f, "line break"},
        {"CR in a value", {{"uid", "u1\r"}}, 10.0f, "line break"},
        {"NUL in a value", {{"uid", "u1\0tail"s}}, 10.0f, "NUL byte"},
        {"colon in a name", {{"X-A: b", "1"}}, 10.0f, "header name \"X-A: b\""},
        {"empty name", {{"", "1"}}, 10.0f, "header name"},
        {"time-out 0", {}, 0.0f, "time-out"},
        {"negative time-out", {}, -1.0f, "time-out"},
        {"NaN time-out", {}, std::nanf(""), "time-out"},
        {"endless time-out", {}, std::numeric_limits<float>::infinity(), "time-out"},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = server.BaseUrl() + "/ok";
        request.headers = c.Headers;
        request.timeoutSeconds = c.Timeout;
        // The check is asked directly first and then through Send, which has to report the same
        // problem in its response.
        EXPECT_NE(engine::HttpRequestProblem(request), "") << c.Name;
        const auto result = Run(request);
        ASSERT_TRUE(result.has_value()) << c.Name;
        EXPECT_EQ(result->result, HttpResult::TransportError) << c.Name;
        EXPECT_NE(result->error.find(c.Says), std::string::npos) << c.Name << ": " << result->error;
    }
    // This has to come before the request below, which does reach the server and would be logged.
    EXPECT_TRUE(server.Requests().empty()) << "nothing reached the server";

    // A very long time-out is a long one, not a short one.
    HttpRequest patient;
    patient.url = server.BaseUrl() + "/ok";
    // 1e20 seconds is 1e23 milliseconds, far more than a 64-bit integer holds (about 9.2e18), so a
    // plain conversion would overflow. The empty header value next to it is allowed, unlike an
    // empty name.
    patient.timeoutSeconds = 1e20f;
    patient.headers = {{"uid", "u1"}, {"empty", ""}};
    const auto answered = Run(patient);
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(answered->result, HttpResult::Success) << answered->error;
    EXPECT_EQ(answered->body, "fine");
}

TEST_F(HttpClientTest, CancelledAndOrphanedRequestsNeverCallBack)
{
    server.HoldUntilReleased("GET", "/slow");
    HttpRequest slow;
    slow.url = server.BaseUrl() + "/slow";
    bool called = false;
    const std::uint64_t id = client.Send(slow, [&](const HttpResponse&) { called = true; });
    // Cancel is silent: no callback follows, whereas Abort delivers a response marked Aborted.
    client.Cancel(id);
    {
        // This client is destroyed at the end of the block while its request is unanswered, since
        // the route is still held.
        engine::HttpClient doomed;
        doomed.Send(slow, [&](const HttpResponse&) { called = true; });
    }
    // A request on the same held route that nobody abandons: once its answer is in and nothing is in
    // flight any more, the abandoned answers have come and gone too.
    bool controlled = false;
    client.Send(slow, [&](const HttpResponse&) { controlled = true; });
    // The release comes after both requests were abandoned, so neither could have been answered
    // before that.
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return controlled && client.InFlight() == 0; }));
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ARoutineCanAwaitARequest)
{
    server.Reply("GET", "/config", 200, R"({"code":1})");
    // An empty component is enough, as it only serves as the owner that the routine runs on.
    struct Fetcher : engine::Component {};
    Fetcher& fetcher = engine::GameObject::Create("fetcher").AddComponent<Fetcher>();
    std::string body;
    HttpRequest request;
    request.url = server.BaseUrl() + "/config";
    fetcher.StartRoutine(engine::RoutineFrom([&]() -> engine::Routine {
        // The operation is kept in a local of the routine, so its response can still be read after
        // the wait.
        const engine::HttpOperation call = client.SendAsync(request);
        co_await call.operation;
        body = call.response->body;
    }));
    // A non-empty body is the sign that the routine has finished, which works because the expected
    // answer is not empty. On a time-out the comparison below fails.
    StepUntil([&] { return !body.empty(); });
    EXPECT_EQ(body, R"({"code":1})");
}

} // namespace
