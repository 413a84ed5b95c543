#pragma once
// The framework's game service: loads "App/GameServiceConfig" and answers the run environment, the
// debug flag and the client name for the rest of the system. Without a configuration it answers
// "testModel", the test environment and debug on.

#include "services/GameServiceConfig.h"

#include "foundation/tools/MonoSingleton.h"

#include <optional>
#include <string>

/// Scene-object singleton kept across scene loads.
class GameService : public Kestrel::Tools::MonoSingleton<GameService> {
public:
    /// Resource path of the configuration.
    static constexpr const char* kConfigPath = "App/GameServiceConfig";

    /// Loads the configuration when none is set (a failure logs a warning and leaves the defaults),
    /// then, once, starts the service and hands the debug flag to the debug logger.
    void OnInit() override;

    /// The configuration's Android client name; "testModel" without a configuration.
    std::string GetGameName() const;
    /// The configuration's run environment; test without a configuration.
    Environment GetRunEnvironment() const;
    /// True without a configuration or when its debug flag is set.
    bool isDebug() const;

    /// The loaded configuration, if any.
    const std::optional<GameServiceConfig>& gameServiceConfig() const { return m_GameServiceConfig; }
    /// Replaces the configuration (tests and tools).
    void SetGameServiceConfig(std::optional<GameServiceConfig> config) { m_GameServiceConfig = std::move(config); }
    bool IsInit() const { return m_IsInit; }

private:
    std::optional<GameServiceConfig> m_GameServiceConfig;
    bool m_IsInit = false;
};
