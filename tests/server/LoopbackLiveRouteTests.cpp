// The tests' loopback server on the shared route library: a route with nothing scripted still answers
// 404 unless a test opts into the game server's live route for it, a script wins over the live route,
// and the game's own clients get their answers from the live routes.
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/HttpUtils.h"
#include "services/RemoteConfig.h"
#include "tests/services/support/GameServerFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

namespace {

using services_test::GameReply;
using services_test::LoopbackGameServer;

// Each test gets its own loopback server as a fixture member, and the two tests approach it from
// opposite ends. The first sends raw HTTP and takes one path from unscripted to live to scripted,
// so the order of its steps is what it checks. The second turns on every live route, starts the
// real clients on the server's config and reads the results from the shared singletons they fill.
class LoopbackLiveRouteTest : public services_test::GameServerTest {
protected:
    LoopbackGameServer server;
};

TEST_F(LoopbackLiveRouteTest, LiveRoutesAnswerOnlyWhereATestOptsIn)
{
    httplib::Client client(server.BaseUrl());
    const auto unscripted = client.Get("/q7v/v2/getTimestamp");
    ASSERT_TRUE(unscripted);
    EXPECT_EQ(unscripted->status, 404);
    EXPECT_EQ(unscripted->body, "no reply scripted for /q7v/v2/getTimestamp");

    server.LiveClock().Set(1'772'359'200'123);
    server.ServeLive("/q7v/v2/getTimestamp");
    for (const char* path : {"/q7v/v2/getTimestamp", "/q7v/q7v/v2/getTimestamp"}) {
        const auto live = client.Get(path);
        ASSERT_TRUE(live);
        EXPECT_EQ(live->body, R"({"code":1,"data":1772359200123})") << path;
    }
    const auto other = client.Post("/q7v/v2/appconfig", "", "application/json");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404) << "opting into one route leaves the others scripted";

    server.ServeTime(5'000'000'000'000);
    const auto scripted = client.Get("/q7v/v2/getTimestamp");
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->body, R"({"code":1,"data":5000000000000})") << "a script wins";
    // Three requests went to exactly this path: the one answered 404, the live one and the
    // scripted one. The request with the doubled prefix went to another path.
    EXPECT_EQ(server.CountTo("/q7v/v2/getTimestamp"), 3u) << "live or scripted, every request is logged";
}

TEST_F(LoopbackLiveRouteTest, TheGamesClientsTalkToTheLiveRoutes)
{
    BootProfile();
    server.ServeAllLive();
    server.LiveClock().Set(1'772'359'200'999);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // BaseRequest asks for it.
    std::ofstream(server.LiveConfigDir() / "GameConfig.json") << R"({"IALevel": 14, "isReport": true})";
    StartClients(server.Config());
    ASSERT_TRUE(PumpUntil([] { return !CommonDataManager::Instance().UserID().empty(); }));
    EXPECT_EQ(CommonDataManager::Instance().UserID(), "100001");
    EXPECT_EQ(CommonDataManager::Instance().GroupID(), "1");

    HttpUtils::BaseRequest();
    ASSERT_TRUE(PumpUntil([] { return !RemoteConfig::GetConfig("GameConfig").empty(); }));
    // Milliseconds are cut to seconds, not rounded: 1772359200999 gives 1772359200, where rounding
    // would end in 201.
    EXPECT_EQ(DateTools::serverTimestamp, 1'772'359'200);
    // The file's spaces after colons and commas are gone, so the text is compared in its compact
    // form.
    EXPECT_EQ(RemoteConfig::GetConfig("GameConfig"), R"({"IALevel":14,"isReport":true})");
    EXPECT_EQ(RemoteConfig::LoadDataVersion().at("GameConfig"), 1);
    EXPECT_EQ(GameConfig::ShowInterstitalLevel, 14);
    Settle();
}

} // namespace
