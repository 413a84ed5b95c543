// The level-map refresh against the loopback game server: the version check's text, the ids it asks
// for, the download's merge into the level data, and the replies that end it.
#include "services/content/MapUpdateManager.h"
#include "shell/level/LevelConfigEncryptor.h"
#include "shell/level/LevelDataManager.h"
#include "tests/services/support/GameServerFixture.h"

#include "events/RequestActivityManager.h"
#include "services/RemoteConfig.h"

#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace {

using services_test::GameReply;
using services_test::GameServerTest;
using services_test::LoopbackGameServer;

// One record of a content reply. The id is a string even where it reads as a number, and levelType
// stays 1, so the tests vary only the id, the version and the content.
engine::Json Info(const std::string& id, std::int32_t version, const std::string& content)
{
    return {{"levelType", 1}, {"id", id}, {"version", version}, {"content", content}};
}

// Level content in the enciphered form the production service expects. The step is a marker:
// Sealed(3, 33) enciphers {"levelId": 3, "step": 33}, and StepOf(3) answering 33 later shows that
// this record was merged.
std::string Sealed(std::int32_t level, std::int32_t step)
{
    return LevelConfigEncryptor::EncryptStringDeterministic("{\"levelId\": " + std::to_string(level) +
                                                            ", \"step\": " + std::to_string(step) + "}");
}

class MapUpdateTest : public GameServerTest {
protected:
    MapUpdateTest()
    {
        // These singletons outlive a test, so held levels and map records are dropped on both
        // sides of each one. Otherwise a first version check could name ids left over from an
        // earlier test.
        LevelDataManager::Instance().Reset();
        MapUpdateManager::Instance().Reset();
        LevelConfigEncryptor::ResetSettings();
    }
    ~MapUpdateTest() override
    {
        LevelDataManager::Instance().Reset();
        MapUpdateManager::Instance().Reset();
    }

    /// The clients on the server (production, so content is enciphered), and the map service there too.
    void StartOn(const std::string& base, const std::string& debugBase, GameServiceConfig service = {})
    {
        StartClients(server.Config(), service);
        MapUpdateManager::Instance().SetConfig(MapUpdateManagerConfig{base, debugBase});
    }

    // Reads back the marker Sealed put in. A failed lookup gives -1, so a missing level fails a
    // comparison instead of dereferencing an empty config.
    std::int32_t StepOf(std::int32_t level)
    {
        const LevelConfigResult result = LevelDataManager::Instance().GetLevelConfig(level, false);
        return result.Ok() ? result.config->step : -1;
    }

    // Being a member, the server starts each test with no recorded requests. It is destroyed after
    // the destructor body above has reset the managers.
    LoopbackGameServer server;
};

TEST_F(MapUpdateTest, AVersionReplyDownloadsItsIdsAndTheirRecordsReplaceTheShippedOnes)
{
    // The debug address points away from the test's server, so a request sent there would be
    // missing from the counts below.
    StartOn(server.BaseUrl(), "http://127.0.0.1:9");
    server.ServeMapVersion("3,x,5");
    server.ServeMapContent(engine::Json::array({Info("3", 2, Sealed(3, 33)), Info("5", 4, Sealed(5, 55))}));
    // Taken before the refresh. The check that it is not 33 gives the later 33 its meaning.
    const std::int32_t shipped = StepOf(3);

    RequestActivityManager::Instance().InitAllActivity();
    ASSERT_TRUE(Settle());

    const auto checks = server.RequestsTo(LoopbackGameServer::kMapListPath);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].method, "POST");
    EXPECT_EQ(checks[0].body, R"({"levelInfo":""})") << "nothing is held at start";
    EXPECT_TRUE(checks[0].HasHeader("client-name") && checks[0].HasHeader("platform"))
        << "the route-table client's headers";
    const auto downloads = server.RequestsTo(LoopbackGameServer::kMapContentPath);
    ASSERT_EQ(downloads.size(), 1u);
    // Each id is followed by a comma, the last one too. The unreadable "x" is asked for as 0
    // rather than dropped.
    EXPECT_EQ(downloads[0].target, "/q7v/mainLevel/content?ids=3,0,5,");
    EXPECT_EQ(downloads[0].body, "");

    EXPECT_NE(shipped, 33);
    EXPECT_EQ(StepOf(3), 33);
    EXPECT_EQ(StepOf(5), 55);
    // Compares addresses, not contents: the lookup must hand out the very object held among the
    // remote configs.
    EXPECT_EQ(LevelDataManager::Instance().GetLevelConfig(5, false).config.get(),
              LevelDataManager::Instance().RemoteLevelConfigs().at(5).get());
    const MapUpdateManager& manager = MapUpdateManager::Instance();
    // Three ids were asked for and two records came back, yet none stays pending. An id without a
    // record does not linger.
    EXPECT_TRUE(manager.extraData().updateMapIds.empty()) << "the requested ids are done";
    ASSERT_NE(manager.mapDataInfos(), nullptr);
    EXPECT_EQ(manager.mapDataInfos()->size(), 2u);

    // A later check would name what is held.
    server.ServeMapVersion("");
    MapUpdateManager::Instance().RefreshMapData();
    ASSERT_TRUE(Settle());
    // Each held record is written as id, dash, version, hash: 3 at version 2 and 5 at version 4
    // give "3-2#5-4#". The first check is still in the request list, so back() picks the second.
    EXPECT_EQ(server.RequestsTo(LoopbackGameServer::kMapListPath).back().body, R"({"levelInfo":"3-2#5-4#"})");
}

TEST_F(MapUpdateTest, RepliesThatEndTheRefresh)
{
    // Both addresses lead to the server, so an unwanted download is counted whichever one it uses.
    StartOn(server.BaseUrl(), server.BaseUrl());
    // The third row carries a usable id, so only its envelope code can end the refresh there.
    const struct {
        const char* name;
        GameReply reply;
    } rows[] = {
        {"empty ids", GameReply::Envelope(1, engine::Json{{"ids", ""}})},
        {"no ids", GameReply::Envelope(1, engine::Json{{"other", "3"}})},
        {"not a success", GameReply::Envelope(0, engine::Json{{"ids", "3"}})},
        {"a server error", GameReply::Status(500)},
    };
    for (const auto& row : rows) {
        // Clearing the requests makes the counts belong to one row. The managers are not reset, so
        // each row also shows that the reply before it did not block a new check.
        server.ClearRequests();
        server.Answer(LoopbackGameServer::kMapListPath, row.reply);
        MapUpdateManager::Instance().OnInit();
        ASSERT_TRUE(Settle()) << row.name;
        EXPECT_EQ(server.CountTo(LoopbackGameServer::kMapListPath), 1u) << row.name;
        EXPECT_EQ(server.CountTo(LoopbackGameServer::kMapContentPath), 0u) << row.name << ": no download";
    }
}

TEST_F(MapUpdateTest, OneIdTwiceHandsOnlyTheFirstAndABadRecordStopsTheMerge)
{
    StartOn(server.BaseUrl(), server.BaseUrl());
    server.ServeMapVersion("7,8,9");
    // The order matters: a repeated id first, then content that is neither enciphered nor has a
    // numeric levelId, then a good record whose absence shows that the merge stopped.
    server.ServeMapContent(
        engine::Json::array({Info("7", 1, Sealed(7, 71)), Info("7", 2, Sealed(7, 72)),
                             Info("8", 1, "{\"levelId\": \"eight\"}"), Info("9", 1, Sealed(9, 91))}));
    engine::ScopedLogCapture log;
    MapUpdateManager::Instance().OnInit();
    ASSERT_TRUE(Settle());

    EXPECT_EQ(StepOf(7), 71) << "the second record of one id overwrites the held one but is not handed on";
    const std::vector<MapDataInfo>& held = *MapUpdateManager::Instance().mapDataInfos();
    // Level 8 is held although its content could not be read, while 9 never got this far.
    ASSERT_EQ(held.size(), 2u);
    // The second record took the place of the first in the list instead of being appended.
    EXPECT_EQ(held[0].version, 2);
    EXPECT_EQ(held[1].id, "8");
    EXPECT_EQ(LevelDataManager::Instance().RemoteLevelConfigs().count(9), 0u)
        << "a record the level data cannot read stops the rest of that reply";
    EXPECT_TRUE(log.Contains("downloaded level content", engine::LogLevel::Error));
}

TEST_F(MapUpdateTest, DebugModeUsesTheDebugAddressAndPlainContent)
{
    GameServiceConfig debug;
    debug.environment = Environment::testEnvironment;
    // The addresses are swapped against the first test: the server now answers only at the debug
    // one, which the test environment selects.
    StartOn("http://127.0.0.1:9", server.BaseUrl(), debug);
    server.ServeMapVersion(12);
    server.ServeMapContent(engine::Json::array({Info("12", 1, "{\"levelId\": 12, \"step\": 21}")}));
    MapUpdateManager::Instance().OnInit();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.RequestsTo(LoopbackGameServer::kMapContentPath).at(0).target, "/q7v/mainLevel/content?ids=12,")
        << "a numeric ids member reads as its text";
    EXPECT_EQ(StepOf(12), 21);
}

TEST_F(MapUpdateTest, TheRemoteLevelConfigEntryReachesTheLevelData)
{
    StartOn(server.BaseUrl(), server.BaseUrl());
    // Saved before the refresh that reads it. No Settle follows, because the levels must be
    // readable as soon as RefreshAllActivity returns.
    RemoteConfig::SaveConfig("LevelConfig", R"([{"levelId": 40, "step": 14}, {"levelId": 41, "step": 15}])");
    RequestActivityManager::Instance().RefreshAllActivity();
    EXPECT_EQ(StepOf(40), 14);
    EXPECT_EQ(StepOf(41), 15);
    EXPECT_EQ(LevelDataManager::Instance().RemoteLevel2().size(), 2u);
}

} // namespace
