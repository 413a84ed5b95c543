#pragma once
// The game service's configuration asset "App/GameServiceConfig": run environment, debug flag and the
// client names sent to the servers.

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>

/// Run environment of the game servers.
enum class Environment : std::int32_t { productionEnvironment = 0, testEnvironment = 1, developmentEnvironment = 2 };

/// The configuration asset's record.
struct GameServiceConfig {
    bool isDebug = false;
    Environment environment = Environment::productionEnvironment;
    bool useLocalTime = false;
    bool outputDebugLog = false;
    std::string clientNameAndroid = "AndroidGameName";
    std::string clientNameIos = "IOSGameName";
    std::string clientNameOther = "OtherGameName";
    /// Asset-package settings and the offline package list, read by the asset delivery.
    std::optional<engine::Json> hotUpdateAssetsConfig;
    std::optional<engine::Json> assetsPackConfig;
};

template <class A>
void JsonFields(A& a, GameServiceConfig& c)
{
    a("isDebug", c.isDebug)("environment", c.environment)("useLocalTime", c.useLocalTime)(
        "outputDebugLog", c.outputDebugLog)("clientNameAndroid", c.clientNameAndroid)("clientNameIos", c.clientNameIos)(
        "clientNameOther", c.clientNameOther)("hotUpdateAssetsConfig", c.hotUpdateAssetsConfig)("assetsPackConfig",
                                                                                                c.assetsPackConfig);
}
