/*
 * Answers app-wide questions from the game service and the device, and tracks the scene:
 * OnChangeScene writes through references into s_Values, so the whole-record assignment in
 * ResetStatics resets those names too.
 */
#include "services/GameData.h"

#include "services/GameService.h"
#include "services/UserData.h"

#include "engine/device/Device.h"
#include "foundation/pools/PoolManager.h"

bool GameData::DebugMode() { return GameService::Instance().GetRunEnvironment() != Environment::productionEnvironment; }

std::string GameData::AppName() { return GameService::Instance().GetGameName(); }

bool GameData::bIsNetworkAvailable()
{
    return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable;
}

void GameData::OnChangeScene(GameScene scene)
{
    if (scene == GameScene::Game) {
        ForceQuitMinusEnergy = true;
        UserData::LevelChestCache = UserData::PassLevel();
    } else {
        ForceQuitMinusEnergy = false;
    }
    // A repeated call for the current scene still runs the branch above but leaves the pools
    // alone.
    if (scene != CurScene) {
        CurScene = scene;
        PoolManager::Instance().EmptyAllPool();
    }
}

void GameData::ResetStatics() { s_Values = GameDataValues{}; }
