// The sailing race from antserver's configuration folder into a game's save, across processes: the
// first launch of antgame against antserver, for a player past level 25, pulls the race, and the race's
// manager stores it merged in its save record (edition 7, levels 25 to 10000, entries closing a day
// before the end).
#include "events/sailing_race/SailingRaceManager.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "tests/server/support/AntserverProcess.h"
#include "tests/server/support/RunCommand.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(SailingRaceAgainstAntserver, TheFirstLaunchStoresTheServedRace)
{
    const services_test::TempFolder folder("race-against-antserver");
    std::filesystem::copy(std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote", folder.Path() / "config");
    server_test::AntserverProcess server(
        {"--data", (folder.Path() / "server").string(), "--config", (folder.Path() / "config").string()},
        folder.Path() / "antserver.txt");
    ASSERT_FALSE(server.Url().empty()) << server.Output();
    const std::filesystem::path data = folder.Path() / "game";
    // A player past level 25 (the race opens from there; a closed race is not stored).
    std::filesystem::create_directories(data);
    ASSERT_TRUE(engine::PlayerPrefs::Open(data / engine::PlayerPrefs::kFileName));
    UserData::SetLevelPass(25);
    engine::PlayerPrefs::Close();
    const auto [boot, code] =
        server_test::RunCommand(std::string(ANTGAME_EXE) + " --resources " + ANT_RESOURCES_DIR + " --data " +
                                data.string() + " --server " + server.Url() + " --frames 600");
    ASSERT_EQ(code, 0) << boot;

    ASSERT_TRUE(engine::PlayerPrefs::Open(data / engine::PlayerPrefs::kFileName));
    const std::string saved = EncryptSet::GetString(SailingRaceManager::SaveKey, "");
    engine::PlayerPrefs::Close();
    const engine::Json record = engine::TryParseJson(saved).value_or(engine::Json());
    ASSERT_TRUE(record.is_object()) << saved << "\n" << boot;
    const engine::Json& config = record["sailingRaceConfig"];
    EXPECT_EQ(config["activityId"], 7);
    EXPECT_EQ(config["openLevel"], "25-10000");
    EXPECT_EQ(config["raceLevelCount"], 10);
    EXPECT_EQ(config["endTime"].get<std::int64_t>() - config["forbiddenTime"].get<std::int64_t>(), 86400);
    EXPECT_EQ(record["playerDataSailingRace"]["groupId"], 0) << "nobody signed up yet";
}

} // namespace
