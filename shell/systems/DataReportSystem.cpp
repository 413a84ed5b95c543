/*
 * Listens for report events and builds each record when its event arrives, from the live run data
 * and a fresh user snapshot. The level records are built in layers: the snapshot fields, then the
 * run's costs and duration, then an extra reason. Start, success, revive and fail go out through
 * ThirdReporter, while revive windows and screen events are reported and counted here directly.
 * Each handler checks the report flag first, so no record is built while it is off.
 */
#include "shell/systems/DataReportSystem.h"

#include "ads_analytics/GameDebugger.h"
#include "ads_analytics/analytics/EventLogger.h"
#include "ads_analytics/analytics/ThirdReporter.h"
#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "ads_analytics/reporting/BussinessRecords.h"
#include "services/GameConfig.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/level/GameRuntimeManager.h"

#include <algorithm>
#include <cmath>

// Works in two passes, first gathering the props into groups and then writing the totals. Example:
// prop 3 paid at 50, prop 5 free, then prop 3 paid at 0 with a configured price of 40 gives
// cost_num 2, cost_value 90 and cost_data "3:2".
LevelCostSummary SummariseCosts(const PlayLevelData& levelData)
{
    struct Group {
        std::int32_t id = 0;
        std::int32_t count = 0;
        std::int32_t value = 0;
    };
    // A vector rather than a map, since the text lists the ids in order of first use, not sorted.
    std::vector<Group> groups;
    for (const LevelPropInfo& prop : levelData.UsedProps) {
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.id == prop.PropId; });
        if (found == groups.end()) {
            groups.push_back({prop.PropId, 0, 0});
            // push_back may move the elements and invalidate iterators, so the position is taken
            // anew.
            found = groups.end() - 1;
        }
        // A free use still creates its group, which fixes the id's place in the order even if the
        // first paid use comes later.
        if (!prop.IsFree) {
            found->count += 1;
            found->value += prop.PropValue != 0 ? prop.PropValue : ModelManager::GetPropPrice(prop.PropId);
        }
    }
    LevelCostSummary summary;
    for (const Group& group : groups) {
        // Groups with only free uses stay out of the text; their zero count and value do not alter
        // the sums.
        if (group.count > 0) {
            summary.cost_data += std::to_string(group.id) + ":" + std::to_string(group.count) + ";";
        }
        summary.cost_num += group.count;
        summary.cost_value += group.value;
    }
    // Removes the last ";". The check matters because pop_back on an empty string is undefined,
    // and a run without paid props has no text.
    if (!summary.cost_data.empty()) {
        summary.cost_data.pop_back();
    }
    return summary;
}

namespace {

/// The snapshot part: action, the run's level (not the snapshot's), coins, props, flags and counts.
template <class Record>
Record LevelRecord(const std::string& action, const PlayLevelData& levelData, const ReportUserData& snapshot)
{
    // Record can be any type with these field names, so one body serves the start, success, revive
    // and fail records.
    Record record;
    record.action = action;
    record.level = levelData.Level;
    record.coin = snapshot.coin;
    record.prop_value = snapshot.prop_value;
    record.prop_count = snapshot.prop_count;
    record.prop_data = snapshot.prop_data;
    record.iapFlag = snapshot.iapFlag;
    record.videoCount = snapshot.videoCount;
    record.interCount = snapshot.interCount;
    return record;
}

/// With the cost summary of the run.
template <class Record>
Record PlayLevelRecord(const std::string& action, const PlayLevelData& levelData, const ReportUserData& snapshot)
{
    Record record = LevelRecord<Record>(action, levelData, snapshot);
    const LevelCostSummary summary = SummariseCosts(levelData);
    record.cost_num = summary.cost_num;
    record.cost_value = summary.cost_value;
    record.cost_data = summary.cost_data;
    // The fraction is cut off, not rounded: 59.9 is reported as 59.
    record.duration = static_cast<std::int32_t>(std::trunc(levelData.GameTime));
    return record;
}

// Adds the reason text to the full play record; the revive window, the revive and the failure all
// use it.
ReportPlayLevelExtra ExtraRecord(const std::string& action, const std::string& extra, const PlayLevelData& levelData,
                                 const ReportUserData& snapshot)
{
    ReportPlayLevelExtra record = PlayLevelRecord<ReportPlayLevelExtra>(action, levelData, snapshot);
    record.extra = extra;
    return record;
}

// A reference to the current run, not a copy. The handlers read it when they run, so the run's
// data must be up to date before a report event is sent.
const PlayLevelData& LevelData() { return GameRuntimeManager::Instance().LevelData; }

void ReportReviveWindows(std::int32_t level, const ReportPlayLevelExtra& record)
{
    if (!GameConfig::IsReport) {
        return;
    }
    GameDebugger::LogDebug("statics:  reportReviveWindows");
    BussinessEventTrack::Instance().Report(record);
    const std::string key = std::to_string(level);
    // Both totals are keyed by the level number as text, so each level is counted separately.
    EventLogger::Instance().LogEventTotal("levelReviveWindows", key, "");
    EventLogger::Instance().LogEventTotal("GameReviveWindows", key, "");
}

} // namespace

void DataReportSystem::OnInit()
{
    AppArchitecture& a = AppArchitecture::Interface();
    m_Handlers.emplace_back(a.RegisterEvent<EvtReportLevelStart>([](const EvtReportLevelStart&) {
        if (!GameConfig::IsReport) {
            return;
        }
        const PlayLevelData& data = LevelData();
        // A start record carries no cost or duration fields, as it is built from the snapshot
        // layer alone.
        const auto record = LevelRecord<ReportLevelCom>("enterStage", data, UserData::GetReportUserData());
        corvane::ThirdReporter::ReportEnterLevel(data.Level, record, false, true);
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtReportLevelSuccess>([](const EvtReportLevelSuccess&) {
        if (!GameConfig::IsReport) {
            return;
        }
        const PlayLevelData& data = LevelData();
        const auto record = PlayLevelRecord<ReportPlayLevel>("finishStage", data, UserData::GetReportUserData());
        corvane::ThirdReporter::ReportfSuccessLevel(data.Level, record, true);
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtReportLevelRevieveWindows>([](const EvtReportLevelRevieveWindows&) {
        if (!GameConfig::IsReport) {
            return;
        }
        const PlayLevelData& data = LevelData();
        // The window's reason is always "Slot"; the event's own text is not used.
        ReportReviveWindows(data.Level, ExtraRecord("reviveWindows", "Slot", data, UserData::GetReportUserData()));
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtReportLevelRevieve>([](const EvtReportLevelRevieve& e) {
        // A revive without a reason is not reported at all, unlike the revive window, which
        // supplies its own text.
        if (!GameConfig::IsReport || e.Reason.empty()) {
            return;
        }
        const PlayLevelData& data = LevelData();
        const auto record = ExtraRecord("reviveStage", e.Reason, data, UserData::GetReportUserData());
        corvane::ThirdReporter::ReportRevive(data.Level, record, true);
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtReportLevelFail>([](const EvtReportLevelFail&) {
        if (!GameConfig::IsReport) {
            return;
        }
        const PlayLevelData& data = LevelData();
        // The run's result must be set before the fail event is sent: a result still at None is
        // reported as "Reset", any other as "Slot".
        const std::string extra = data.Result == GameResult::None ? "Reset" : "Slot";
        const auto record = ExtraRecord("failedStage", extra, data, UserData::GetReportUserData());
        corvane::ThirdReporter::ReportFailedLevel(data.Level, record, true);
    }));
    m_Handlers.emplace_back(a.RegisterEvent<EvtReportUIEvent>([](const EvtReportUIEvent& e) {
        if (!GameConfig::IsReport) {
            return;
        }
        ReportUICom record;
        record.action = e.Name;
        // Screen events take the level from the user data, not from the run as the level reports
        // do.
        record.level = UserData::PlayLevel();
        BussinessEventTrack::Instance().Report(record);
        EventLogger::Instance().LogEventTotal(e.Name, std::to_string(record.level), "");
    }));
}
