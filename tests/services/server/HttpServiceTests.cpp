// The route-table client against a loopback game server: the envelope, the headers on the wire, the
// route table, the user-id fetch and its retry, a missing configuration, and certificates.
#include "services/CommonDataManager.h"
#include "services/GameService.h"
#include "services/server/HttpService.h"
#include "tests/services/support/GameServerFixture.h"

#include "engine/core/Application.h"
#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using services_test::GameReply;
using services_test::LoopbackGameServer;

// What the three callbacks of one request received ("null" for a null argument).
struct Heard {
    // An empty optional means the callback never ran, while the text "null" means it ran with a
    // null pointer. The tests depend on telling these two apart.
    std::optional<std::string> success;
    std::optional<std::string> failure;
    std::optional<std::string> allJson;
    // Tests whether a callback ran, not what it got: a stored "null" still counts.
    bool Any() const { return success || failure || allJson; }
};

std::string Text(const engine::Json* value) { return value == nullptr ? "null" : engine::DumpJson(*value); }

// The server runs from construction, but the clients stay idle until a test calls StartClients.
// That leaves room to script replies or set ids before the user-id fetch that starting can
// trigger. As a member of the derived class, the server is destroyed before the base destructor
// resets the clients.
class HttpServiceTest : public services_test::GameServerTest {
protected:
    // Sends one POST to path with all three callbacks and waits until it is answered.
    Heard PostAndWait(const std::string& path, bool withSuccess = true)
    {
        // Shared with the callbacks, so one that runs after Settle has given up still writes to
        // live memory.
        auto heard = std::make_shared<Heard>();
        HttpService::JsonCallback success;
        // Otherwise success stays an empty std::function, which is how a caller leaves the
        // callback out.
        if (withSuccess) {
            success = [heard](const engine::Json* v) { heard->success = Text(v); };
        }
        HttpService::Instance().Post(
            server.BaseUrl() + path, std::string("{}"), success,
            [heard](const engine::Json* v) { heard->failure = Text(v); },
            [heard](const engine::Json* v) { heard->allJson = Text(v); });
        // Settle also waits for a user-id fetch still under way. EXPECT is used because ASSERT
        // cannot return from a function that has a result.
        EXPECT_TRUE(Settle()) << path;
        return *heard;
    }

    LoopbackGameServer server;
};

// Each case gives the reply and what each callback should hold, with nullopt for one that must not
// run. Codes 1 and 200 both succeed. The code 4294967297 is 2^32 + 1, so cutting it to 32 bits
// would give 1 and pass for success; it has to fail instead.
TEST_F(HttpServiceTest, TheEnvelopeDecidesWhichCallbacksRun)
{
    struct Case {
        const char* name;
        GameReply reply;
        std::optional<std::string> success, failure, allJson;
    };
    const std::string n = "null";
    const std::vector<Case> cases = {
        {"200 without data: success gets the whole reply", GameReply::Text(R"({"code":200})"), R"({"code":200})",
         std::nullopt, R"({"code":200})"},
        {"1 with data null: only the whole-reply callback", GameReply::Text(R"({"code":1,"data":null})"), std::nullopt,
         std::nullopt, R"({"code":1,"data":null})"},
        {"code as text counts", GameReply::Text(R"({"code":"1","data":{"a":2}})"), R"({"a":2})", std::nullopt,
         R"({"code":"1","data":{"a":2}})"},
        {"data of any kind", GameReply::Text(R"({"code":1,"data":7})"), "7", std::nullopt, R"({"code":1,"data":7})"},
        {"no code calls nothing", GameReply::Text(R"({"msg":"x"})"), std::nullopt, std::nullopt, std::nullopt},
        {"another code fails with the reply", GameReply::Text(R"({"code":500,"data":1})"), std::nullopt,
         R"({"code":500,"data":1})", std::nullopt},
        {"not JSON fails with null", GameReply::Text("<html>"), std::nullopt, n, std::nullopt},
        {"a code that is no 32-bit integer fails with null", GameReply::Text(R"({"code":"x"})"), std::nullopt, n,
         std::nullopt},
        {"code beyond 32 bits", GameReply::Text(R"({"code":4294967297})"), std::nullopt, n, std::nullopt},
        {"HTTP status 500", GameReply::Status(500, R"({"code":1,"data":1})"), std::nullopt, n, std::nullopt},
        {"dropped connection", GameReply::Dropped(), std::nullopt, n, std::nullopt},
    };
    StartClients(server.Config());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A path for each case keeps one case's script from answering another.
        const std::string path = "/case/" + std::to_string(i);
        server.Answer(path, cases[i].reply);
        const Heard heard = PostAndWait(path);
        EXPECT_EQ(heard.success, cases[i].success) << cases[i].name;
        EXPECT_EQ(heard.failure, cases[i].failure) << cases[i].name;
        EXPECT_EQ(heard.allJson, cases[i].allJson) << cases[i].name;
    }
}

// The same bad envelopes that reach the failure callback in the test above stay silent when no
// success callback was given. A 503 is still reported, with null.
TEST_F(HttpServiceTest, WithoutASuccessCallbackOnlyATransportFailureIsHeard)
{
    StartClients(server.Config());
    server.Answer("/bad", GameReply::Text(R"({"code":500})"));
    server.Answer("/broken", GameReply::Text("not json"));
    server.Answer("/down", GameReply::Status(503));
    EXPECT_FALSE(PostAndWait("/bad", false).Any());
    EXPECT_FALSE(PostAndWait("/broken", false).Any());
    EXPECT_EQ(PostAndWait("/down", false).failure, "null");
}

TEST_F(HttpServiceTest, AThrowingSuccessCallbackIsReportedToTheFailureCallback)
{
    StartClients(server.Config());
    server.Answer("/data", GameReply::Envelope(1, "x"));
    // A list instead of a flag, so a second failure call would show up as well.
    std::vector<std::string> heard;
    HttpService::Instance().Post(
        server.BaseUrl() + "/data", std::nullopt, [](const engine::Json*) { throw std::runtime_error("boom"); },
        [&heard](const engine::Json* v) { heard.push_back(Text(v)); });
    // The failure callback holds a reference to the local list, so the request must be over before
    // the test returns.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(heard, std::vector<std::string>{"null"});
}

TEST_F(HttpServiceTest, ARequestLongerThanTheTimeOutFailsLikeTheNetwork)
{
    // The time-out is 1 s and the answer takes 1.5 s, so the client gives up first, well inside
    // Settle's 5 s limit.
    StartClients(server.Config(1));
    server.Answer("/slow", GameReply::Envelope(1, 1).After(std::chrono::milliseconds(1500)));
    EXPECT_EQ(PostAndWait("/slow").failure, "null");
}

TEST_F(HttpServiceTest, RoutesJoinTheBaseAddressOfTheRunEnvironment)
{
    // Three different hosts show which environment was picked. The .example domain is reserved, so
    // the fetch made at start reaches no real server.
    HttpConfig config;
    config.productionEnvironment = "https://prod.example";
    config.testEnvironment = "https://test.example";
    config.developmentEnvironment = "https://dev.example";
    StartClients(config);
    HttpService& http = HttpService::Instance();
    EXPECT_EQ(http.GetRequestUrl(RequestURLType::GetTimestamp), "https://prod.example/q7v/v2/getTimestamp");
    EXPECT_EQ(http.GetRequestUrl(RequestURLType::SoloRaceSingnUp), "https://prod.example/1V1/activity/group");
    EXPECT_EQ(http.GetRequestUrl(RequestURLType::DataReporting_List),
              "https://prod.example/q7v/bricks/userActionBatch");
    // 27 and -1 name no route, so nothing is appended and the base address comes back alone.
    EXPECT_EQ(http.GetRequestUrl(static_cast<RequestURLType>(27)), "https://prod.example");
    EXPECT_EQ(http.GetRequestUrl(static_cast<RequestURLType>(-1)), "https://prod.example");

    const std::pair<Environment, std::string> environments[] = {
        {Environment::testEnvironment, "https://test.example"},
        {Environment::developmentEnvironment, "https://dev.example"},
        {static_cast<Environment>(7), "https://prod.example"},
    };
    // Only the game service's configuration changes here and the HTTP client is not initialised
    // again, so the address must follow the current environment at the time of the call. The
    // unknown value 7 falls back to production.
    for (const auto& [environment, base] : environments) {
        GameServiceConfig service;
        service.environment = environment;
        GameService::Instance().SetGameServiceConfig(service);
        EXPECT_EQ(http.GetRequestAddress(), base) << static_cast<int>(environment);
    }
    // This fallback differs from the one for an unknown environment: no configuration at all means
    // test, not production.
    GameService::Instance().SetGameServiceConfig(std::nullopt);
    EXPECT_EQ(http.GetRequestAddress(), "https://test.example") << "no game configuration: the test environment";

    // The set drops duplicates, so its size equals the route count only if no two routes share a
    // path.
    std::set<std::string> paths;
    for (std::int32_t route = 0; route < kRequestURLTypeCount; ++route) {
        const std::string path(RequestURLPath(static_cast<RequestURLType>(route)));
        EXPECT_EQ(path.front(), '/') << route;
        paths.insert(path);
    }
    EXPECT_EQ(paths.size(), static_cast<std::size_t>(kRequestURLTypeCount)) << "every route has its own path";
}

TEST_F(HttpServiceTest, TheShippedConfigurationAddressesRouteZero)
{
    HttpService& http = HttpService::Instance();
    GameService::Instance().SetGameServiceConfig(GameServiceConfig{});
    // SetHttpConfig is not called in this test, so OnInit has to supply the configuration itself.
    http.OnInit();
    ASSERT_TRUE(http.httpConfig().has_value());
    const HttpConfig& shipped = *http.httpConfig();
    EXPECT_EQ(shipped.requestTimeOut, 10);
    EXPECT_EQ(shipped.certificateName, "MyCertificate.crt");
    for (const std::string& base :
         {shipped.productionEnvironment, shipped.testEnvironment, shipped.developmentEnvironment}) {
        // rfind with position 0 can match only at the start, which makes this a prefix check.
        EXPECT_EQ(base.rfind("http://127.0.0.1:8888", 0), 0u) << base;
        // The route path already begins with /q7v, so a base that held it too would give
        // /q7v/q7v/v2/getTimestamp.
        EXPECT_EQ(base.find("/q7v"), std::string::npos) << "a base address is scheme and host: " << base;
    }
    EXPECT_EQ(http.GetRequestUrl(RequestURLType::GetTimestamp), shipped.productionEnvironment + "/q7v/v2/getTimestamp");
}

TEST_F(HttpServiceTest, HeadersGoOnTheWireInMapOrderWithTheirLetterCase)
{
    // Keeps the raw bytes, because the loopback server's header map loses order and ignores letter
    // case.
    engine::testing::RawRequestCapture capture;
    HttpConfig config;
    // Setting production is enough, since StartClients selects that environment by default.
    config.productionEnvironment = capture.BaseUrl();
    // The user-id fetch at start is the first request: route 2, POST with an empty body.
    StartClients(config);
    const std::string wire = capture.Wait();
    ASSERT_FALSE(wire.empty());
    EXPECT_EQ(wire.rfind("POST /q7v/v2/appconfig HTTP/1.1\r\n", 0), 0u) << wire;
    // The leading line break ties each name to the start of a header line. InWireOrder resumes one
    // character after the start of the last match, so the break that ends one header can also open
    // the next. The userid entry stops at the colon because its value is not checked here.
    const std::vector<std::string> expected = {
        "\r\nclient-name: AndroidGameName\r\n",
        "\r\nversion: " + std::to_string(AppInfo::versionCode()) + "\r\n",
        "\r\nuid: " + engine::Device::UniqueIdentifier() + "\r\n",
        "\r\nuserid:",
        "\r\ncountrycode: US\r\n",
        "\r\nplatform: Android\r\n",
        "\r\nContent-Type: application/json;charset=utf-8\r\n",
    };
    EXPECT_TRUE(services_test::InWireOrder(wire, expected));
    EXPECT_NE(wire.find("Content-Length: 0\r\n"), std::string::npos) << "no body: " << wire;
    Settle();
}

TEST_F(HttpServiceTest, AUserIdFetchStoresTheIdsAsTextAndSetsTheHeader)
{
    server.ServeAppConfig(engine::Json::parse(R"({"id": 1234567, "groupID": 3, "appName": "x"})"));
    StartClients(server.Config());
    // The group id is empty until the reply is handled, so its arrival marks the end of the fetch.
    ASSERT_TRUE(PumpUntil([] { return !CommonDataManager::Instance().GroupID().empty(); }));
    // The server sent the numbers 1234567 and 3, but the manager hands them out as text.
    EXPECT_EQ(CommonDataManager::Instance().UserID(), "1234567");
    EXPECT_EQ(CommonDataManager::Instance().GroupID(), "3");
    EXPECT_EQ(HttpService::Instance().GetRequestHeaders().at("userid"), "1234567");

    // Later requests carry it.
    server.Answer("/next", GameReply::Envelope(1, 1));
    // PostAndWait returns after the request has been answered, so the log read below already holds
    // it.
    PostAndWait("/next");
    EXPECT_EQ(server.RequestsTo("/next").at(0).Header("userid"), "1234567");
}

TEST_F(HttpServiceTest, AMalformedUserRecordIsLoggedAndChangesNothing)
{
    server.ServeAppConfig(engine::Json::parse(R"({"id": {"nested": 1}})"));
    // Must exist before StartClients, because the fetch whose error is expected begins there.
    engine::ScopedLogCapture log;
    StartClients(server.Config());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains("解析服务器下发UserId错误!", engine::LogLevel::Error));
    EXPECT_EQ(CommonDataManager::Instance().UserID(), "");
}

// PumpUntil and Settle step frames of 0 s by default, so they let the network work without moving
// the retry timer. Only the explicit Step calls add game time, which makes the limits exact: 4.9 s
// sends nothing, and 4.9 + 0.2 = 5.1 s sends the second fetch.
TEST_F(HttpServiceTest, TheUserIdFetchIsRetriedEveryFiveSecondsWhileOnlineAndAnIdIsMissing)
{
    CommonDataManager::Instance().SetUserID("known");
    // The server answers without a group id, so the group stays missing.
    server.ServeAppConfig(engine::Json::parse(R"({"id": "known"})"));
    const std::string route = LoopbackGameServer::Path(RequestURLType::GetAppConfig);
    StartClients(server.Config());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(route), 1u) << "one fetch at start";

    driver->Step(1, 4.9f);
    Settle();
    EXPECT_EQ(server.CountTo(route), 1u);
    driver->Step(1, 0.2f);
    Settle();
    EXPECT_EQ(server.CountTo(route), 2u) << "5 s later, online";

    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Three full intervals pass offline, 15 s in all, without a fetch.
    for (int i = 0; i < 3; ++i) {
        driver->Step(1, 5.0f);
        Settle();
    }
    EXPECT_EQ(server.CountTo(route), 2u) << "none while offline";

    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    server.ServeAppConfig(engine::Json::parse(R"({"id": "known", "groupID": 9})"));
    // One interval after coming back online brings a single fetch, not one for each interval spent
    // offline.
    driver->Step(1, 5.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(route), 3u);
    EXPECT_EQ(CommonDataManager::Instance().GroupID(), "9");
    // Another 15 s online would bring more fetches if the timer were still running.
    for (int i = 0; i < 3; ++i) {
        driver->Step(1, 5.0f);
        Settle();
    }
    EXPECT_EQ(server.CountTo(route), 3u) << "both ids known: the retry ends";
}

// Two clocks are at work: the server's 1.5 s delay is real time, while the retry interval runs on
// the frame time passed to Step. That lets 12 s of game time go by before the first answer
// arrives.
TEST_F(HttpServiceTest, OneUserIdFetchIsInFlightAtATimeAndTheNextFollowsItsAnswerBy5Seconds)
{
    CommonDataManager::Instance().SetUserID("known");
    const std::string route = LoopbackGameServer::Path(RequestURLType::GetAppConfig);
    // A slow server that never sends the group id.
    engine::Json data = engine::Json::object();
    data["user_data"] = engine::Json::parse(R"({"id": "known"})");
    server.Answer(route, GameReply::Envelope(1, data).After(std::chrono::milliseconds(1500)));
    StartClients(server.Config());
    // The server logs a request before it waits out the delay, so a count of 1 means the fetch has
    // arrived and its answer is still pending.
    ASSERT_TRUE(PumpUntil([&] { return server.CountTo(route) == 1; }));

    // 12 s of frames pass while the first answer is still on its way: no second fetch.
    for (int i = 0; i < 12; ++i) {
        driver->Step(1, 1.0f);
    }
    // A request sent by mistake would need real time to show up in the log, hence the 300 ms of
    // pumping before concluding that there is none.
    EXPECT_FALSE(PumpUntil([&] { return server.CountTo(route) > 1; }, std::chrono::milliseconds(300)))
        << "no fetch while one is in flight";
    ASSERT_TRUE(Settle()) << "the first answer";

    // The interval starts at the answer, not at the sending. Counted from the sending, the 12 s
    // already stepped would make a fetch due at once.
    driver->Step(1, 4.9f);
    EXPECT_FALSE(PumpUntil([&] { return server.CountTo(route) > 1; }, std::chrono::milliseconds(300)));
    driver->Step(1, 0.2f);
    EXPECT_TRUE(PumpUntil([&] { return server.CountTo(route) == 2; })) << "5 s after the answer";
    // The last scripted reply repeats with its delay, so the second answer also takes 1.5 s.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(route), 2u);
}

TEST_F(HttpServiceTest, BothIdsKnownAtStartSendNoFetch)
{
    CommonDataManager::Instance().SetUserID("u");
    CommonDataManager::Instance().SetGroupID("g");
    int told = 0;
    // Set before StartClients, since with both ids already known the callback can be due during
    // the start itself.
    HttpService::Instance().SetExistUserIdCallBack([&told] { ++told; });
    StartClients(server.Config());
    // A whole retry interval passes, so neither a fetch at start nor a later one can go unnoticed;
    // the callback must still have run just once.
    driver->Step(1, 5.0f);
    Settle();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(told, 1);
}

TEST_F(HttpServiceTest, WithoutAConfigurationNothingIsSentAndTheFailureCallbackGetsNull)
{
    HttpService& http = HttpService::Instance(); // never initialised: no configuration
    int failures = 0;
    // A non-null marker that is compared but never dereferenced. It shows that the null seen at
    // the end was passed by the callback and was not simply the initial value.
    const engine::Json* last = reinterpret_cast<const engine::Json*>(&failures);
    http.Get(server.BaseUrl() + "/q7v/v2/getTimestamp", {}, [&](const engine::Json* v) {
        ++failures;
        last = v;
    });
    // Checked before a frame is pumped: the failure is delivered later, so a caller can finish its
    // own setup after Get returns.
    EXPECT_EQ(failures, 0) << "never inside the call";
    ASSERT_TRUE(PumpUntil([&] { return failures > 0; }));
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(http.GetRequestAddress(), "");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpServiceTest, AnUntrustedCertificateFailsLikeATransportError)
{
    // Declared before the server that uses its key and certificate, so it is destroyed after it.
    services_test::TestCertificate certificate;
    LoopbackGameServer tls(certificate);
    tls.Answer("/secure", GameReply::Envelope(1, 1));
    StartClients(tls.Config());
    std::optional<std::string> failure;
    bool succeeded = false;
    HttpService::Instance().Post(
        tls.BaseUrl() + "/secure", std::string("{}"), [&](const engine::Json*) { succeeded = true; },
        [&](const engine::Json* v) { failure = Text(v); });
    // Waits for either outcome, so a wrongly accepted certificate fails on the next line instead
    // of running into the time limit.
    ASSERT_TRUE(PumpUntil([&] { return failure.has_value() || succeeded; }));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(failure, "null");
    // The handler logs a request once it has been read, which needs a finished TLS handshake, so
    // an empty log shows that the client stopped before sending the POST.
    EXPECT_TRUE(tls.RequestsTo("/secure").empty()) << "nothing reaches a server that fails the check";
}

TEST_F(HttpServiceTest, NoCallbackRunsOnceTheServiceIsGone)
{
    server.Answer("/late", GameReply::Envelope(1, 1).After(std::chrono::milliseconds(200)));
    StartClients(server.Config());
    bool heard = false;
    HttpService::Instance().Post(
        server.BaseUrl() + "/late", std::nullopt, [&](const engine::Json*) { heard = true; },
        [&](const engine::Json*) { heard = true; });
    // The request must be at the server before the service is destroyed, otherwise the test would
    // cover a request that was never sent.
    ASSERT_TRUE(PumpUntil([&] { return server.CountTo("/late") == 1; }));
    engine::Destroy(HttpService::Instance().GetGameObject());
    driver->Step();
    // 400 ms outlasts the 200 ms delay, so the answer is due before the last frames run. Those
    // five frames give a late callback its chance to fire.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    driver->Step(5);
    EXPECT_FALSE(heard);
}

} // namespace
