/*
 * Translates game events into named analytics events, with an optional business record beside
 * them. The templated operations pass their model to Queue, which hands it to BussinessEventTrack
 * when isReport is true, and their names and keys to Log2, which sends them to EventLogger. The
 * class keeps no state of its own, so the order of calls matters only inside each operation.
 */
#pragma once
// The game's analytics vocabulary: each operation queues its business record first (when asked to
// report) and then logs its analytics events through the fan-out; level wins and advert views also
// feed the milestone events.

#include "ads_analytics/GameDebugger.h"
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/analytics/GameBaseEventLogger.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"

#include <cstdint>
#include <string>

namespace corvane {

// Models are template parameters, so any type that BussinessEventTrack's Report accepts will do.
// isReport governs the business record alone; the analytics events are logged either way.
class ThirdReporter {
public:
    ThirdReporter() = delete;

    template <class T>
    static void ReportGameStart(const T& model, bool isReport)
    {
        Queue(model, isReport);
        Log2("ReportGameStart", "StartGame", "1");
    }
    // levelStart counts first tries and retries together, while the second event tells them apart.
    // Level 12 on a retry logs levelStart and LevelRetry, both with key "12".
    template <class T>
    static void ReportEnterLevel(std::int32_t level, const T& model, bool isRetry, bool isReport)
    {
        Queue(model, isReport);
        const std::string key = std::to_string(level);
        Log2("ReportEnterLevel", "levelStart", key, isRetry ? "LevelRetry" : "LevelEnter", key);
    }
    template <class T>
    static void ReportfSuccessLevel(std::int32_t level, const T& model, bool isReport)
    {
        Queue(model, isReport);
        const std::string key = std::to_string(level);
        Log2("ReportfSuccessLevel", "levelFinish", key, "LevelSuccess", key);
        // Only a win feeds the level milestones; entering, failing and reviving do not.
        GameBaseEventLogger::LogLevel(level);
    }
    template <class T>
    static void ReportFailedLevel(std::int32_t level, const T& model, bool isReport)
    {
        Queue(model, isReport);
        const std::string key = std::to_string(level);
        Log2("ReportFailedLevel", "levelLose", key, "LevelFailed", key);
    }
    template <class T>
    static void ReportRevive(std::int32_t level, const T& model, bool isReport)
    {
        Queue(model, isReport);
        const std::string key = std::to_string(level);
        Log2("ReportRevive", "levelRevive", key, "GameRevive", key);
    }
    // Type 0 is logged as a gain and every other type, negative ones included, as a cost.
    template <class T>
    static void ReportPropGet(std::int32_t type, const std::string& value, const T& model, bool isReport)
    {
        Queue(model, isReport);
        if (type == 0) {
            Log2("ReportPropGet", "propsGet", value, "PropGet", value);
        } else {
            Log2("ReportPropGet", "propsCost", value, "PropsCost", value);
        }
    }
    template <class T>
    static void ReportShoppingInMall(const std::string& /*channel*/, const std::string& value, const T& model,
                                     bool isReport)
    {
        Queue(model, isReport);
        Log2("ReportShoppingInMall", "StoreBuy", value, "mart", value);
    }
    template <class T>
    static void ReportActivateSuperEnergy(std::int32_t level, const T& model, bool isReport)
    {
        // Here the event is logged before the record is queued, the reverse of the other templated
        // operations.
        Log2("ReportActivateSuperEnergy", "SuperEnergy", std::to_string(level));
        Queue(model, isReport);
    }
    // Advert views have no model and so no business record; they go to the event log and then to
    // the milestone counts.
    static void ReportWatchAd(const std::string& action)
    {
        Log2("ReportWatchAd", "showVideoAd", action);
        GameBaseEventLogger::LogReportWatch();
    }
    static void ReportWatchInterstitialAds()
    {
        Log2("ReportWatchInterstitialAds", "interstitialAds", "1");
        GameBaseEventLogger::LogReportWatchInter();
    }

private:
    template <class T>
    static void Queue(const T& model, bool isReport)
    {
        if (isReport) {
            BussinessEventTrack::Instance().Report(model);
        }
    }
    // Logs one or two events: an empty second name means there is no second event, and secondKey
    // is then ignored. The debug line carries the operation and the first key, not the event
    // names.
    static void Log2(const char* operation, const std::string& name, const std::string& key,
                     const std::string& second = {}, const std::string& secondKey = {})
    {
        EventLogger::Instance().LogEventTotal(name, key);
        if (!second.empty()) {
            EventLogger::Instance().LogEventTotal(second, secondKey);
        }
        GameDebugger::LogOut(std::string("ThirdReporter ") + operation + " " + key,
                             ENUM_GAME_DEBUGGER_MODEL::EM_DEBUGGER_LOG);
    }
};

} // namespace corvane
