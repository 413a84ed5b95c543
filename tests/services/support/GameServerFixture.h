#pragma once
// The fixture of the game-server client tests: a headless application, the server-facing statics put
// back as a new process has them, the two real clients pointed at a loopback game server by their
// configuration, and frame pumping while real time passes for the network.

#include "services/AppInfo.h"
#include "services/DateTools.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/GameService.h"
#include "services/HttpUtils.h"
#include "services/ModelManager.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"
#include "tests/services/support/LoopbackGameServer.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "debug/DebugOptionsOverlay.h"
#include "engine/device/Device.h"
#include "engine/io/AsyncFile.h"
#include "engine/testing/Driver.h"
#include "rewards/CommomRewardPopTip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace services_test {

/// Puts the statics the game-server clients touch back to their start-of-process state.
inline void ResetGameServerState()
{
    HttpUtils::ResetForTests();
    DateTools::serverTimestamp = 0;
    DebugOptionsOverlay::Clear();
    CommomRewardPopTip::Clear();
    UserData::ResetForNewRun();
    ModelManager::UnloadAll();
    RemoteConfig::ConfigMap.clear();
    RemoteConfig::RemoteLevels.clear();
    RemoteConfig::BackHomeLevels.clear();
    RemoteConfig::LevelHardLevels.clear();
    RemoteConfig::AdjustLevels.clear();
    GameConfig::ShowInterstitalLevel = 8;
    GameConfig::IsReport = true;
    GameConfig::WhiteList.clear();
    GameData::CurScene = GameScene::None;
    DeviceFunction::SetDeviceCommonInfo(nullptr);
    AppInfo::Reload();
}

/// A headless application whose game-server clients talk to loopback servers.
class GameServerTest : public ::testing::Test {
protected:
    GameServerTest() { Start(); }
    ~GameServerTest() override { Stop(); }

    /// Starts (or restarts) the application on the game's resources (or another folder).
    void Start(const std::filesystem::path& resources = ANT_RESOURCES_DIR)
    {
        Stop();
        engine::testing::DriverOptions options;
        options.resourcesDir = resources;
        options.startUnixMilliseconds = 1'767'000'000'000;
        driver = std::make_unique<engine::testing::Driver>(options);
    }
    void Stop()
    {
        engine::AsyncFile::WaitForIdle();
        driver.reset();
        ResetGameServerState();
    }

    /// The game service with the shipped configuration's values (production, debug off), and the
    /// route-table client pointed at baseUrl's server and initialised (its user-id fetch goes there).
    void StartClients(const HttpConfig& config, GameServiceConfig service = {})
    {
        GameService::Instance().SetGameServiceConfig(service);
        HttpService::Instance().SetHttpConfig(config);
        HttpService::Instance().OnInit();
    }

    /// The profile loaded with the game's tables, as the boot does.
    void BootProfile()
    {
        UserData::InitRedPoint();
        ModelManager::LoadLevelConfigs();
        ModelManager::LoadOtherConfigs();
        UserData::Init();
    }

    /// Steps frames of dt (real time passes for the network in 1 ms naps) until done; false after
    /// the limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5),
                   float dt = 0.0f)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            driver->Step(1, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// Pumps until neither client has a request in flight for two frames in a row (replies that send
    /// further requests included).
    bool Settle(std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        int quietFrames = 0;
        return PumpUntil(
            [&] {
                const bool idle = HttpRequest::InFlight() == 0 && HttpService::Instance().InFlight() == 0;
                quietFrames = idle ? quietFrames + 1 : 0;
                return quietFrames >= 2;
            },
            limit);
    }

    std::unique_ptr<engine::testing::Driver> driver;
};

} // namespace services_test
