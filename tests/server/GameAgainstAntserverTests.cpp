// The real game against the real antserver on loopback, pointed there the way antgame --server points
// it: two boots on one data folder with the server restarted in between. The first boot gets the time,
// its ids, the whole configuration folder, a ranking upload and list, and a data recovery; the second
// finds its ids kept by the restarted server, pulls nothing new (it holds every version), shows the
// daily sign-in on its home visit and does not apply the recovery again. The server's record shows the
// clients' headers and bodies.
#include "apps/antgame/ServerOptions.h"
#include "rewards/DailySignPanel.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/GameData.h"
#include "services/HttpUtils.h"
#include "services/ItemConfig.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "services/content/MapUpdateManager.h"
#include "shell/GameState.h"
#include "tests/server/support/AntserverProcess.h"
#include "tests/services/support/GameServerFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "engine/resources/Resources.h"
#include "events/ActivityViewManager.h"
#include "server/config/RemoteConfigFolder.h"
#include "server/core/ServerClock.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Json;
using server_test::AntserverProcess;

// The first active object of that name below root.
engine::GameObject* FindActive(engine::GameObject* root, const std::string& name)
{
    if (root == nullptr || !root->ActiveInHierarchy()) {
        return nullptr;
    }
    if (root->Name() == name) {
        return root;
    }
    for (engine::GameObject* child : root->Children()) {
        if (engine::GameObject* found = FindActive(child, name)) {
            return found;
        }
    }
    return nullptr;
}

class GameAgainstAntserverTest : public ads_test::AdvertTest {
protected:
    GameAgainstAntserverTest()
    {
        std::filesystem::copy(std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote", folder.Path() / "config");
    }
    ~GameAgainstAntserverTest() override
    {
        engine::AsyncFile::WaitForIdle();
        driver.reset();
        shell_test::ResetShell();
        engine::Resources::ClearOverrides();
    }

    /// A new process of the game on the game's resources and the kept data folder, as antgame starts one.
    void Restart(std::int64_t unixMilliseconds)
    {
        services_test::StartAt at;
        at.unixMilliseconds = unixMilliseconds;
        at.data = keptData.Path();
        Start(at);
        Reset();
        shell_test::ResetShell();
        services_test::ResetGameServerClients();
        MapUpdateManager::Instance().Reset(); // a plain singleton: a new process has none
        EventLogger::Instance().Init("group_1");
        RegisterGameComponents();
        RegisterShellScenes(driver->App());
    }

    /// Loads the boot scene and steps until the launch hands over (home or the first level).
    bool Boot()
    {
        driver->App().LoadScene(kBootSceneName);
        return PumpUntil([] {
            const AppMain* main = AppMain::Instance();
            return main != nullptr && main->Procedure().CurrentStateId().has_value() &&
                   main->CurrentState() != SceneState::Launch && GameController::Instance().loadFinished();
        });
    }

    std::unique_ptr<AntserverProcess> StartServer(const std::string& name)
    {
        return std::make_unique<AntserverProcess>(
            std::vector<std::string>{"--data", (folder.Path() / "data").string(), "--config",
                                     (folder.Path() / "config").string(), "--bundles",
                                     std::string(ANT_SOURCE_DIR) + "/tests/services/content/ContentServer", "--record",
                                     Record().string()},
            folder.Path() / (name + ".txt"));
    }

    /// A new start of the game on the kept data folder, its device clock at the machine's time, every
    /// address pointed at url, booted to home or the first level.
    void BootAgainst(const std::string& url)
    {
        Restart(gameserver::SystemClock().NowMilliseconds());
        engine::Resources::ClearOverrides();
        std::string error;
        ASSERT_TRUE(antgame::PointGameAtServer(url, &error)) << error;
        ASSERT_TRUE(Boot());
    }

    /// Steps frames while real time passes for the network, until done; false after the limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(15))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            driver->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::filesystem::path Record() const { return folder.Path() / "record.jsonl"; }
    /// The recorded requests to a path, in order.
    std::vector<Json> Recorded(const std::string& path) const
    {
        std::vector<Json> found;
        std::ifstream in(Record());
        for (std::string line; std::getline(in, line);) {
            Json record = engine::TryParseJson(line).value_or(Json());
            if (record.is_object() && record["path"] == path) {
                found.push_back(std::move(record));
            }
        }
        return found;
    }

    services_test::TempFolder folder{"game-against-antserver"};
};

TEST_F(GameAgainstAntserverTest, TwoBootsWithARestartedServerBetween)
{
    std::unique_ptr<AntserverProcess> server = StartServer("first");
    ASSERT_FALSE(server->Url().empty()) << server->Output();

    // ----- first boot: the first level, every exchange -----
    BootAgainst(server->Url());
    ASSERT_TRUE(PumpUntil([] { return RemoteConfig::LoadDataVersion().size() >= 12; })) << "the pull stores the folder";
    ASSERT_TRUE(PumpUntil([] { return !CommonDataManager::Instance().UserID().empty(); }));
    EXPECT_EQ(CommonDataManager::Instance().UserID(), "100001");
    EXPECT_EQ(CommonDataManager::Instance().GroupID(), "1");
    EXPECT_NEAR(static_cast<double>(DateTools::serverTimestamp),
                static_cast<double>(gameserver::SystemClock().NowSeconds()), 30.0);
    for (const char* type : {"GameConfig", "DailySign", "TopCollectTask", "LevelHard", "ReviveConfig", "DiscountGift",
                             "RankConfig", "BackHome", "LevelConfig", "SailingRace", "AirshipRace", "PearlRush"}) {
        EXPECT_FALSE(RemoteConfig::GetConfig(type).empty()) << type;
        EXPECT_EQ(RemoteConfig::LoadDataVersion().at(type), 1) << type;
    }
    EXPECT_EQ(RemoteConfig::GetLevelHard(19), 1);

    // A ranking upload and the world list, through the game's own handlers.
    HttpUtils::ReportRankData();
    ASSERT_TRUE(PumpUntil([this] { return !Recorded("/q7v/rank/data/upload").empty(); }));
    HttpUtils::FetchWorldRank([](bool success, const std::string& text) { UserData::NetFromWorldRank(success, text); });
    const std::string me = UserData::GetSelfRankPackModel().mid;
    ASSERT_TRUE(PumpUntil([&me] {
        const auto& world = UserData::getRankData(EmRankType::World);
        return world &&
               std::any_of(world->begin(), world->end(), [&me](const RankPackModel& e) { return e.mid == me; });
    })) << "the world list holds the player's own entry";

    // A data recovery record for this player: applied once.
    std::filesystem::create_directories(folder.Path() / "data/recovery");
    std::ofstream(folder.Path() / "data/recovery/100001.json") << R"({"id": 41, "prop": "99991,250"})";
    const std::int32_t coins = UserData::GetItemNum(ItemConfig::Item_CoinID);
    HttpUtils::DataRecoveryRequest();
    ASSERT_TRUE(PumpUntil([coins] { return UserData::GetItemNum(ItemConfig::Item_CoinID) == coins + 250; }));

    // ----- the server restarts on the same data -----
    const int status = server->Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server->Output();
    server = StartServer("second");
    ASSERT_FALSE(server->Url().empty()) << server->Output();

    // ----- second boot: home, the sign-in, nothing pulled again, nothing recovered twice -----
    BootAgainst(server->Url());
    EXPECT_EQ(AppMain::Instance()->CurrentState(), SceneState::Home);
    ASSERT_TRUE(PumpUntil([this] { return Recorded("/config/info/query").size() >= 2; }));
    // The sign-in needs the server clock: its button shows on the home page, and a tap opens it.
    engine::GameObject* signIn = nullptr;
    ASSERT_TRUE(PumpUntil([&signIn] {
        signIn = FindActive(engine::GameObject::FindActive("UIManager"), "ButDayLogin");
        return signIn != nullptr;
    })) << "the daily sign-in's button shows on the home visit";
    driver->StepSeconds(0.6f);
    // The shipped honour pass season, the folder's timed offers and the offer events open over home, one
    // after the other, from the visit's pop-up run; the player closes each.
    for (int round = 0; round < 5; ++round) {
        for (const char* dialog : {"HonorPassPannel", "LimitedTimePackView", "PickOneView"}) {
            if (engine::GameObject* open = driver->Find(std::string("UIManager/UIRootCanvas/Root/") + dialog)) {
                ASSERT_TRUE(driver->Tap(*open->Find("Frame/Close"))) << dialog;
                driver->StepSeconds(0.6f);
            }
        }
        ActivityViewManager::CloseAll();
        driver->StepSeconds(0.6f);
    }
    ASSERT_TRUE(driver->Tap(*signIn));
    ASSERT_TRUE(PumpUntil([] { return DailySignPanel::Instance() != nullptr; })) << "and opens the sign-in";
    HttpUtils::DataRecoveryRequest();
    ASSERT_TRUE(PumpUntil([this] { return Recorded("/q7v/v2/quilletRepair/info").size() >= 2; }));
    driver->Step(10);
    EXPECT_EQ(UserData::GetItemNum(ItemConfig::Item_CoinID), coins + 250) << "a record is applied once";

    httplib::Client client(server->Url());
    const auto ids = client.Post("/q7v/v2/appconfig", {{"uid", DeviceFunction::DeviceId()}}, "", "application/json");
    ASSERT_TRUE(ids);
    EXPECT_EQ(Json::parse(ids->body)["data"]["user_data"]["id"], "100001") << "the restart lost no ids";

    // ----- what the server recorded -----
    const std::vector<Json> pulls = Recorded("/config/info/query");
    ASSERT_EQ(pulls.size(), 2u);
    const Json& first = pulls[0];
    EXPECT_EQ(first["body"], Json::parse(R"({"app":")" + GameData::AppName() + R"("})"));
    EXPECT_EQ(first["headers"]["client-name"], GameData::AppName());
    EXPECT_EQ(first["headers"]["uid"], DeviceFunction::DeviceId());
    EXPECT_EQ(first["headers"]["countryCode"], "US");
    for (const char* header : {"Content-Type", "userid", "version", "language"}) {
        EXPECT_TRUE(first["headers"].contains(header)) << header;
    }
    const Json& second = pulls[1];
    EXPECT_EQ(second["headers"]["userid"], "100001");
    const std::size_t shipped =
        gameserver::ReadRemoteConfigFolder(std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote").files.size();
    EXPECT_EQ(second["body"]["map"].size(), shipped) << "the device names every version it holds";
    EXPECT_EQ(second["reply"]["data"], Json::object()) << "and is sent nothing again";

    const std::vector<Json> appConfig = Recorded("/q7v/v2/appconfig");
    ASSERT_FALSE(appConfig.empty());
    EXPECT_EQ(appConfig[0]["headers"]["platform"], "Android");
    EXPECT_EQ(appConfig[0]["headers"]["uid"], DeviceFunction::DeviceId());
    const std::vector<Json> upload = Recorded("/q7v/rank/data/upload");
    EXPECT_EQ(upload[0]["body"]["mid"], me);
    EXPECT_FALSE(Recorded("/q7v/v2/getTimestamp").empty());
    EXPECT_FALSE(Recorded("/q7v/mainLevel/list").empty()) << "the level-map check";
    const std::vector<Json> manifest = Recorded("/CDN/Game_Resource//Wimbrelle/Android/Android");
    ASSERT_FALSE(manifest.empty()) << "the bundle manifest";
    EXPECT_EQ(manifest[0]["status"], 200);
    EXPECT_EQ(server->Stop() >> 8, 0);
}

} // namespace
