#pragma once
// The fixture of the live-event tests: the home fixture's headless application (profile booted, screen
// components registered, UI root built) with the packaged asset set opened as the boot opens it, the
// game-server clients pointed at a loopback game server, the player's server user id "me", and every
// static piece of the events put back as a new process has it. Helpers store a sailing race
// configuration, answer the race's routes and pump frames while the network answers.

#include "events/ActivityViewManager.h"
#include "events/RequestActivityManager.h"
#include "events/airship_race/AirshipRaceManager.h"
#include "events/pearl_rush/PearlRushManager.h"
#include "events/sailing_race/SailingRaceManager.h"
#include "tests/home/support/HomeFixture.h"
#include "tests/services/support/LoopbackGameServer.h"

#include "engine/assets/AssetPackages.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "foundation/notify/NotificationController.h"
#include "home/FightPopManager.h"
#include "rewards/OpenBoxView.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/HttpUtils.h"
#include "services/content/HotUpdateAssetsManager.h"
#include "services/content/OfflineAssetsManager.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace events_test {

using corvane::Modules::RankListItem;
using corvane::Modules::RespRaceData;
using services_test::GameReply;

/// The statics of the live events as a new process has them.
inline void ResetEvents()
{
    SailingRaceManager::Instance().ResetForNewRun();
    AirshipRaceManager::Instance().ResetForNewRun();
    PearlRushManager::Instance().ResetForNewRun();
    ActivityViewManager::Reset();
    RequestActivityManager::s_Trace = nullptr;
    HttpUtils::ResetForTests();
    HttpService::Instance().SetHttpConfig(std::nullopt);
    engine::assets::AssetPackages::Destroy();
    OfflineAssetsManager::Instance().Reset();
    HotUpdateAssetsManager::ResetForTests();
}

/// The game's resources with the events' test templates (tests/events/fixtures) over them; made once per
/// process.
inline const std::filesystem::path& EventsResources()
{
    static const std::filesystem::path& folder = *new std::filesystem::path([] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("events-resources-" + std::to_string(::getpid()));
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        fs::copy(fs::path(ANT_RESOURCES_DIR), dir, fs::copy_options::recursive);
        fs::copy(fs::path(ANT_TEST_FIXTURES_DIR) / "fixtures", dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(EventsResources(), error);
        });
        return dir;
    }());
    return folder;
}

/// Hosts the routines a test runs.
class RoutineHost : public engine::Component {};

/// Standings rows: (user id, progress, rank), in the server's order.
struct Row {
    std::string userId;
    std::int32_t progress = 0;
    std::int32_t rank = 0;
};

/// The standings data of a report reply.
inline engine::Json Standings(const std::vector<Row>& rows, bool complete = false, std::int64_t groupId = 41)
{
    engine::Json list = engine::Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Json row = engine::Json::object();
        row["index"] = static_cast<std::int32_t>(i);
        row["userId"] = rows[i].userId;
        row["nickName"] = "Name " + rows[i].userId;
        row["headId"] = "3";
        row["badgeId"] = 0;
        row["photoFrameId"] = "1";
        row["passVip"] = 0;
        row["rank"] = rows[i].rank;
        row["progress"] = rows[i].progress;
        list.push_back(row);
    }
    engine::Json data = engine::Json::object();
    data["groupId"] = groupId;
    data["rankList"] = list;
    data["stage"] = 1;
    data["complete"] = complete;
    data["userIds"] = "";
    return data;
}

/// Standings as the manager keeps them.
inline RespRaceData StandingsRecord(const std::vector<Row>& rows, bool complete = false)
{
    RespRaceData record;
    EXPECT_TRUE(engine::FromJson(Standings(rows, complete), record));
    return record;
}

class EventsTest : public home_test::HomeFixture {
protected:
    /// Unix seconds of the fixture's clock (the driver starts at 1,700,000,000).
    static constexpr std::int64_t kNow = 1'700'000'000;
    static constexpr const char* kSignUp = "/racing/group";
    static constexpr const char* kReport = "/racing/uploadData";

    EventsTest()
    {
        ResetEvents();
        FightPopManager::Instance().Reset();
        CommonDataManager::Instance().SetUserID("me");
        server.AddRoute(kSignUp);
        server.AddRoute(kReport);
        HttpService::Instance().SetHttpConfig(server.Config());
    }
    ~EventsTest() override
    {
        Settle();
        OpenBoxView::DestroyView();
        ResetEvents();
        FightPopManager::Instance().Reset();
    }

    static SailingRaceManager& Race() { return SailingRaceManager::Instance(); }

    /// The packaged set opened offline, as the boot opens it.
    void OpenPackage()
    {
        engine::assets::AssetPackages::Initialize();
        engine::GameObject& object = engine::GameObject::Create("RoutineHost");
        RoutineHost& host = object.AddComponent<RoutineHost>();
        bool done = false;
        host.StartRoutine(engine::RoutineFrom([&]() -> engine::Routine {
            co_await OfflineAssetsManager::Instance().InitDefaultPackage();
            done = true;
        }));
        for (int frame = 0; frame < 30 && !done; ++frame) {
            driver->Step(1);
        }
        ASSERT_TRUE(OfflineAssetsManager::Instance().DefaultPackageInitCompleted());
        engine::Destroy(object);
    }
    /// The package open and the race's screens ready, as after a refresh that showed the race.
    void MakeReady()
    {
        OpenPackage();
        Race().HotUpdateIsReady = true;
    }

    /// A running race: open from an hour ago for a week, entries closing a day before the end.
    static SailingRace::SailingRaceConfig RunningConfig(std::int64_t id = 7, std::int32_t levels = 10)
    {
        SailingRace::SailingRaceConfig config;
        config.activityId = id;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 7 * 86400;
        config.forbiddenTime = config.endTime - 86400;
        config.openLevel = "0-10000";
        config.groupingConfig = "sailing-default";
        config.awards = {"99991,500;99993,3600", "99991,300", "99991,100"};
        config.raceLevelCount = levels;
        config.maxGetCount = 1;
        return config;
    }
    /// The stored configuration replaced (as a merge would), saved.
    static void Store(const SailingRace::SailingRaceConfig& config)
    {
        Race().Config() = config;
        Race().Save();
    }
    /// The player in group 41 with progress.
    static void Join(std::int32_t progress = 0)
    {
        SailingRace::PlayerDataSailingRace& player = Race().PlayerData();
        player.groupId = 41;
        player.level = "L1";
        player.progress = progress;
        Race().Save();
    }

    /// Steps frames (real time passes for the network in 1 ms naps) until done; false after the limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            driver->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Pumps until no request is in flight for two frames in a row.
    bool Settle(std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        int quiet = 0;
        return PumpUntil(
            [&] {
                quiet = HttpRequest::InFlight() == 0 ? quiet + 1 : 0;
                return quiet >= 2;
            },
            limit);
    }
    /// Answers the report route with these standings.
    void ServeStandings(const std::vector<Row>& rows, bool complete = false)
    {
        server.Answer(kReport, GameReply::Envelope(1, Standings(rows, complete)));
    }
    /// Answers the sign-up route with a group.
    void ServeGroup(const engine::Json& groupId = 41, const engine::Json& level = "L1")
    {
        engine::Json data = engine::Json::object();
        data["groupId"] = groupId;
        data["level"] = level;
        server.Answer(kSignUp, GameReply::Envelope(1, data));
    }

    /// Every notification of an id sent from now on: the first parameter as an int, or -1.
    std::vector<int>& Listen(std::uint32_t id)
    {
        m_Heard[id];
        NotificationController::Instance().RegisterNotify(
            id, NotificationDelegate([this, id](const Notification& n) {
                const auto* value = n.param.empty() ? nullptr : std::any_cast<std::int32_t>(&n.param.front());
                m_Heard[id].push_back(value != nullptr ? *value : -1);
            }));
        return m_Heard[id];
    }

    services_test::LoopbackGameServer server;

private:
    std::map<std::uint32_t, std::vector<int>> m_Heard;
};

} // namespace events_test
