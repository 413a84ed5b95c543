// Every route the game calls is answered at its own path and with one extra leading "/q7v" (a base
// address that already ends in "/q7v"), and with no more than one.
#include "server/modules/ReportingModule.h"
#include "services/server/RequestURLType.h"
#include "tests/server/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using server_test::Request;

// Sends a table of requests to each route as it stands, behind one extra prefix and behind two,
// then asks the router directly which paths it knows. The constructor writes a manifest into the
// bundle folder before each test, so the two CDN cases have a file to serve. The first test goes
// through whole requests and checks status codes; the second needs no bodies or headers because it
// only queries the route table.
class RoutePrefixTest : public server_test::ServerTest {
protected:
    RoutePrefixTest() { bundles.Write("Android", "manifest bytes"); }
};

// Plain pointers are enough here because every case is built from string literals.
struct PrefixCase {
    const char* method;
    const char* path;
    const char* body;
    int status;
};

TEST_F(RoutePrefixTest, EachRouteAnswersWithAndWithoutOneExtraQ7v)
{
    // Some bodies carry JSON as text inside JSON, which is why their inner quotes are escaped.
    const PrefixCase cases[] = {
        {"GET", "/q7v/v2/getTimestamp", "", 200},
        {"POST", "/q7v/v2/appconfig", "", 200},
        {"POST", "/config/info/query", R"({"app":"a"})", 200},
        {"POST", "/q7v/v2/quilletRepair/info", R"({"app":"a"})", 200},
        {"POST", "/q7v/rank/data/upload", R"({"mid":"m1"})", 200},
        {"GET", "/q7v/global/rank?isCompress=True", "", 200},
        {"GET", "/q7v/local/rank?countryCode=US&isCompress=True", "", 200},
        {"POST", "/q7v/mainLevel/list", R"({"levelInfo":""})", 200},
        {"POST", "/q7v/mainLevel/content?ids=3,", "", 200},
        {"POST", "/q7v/bricks/userAction", R"({"action":"enterStage"})", 200},
        {"POST", "/q7v/bricks/userActionBatch", R"({"list":"[{\"action\":\"a\"}]"})", 200},
        {"POST", "/bussiness/AndroidGameName", R"({"data":"[{\"event_name\":\"launch\"}]"})", 200},
        {"POST", "/q7v/v2/userAction", R"({"data":"{\"action\":\"x\"}"})", 200},
        {"GET", "/CDN/Game_Resource//Wimbrelle/Android/Android", "", 200},
        {"GET", "/CDN/Game_Resource_Test//Wimbrelle/Android/Android", "", 200},
    };
    for (const PrefixCase& row : cases) {
        const std::string path = row.path;
        // For example, "/config/info/query" is also sent as "/q7v/config/info/query", and
        // "/q7v/v2/getTimestamp" as "/q7v/q7v/v2/getTimestamp".
        for (const std::string& sent : {path, "/q7v" + path}) {
            const gameserver::ServerReply reply = Send(Request(row.method, sent, row.body, {{"uid", "device-1"}}));
            EXPECT_EQ(reply.status, row.status) << row.method << " " << sent << ": " << reply.body;
        }
        // The limit is on extra prefixes, so a path that has its own "/q7v" is sent with three in
        // a row here.
        const gameserver::ServerReply twice = Send(Request(row.method, "/q7v/q7v" + path, row.body, {{"uid", "d"}}));
        EXPECT_EQ(twice.status, 404) << "two extra prefixes on " << path << ": " << twice.body;
    }
}

TEST_F(RoutePrefixTest, TheRouteTablePathsTheGameSendsAreAllAnswered)
{
    // From the game's own table: the server time, the pull, the app configuration and the business
    // events; the competitions' routes come with their events.
    for (const RequestURLType route :
         {RequestURLType::GetTimestamp, RequestURLType::GetAllActivity, RequestURLType::GetAppConfig,
          RequestURLType::DataReporting_Single, RequestURLType::DataReporting_List}) {
        const std::string path(RequestURLPath(route));
        EXPECT_TRUE(server->Routes().Knows(path)) << path;
        EXPECT_TRUE(server->Routes().Knows("/q7v" + path)) << "/q7v" << path;
    }
    EXPECT_FALSE(server->Routes().Knows("/q7v"));
    EXPECT_FALSE(server->Routes().Knows("/q7vv2/getTimestamp")) << "the prefix is a whole segment";
    // The extra prefix is dropped before the root is cut off, so the rest is the bare name.
    EXPECT_EQ(gameserver::Router::RouteRest("/q7v/bussiness/Game", gameserver::ReportingModule::kIncomeRoot), "Game");
}

} // namespace
