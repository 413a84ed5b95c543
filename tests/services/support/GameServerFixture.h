#pragma once
// The fixture of the game-server client tests: the services fixture's headless application, the
// clients' own statics put back as a new process has them, the two real clients pointed at a loopback
// game server by their configuration, and frame pumping while real time passes for the network.

#include "services/GameService.h"
#include "services/HttpUtils.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"
#include "tests/services/support/LoopbackGameServer.h"
#include "tests/services/support/ServicesFixture.h"

#include "debug/DebugOptionsOverlay.h"
#include "rewards/CommomRewardPopTip.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace services_test {

/// The game state as a new process has it (kept by name for the suites that call it).
inline void ResetGameServerClients() { ResetGameState(); }

/// A headless application whose game-server clients talk to loopback servers.
class GameServerTest : public ServicesFixture {
protected:
    GameServerTest() { ResetGameServerClients(); }
    ~GameServerTest() override { ResetGameServerClients(); }

    /// The game service with the shipped configuration's values (production, debug off), and the
    /// route-table client pointed at the configuration's server and initialised (its user-id fetch goes there).
    void StartClients(const HttpConfig& config, GameServiceConfig service = {})
    {
        GameService::Instance().SetGameServiceConfig(service);
        HttpService::Instance().SetHttpConfig(config);
        HttpService::Instance().OnInit();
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
};

} // namespace services_test
