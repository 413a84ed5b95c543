// antgame's server options: --server points every address the game reads at one server, each keeping
// its path; --remote-config stores a configuration folder as a finished pull would; --environment sets
// the run's environment.
#include "apps/antgame/ServerOptions.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include "server/config/RemoteConfigFolder.h"
#include "tests/server/support/RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(AntgameServerOption, EveryAddressTakesTheServerAndKeepsItsPath)
{
    struct Case {
        const char* address;
        const char* expected;
    };
    // Scheme, host and port are replaced and the path is kept. An address without a path gains no
    // slash, a bare path is appended to the server, and an empty address becomes the server
    // itself.
    const Case cases[] = {
        {"http://127.0.0.1:8890/bussiness", "https://game.test:9/bussiness"},
        {"http://127.0.0.1:8888", "https://game.test:9"},
        {"http://old.example/q7v", "https://game.test:9/q7v"},
        {"/path/only", "https://game.test:9/path/only"},
        {"", "https://game.test:9"},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(antgame::WithServer(row.address, "https://game.test:9"), row.expected) << row.address;
    }
    // A server must be http or https with a host and nothing after the port. These lack a scheme,
    // use another one, have no host, or carry a path or a query.
    for (const char* bad : {"127.0.0.1:8888", "ftp://h", "http://", "http://h:1/base", "http://h:1?x=1"}) {
        std::string error;
        EXPECT_FALSE(antgame::ServerBase(bad, &error)) << bad;
        EXPECT_NE(error.find("--server"), std::string::npos) << bad;
    }
    std::string error;
    // One trailing slash is accepted and dropped; kept, it would double the slash when a path such
    // as /bussiness is appended.
    EXPECT_EQ(antgame::ServerBase("http://127.0.0.1:7000/", &error), "http://127.0.0.1:7000");

    // The root comes first because the settings changed and read below are found under it.
    engine::Resources::SetRoot(ANT_RESOURCES_DIR);
    ASSERT_TRUE(antgame::PointGameAtServer("http://127.0.0.1:7000", &error)) << error;
    struct Setting {
        const char* path;
        const char* field;
        const char* expected;
    };
    // The two domain fields keep /bussiness because only the server part of an address changes;
    // the other fields become the bare server.
    const Setting settings[] = {
        {"App/HttpConfig", "productionEnvironment", "http://127.0.0.1:7000"},
        {"App/HttpConfig", "developmentEnvironment", "http://127.0.0.1:7000"},
        {"App/MapUpdateManagerConfig", "Base", "http://127.0.0.1:7000"},
        {"App/MapUpdateManagerConfig", "DebugBase", "http://127.0.0.1:7000"},
        {"App/AssetBundleManagerConfig", "ContentServer", "http://127.0.0.1:7000"},
        {"Configs/CinderwellConfig", "domain_production", "http://127.0.0.1:7000/bussiness"},
        {"Configs/CinderwellConfig", "domain_development", "http://127.0.0.1:7000/bussiness"},
        {"App/CinderwellNetworkConfig", "CustomEventHost", "http://127.0.0.1:7000"},
    };
    for (const Setting& row : settings) {
        // Loaded again for each row, so the value comes through the resource lookup, as the game
        // would get it.
        const std::optional<engine::Json> json = engine::Resources::LoadJson(row.path);
        ASSERT_TRUE(json) << row.path;
        EXPECT_EQ((*json)[row.field], row.expected) << row.path << " " << row.field;
    }
    // A field that holds no address must survive, which shows that the file's other content is
    // carried along with the new addresses.
    EXPECT_EQ((*engine::Resources::LoadJson("App/HttpConfig"))["requestTimeOut"], 10) << "the rest stays";
    // Overrides outlive the call that set them, so they are cleared to keep later tests on the
    // shipped settings. The next line proves that the file itself was not changed.
    engine::Resources::ClearOverrides();
    EXPECT_EQ((*engine::Resources::LoadJson("App/HttpConfig"))["productionEnvironment"], "http://127.0.0.1:8888");
}

TEST(AntgameServerOption, TheEnvironmentOptionSetsTheRunsEnvironmentAndRefusesOtherNames)
{
    engine::Resources::SetRoot(ANT_RESOURCES_DIR);
    struct Case {
        const char* name;
        int environment;
    };
    // Each name maps to the number stored in "environment". Nothing is cleared between rows, so
    // every call must replace the value of the one before.
    for (const Case c : {Case{"production", 0}, Case{"test", 1}, Case{"development", 2}}) {
        std::string error;
        ASSERT_TRUE(antgame::SetRunEnvironment(c.name, &error)) << error;
        const std::optional<engine::Json> json = engine::Resources::LoadJson("App/GameServiceConfig");
        ASSERT_TRUE(json) << c.name;
        EXPECT_EQ((*json)["environment"], c.environment) << c.name;
        EXPECT_EQ((*json)["clientNameAndroid"], "AndroidGameName") << "the rest stays";
    }
    // Names must match exactly: empty, another case, a shortened form and the number itself are
    // all refused.
    for (const char* bad : {"", "Test", "prod", "1"}) {
        // Declared inside the loop, so a message left from one bad name cannot satisfy the check
        // for the next.
        std::string error;
        EXPECT_FALSE(antgame::SetRunEnvironment(bad, &error)) << bad;
        EXPECT_NE(error.find("--environment"), std::string::npos) << bad;
    }
    engine::Resources::ClearOverrides();
    EXPECT_EQ((*engine::Resources::LoadJson("App/GameServiceConfig"))["environment"], 0) << "what ships";
}

TEST(AntgameServerOption, TheRemoteConfigFolderIsStoredAsAPullWould)
{
    // The runs below share this folder: the first stores the configurations and the second dumps
    // what was stored.
    const services_test::TempFolder data("antgame-remote-config");
    const std::string game =
        std::string(ANTGAME_EXE) + " --resources " + ANT_RESOURCES_DIR + " --data " + data.Path().string();
    // The frame count makes the game end by itself, so the command returns with an exit code.
    const auto [boot, code] =
        server_test::RunCommand(game + " --frames 80 --remote-config " + ANT_RESOURCES_DIR + "/Configs/Remote");
    ASSERT_EQ(code, 0) << boot;
    // Counted with the server's own folder reader, so adding a configuration to the folder needs
    // no change here.
    const std::size_t shipped =
        gameserver::ReadRemoteConfigFolder(std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote").files.size();
    EXPECT_NE(boot.find("antgame: --remote-config: stored " + std::to_string(shipped) + " configuration(s)"),
              std::string::npos)
        << boot;

    const auto [prefs, dumped] = server_test::RunCommand(game + " --dump-prefs");
    ASSERT_EQ(dumped, 0) << prefs;
    // Only the start of the version map is compared: keys in alphabetical order, each at version
    // 0.
    EXPECT_NE(prefs.find("Bramblo_rmt_dataVersion\tstring\t{\"AirshipRace\":0,\"BackHome\":0,\"CardsCollect\":0,"
                         "\"ContinuousGift\":0,\"ContinuousGiftVertical\":0,\"ConvertStore\":0,\"DailySign\":0,"),
              std::string::npos)
        << prefs;
    // The tab after the name keeps a longer key that starts with the same text from matching.
    const std::size_t sign = prefs.find("Bramblo_rmt_DailySign\tstring\t");
    ASSERT_NE(sign, std::string::npos) << prefs;
    // Cuts out this one entry, so the checks below cannot match another. With the entry at 100 and
    // the line end at 180, it takes 80 characters; without a line end it takes the rest.
    const std::string line = prefs.substr(sign, prefs.find('\n', sign) - sign);
    // A "{{" left in the entry would be a date placeholder stored as it stands in the file.
    EXPECT_EQ(line.find("{{"), std::string::npos) << "dates resolved: " << line;
    EXPECT_NE(line.find("\"startTime\":\""), std::string::npos) << line;

    // A folder with nothing to read is refused with exit code 2, the same code as a bad --server
    // address.
    const services_test::TempFolder empty("antgame-remote-empty");
    const auto [refused, refusedCode] = server_test::RunCommand(game + " --remote-config " + empty.Path().string());
    EXPECT_EQ(refusedCode, 2) << refused;
    EXPECT_NE(refused.find("no readable configuration"), std::string::npos) << refused;
    const auto [badUrl, badCode] = server_test::RunCommand(game + " --server ftp://x");
    EXPECT_EQ(badCode, 2) << badUrl;
}

} // namespace
