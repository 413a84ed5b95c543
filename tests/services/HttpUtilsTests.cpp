// The game-server client against a loopback game server: its address and URLs, the POST headers on
// the wire, the envelope of Post, the server exchange with its throttle, the time reply, the
// configuration pull and its finish step, and the ranking upload and lists.
#include "services/CommonDataManager.h"
#include "services/GameConfig.h"
#include "services/HttpUtils.h"
#include "services/NativeUtils.h"
#include "services/RemoteConfig.h"
#include "tests/services/support/GameServerFixture.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "debug/DebugOptionsOverlay.h"
#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/StringTools.h"
#include "home/GuidanceManager.h"
#include "home/TaskManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using services_test::GameReply;
using services_test::LoopbackGameServer;

// Drives HttpUtils through real HTTP requests to a loopback server and checks both ends: the
// requests the server logged, and the callbacks, stored entries and game state that follow. A
// typical test starts the clients on the server's address, sets a reply, makes the call and lets
// the traffic settle before it looks. HttpUtils keeps its address and its throttle times between
// calls, so tests that need a fresh start reset it or step the clock. The finish step of a pull is
// observed through the notification it sends.
const std::string kTimeRoute = LoopbackGameServer::Path(RequestURLType::GetTimestamp);
const std::string kPullRoute = LoopbackGameServer::kConfigPath;

// One (success, text) result.
using Result = std::optional<std::pair<bool, std::string>>;

// Adds a loopback server, a wait for one callback and a count of finish steps to the shared
// game-server fixture.
class HttpUtilsTest : public services_test::GameServerTest {
protected:
    // Registering in the constructor body is late enough: the delegate is a member and is fully
    // built by then.
    HttpUtilsTest()
    {
        NotificationController::Instance().RegisterNotify(NotifyConst::RefreshMainActivity, m_CountRefresh);
    }
    // The controller outlives the test, and the delegate holds a pointer to this fixture, so it
    // has to be removed before the fixture is destroyed.
    ~HttpUtilsTest() override
    {
        NotificationController::Instance().RemoveEventListener(NotifyConst::RefreshMainActivity, m_CountRefresh);
    }

    // Waits for the callback of a request started by start.
    Result Await(const std::function<void(ResponseCallback)>& start)
    {
        // Shared with the callback, so a reply that comes after the wait has given up still writes
        // to live memory.
        auto result = std::make_shared<Result>();
        start([result](bool success, const std::string& text) { *result = std::make_pair(success, text); });
        // An empty result after the wait means the callback never came. Callers check has_value()
        // before they read the pair.
        EXPECT_TRUE(PumpUntil([&] { return result->has_value(); }));
        Settle();
        return *result;
    }

    /// Times the pull's finish step ran (it ends by refreshing the live events).
    int finishes = 0;
    LoopbackGameServer server;

private:
    NotificationDelegate m_CountRefresh = NotificationDelegate([this](const Notification&) { ++finishes; });
};

TEST_F(HttpUtilsTest, TheServerAddressIsTheBaseCutBeforeItsLastQ7vSegment)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://h:1/q7v", "http://h:1"},
        {"http://h", "http://h"},
        {"abcde/q7v", "abcde/q7v"},
        {"abcdef/q7v", "abcdef"},
        {"http://h/q7v/a/q7v", "http://h/q7v/a"},
        {"", ""},
    };
    for (const auto& [base, address] : cases) {
        EXPECT_EQ(HttpUtils::ServerAddressOf(base), address) << base;
    }

    // Asked before the clients start on purpose: an empty address must not be the one that is
    // kept, or the address set below would never be used.
    EXPECT_EQ(HttpUtils::ServerAddress(), "") << "no configuration yet: nothing is kept";
    HttpConfig config;
    config.productionEnvironment = "http://game.example:9/q7v";
    StartClients(config);
    EXPECT_EQ(HttpUtils::ServerAddress(), "http://game.example:9");
    config.productionEnvironment = "http://other.example";
    HttpService::Instance().SetHttpConfig(config);
    EXPECT_EQ(HttpUtils::ServerAddress(), "http://game.example:9") << "kept for the process";
}

TEST_F(HttpUtilsTest, TheUrlsAreBuiltOnceWithTheBooleanAsTrue)
{
    StartClients(server.Config());
    // The URL fields are read after this call, and the request it sends shows below that the built
    // URL is the one used.
    HttpUtils::FetchWorldRank([](bool, const std::string&) {});
    const std::string base = server.BaseUrl();
    EXPECT_EQ(HttpUtils::TimeUrl, base + "/q7v/v2/getTimestamp");
    EXPECT_EQ(HttpUtils::WorldRankListUrl, base + "/q7v/global/rank?isCompress=True");
    // The country code in this URL is the device's standard answer, "US".
    EXPECT_EQ(HttpUtils::CountryCodeRankListUrl, base + "/q7v/local/rank?countryCode=US&isCompress=True");
    EXPECT_EQ(HttpUtils::ReportedWorldRankListUrl, base + "/q7v/rank/data/upload");
    ASSERT_TRUE(Settle());
    const auto fetched = server.RequestsTo(LoopbackGameServer::kWorldRankPath);
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].target, "/q7v/global/rank?isCompress=True");
}

TEST_F(HttpUtilsTest, PostHeadersGoOnTheWireInTheirOrderAndAGetCarriesNone)
{
    StartClients(server.Config());
    // A raw capture keeps the bytes as sent, so header order and letter case can be checked, which
    // a parsed request might not preserve.
    engine::testing::RawRequestCapture post;
    HttpUtils::HttpPost(post.BaseUrl() + "/x", R"({"a":1})", [](bool, const std::string&) {});
    PumpUntil([] { return HttpRequest::InFlight() == 0; });
    const std::string wire = post.Wait();
    ASSERT_FALSE(wire.empty());
    EXPECT_EQ(wire.rfind("POST /x HTTP/1.1\r\n", 0), 0u) << wire;
    // The complete lines end in a line break, so a longer value would not match. "userid:" stands
    // without a value because this test does not fix one.
    const std::vector<std::string> expected = {
        "\r\nContent-Type: application/json; charset=utf-8\r\n",
        "\r\nclient-name: AndroidGameName\r\n",
        "\r\nuid: " + DeviceFunction::DeviceId() + "\r\n",
        "\r\nuserid:",
        "\r\nversion: " + std::to_string(AppInfo::versionCode()) + "\r\n",
        "\r\nlanguage: " + NativeUtils::SystemLanguage() + "\r\n",
        "\r\ncountryCode: US\r\n",
        "\r\n\r\n{\"a\":1}",
    };
    EXPECT_TRUE(services_test::InWireOrder(wire, expected));
    // Searches again from one character past the first hit; finding nothing proves the header was
    // not sent twice.
    EXPECT_EQ(wire.find("Content-Type", wire.find("Content-Type") + 1), std::string::npos) << "one content type";
    EXPECT_EQ(HttpService::Instance().GetRequestHeaders().at("version"), std::to_string(AppInfo::versionCode()))
        << "both clients send the same version";

    engine::testing::RawRequestCapture get;
    HttpUtils::HttpGet(get.BaseUrl() + "/t", [](bool, const std::string&) {});
    PumpUntil([] { return HttpRequest::InFlight() == 0; });
    const std::string getWire = get.Wait();
    ASSERT_FALSE(getWire.empty());
    // The names are looked for in the whole request text, so the path "/t" is kept short enough
    // not to contain one of them.
    for (const char* name : {"client-name", "uid:", "userid", "version", "language", "countryCode", "Content-Type"}) {
        EXPECT_EQ(getWire.find(name), std::string::npos) << name << "\n" << getWire;
    }
}

TEST_F(HttpUtilsTest, PostReportsAnErrorCodeAsAFailure)
{
    struct Case {
        const char* name;
        GameReply reply;
        bool success;
        std::optional<std::string> text; // none: any non-empty text
    };
    // An integer code decides the result: 1 is a success and gives the data, or the whole reply if
    // there is none, while 0 and 500 are failures that still hand over the reply. Without an
    // integer code, valid JSON passes as a success with its full text, so "code":"1" does not
    // unwrap the data.
    const std::vector<Case> cases = {
        {"code 1 with data gives the data", GameReply::Text(R"({"code":1,"data":{"g":1}})"), true, R"({"g":1})"},
        {"code 1 without data gives the reply", GameReply::Text(R"({"code":1})"), true, R"({"code":1})"},
        {"code 500 is a failure with the reply", GameReply::Text(R"({"code":500,"msg":"busy"})"), false,
         R"({"code":500,"msg":"busy"})"},
        {"code 0 too", GameReply::Text(R"({"code":0,"data":{}})"), false, R"({"code":0,"data":{}})"},
        {"a code as text is no code", GameReply::Text(R"({"code":"1","data":2})"), true, R"({"code":"1","data":2})"},
        {"no code", GameReply::Text(R"({"msg":"x"})"), true, R"({"msg":"x"})"},
        {"not JSON", GameReply::Text("oops"), false, std::nullopt},
        {"HTTP status 500", GameReply::Status(500, R"({"code":1})"), false, std::nullopt},
        {"dropped connection", GameReply::Dropped(), false, std::nullopt},
    };
    StartClients(server.Config());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A path of its own for each case keeps the replies apart.
        const std::string path = "/post/" + std::to_string(i);
        server.Answer(path, cases[i].reply);
        const Result result =
            Await([&](ResponseCallback done) { HttpUtils::Post(server.BaseUrl() + path, "{}", done); });
        ASSERT_TRUE(result.has_value()) << cases[i].name;
        EXPECT_EQ(result->first, cases[i].success) << cases[i].name;
        if (cases[i].text) {
            EXPECT_EQ(result->second, *cases[i].text) << cases[i].name;
        } else {
            EXPECT_FALSE(result->second.empty()) << cases[i].name;
        }
    }
}

TEST_F(HttpUtilsTest, TransportFaultsAndUntrustedServersCallBackWithAFailure)
{
    StartClients(server.Config());
    // The bracket of the IPv6 host is never closed, so the URL cannot be parsed. The caller still
    // gets its callback, with a text that is not empty.
    const Result malformed = Await([](ResponseCallback done) { HttpUtils::HttpGet("http://[::1", done); });
    ASSERT_TRUE(malformed.has_value());
    EXPECT_FALSE(malformed->first);
    EXPECT_FALSE(malformed->second.empty());

    const Result noAddress = Await([](ResponseCallback done) { HttpUtils::HttpPost("/q7v/v2/x", "{}", done); });
    ASSERT_TRUE(noAddress.has_value()) << "an address that cannot be formed still calls back";
    EXPECT_FALSE(noAddress->first);

    // This server speaks TLS with a test certificate the client does not trust. The failure text
    // must name the certificate, and the empty request log shows that the connection was refused
    // before the request was sent.
    services_test::TestCertificate certificate;
    LoopbackGameServer tls(certificate);
    tls.Answer("/secure", GameReply::Envelope(1, 1));
    const Result untrusted =
        Await([&](ResponseCallback done) { HttpUtils::Post(tls.BaseUrl() + "/secure", "{}", done); });
    ASSERT_TRUE(untrusted.has_value());
    EXPECT_FALSE(untrusted->first);
    EXPECT_NE(untrusted->second.find("certificate"), std::string::npos) << untrusted->second;
    EXPECT_TRUE(tls.RequestsTo("/secure").empty());
}

TEST_F(HttpUtilsTest, TheExchangeIsThrottledForTenSecondsOfRealTimeOnceItHasRun)
{
    server.ServeTime(1767225600999LL);
    server.ServeConfig(engine::Json::object());
    StartClients(server.Config());

    // At real time 0 the last exchange reads as "never", so a second one goes out at once.
    HttpUtils::BaseRequest();
    HttpUtils::BaseRequest();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kTimeRoute), 2u);

    // Reset, emptied log and a clock moved to 1 s: from here the time of the last exchange is not
    // zero, so the throttle can take hold.
    HttpUtils::ResetForTests();
    server.ClearRequests();
    driver->Step(1, 1.0f);
    HttpUtils::BaseRequest();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kTimeRoute), 1u);
    EXPECT_EQ(server.CountTo(kPullRoute), 1u) << "the pull follows a good time reply";
    // The exchange ran at 1 s. At 10.9 s the next call is dropped, and the further 0.1 s brings
    // the gap to ten seconds, where a call goes out again. The limit itself is therefore already
    // allowed.
    driver->Step(1, 9.9f);
    HttpUtils::BaseRequest();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kTimeRoute), 1u) << "9.9 s later";
    driver->Step(1, 0.1f);
    HttpUtils::BaseRequest();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(kTimeRoute), 2u) << "10 s later";
    EXPECT_TRUE(server.RequestsTo(kTimeRoute)[0].Header("client-name").empty()) << "a GET without headers";
}

TEST_F(HttpUtilsTest, OnlyAJsonIntegerOfMillisecondsSetsTheClockAndStartsThePull)
{
    struct Case {
        const char* name;
        GameReply reply;
        std::int64_t clock;
    };
    // Only the first case is accepted. It has the integer code 1 and data that is an integer too
    // large for 32 bits; 2147483647 still fits and is refused, and so is the same number written
    // as text or with a fraction.
    const std::vector<Case> cases = {
        {"milliseconds", GameReply::Envelope(1, 1767225600999LL), 1767225600},
        {"the same as JSON text", GameReply::Envelope(1, "1767225600999"), 0},
        {"a 32-bit integer is no time", GameReply::Envelope(1, 2147483647), 0},
        {"a fraction", GameReply::Text(R"({"code":1,"data":1767225600999.0})"), 0},
        {"code 200", GameReply::Envelope(200, 1767225600999LL), 0},
        {"code as text", GameReply::Text(R"({"code":"1","data":1767225600999})"), 0},
        {"not JSON", GameReply::Text("{"), 0},
        {"HTTP status 500", GameReply::Status(500), 0},
    };
    StartClients(server.Config());
    for (const Case& c : cases) {
        // Cleared for each case, so the good time of the first one cannot pass for a result of the
        // next.
        DateTools::serverTimestamp = 0;
        server.Answer(kTimeRoute, c.reply);
        int continued = 0;
        // The continuation is where the exchange hangs its pull, so it must run once after a good
        // time and not at all otherwise.
        HttpUtils::FetchServerTime([&continued] { ++continued; });
        ASSERT_TRUE(Settle()) << c.name;
        EXPECT_EQ(DateTools::serverTimestamp, c.clock) << c.name;
        EXPECT_EQ(continued, c.clock != 0 ? 1 : 0) << c.name;
    }
}

TEST_F(HttpUtilsTest, ThePullBodyListsTheAppTheTypesAndTheStoredVersions)
{
    StartClients(server.Config());
    HttpUtils::FetchConfigs();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.RequestsTo(kPullRoute).at(0).body, R"({"app":"AndroidGameName"})") << "no versions: no map";

    // Stores two versions and disables nothing. Their order here is the order in which the body
    // below lists them.
    RemoteConfig::UpdateDataVersion({{"GameConfig", 3}, {"DailySign", 5}}, {});
    server.ClearRequests();
    HttpUtils::FetchConfigs();
    // Naming types also narrows the versions sent: DailySign goes with its 5, PearlRush has no
    // stored version and is left out of the map, and GameConfig was not asked for.
    HttpUtils::FetchConfigs(std::vector<std::string>{"DailySign", "PearlRush"});
    ASSERT_TRUE(Settle());
    const auto pulls = server.RequestsTo(kPullRoute);
    ASSERT_EQ(pulls.size(), 2u);
    std::vector<std::string> bodies = {pulls[0].body, pulls[1].body};
    // The two pulls may arrive in either order. Sorting puts the body with "configTypeList" first,
    // since it comes before "map" in the alphabet.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies[0],
              R"({"app":"AndroidGameName","configTypeList":["DailySign","PearlRush"],"map":{"DailySign":5}})");
    EXPECT_EQ(bodies[1], R"({"app":"AndroidGameName","map":{"GameConfig":3,"DailySign":5}})");
    EXPECT_EQ(pulls[0].Header("client-name"), "AndroidGameName");
}

TEST_F(HttpUtilsTest, APullThatIsNoSuccessEnvelopeStoresNothingAndSkipsTheFinishStep)
{
    BootProfile();
    StartClients(server.Config());
    // Each reply arrives intact but fails one demand: a code of 1, data that is an object, a code
    // that is an integer, and a body that is JSON. The text code is stricter here than in Post,
    // which lets it through as a success.
    const GameReply replies[] = {
        GameReply::Envelope(0, engine::Json::parse(R"({"GameConfig":{"IALevel":12},"dataVersion":{"GameConfig":3}})")),
        GameReply::Envelope(1, "GameConfig"),
        GameReply::Text(R"({"code":"1","data":{"GameConfig":{"IALevel":12}}})"),
        GameReply::Text("not json"),
    };
    engine::ScopedLogCapture log;
    for (const GameReply& reply : replies) {
        server.Answer(kPullRoute, reply);
        HttpUtils::FetchConfigs();
        ASSERT_TRUE(Settle());
    }
    // Four requests for four calls: the pull itself is not throttled, so the checks below cover
    // all the replies.
    EXPECT_EQ(server.CountTo(kPullRoute), 4u);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(RemoteConfig::GetConfig("GameConfig"), "");
    EXPECT_TRUE(RemoteConfig::LoadDataVersion().empty());
    // Still the shipped 8, where the refused replies carried 12.
    EXPECT_EQ(GameConfig::ShowInterstitalLevel, 8);
    EXPECT_TRUE(log.Contains("configuration reply is not JSON", engine::LogLevel::Warning));
}

TEST_F(HttpUtilsTest, ATransportFailureStillRunsTheFinishStep)
{
    BootProfile();
    StartClients(server.Config());
    // An HTTP error and a dropped connection both count as transport failures. They run the finish
    // step once each, unlike a reply that arrives but is no success envelope, and still store no
    // versions.
    for (const GameReply& reply : {GameReply::Status(500), GameReply::Dropped()}) {
        server.Answer(kPullRoute, reply);
        HttpUtils::FetchConfigs();
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(finishes, 2);
    EXPECT_TRUE(RemoteConfig::LoadDataVersion().empty());
}

TEST_F(HttpUtilsTest, APullStoresItsEntriesThenMergesTheVersions)
{
    BootProfile();
    StartClients(server.Config());
    // Covers the different fates of an entry: stored with a version, stored without one, null, and
    // disabled in the same reply that delivers it.
    server.ServeConfig(engine::Json::parse(R"({
        "GameConfig": {"IALevel": 15},
        "TopCollectTask": {"id": 4},
        "DiscountGift": {"OpenLevel": 77, "Price": "0.99"},
        "PearlRush": null,
        "Gone": {"x": 1},
        "dataVersion": {"GameConfig": 3, "TopCollectTask": 2, "Gone": 1},
        "dataDisable": ["Gone"]})"));
    HttpUtils::FetchConfigs();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(RemoteConfig::GetConfig("GameConfig"), R"({"IALevel":15})");
    EXPECT_EQ(RemoteConfig::GetConfig("TopCollectTask"), R"({"id":4})");
    EXPECT_EQ(RemoteConfig::GetConfig("PearlRush"), "") << "a null entry is not stored";
    EXPECT_EQ(RemoteConfig::GetConfig("Gone"), "") << "stored first, then removed by the merge";
    const auto versions = RemoteConfig::LoadDataVersion();
    // Two of the three versions sent remain, because the merge drops "Gone" from the versions as
    // well as from the store.
    EXPECT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions.at("GameConfig"), 3);
    EXPECT_EQ(versions.at("TopCollectTask"), 2);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(GameConfig::ShowInterstitalLevel, 15) << "the finish step applies the stored entry";
    ASSERT_TRUE(ModelManager::DiscountGiftConfig.has_value());
    EXPECT_EQ(ModelManager::DiscountGiftConfig->OpenLevel, 77) << "the live events get their entries";

    // Hands the stored entry on to the task manager, so it has to come after the pull that stored
    // it.
    HttpUtils::UpdateTopCollectTask();
    EXPECT_EQ(TaskManager::Instance().TaskConfigText(), R"({"id":4})");
    EXPECT_TRUE(TaskManager::Instance().IsFromServer());
}

TEST_F(HttpUtilsTest, MalformedVersionListsAreSkippedWithAWarning)
{
    BootProfile();
    StartClients(server.Config());
    // An older version is in place, so the 2 read below shows that the good entry was merged
    // although its neighbours were skipped.
    RemoteConfig::UpdateDataVersion({{"DailySign", 1}}, {});
    // "3" is text and 1.5 is a fraction, so neither counts as an integer and both are left out.
    // Had the plain text in dataDisable been taken as a list, DailySign would be gone.
    server.ServeConfig(engine::Json::parse(R"({
        "dataVersion": {"GameConfig": "3", "DailySign": 2, "RankConfig": 1.5},
        "dataDisable": "DailySign"})"));
    engine::ScopedLogCapture log;
    HttpUtils::FetchConfigs();
    ASSERT_TRUE(Settle());
    const auto versions = RemoteConfig::LoadDataVersion();
    EXPECT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions.at("DailySign"), 2) << "a disable list that is not a list counts as empty";
    EXPECT_TRUE(log.Contains("dataVersion of \"GameConfig\" is not an integer", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("dataVersion of \"RankConfig\" is not an integer", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("dataDisable is not a list", engine::LogLevel::Warning));
    // Bad version data does not make the pull fail, so its finish step still runs.
    EXPECT_EQ(finishes, 1);
}

TEST_F(HttpUtilsTest, TheFinishStepOpensTheDebugOverlayInDebugModeOrForAWhiteListedUser)
{
    BootProfile();
    struct Case {
        const char* name;
        Environment environment;
        const char* userId;
        bool overlay;
    };
    const Case cases[] = {
        {"production, not listed", Environment::productionEnvironment, "u1", false},
        {"production, listed", Environment::productionEnvironment, "u7", true},
        {"test environment", Environment::testEnvironment, "u1", true},
    };
    // The list of users comes with the pull itself, so it is already applied when the finish step
    // of that pull decides about the overlay.
    server.ServeConfig(engine::Json::parse(R"({"GameConfig": {"whiteList": ["u7"]}})"));
    for (const Case& c : cases) {
        GameServiceConfig service;
        service.environment = c.environment;
        // The user is set before the pull, because the finish step compares this id with the list.
        CommonDataManager::Instance().SetUserID(c.userId);
        StartClients(server.Config(), service);
        // Without this, the overlay opened for the listed user would still be there for the test
        // environment and make that case pass by itself.
        DebugOptionsOverlay::Clear();
        HttpUtils::FetchConfigs();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(DebugOptionsOverlay::IsStarted(), c.overlay) << c.name;
        // Exactly one container when the overlay opens, so the finish step does not add its
        // options twice.
        EXPECT_EQ(DebugOptionsOverlay::OptionContainers().size(), c.overlay ? 1u : 0u) << c.name;
    }
}

TEST_F(HttpUtilsTest, TheRankingUploadSendsTheOwnEntryInFieldOrder)
{
    BootProfile();
    StartClients(server.Config());
    server.Answer(LoopbackGameServer::kRankUploadPath, GameReply::Envelope(1, nullptr));
    engine::ScopedLogCapture log;
    HttpUtils::ReportRankData();
    ASSERT_TRUE(Settle());
    const auto uploads = server.RequestsTo(LoopbackGameServer::kRankUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    const engine::Json body = uploads[0].JsonBody();
    std::vector<std::string> keys;
    // The loop yields the keys in the order they had in the body, so comparing the lists checks
    // the order on the wire as well as the names.
    for (const auto& [key, value] : body.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"mid", "nikeName", "headId", "badgeId", "starAmount", "maxLevel",
                                              "passVip", "countryCode"}));
    EXPECT_EQ(body["mid"], StringTools::GetUniqueId());
    EXPECT_EQ(body["nikeName"], UserData::UserName());
    EXPECT_EQ(body["maxLevel"], UserData::PassLevel());
    EXPECT_EQ(body["countryCode"], "US");
    EXPECT_EQ(uploads[0].Header("client-name"), "AndroidGameName");
    EXPECT_TRUE(log.Contains("ReportedRankSucceed"));

    // A failed upload has no callback to report through, so the warning in the log is what can be
    // checked.
    server.Answer(LoopbackGameServer::kRankUploadPath, GameReply::Status(503));
    HttpUtils::ReportRankData();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains("req.FetchGroupRankList->", engine::LogLevel::Warning));
}

TEST_F(HttpUtilsTest, TheRankingListsComeThroughTheRouteTableClientAtMostEvery30Seconds)
{
    BootProfile();
    StartClients(server.Config());
    // Entries are separated by @ and fields by #. The first entry reads as mid m1, name Ann, head
    // 3, then a field not checked here, 120 stars, level 45, country US, pass 6 and badge 2.
    server.ServeRankList(LoopbackGameServer::kWorldRankPath, "m1#Ann#3#x#120#45#US#6#2@m2#Bo#1#x#9#3#DE#0#0");
    driver->Step(1, 1.0f);
    const Result world = Await([](ResponseCallback done) { HttpUtils::FetchWorldRank(done); });
    ASSERT_TRUE(world.has_value());
    EXPECT_TRUE(world->first);
    const auto list = UserData::GetRankDataList(world->second);
    ASSERT_TRUE(list.has_value()) << world->second;
    ASSERT_EQ(list->size(), 2u);
    const RankPackModel& first = list->front();
    // The rank number is not part of the text; the first entry of the list gets 0.
    EXPECT_EQ(first.RankNum, 0);
    EXPECT_EQ(first.mid, "m1");
    EXPECT_EQ(first.nikeName, "Ann");
    EXPECT_EQ(first.headId, 3);
    EXPECT_EQ(first.starAmount, 120);
    EXPECT_EQ(first.maxLevel, 45);
    EXPECT_EQ(first.countryCode, "US");
    EXPECT_EQ(first.passVip, 6);
    EXPECT_EQ(first.badgeId, 2);
    EXPECT_EQ(server.RequestsTo(LoopbackGameServer::kWorldRankPath).at(0).Header("platform"), "Android")
        << "with the route-table headers";

    bool called = false;
    // A call inside the 30 seconds is dropped without calling back, so a caller must not wait for
    // an answer. The next 0.1 s completes the 30 seconds and the list is fetched again.
    driver->Step(1, 29.9f);
    HttpUtils::FetchWorldRank([&called](bool, const std::string&) { called = true; });
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(called);
    EXPECT_EQ(server.CountTo(LoopbackGameServer::kWorldRankPath), 1u) << "within 30 s";
    driver->Step(1, 0.1f);
    EXPECT_TRUE(Await([](ResponseCallback done) { HttpUtils::FetchWorldRank(done); }).has_value()) << "30 s later";

    server.Answer(LoopbackGameServer::kLocalRankPath, GameReply::Text(R"({"code":500})"));
    // Goes out although the world list was fetched a moment ago, so the two lists are throttled
    // separately. The URL carries the device's country code, here US.
    const Result country = Await([](ResponseCallback done) { HttpUtils::FetchChinaRank(done); });
    EXPECT_EQ(country, std::make_optional(std::make_pair(false, std::string(R"({"code":500})"))));
    EXPECT_EQ(server.RequestsTo(LoopbackGameServer::kLocalRankPath).at(0).target,
              "/q7v/local/rank?countryCode=US&isCompress=True");
    server.Answer(LoopbackGameServer::kLocalRankPath, GameReply::Status(500));
    // Steps past the throttle of the country list. An HTTP error then gives an empty text, whereas
    // the error code in a readable reply above gave the reply itself.
    driver->Step(1, 30.0f);
    EXPECT_EQ(Await([](ResponseCallback done) { HttpUtils::FetchChinaRank(done); }),
              std::make_optional(std::make_pair(false, std::string())));
}

TEST_F(HttpUtilsTest, HelpersNothingCalls)
{
    StartClients(server.Config());
    const engine::Json body = engine::Json::parse(HttpUtils::GetBody("DailySign"));
    // Parsing and dumping again removes the layout but keeps the key order. The text itself is
    // spread over several lines, as the next check shows.
    EXPECT_EQ(engine::DumpJson(body), R"({"configType":"DailySign","app":"AndroidGameName","kind":"appConfig"})");
    EXPECT_NE(HttpUtils::GetBody("DailySign").find('\n'), std::string::npos);
    EXPECT_TRUE(HttpUtils::IsValidObject(engine::Json::parse(R"({"a":1})")));
    EXPECT_FALSE(HttpUtils::IsValidObject(engine::Json::object()));
    EXPECT_FALSE(HttpUtils::IsValidObject(engine::Json::parse("[1]")));

    // Three entries, because the shipped table has two: the sizes below then tell which list is in
    // place.
    HttpUtils::UpdateGuidanceConfig(R"({"Guiance": [{"m_nLevel": 7}, {"m_nLevel": 8}, {"m_nLevel": 9}]})");
    EXPECT_EQ(GuidanceManager::Instance().GidanceData().size(), 3u);
    engine::ScopedLogCapture log;
    // A level given as text makes the whole list unreadable, and it must not replace the three
    // entries already held.
    HttpUtils::UpdateGuidanceConfig(R"({"Guiance": [{"m_nLevel": "seven"}]})");
    EXPECT_TRUE(log.Contains("cannot be read", engine::LogLevel::Error));
    EXPECT_EQ(GuidanceManager::Instance().GidanceData().size(), 3u) << "the list read before stays";
    // Valid JSON without a list is treated differently from an unreadable one: it brings back the
    // shipped table.
    HttpUtils::UpdateGuidanceConfig("{}");
    EXPECT_EQ(GuidanceManager::Instance().GidanceData().size(), 2u) << "the shipped table";
}

// An entry beyond its limit is not stored and keeps its stored version (so the server sends it again),
// and a whole reply beyond its limit is refused as a failed pull: what was stored stays.
TEST_F(HttpUtilsTest, EntriesAndRepliesBeyondTheirLimitsAreRefusedAndTheStoredStateStays)
{
    BootProfile();
    StartClients(server.Config());
    // A first, ordinary pull sets the state that the two oversized replies below are measured
    // against.
    server.ServeConfig(engine::Json::parse(R"({"GameConfig": {"IALevel": 15}, "TopCollectTask": {"id": 4},
        "dataVersion": {"GameConfig": 3, "TopCollectTask": 2}})"));
    HttpUtils::FetchConfigs();
    ASSERT_TRUE(Settle());

    engine::Json large = engine::Json::object();
    // The padding alone is 1100 * 1024 = 1126400 bytes. TopCollectTask stays small, to show that
    // one refused entry does not hold back the others in the same reply.
    large["GameConfig"] = {{"IALevel", 16}, {"pad", std::string(1100 * 1024, 'x')}};
    large["TopCollectTask"] = {{"id", 5}};
    large["dataVersion"] = {{"GameConfig", 4}, {"TopCollectTask", 3}};
    server.ServeConfig(large);
    {
        engine::ScopedLogCapture log;
        HttpUtils::FetchConfigs();
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(log.Contains("the configuration entry \"GameConfig\" of", engine::LogLevel::Warning));
    }
    EXPECT_EQ(RemoteConfig::GetConfig("GameConfig"), R"({"IALevel":15})");
    EXPECT_EQ(RemoteConfig::GetConfig("TopCollectTask"), R"({"id":5})");
    EXPECT_EQ(RemoteConfig::LoadDataVersion().at("GameConfig"), 3) << "sent again at the next pull";
    EXPECT_EQ(RemoteConfig::LoadDataVersion().at("TopCollectTask"), 3);

    large = engine::Json::object();
    // Each piece is smaller than the entry refused above, but six of 900 * 1024 bytes make 5529600
    // bytes, so here it is the reply as a whole that is too large.
    for (int i = 0; i < 6; ++i) {
        large["Pad" + std::to_string(i)] = std::string(900 * 1024, 'y');
    }
    // A small entry with a newer version travels along. Since the whole reply is refused, neither
    // the id 6 nor the version 4 may show up afterwards.
    large["TopCollectTask"] = {{"id", 6}};
    large["dataVersion"] = {{"TopCollectTask", 4}};
    server.ServeConfig(large);
    // The earlier pulls have already raised the count, so the check below looks at the difference.
    const int before = finishes;
    {
        engine::ScopedLogCapture log;
        HttpUtils::FetchConfigs();
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(log.Contains("bytes and is refused", engine::LogLevel::Warning));
    }
    EXPECT_EQ(finishes, before + 1) << "the finish step runs as after a failed pull";
    EXPECT_EQ(RemoteConfig::GetConfig("TopCollectTask"), R"({"id":5})");
    EXPECT_EQ(RemoteConfig::GetConfig("Pad0"), "");
    EXPECT_EQ(RemoteConfig::LoadDataVersion().at("TopCollectTask"), 3);
}

} // namespace
