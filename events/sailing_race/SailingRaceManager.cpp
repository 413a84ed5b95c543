/*
 * Keeps the player's sailing race: the saved configuration, group, progress and reward counts,
 * plus the latest standings, which live only in memory. A sign-up stores the group and then
 * reports; a win raises the progress and then reports; each accepted report replaces
 * newSailingData. The standings last shown stay in oldSailingData, so the two can be compared to
 * move the boats until ReplaceOldValue makes them equal. Most of it depends on IsJoin(): without a
 * group no report is sent and no progress counts.
 */
#include "events/sailing_race/SailingRaceManager.h"

#include "events/CompetitionReply.h"
#include "events/SavedRecord.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/tools/TextConvert.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"

#include <algorithm>

namespace SailingRace {

using corvane::Modules::RaceMoveData;
using corvane::Modules::RankListItem;
using corvane::Modules::RespRaceData;

namespace {

constexpr const char* kTag = "SailingRace";

} // namespace

// Edits the stored rows in place and returns a reference to them, so the player's own row follows
// a changed name or avatar without a new report. Other players' rows stay as the server sent them.
std::optional<RespRaceData>& PlayerDataSailingRace::GetOldSailingData()
{
    if (oldSailingData && oldSailingData->rankList) {
        for (RankListItem& row : *oldSailingData->rankList) {
            if (SailingRaceManager::IsMyRow(row)) {
                row.photoFrameId = "1";
                row.headId = std::to_string(UserData::HeadID());
                row.nickName = UserData::GetPlayerNickName();
            }
        }
    }
    return oldSailingData;
}

// A row without a user id is never the player's.
bool SailingRaceManager::IsMyRow(const RankListItem& row)
{
    return row.userId.has_value() && *row.userId == CommonDataManager::Instance().UserID();
}

void SailingRaceManager::OnInit()
{
    HotUpdateAssetsAbstractSingleton<SailingRaceManager>::OnInit();
    // Loading comes before the report, which needs the saved group to know whether there is
    // anything to ask. The null callback is allowed: the report tests it before calling.
    Load();
    SailingRaceReport(nullptr);
}

void SailingRaceManager::Load()
{
    // decltype names the record's type because SailingRaceData inside this class is the accessor.
    _sailingRaceData = LoadSavedRecord<decltype(_sailingRaceData)>("SailingRace", SaveKey, BadSaveKey);
}

void SailingRaceManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(_sailingRaceData)); }

void SailingRaceManager::RefreshConfig(const std::string& json)
{
    // Read into a local first, so a text that fails halfway leaves the stored configuration as it
    // was.
    SailingRaceConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[SailingRace] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void SailingRaceManager::DataCheck(const SailingRaceConfig& server)
{
    SailingRaceConfig& stored = Config();
    if (stored.ActivityIdIsNull()) {
        if (stored.activityId == server.activityId) {
            stored = server;
        } else if (stored.activityId < server.activityId) {
            // A newer edition shows as ended until a refresh brings the same edition again.
            stored = server;
            stored.endTime = DateTools::GetTimestampOrServerTime_10() - 1000;
        }
    } else if (server.IsOpen(0)) {
        // With an edition already stored, the server's configuration replaces it only while that
        // one is open; otherwise the stored one stays, so a finished race can still be settled.
        stored = server;
        engine::Log::Info("不存在活动 直接使用");
    }
    Save();
    // Asked without the package condition, because the version check below has to start before the
    // package can be ready.
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(stored.hotUpdateAssetVersion);
    }
}

// The reward limit outranks everything: with maxGetCount 2 and two rewards taken the icon is
// hidden even in an open race. After the race closes it stays only for a signed-up player who
// still has a result to settle.
bool SailingRaceManager::IsShowIcon(bool isCheckHotUpdate) const
{
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    if (GetRewardCountByActivityId(Config().activityId) >= Config().maxGetCount) {
        return false;
    }
    if (Config().IsOpen(0)) {
        return true;
    }
    return PlayerData().groupId != 0 && !PlayerData().isGet;
}

void SailingRaceManager::SailingRaceSignUp(OnReportCallBack callBack)
{
    const SailingRaceConfig& config = Config();
    // True means that entries are accepted. When it is false the call ends without a request and
    // callBack never runs.
    if (!config.IsForbiddenTime()) {
        return;
    }
    corvane::Modules::ReqRaceSignUpData body;
    body.userId = CommonDataManager::Instance().UserID();
    body.activityId = config.activityId;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.forbiddenTime = config.forbiddenTime;
    body.stage = 1;
    body.mapping = config.groupingConfig;
    body.groupNum = kGroupNum;
    body.winNum = kWinNum;
    body.minStageId = config.GetMinConfigLevel();
    body.nickName = UserData::GetPlayerNickName();
    body.headId = std::to_string(UserData::HeadID());
    body.photoFrameId = "1";
    body.passVip = 0;
    body.stageId = UserData::PlayLevel();
    CompetitionReply::Post(kTag, HttpUtils::ServerAddress() + kSignUpPath, engine::ToJsonText(body),
                           [this, callBack = std::move(callBack)](const engine::Json& data) {
                               const engine::Json* group = engine::FindMember(data, "groupId");
                               const engine::Json* level = engine::FindMember(data, "level");
                               // An incomplete reply changes nothing and does not reach callBack.
                               if (group == nullptr || level == nullptr) {
                                   engine::Log::Warning("[SailingRace] a sign-up reply without groupId or level");
                                   return;
                               }
                               PlayerDataSailingRace& player = PlayerData();
                               if (const std::optional<std::int64_t> id =
                                       TextConvert::ParseInteger<std::int64_t>(engine::JsonScalarText(*group))) {
                                   player.groupId = *id;
                               }
                               player.level = engine::JsonScalarText(*level);
                               // Group and level must be set before the report, which reads them
                               // from the player's state. callBack is passed on, so it runs only
                               // once the first standings are accepted.
                               Save();
                               SailingRaceReport(callBack);
                           });
}

void SailingRaceManager::SailingRaceReport(OnReportCallBack onReportCallBack)
{
    const PlayerDataSailingRace& player = PlayerData();
    // Without a group the call ends here and the callback is not run.
    if (!player.IsJoin()) {
        return;
    }
    engine::Log::Info("  拉取 最新 帆船活动数据  ");
    engine::Log::Info(engine::Format("当前组ID :   {0}", player.groupId));
    const SailingRaceConfig& config = Config();
    corvane::Modules::ReqRaceReportData body;
    body.userId = CommonDataManager::Instance().UserID();
    body.nickName = UserData::GetPlayerNickName();
    body.headId = std::to_string(UserData::HeadID());
    body.photoFrameId = "1";
    body.passVip = UserData::PassVip();
    body.activityId = config.activityId;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.stageId = 1;
    body.stageNum = config.raceLevelCount;
    body.level = player.level;
    body.groupId = player.groupId;
    body.progress = player.progress;
    body.flag = true;
    body.groupNum = kGroupNum;
    body.winNum = kWinNum;
    CompetitionReply::Post(kTag, HttpUtils::ServerAddress() + kReportPath, engine::ToJsonText(body),
                           [this, onReportCallBack = std::move(onReportCallBack)](const engine::Json& data) {
                               std::string why;
                               std::optional<RespRaceData> standings = CompetitionReply::ReadStandings(data, &why);
                               // Refused standings leave the previous ones in place, and the
                               // caller hears nothing.
                               if (!standings) {
                                   engine::Log::Warning("[SailingRace] the standings are refused: " + why);
                                   return;
                               }
                               // Stored before the callback, so code it calls, such as
                               // IsStageFinish, already sees the new standings.
                               newSailingData = std::move(standings);
                               if (onReportCallBack) {
                                   onReportCallBack(*newSailingData);
                               }
                           });
}

void SailingRaceManager::GameWin()
{
    if (Config().IsOpenNotForbiddenTime(0) && PlayerData().IsJoin()) {
        // Progress goes first because the report sends the player's current value. The empty
        // callback is enough: the reply is kept in newSailingData.
        AddProgress(1);
        SailingRaceReport([](const RespRaceData&) {});
    }
}

void SailingRaceManager::AddProgress(std::int32_t value)
{
    if (!NetworkTools::CheckNetworkConnectState() || !Config().IsOpenNotForbiddenTime(0) || !PlayerData().IsJoin()) {
        return;
    }
    PlayerDataSailingRace& player = PlayerData();
    // Capped at the race length: progress 4 plus 2 with raceLevelCount 5 gives 5. The notification
    // still carries the 2 that was passed in.
    player.progress = std::min(player.progress + value, Config().raceLevelCount);
    Save();
    NotificationController::Instance().SendNotification(NotifyConst::SailingRaceExpChange, {std::any(value)});
}

bool SailingRaceManager::IsProgressFulfill() const { return PlayerData().progress == Config().raceLevelCount; }

bool SailingRaceManager::IsStageFinish() const
{
    // Standings are not saved, so this stays false after a start until a report has been answered.
    // Either the server's complete flag or full own progress then counts as finished.
    return IsShowIcon(true) && newSailingData && (newSailingData->complete || IsProgressFulfill()) &&
           PlayerData().groupId != 0 && !PlayerData().isGet;
}

// Pairs old and new rows by user id, in the order of the old standings. A player at 3 who is now
// at 5 gives a move of 2; one found in only one list is left out. nullopt means there is nothing
// to compare, while an empty vector means no ids matched.
std::optional<std::vector<RaceMoveData>> SailingRaceManager::GetSailingMoveDatas() const
{
    const std::optional<RespRaceData>& old = PlayerData().oldSailingData;
    if (!newSailingData || !old) {
        return std::nullopt;
    }
    std::vector<RaceMoveData> moves;
    for (const RankListItem& was : old->Rows()) {
        for (const RankListItem& now : newSailingData->Rows()) {
            if (now.userId == was.userId) {
                moves.push_back({std::string(was.UserId()), was.progress, now.progress, now.progress - was.progress});
            }
        }
    }
    return moves;
}

// Makes the latest standings the new starting point, so the next comparison gives moves of 0 until
// another report arrives.
void SailingRaceManager::ReplaceOldValue() { PlayerData().oldSailingData = newSailingData; }

std::int32_t SailingRaceManager::GetRewardCountByActivityId(std::int64_t activityId) const
{
    const auto& counts = _sailingRaceData.getRewardCountDict;
    // find() leaves the map untouched; an edition without an entry counts as 0.
    const auto it = counts.find(activityId);
    return it == counts.end() ? 0 : it->second;
}

void SailingRaceManager::AddGetRewardCountByActivityId(std::int64_t activityId)
{
    // A missing entry starts at 0, so the first reward of an edition makes it 1.
    ++_sailingRaceData.getRewardCountDict[activityId];
    Save();
}

bool SailingRaceManager::IsRewardMaxCount() const
{
    // True while another reward may still be taken: 1 of 2 gives true, 2 of 2 gives false.
    return GetRewardCountByActivityId(Config().activityId) < Config().maxGetCount;
}

void SailingRaceManager::ClearPlayerData()
{
    // Only the race state goes; the configuration and the reward counts stay, so the limit per
    // edition still holds. The group id becomes 0, which stops reports and progress until the next
    // sign-up.
    PlayerData() = {};
    Save();
}

void SailingRaceManager::ResetForNewRun()
{
    // Resets memory only: nothing is written here, so the saved record stays as it is until the
    // next Save().
    _sailingRaceData = {};
    newSailingData.reset();
    HotUpdateIsReady = false;
    PackageName = "DefaultPackage";
}

} // namespace SailingRace
