#pragma once
// The ad-free time bought by watching a rewarded advert before a level: a live event whose remote
// configuration says how long one advert buys (effectiveTime), how many offers a day (showCount) and
// how far apart (showInterval). The record keeps the configuration together with the day's count, the
// last offer and the running window, saved whole under "WatchAdRemoveAd". Times are the device's UTC
// clock, in seconds.

#include "engine/arch/Event.h"
#include "engine/json/JsonRecord.h"
#include "events/ActivityBase.h"
#include "foundation/tools/Singleton.h"

#include <cstdint>
#include <string>

/// The offer's configuration and the state kept on the device. The moments are 64-bit Unix seconds (the
/// saved numbers read the same as when they were kept in 32 bits).
class WatchAdRemoveAdConfig : public corvane::Modules::ActivityBase {
public:
    std::int32_t effectiveTime = 0;
    std::int32_t showInterval = 0;
    std::int32_t showCount = 0;
    /// Day key of the day being counted.
    std::int64_t todayTime = 0;
    std::int32_t todayShowCount = 0;
    /// The last offer; 0 before the first.
    std::int64_t lastShowTime = 0;
    /// The running window; both 0 when none.
    std::int64_t effectiveStartTime = 0;
    std::int64_t effectiveEndTime = 0;
};

template <class Archive>
void JsonFields(Archive& a, WatchAdRemoveAdConfig& r)
{
    corvane::Modules::ActivityBaseFields(a, r);
    a("effectiveTime", r.effectiveTime)("showInterval", r.showInterval)("showCount", r.showCount)(
        "todayTime", r.todayTime)("todayShowCount", r.todayShowCount)("lastShowTime", r.lastShowTime)(
        "effectiveStartTime", r.effectiveStartTime)("effectiveEndTime", r.effectiveEndTime);
}

/// The watch-an-advert ad removal.
class WatchAdRemoveAdManager : public Kestrel::Tools::Singleton<WatchAdRemoveAdManager> {
public:
    static constexpr const char* SaveKey = "WatchAdRemoveAd";
    static constexpr const char* BadSaveKey = "WatchAdRemoveAd_Unreadable";

    /// Start-up: Load().
    void OnInit() override { Load(); }
    /// Reads the record, follows the global tick, then checks the window and the day.
    void Load();
    void Save();
    /// The remote configuration "WatchAdRemoveAd", merged into the record.
    void RefreshConfig(const std::string& json);
    void DataCheck(const WatchAdRemoveAdConfig& server);

    /// An advert was watched: the window starts now.
    void RemoveAd();
    /// One offer shown.
    void MarkShow();
    /// Whether an offer may be shown now.
    bool IsCanShow();

    void CheckEffective();
    void CheckToday();
    void CheckTime();
    /// The global tick: while the window runs, the checks once a second.
    void OnUpdate(float seconds);

    /// True while the bought ad-free window runs.
    bool IsEffective() const { return m_IsEffective; }
    WatchAdRemoveAdConfig& Config() { return m_Config; }

    /// The day key: 00:00 of today's UTC date, read in the device's time zone.
    static std::int64_t TodayKey();

private:
    friend class Kestrel::Tools::Singleton<WatchAdRemoveAdManager>;
    WatchAdRemoveAdManager() = default;

    WatchAdRemoveAdConfig m_Config;
    bool m_IsEffective = false;
    float mDeltTime = 0.0f;
    engine::ScopedSubscription m_Tick;
};
