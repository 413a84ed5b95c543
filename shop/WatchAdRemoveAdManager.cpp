/*
 * Decides whether a limited offer may be shown now and runs the ad-free period that RemoveAd
 * starts. IsCanShow weighs the event, the running period, the day's count and the time since the
 * last showing; MarkShow records a showing for those tests. The configuration and the player's
 * counters share one record, m_Config, saved whole after changes. While the period runs, the
 * realtime tick checks about once a second whether it has ended.
 */
#include "shop/WatchAdRemoveAdManager.h"

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/log/Log.h"
#include "events/SavedRecord.h"
#include "services/EncryptSet.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

namespace {

constexpr const char* kTag = "WatchAdRemoveAd";

std::int64_t Now() { return engine::Clock::UnixSeconds(); }

} // namespace

// Takes the calendar day in UTC but builds its midnight as local time. The result serves as a key
// that grows by day and is compared only with the stored todayTime.
std::int64_t WatchAdRemoveAdManager::TodayKey()
{
    const engine::DateTime utc =
        engine::DateTime::FromUnixSeconds(engine::Clock::UnixSeconds(), engine::DateTimeKind::Utc);
    const engine::DateTime midnight(utc.Year(), utc.Month(), utc.Day(), 0, 0, 0, 0, engine::DateTimeKind::Local);
    return midnight.ToUnixSeconds();
}

void WatchAdRemoveAdManager::Load()
{
    m_Config = LoadSavedRecord<WatchAdRemoveAdConfig>(kTag, SaveKey, BadSaveKey);
    m_Tick = engine::ScopedSubscription(AppArchitecture::Interface().RegisterEvent<EvtGlobalRealtimeUpdate>(
        [this](const EvtGlobalRealtimeUpdate& tick) { OnUpdate(tick.DeltaTime); }));
    // The period may have run out, or the day changed, since the record was last saved, so both
    // are checked at once.
    CheckEffective();
    CheckToday();
}

void WatchAdRemoveAdManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(m_Config)); }

void WatchAdRemoveAdManager::RefreshConfig(const std::string& json)
{
    WatchAdRemoveAdConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning(std::string("[") + kTag + "] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void WatchAdRemoveAdManager::DataCheck(const WatchAdRemoveAdConfig& server)
{
    WatchAdRemoveAdConfig& stored = m_Config;
    if (stored.PeriodsIsNotNull()) {
        // The same edition takes only the settings; the period's times, the day's count and the
        // last showing stay as they are.
        if (stored.periods == server.periods) {
            stored.startTime = server.startTime;
            stored.endTime = server.endTime;
            stored.openLevel = server.openLevel;
            stored.effectiveTime = server.effectiveTime;
            stored.showInterval = server.showInterval;
            stored.showCount = server.showCount;
        } else if (stored.periods < server.periods) {
            stored = server;
        }
    } else if (server.IsOpen(0)) {
        stored = server;
    }
    Save();
}

void WatchAdRemoveAdManager::RemoveAd()
{
    const std::int64_t now = Now();
    m_Config.effectiveStartTime = now;
    // The period is counted in seconds from now: at 1000 with an effectiveTime of 600 it ends at
    // 1600. Calling again during a period restarts it from now rather than adding to it.
    m_Config.effectiveEndTime = now + m_Config.effectiveTime;
    Save();
    // Needed here because OnUpdate returns early while no period is active, so the tick would not
    // notice the new one.
    CheckEffective();
    CheckToday();
}

void WatchAdRemoveAdManager::MarkShow()
{
    m_Config.lastShowTime = Now();
    m_Config.todayShowCount += 1;
    Save();
}

bool WatchAdRemoveAdManager::IsCanShow()
{
    if (!m_Config.IsOpen(0) || m_IsEffective) {
        return false;
    }
    CheckEffective();
    // Must come before the count is compared, or yesterday's showings would still use up today's
    // limit.
    CheckToday();
    if (m_Config.todayShowCount >= m_Config.showCount) {
        return false;
    }
    // No showing is recorded yet, so there is no interval to wait for.
    if (m_Config.lastShowTime < 1) {
        return true;
    }
    // With a showInterval of 300 and a last showing at 1000, 1299 is too early and 1300 is
    // allowed.
    return Now() - m_Config.lastShowTime >= m_Config.showInterval;
}

void WatchAdRemoveAdManager::CheckEffective()
{
    const bool was = m_IsEffective;
    if (m_Config.effectiveStartTime < m_Config.effectiveEndTime) {
        const std::int64_t now = Now();
        // Both ends count: a period from 1000 to 1600 is still active at 1600 and over at 1601.
        m_IsEffective = m_Config.effectiveStartTime <= now && now <= m_Config.effectiveEndTime;
    }
    if (m_IsEffective != was) {
        mDeltTime = 0.0f;
    }
    // Clearing the times makes later calls skip this block, so the end of a period is saved once
    // and not on every check.
    if (!m_IsEffective && (m_Config.effectiveStartTime != 0 || m_Config.effectiveEndTime != 0)) {
        m_Config.effectiveStartTime = 0;
        m_Config.effectiveEndTime = 0;
        Save();
    }
}

void WatchAdRemoveAdManager::CheckToday()
{
    const std::int64_t key = TodayKey();
    // Only a later day resets the count; setting the clock back does not.
    if (m_Config.todayTime < key) {
        m_Config.todayTime = key;
        m_Config.todayShowCount = 0;
        Save();
    }
}

void WatchAdRemoveAdManager::CheckTime()
{
    CheckEffective();
    CheckToday();
}

void WatchAdRemoveAdManager::OnUpdate(float seconds)
{
    if (!m_IsEffective) {
        return;
    }
    mDeltTime += seconds;
    if (mDeltTime >= 1.0f) {
        // Subtracting keeps the remainder: 0.6 + 0.6 triggers a check and leaves 0.2. It has to
        // precede CheckTime, which may set mDeltTime to 0 when the period ends.
        mDeltTime -= 1.0f;
        CheckTime();
    }
}
