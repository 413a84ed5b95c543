#include "services/GameService.h"

#include "ads_analytics/GameDebugger.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

void GameService::OnInit()
{
    if (!m_GameServiceConfig) {
        const std::optional<engine::Json> json = engine::Resources::LoadJson(kConfigPath);
        GameServiceConfig config;
        std::string error;
        if (json && engine::FromJson(*json, config, &error)) {
            m_GameServiceConfig = std::move(config);
        } else {
            engine::Log::Warning(" --GameServiceConfig-- 游戏配置初始化失败");
        }
    }
    if (m_IsInit) {
        return;
    }
    m_IsInit = true;
    GameDebugger::SetDebug(isDebug());
}

std::string GameService::GetGameName() const
{
    return m_GameServiceConfig ? m_GameServiceConfig->clientNameAndroid : std::string("testModel");
}

Environment GameService::GetRunEnvironment() const
{
    return m_GameServiceConfig ? m_GameServiceConfig->environment : Environment::testEnvironment;
}

bool GameService::isDebug() const { return !m_GameServiceConfig || m_GameServiceConfig->isDebug; }
