/*
 * Takes the level from saved progress rather than from the caller, then sends one name and label
 * to both reporting services.
 */
#include "home/DataReport.h"

#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/reporting/AdReportUtil.h"
#include "services/GameData.h"
#include "services/UserData.h"

#include "engine/log/Log.h"

void DataReport::Report(const std::string& eventName, const std::string& key, std::int32_t /*level*/)
{
    std::int32_t n = UserData::PassLevel();
    // A win needs no step up; other events use the next level, so PassLevel 1000 gives 1001 and
    // the "_02" name.
    if (eventName != "newLevelSucceed" && eventName != "newLevelSucceed_02") {
        n += 1;
    }
    if (n > 2000) {
        return;
    }
    const std::string name = n > 1000 ? eventName + "_02" : eventName;
    const std::string label = std::to_string(n);
    EventLogger::Instance().LogEvent(name, label);
    AdReportUtil::ReportLevel(name, label);
    if (GameData::DebugMode()) {
        engine::Log::Warning("eventName :" + name + "----key : " + key + "-----value : " + label);
    }
}
