#pragma once
// The framework's game service: loads "App/GameServiceConfig" and answers the run environment, the
// debug flag and the client name for the rest of the system. Without a configuration it answers
// "testModel", the test environment and debug on. It starts the route-table client and drives the
// server clock: a time request at start and every 1800 s of frame time, one second added per second
// of frame time, and the time spent away added when focus returns.

#include "services/GameServiceConfig.h"

#include "foundation/tools/MonoSingleton.h"

#include <optional>
#include <string>

/// Scene-object singleton kept across scene loads.
class GameService : public Kestrel::Tools::MonoSingleton<GameService> {
public:
    /// Resource path of the configuration.
    static constexpr const char* kConfigPath = "App/GameServiceConfig";
    /// Seconds of frame time between two time requests.
    static constexpr float kResyncSeconds = 1800.0f;

    /// Loads the configuration when none is set (a failure logs a warning and leaves the defaults),
    /// then, once, starts the route-table client, hands the debug flag to the debug logger and sends
    /// the first time request and starts the asset-package library.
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

    /// Sends the time request (route 0); its reply sets the server clock.
    void UpdateServiceTimestamp();
    /// True while a time request is pending.
    bool isUpdateserverTime() const { return m_isUpdateserverTime; }

protected:
    /// Advances the server clock and sends the periodic time request.
    void Update() override;
    /// Remembers when focus went and adds the whole seconds away when it comes back, less the frame
    /// time that ran meanwhile (the clock counted it).
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnTimeReply(const std::string& dataText);

    std::optional<GameServiceConfig> m_GameServiceConfig;
    bool m_IsInit = false;
    // The clock's driver: seconds since the last time request, frame time gathered towards the next
    // whole second, a time request pending, and the real times at focus loss and return.
    float m_requestServicedeltaTime = 0.0f;
    float m_updateServicedeltaTime = 0.0f;
    bool m_isUpdateserverTime = false;
    float m_lastPauseTimes = 0.0f;
    float m_currentTimes = 0.0f;
    /// Between a focus loss that was recorded and the return: frame time run meanwhile.
    bool m_Away = false;
    float m_FrameTimeAway = 0.0f;
};
