/*
 * Holds the race's saved record (configuration and player state) and the latest standings, which
 * live in memory only. A sign-up stores the group and sends the first report; each accepted report
 * replaces newSailingData and then calls back. A won level goes through AddProgress, which saves
 * and notifies, and is then reported. For the lanes, GetAirshipMoveDatas compares the standings
 * last shown with the latest, after which ReplaceOldValue makes the latest the shown ones.
 */
#include "events/airship_race/AirshipRaceManager.h"

#include "events/CompetitionReply.h"
#include "events/SavedRecord.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/TextConvert.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"

#include <algorithm>

namespace AirshipRace {

using corvane::Modules::RaceMoveData;
using corvane::Modules::RankListItem;
using corvane::Modules::RespRaceData;

namespace {

constexpr const char* kTag = "AirshipRace";

} // namespace

// Edits the stored rows in place, so the own row shows a name or avatar changed since the
// standings were kept. Progress and rank are not touched, and nothing is saved here.
std::optional<RespRaceData>& PlayerDataAirshipRace::GetOldSailingData()
{
    if (oldSailingData && oldSailingData->rankList) {
        for (RankListItem& row : *oldSailingData->rankList) {
            if (AirshipRaceManager::IsMyRow(row)) {
                row.photoFrameId = "1";
                row.headId = std::to_string(UserData::HeadID());
                row.nickName = UserData::UserName();
            }
        }
    }
    return oldSailingData;
}

// A row without a user id is never the player's.
bool AirshipRaceManager::IsMyRow(const RankListItem& row)
{
    return row.userId.has_value() && *row.userId == CommonDataManager::Instance().UserID();
}

void AirshipRaceManager::OnInit() { Load(); }

void AirshipRaceManager::Load()
{
    _airshipRaceData = LoadSavedRecord<decltype(_airshipRaceData)>("AirshipRace", SaveKey, BadSaveKey);
}

// Writes configuration and player state together as one record; newSailingData and the entry score
// are not part of it.
void AirshipRaceManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(_airshipRaceData)); }

void AirshipRaceManager::RefreshConfig(const std::string& json)
{
    // Read into a local first, so that text that fails to parse leaves the stored configuration
    // whole.
    AirshipRaceConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[AirshipRace] the configuration does not read, nothing changes: " + error);
        return;
    }
    // The check comes before the report, which takes its activity id, times and phase item from
    // the stored configuration. For a player not signed up the report sends nothing.
    DataCheck(server);
    AirshipRaceReport(nullptr);
}

void AirshipRaceManager::DataCheck(const AirshipRaceConfig& server)
{
    AirshipRaceConfig& stored = Config();
    // When this returns true the two ids are compared; when false the server's configuration is
    // taken only if it is open, and the log line there says that no activity exists and this one
    // is used directly.
    if (stored.ActivityIdIsNull()) {
        // The same id is a refresh of the running edition: new settings, player state kept. A
        // server id below the stored one changes nothing.
        if (stored.activityId == server.activityId) {
            stored = server;
        } else if (stored.activityId < server.activityId) {
            // Stored id 7 and server id 8 end edition 7 by moving its end 1000 s into the past. If
            // the player is in a group and isGet is not set, 7 stays; a later refresh brings in 8
            // once that state is settled or cleared.
            stored.endTime = DateTools::GetTimestampOrServerTime_10() - 1000;
            const PlayerDataAirshipRace& player = PlayerData();
            if (player.groupId != 0 && !player.isGet) {
                // The old edition stays, shown as ended, until its result is settled.
                return;
            }
            stored = server;
            // Group, progress and phase belong to the old edition, so they must not carry over to
            // the new one.
            PlayerData() = {};
        }
    } else if (server.IsOpen(0)) {
        stored = server;
        engine::Log::Info("不存在活动 直接使用");
    }
}

// 0 stands for the player's current phase. The pointer leads into the stored configuration, so do
// not keep it across a RefreshConfig, which may replace the list.
const AirshipRacePhasesConfigItem* AirshipRaceManager::GetPhasesConfigItemById(std::int32_t phasesId) const
{
    return Config().GetPhasesConfigItemById(phasesId == 0 ? PlayerData().PhasesId() : phasesId);
}

// Returns null after logging; callers then give up before they change or send anything.
const AirshipRacePhasesConfigItem* AirshipRaceManager::PhaseOrLog(const char* what) const
{
    const AirshipRacePhasesConfigItem* item = GetPhasesConfigItemById(0);
    if (item == nullptr) {
        engine::Log::Warning(engine::Format("[AirshipRace] no item for phase {0} in the configuration, {1} skipped",
                                            PlayerData().PhasesId(), what));
    }
    return item;
}

// A racer whose result is not settled keeps the icon even when the race is no longer open.
bool AirshipRaceManager::IsShowIcon() const
{
    return Config().IsOpen(0) || (PlayerData().groupId != 0 && !PlayerData().isGet);
}

bool AirshipRaceManager::IsProgressFulfill() const
{
    const AirshipRacePhasesConfigItem* item = GetPhasesConfigItemById(0);
    // Equality is enough because AddProgress stops at the score.
    return item != nullptr && PlayerData().progress == item->score;
}

// Needs standings received in this run, so it is false until a report has been answered, even with
// full progress in the save.
bool AirshipRaceManager::IsStageFinish() const
{
    return newSailingData && (newSailingData->complete || IsProgressFulfill()) && PlayerData().groupId != 0 &&
           !PlayerData().isGet;
}

void AirshipRaceManager::AirshipRaceSignUp(OnReportCallBack callback)
{
    const AirshipRaceConfig& config = Config();
    if (!config.IsForbiddenTime()) {
        return;
    }
    const AirshipRacePhasesConfigItem* phase = PhaseOrLog("the sign-up");
    if (phase == nullptr) {
        return;
    }
    corvane::Modules::ReqRaceSignUpData body;
    body.userId = CommonDataManager::Instance().UserID();
    body.activityId = config.activityId;
    body.activityName = config.activityName;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.forbiddenTime = config.forbiddenTime;
    body.stage = phase->phasesId;
    body.mapping = config.groupingConfig;
    body.groupNum = phase->peopleNum;
    body.winNum = kWinNum;
    body.minStageId = config.GetMinConfigLevel();
    body.stageId = UserData::PlayLevel();
    body.photoFrameId = std::to_string(UserData::HeadID());
    // The reply handler captures this, so the manager must outlive the request.
    CompetitionReply::Post(kTag, HttpUtils::ServerAddress() + kSignUpPath, engine::ToJsonText(body),
                           [this, callback = std::move(callback)](const engine::Json& data) {
                               const engine::Json* group = engine::FindMember(data, "groupId");
                               const engine::Json* level = engine::FindMember(data, "level");
                               if (group == nullptr || level == nullptr) {
                                   engine::Log::Warning("[AirshipRace] a sign-up reply without groupId or level");
                                   return;
                               }
                               PlayerDataAirshipRace& player = PlayerData();
                               // An id that does not parse leaves groupId as it was.
                               if (const std::optional<std::int64_t> id =
                                       TextConvert::ParseInteger<std::int64_t>(engine::JsonScalarText(*group))) {
                                   player.groupId = *id;
                               }
                               player.level = engine::JsonScalarText(*level);
                               // Saved before the report goes out, so the group is kept even if
                               // that report fails.
                               Save();
                               // The caller's callback travels on with the report and first runs
                               // when standings arrive.
                               AirshipRaceReport(callback);
                           });
}

void AirshipRaceManager::AirshipRaceReport(OnReportCallBack callback)
{
    const PlayerDataAirshipRace& player = PlayerData();
    if (!player.IsJoin()) {
        return;
    }
    const AirshipRacePhasesConfigItem* phase = PhaseOrLog("the report");
    if (phase == nullptr) {
        return;
    }
    const AirshipRaceConfig& config = Config();
    corvane::Modules::ReqRaceReportData body;
    body.userId = CommonDataManager::Instance().UserID();
    body.nickName = UserData::UserName();
    body.headId = std::to_string(UserData::HeadID());
    body.photoFrameId = "1";
    body.passVip = UserData::PassVip();
    body.activityId = config.activityId;
    body.activityName = config.activityName;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.stage = phase->phasesId;
    body.stageNum = phase->score;
    body.level = player.level;
    body.groupId = player.groupId;
    body.progress = player.progress;
    body.flag = true;
    body.groupNum = phase->peopleNum;
    body.winNum = kWinNum;
    CompetitionReply::Post(kTag, HttpUtils::ServerAddress() + kReportPath, engine::ToJsonText(body),
                           [this, callback = std::move(callback)](const engine::Json& data) {
                               std::string why;
                               std::optional<RespRaceData> standings = CompetitionReply::ReadStandings(data, &why);
                               // Refused standings leave the previous ones in place, and the
                               // callback is not run.
                               if (!standings) {
                                   engine::Log::Warning("[AirshipRace] the standings are refused: " + why);
                                   return;
                               }
                               // Stored before the callback, so that code called from it already
                               // finds the new standings in the manager.
                               newSailingData = std::move(standings);
                               if (callback) {
                                   callback(*newSailingData);
                               }
                           });
}

// To be called before each level: GameWin counts from this value. Two wins on one noted entry of 4
// would both end at 5.
void AirshipRaceManager::SetEnterGameScore() { _airshipRaceReduceScore = PlayerData().progress; }

// Goes through AddProgress, so the same conditions, the save and the notification apply.
void AirshipRaceManager::SetProgressZero() { AddProgress(-PlayerData().progress); }

void AirshipRaceManager::AddProgress(std::int32_t value)
{
    if (!Config().IsOpenNotForbiddenTime(0) || !IsJoin()) {
        return;
    }
    const AirshipRacePhasesConfigItem* phase = PhaseOrLog("a progress change");
    if (phase == nullptr) {
        return;
    }
    PlayerDataAirshipRace& player = PlayerData();
    // With a score of 7, progress 7 plus 1 stays 7, and 4 minus 4 gives 0. The inner max keeps the
    // upper bound from falling below 0, since std::clamp is undefined when its bounds are
    // reversed.
    player.progress = std::clamp(player.progress + value, 0, std::max(phase->score, 0));
    Save();
    // Carries the change as asked for, not the change left after the clamp.
    NotificationController::Instance().SendNotification(NotifyConst::AirshipRaceExpChange, {std::any(value)});
}

void AirshipRaceManager::GameWin()
{
    if (!IsJoin() || !Config().IsOpenNotForbiddenTime(0)) {
        return;
    }
    // Checked before progress is restored; otherwise AddProgress would stop at the missing item
    // and leave the restored value unsaved.
    if (PhaseOrLog("a win") == nullptr) {
        return;
    }
    // Undoes a reset made during the level: entered at 4 and zeroed since, progress goes back to 4
    // and the win makes it 5. An entry value of 0 has nothing to restore.
    if (_airshipRaceReduceScore > 0) {
        PlayerData().progress = _airshipRaceReduceScore;
    }
    AddProgress(1);
    AirshipRaceReport(nullptr);
}

std::optional<std::vector<RaceMoveData>> AirshipRaceManager::GetAirshipMoveDatas() const
{
    if (!newSailingData || newSailingData->Rows().empty()) {
        return std::nullopt;
    }
    const std::optional<RespRaceData>& old = PlayerData().oldSailingData;
    // With no standings shown before, the new ones are compared with themselves, so each airship
    // stays put with a difference of 0.
    const std::vector<RankListItem>& base = old ? old->Rows() : newSailingData->Rows();
    std::vector<RaceMoveData> moves;
    for (const RankListItem& was : base) {
        for (const RankListItem& now : newSailingData->Rows()) {
            // Only members found in both standings get a move, in the order of the old ones.
            // Progress 3 then 5 gives start 3, end 5, difference 2.
            if (now.userId == was.userId) {
                moves.push_back({std::string(was.UserId()), was.progress, now.progress, now.progress - was.progress});
            }
        }
    }
    return moves;
}

// Call it after the moves have been read, or every difference becomes 0. Without new standings it
// empties the old ones. The change reaches the save with the next Save().
void AirshipRaceManager::ReplaceOldValue() { PlayerData().oldSailingData = newSailingData; }

// Keeps the configuration. The fresh state has raw phase 0, which PhasesId() reads as 1, and
// unlike NextPeriod this also drops a pending stage-up.
void AirshipRaceManager::ClearMyRaceData()
{
    PlayerData() = {};
    Save();
}

// Clears memory only; the saved record stays as it is until the next Save().
void AirshipRaceManager::ResetForNewRun()
{
    _airshipRaceData = {};
    newSailingData.reset();
    _airshipRaceReduceScore = 0;
}

} // namespace AirshipRace
