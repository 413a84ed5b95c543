/*
 * Loads the game configuration and keeps DateTools::serverTimestamp, in seconds, running between
 * server replies. OnInit sends the first time request, whose reply OnTimeReply writes to the
 * clock; Update then advances it and repeats the request, and OnApplicationFocus adds time during
 * which no frame ran. A timestamp of 0 means no time is known yet, and both Update and
 * OnApplicationFocus leave it at 0 until a reply sets it.
 */
#include "services/GameService.h"

#include "services/DateTools.h"
#include "services/server/HttpService.h"

#include "ads_analytics/GameDebugger.h"
#include "engine/assets/AssetPackages.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Parse.h"

void GameService::OnInit()
{
    // Stands before the m_IsInit check, so a later call can still load a configuration that failed
    // earlier; one set through SetGameServiceConfig is kept.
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
    // Comes before UpdateServiceTimestamp, which gets its URL from HttpService.
    HttpService::Instance().OnInit();
    m_IsInit = true;
    GameDebugger::SetDebug(isDebug());
    UpdateServiceTimestamp();
    engine::assets::AssetPackages::Initialize();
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

void GameService::UpdateServiceTimestamp()
{
    // Counted from the sending, not the reply, so a failed request is repeated only after the full
    // interval.
    m_requestServicedeltaTime = 0.0f;
    m_isUpdateserverTime = true;
    const engine::Ref<GameService> self(this);
    HttpService& http = HttpService::Instance();
    http.Get(
        http.GetRequestUrl(RequestURLType::GetTimestamp),
        [self](const engine::Json* data) {
            if (self) {
                self->OnTimeReply(engine::JsonScalarText(*data));
            }
        },
        [self](const engine::Json*) {
            if (self) {
                self->m_isUpdateserverTime = false;
            }
        });
}

void GameService::OnTimeReply(const std::string& dataText)
{
    std::int64_t milliseconds = 0;
    if (!engine::TryParseInt64(dataText, milliseconds)) {
        // Counts as a failed request: the clock keeps its value.
        engine::Log::Warning("GameService: server time is not an integer: " + dataText);
        m_isUpdateserverTime = false;
        return;
    }
    DateTools::serverTimestamp = milliseconds / 1000;
    m_isUpdateserverTime = false;
}

void GameService::Update()
{
    const float delta = engine::Time::DeltaTime();
    if (m_Away) {
        // Frames that run while the app is away count on the clock already.
        m_FrameTimeAway += delta;
    }
    if (DateTools::serverTimestamp > 0) {
        // At most one second per frame, the excess dropped: the clock runs slow on long frames and
        // the periodic resync puts it right.
        m_updateServicedeltaTime += delta;
        if (m_updateServicedeltaTime >= 1.0f) {
            // Frames of 0.4 s reach 1.2 after three: the clock gains one second and the 0.2 is
            // dropped.
            m_updateServicedeltaTime = 0.0f;
            ++DateTools::serverTimestamp;
        }
    }
    m_requestServicedeltaTime += delta;
    if (m_requestServicedeltaTime >= kResyncSeconds) {
        UpdateServiceTimestamp(); // also while an earlier request is pending
    }
}

void GameService::OnApplicationFocus(bool hasFocus)
{
    // Without a clock there is nothing to correct, and a pending reply will set it anyway.
    if (DateTools::serverTimestamp <= 0 || m_isUpdateserverTime) {
        return;
    }
    const auto now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    if (!hasFocus) {
        m_lastPauseTimes = now;
        m_Away = true;
        m_FrameTimeAway = 0.0f;
        return;
    }
    m_Away = false;
    // Zero means no focus loss is recorded; without this check the whole time since startup would
    // be added.
    if (m_lastPauseTimes == 0.0f) {
        return;
    }
    m_currentTimes = now;
    // Only the time no frame ran: an app that keeps running unfocused has counted the rest already.
    const auto away = static_cast<std::int64_t>(m_currentTimes - m_lastPauseTimes - m_FrameTimeAway);
    // Focus lost at 100 s and regained at 130.5 s with 10 s of frames between gives 20.5, so 20
    // seconds are added.
    if (away >= 1) {
        DateTools::serverTimestamp += away;
        m_lastPauseTimes = 0.0f;
        m_currentTimes = 0.0f;
    }
}
