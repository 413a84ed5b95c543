#pragma once
// Milestone events to the attribution and social-network SDKs: the first win at or beyond levels 20
// to 150 (one per win, lowest first, none while the social SDK is not initialised), advert-view counts
// (in total, on the install day, every so many) and advert revenue within 72 hours of the install.

#include "engine/sdk/AdInfo.h"

#include <cstdint>

class GameBaseEventLogger {
public:
    GameBaseEventLogger() = delete;

    static constexpr std::int32_t kLevels[] = {20, 40, 60, 80, 100, 150};
    static constexpr std::int64_t Third_DAY = 259200;
    static constexpr int mWathVideo = 15;
    static constexpr int mWathVideo_r1 = 10;
    static constexpr int mWatchInter = 20;
    static constexpr int mWatchDays = 20;
    static constexpr int AdverisementViewLimit = 5;

    /// A level won.
    static void LogLevel(std::int32_t level);
    /// A rewarded advert viewed.
    static void LogReportWatch();
    /// An interstitial viewed.
    static void LogReportWatchInter();
    /// Every displayed advert: the social 72-hour revenue sum.
    static void ReportedAd(const engine::sdk::AdInfo& info);
    /// Less than 72 hours since the install.
    static bool Is72Hours();
    /// Less than 24 hours since the install.
    static bool IsInstallDay();

    /// Forgets the flags read this run, as a new process.
    static void ResetForNewRun();

private:
    static void InitReportLevel();
    /// The count shared by both advert kinds.
    static void LogReport_AD();

    static inline bool mIsReported = false;
    static inline bool s_LevelFlags[6] = {};
};
