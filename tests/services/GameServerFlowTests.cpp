// The start-up exchange with the game server as the game runs it: the game service starts the
// route-table client and the clock, then the server exchange sets the clock and pulls the remote
// configuration into the store and the profile.
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/GameService.h"
#include "services/HttpUtils.h"
#include "tests/services/support/GameServerFixture.h"

#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using services_test::GameReply;
using services_test::LoopbackGameServer;

// Runs the start-up exchange against a loopback server and follows its effects from the wire to
// the game. The game service and HttpUtils each ask for the time, and the exchange then pulls the
// configuration, which ends up in PlayerPrefs and GameConfig. The server's request log proves the
// order and the headers. The server's answers and address have to be set before the service
// starts, since starting it already sends a request.
class GameServerFlowTest : public services_test::GameServerTest {
protected:
    LoopbackGameServer server;
};

TEST_F(GameServerFlowTest, TheExchangeSetsTheClockAndPullsTheRemoteConfiguration)
{
    BootProfile();
    // The reply is in milliseconds and the clock keeps whole seconds: 1767225600999 / 1000 gives
    // 1767225600, with the 999 dropped.
    server.ServeTime(1767225600999LL);
    server.ServeConfig(engine::Json::parse(R"({"GameConfig":{"IALevel":12},"dataVersion":{"GameConfig":3}})"));
    HttpService::Instance().SetHttpConfig(server.Config());
    GameService::Instance().OnInit(); // the shipped configuration: production, "AndroidGameName"
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DateTools::serverTimestamp, 1767225600) << "the game service's own time request";

    // Cleared so that the next check sees the exchange set the clock, not the value left by the
    // game service.
    DateTools::serverTimestamp = 0;
    HttpUtils::BaseRequest();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DateTools::serverTimestamp, 1767225600);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_rmt_dataVersion", ""), R"({"GameConfig":3})");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_rmt_GameConfig", ""), R"({"IALevel":12})");
    EXPECT_EQ(GameConfig::ShowInterstitalLevel, 12);
    EXPECT_FALSE(GameConfig::IsReport) << "an entry without isReport turns the level reports off";

    const std::string client = GameService::Instance().GetGameName();
    const auto log = server.Requests();
    // The missing headers pick out the time request of the exchange in a log that also holds the
    // traffic of the service start.
    const auto plainGet = std::find_if(log.begin(), log.end(), [](const services_test::GameRequest& r) {
        return r.method == "GET" && r.target == "/q7v/v2/getTimestamp" && !r.HasHeader("client-name") &&
               !r.HasHeader("userid") && !r.HasHeader("Content-Type");
    });
    ASSERT_NE(plainGet, log.end()) << "the exchange's time request carries no game headers";
    // The search starts at the time request, so a pull logged only before it would not be found.
    const auto pull = std::find_if(plainGet, log.end(), [](const services_test::GameRequest& r) {
        return r.method == "POST" && r.target == "/config/info/query";
    });
    ASSERT_NE(pull, log.end()) << "the pull follows the time request";
    EXPECT_EQ(pull->body, "{\"app\":\"" + client + "\"}");
    EXPECT_EQ(pull->Header("client-name"), client);

    // The same pull on the wire, headers in their order and letter case.
    engine::testing::RawRequestCapture capture;
    // The reset drops the server address HttpUtils keeps, so the capture's address is taken up.
    // Clearing the store drops the saved version 3, which would otherwise add a "map" to the body
    // checked below.
    HttpUtils::ResetForTests();
    RemoteConfig::Clear();
    HttpConfig atCapture;
    atCapture.productionEnvironment = capture.BaseUrl();
    HttpService::Instance().SetHttpConfig(atCapture);
    HttpUtils::FetchConfigs();
    const std::string wire = capture.Wait();
    ASSERT_EQ(wire.rfind("POST /config/info/query HTTP/1.1\r\n", 0), 0u) << wire;
    // The leading line break ties each name to the start of a header line. "userid:" has no space
    // after it, so it matches with or without a value.
    EXPECT_TRUE(services_test::InWireOrder(wire, {"\r\nContent-Type: ", "\r\nclient-name: ", "\r\nuid: ", "\r\nuserid:",
                                                  "\r\nversion: ", "\r\nlanguage: ", "\r\ncountryCode: "}));
    EXPECT_NE(wire.find("\r\n\r\n{\"app\":\"" + client + "\"}"), std::string::npos) << wire;
    // Lets the captured request finish before the capture and the fixture go away.
    Settle();
}

} // namespace
