/*
 * Runs one edition of the team event, from sign-up to the place award, on a single save record. A
 * configuration refresh either replaces that record or, while a team still has something to
 * settle, parks the new edition in _serverConfig until FinishedRank moves it in. Sign-up stores
 * the group and then reports; a report sends the player's count and brings back the standings from
 * which totals, box states and the place are worked out. Changes to the record are followed by
 * Save, so a restart resumes from the last step.
 */
#include "events/team_collect/TeamCollectManager.h"

#include "events/CompetitionReply.h"
#include "events/SavedRecord.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/tools/NetworkTools.h"
#include "foundation/tools/StringUtil.h"
#include "services/CommonDataManager.h"
#include "services/EncryptSet.h"
#include "services/HttpUtils.h"
#include "services/RemoteConfig.h"

#include <charconv>
#include <string_view>

namespace {

constexpr const char* kTag = "TeamCollect";

/// A member of "group" read from its text as a 64-bit integer; none when it does not read.
std::optional<std::int64_t> GroupNumber(const engine::Json& group, std::string_view key)
{
    const engine::Json* value = engine::FindMember(group, key);
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    const std::string text = engine::JsonScalarText(*value);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "12a" and an empty text are both refused.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

} // namespace

void TeamCollectManager::OnInit()
{
    HotUpdateAssetsAbstractSingleton::OnInit();
    Load();
    // Without a configuration refresh in this run the button would otherwise ignore every tap.
    if (CheckCurTurnFinished()) {
        WaitLastFetch = false;
    }
}

void TeamCollectManager::Load()
{
    _teamCollectData = LoadSavedRecord<::TeamCollectData>(kTag, SaveKey, BadSaveKey);
    // An empty configuration is put in so that later code finds one; its activityId is not
    // positive, so DataCheck replaces it with the server's.
    if (!_teamCollectData.TeamCollectConfig) {
        _teamCollectData.TeamCollectConfig.emplace();
    }
}

void TeamCollectManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(_teamCollectData)); }

const ::TeamCollectConfig& TeamCollectManager::TeamCollectConfig() const
{
    static const ::TeamCollectConfig kNone;
    return _teamCollectData.TeamCollectConfig ? *_teamCollectData.TeamCollectConfig : kNone;
}

void TeamCollectManager::RefreshConfig(const std::string& json)
{
    ::TeamCollectConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        // The parse goes into a local copy, so a text that fails halfway leaves the stored
        // configuration untouched.
        engine::Log::Warning("[TeamCollect] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

// Three cases. The same edition (or no valid one stored) just takes the new settings and keeps the
// player's progress. A newer edition wipes the record if the old one is settled or was never
// joined. Otherwise the newer one has to wait. With edition 5 stored and 6 arriving, a member
// without the final award keeps 5.
void TeamCollectManager::DataCheck(const ::TeamCollectConfig& server)
{
    std::optional<::TeamCollectConfig>& stored = _teamCollectData.TeamCollectConfig;
    if (!stored || stored->activityId <= 0 || stored->activityId >= server.activityId) {
        stored = server;
    } else if (_teamCollectData.RankAwardDone || !_teamCollectData.IsJoin()) {
        _teamCollectData = {};
        _teamCollectData.TeamCollectConfig = server;
    } else {
        // Kept in memory and not in the save record; after a restart it has to come from another
        // refresh.
        _serverConfig = server;
    }
    Save();
    // Asked without the asset check: with it, assets that are not ready would hide the icon and so
    // prevent the very call that looks after them.
    if (IsShowIcon(false)) {
        CheckHotUpdateAssetsVersion(TeamCollectConfig().hotUpdateAssetVersion);
    }
    if (CheckCurTurnFinished()) {
        WaitLastFetch = false;
        return;
    }
    // Getting here implies membership, so the report is really sent. It fetches the final
    // standings; with no place award in them the edition is closed at once, otherwise it stays
    // open until the player collects through FetchRankAward.
    TeamCollectReport([this](const corvane::Modules::RespRaceData&) {
        WaitLastFetch = false;
        if (!GetMyRankAward()) {
            FinishedRank();
        }
    });
}

bool TeamCollectManager::IsShowIcon(bool isCheckHotUpdate) const
{
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    // Uncollected awards keep the icon up after the edition has ended.
    if (CheckCanFetchRankAward() || CheckCanFetchBoxAward()) {
        return true;
    }
    return TeamCollectConfig().IsOpen(0);
}

// True means there is nothing to settle, which also covers a running edition and a player without
// a team. It is false for a member whose place award is not done, once the time is over or a newer
// edition waits.
bool TeamCollectManager::CheckCurTurnFinished() const
{
    if (_teamCollectData.RankAwardDone) {
        return true;
    }
    if (IsJoin() && _serverConfig) {
        return false;
    }
    if (IsJoin() && !TeamCollectConfig().IsTimeOpen()) {
        return false;
    }
    return true;
}

bool TeamCollectManager::CheckCanFetchRankAward() const { return !CheckCurTurnFinished() && GetMyRankAward(); }

bool TeamCollectManager::CheckCanFetchBoxAward() const
{
    if (!_teamCollectData.TeamCollectConfig) {
        return false;
    }
    const std::size_t count = TeamCollectConfig().Boxes().size();
    for (std::size_t i = 0; i < count; ++i) {
        // Uses the current total, not the one the panel showed last.
        if (_teamCollectData.GetAwardState(static_cast<std::int32_t>(i), false) ==
            static_cast<std::int32_t>(TeamBoxState::Ready)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> TeamCollectManager::GetMyRankAward() const
{
    if (_teamCollectData.MyCollectionsCount <= 0 || !_teamCollectData.rankData) {
        return std::nullopt;
    }
    const auto& awards = TeamCollectConfig().rankAwards;
    const std::size_t awardCount = awards ? awards->size() : 0;
    const std::vector<corvane::Modules::RankListItem>& rows = _teamCollectData.rankData->Rows();
    // The row's position is the place, so row 0 earns the first award. Rows beyond the list of
    // awards are not searched, and a player down there gets none.
    for (std::size_t i = 0; i < rows.size() && i < awardCount; ++i) {
        if (CheckIsMySelf(rows[i])) {
            return (*awards)[i];
        }
    }
    return std::nullopt;
}

std::optional<std::string> TeamCollectManager::GetRankAwards(std::int32_t rank) const
{
    const auto& awards = TeamCollectConfig().rankAwards;
    if (!awards || rank < 1 || static_cast<std::size_t>(rank) > awards->size()) {
        return std::nullopt;
    }
    // Ranks count from 1, the list from 0.
    return (*awards)[static_cast<std::size_t>(rank - 1)];
}

bool TeamCollectManager::CheckIsMySelf(const corvane::Modules::RankListItem& row) const
{
    const std::string& me = CommonDataManager::Instance().UserID();
    // An empty own id must match nobody; otherwise a row without an id would pass for the player.
    return !me.empty() && row.UserId() == me;
}

// Settles the edition. When another one waits, the whole record is cleared, which also sets
// RankAwardDone back to false for the new edition.
void TeamCollectManager::FinishedRank()
{
    _teamCollectData.RankAwardDone = true;
    if (_serverConfig) {
        _teamCollectData = {};
        _teamCollectData.TeamCollectConfig = std::move(_serverConfig);
        // Moving from an optional leaves it engaged, so it must be reset, or CheckCurTurnFinished
        // would still see an edition waiting.
        _serverConfig.reset();
    }
    Save();
}

// Records the box without any check of its own; OpenBox tests the state beforehand, which keeps a
// box from being entered twice.
void TeamCollectManager::FetchBoxAward(std::int32_t boxIndex)
{
    if (!_teamCollectData.DoneAwards) {
        _teamCollectData.DoneAwards.emplace();
    }
    _teamCollectData.DoneAwards->push_back(boxIndex);
    Save();
}

ItemCountMap TeamCollectManager::OpenBox(std::int32_t boxIndex)
{
    // Ready also proves that the index is in range, so the lookup below needs no test. A second
    // tap finds the box Opened and gets an empty map.
    if (_teamCollectData.GetAwardState(boxIndex, false) != static_cast<std::int32_t>(TeamBoxState::Ready)) {
        return {};
    }
    const ItemCountMap rewards = ReadRewards(TeamCollectConfig().Boxes()[static_cast<std::size_t>(boxIndex)].rewards);
    engine::PrefsTransaction commit;
    FetchBoxAward(boxIndex);
    UserData::AddItemNotBroad(rewards, false);
    return rewards;
}

ItemCountMap TeamCollectManager::FetchRankAward()
{
    if (!CheckCanFetchRankAward()) {
        return {};
    }
    // Read before FinishedRank, which may clear both the standings and the configuration this
    // award comes from.
    const ItemCountMap rewards = ReadRewards(GetMyRankAward());
    engine::PrefsTransaction commit;
    UserData::AddItemNotBroad(rewards, false);
    FinishedRank();
    return rewards;
}

void TeamCollectManager::TeamCollectSignUp(TeamReportCallBack onReport)
{
    const ::TeamCollectConfig& config = TeamCollectConfig();
    // True while sign-up is still allowed. After the deadline nothing is sent and onReport is not
    // called.
    if (!config.IsForbiddenTime()) {
        return;
    }
    corvane::Modules::ReqGroupSignUp body;
    body.userId = CommonDataManager::Instance().UserID();
    body.activityId = config.activityId;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.forbiddenTime = config.forbiddenTime;
    body.activityName = config.activityName;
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
                           [this, onReport = std::move(onReport)](const engine::Json& data) {
                               const engine::Json* group = engine::FindMember(data, "group");
                               if (group == nullptr || !group->is_object() ||
                                   engine::FindMember(*group, "groupId") == nullptr) {
                                   engine::Log::Warning("[TeamCollect] a sign-up reply without a group is ignored");
                                   return;
                               }
                               const std::optional<std::int64_t> groupId = GroupNumber(*group, "groupId");
                               // A number that does not read leaves the earlier value in place,
                               // here and for seq.
                               if (groupId) {
                                   _teamCollectData.GroupId = *groupId;
                               }
                               if (const std::optional<std::int64_t> seq = GroupNumber(*group, "seq")) {
                                   _teamCollectData.Seq = *seq;
                               }
                               // The ids must be in the record before the report, which takes them
                               // from there and sends nothing while GroupId is 0.
                               Save();
                               TeamCollectReport(onReport);
                           });
}

// Sends the player's standing and stores the team's. The callback runs only after standings were
// accepted and saved; a refused reply keeps the old ones.
void TeamCollectManager::TeamCollectReport(TeamReportCallBack onReport)
{
    if (!IsJoin()) {
        return;
    }
    const ::TeamCollectConfig& config = TeamCollectConfig();
    corvane::Modules::ReqGroupReport body;
    body.userId = CommonDataManager::Instance().UserID();
    body.activityName = config.activityName;
    body.nickName = UserData::GetPlayerNickName();
    body.headId = std::to_string(UserData::HeadID());
    body.photoFrameId = "1";
    body.passVip = 0;
    body.activityId = config.activityId;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.racingEndTime = config.endTime;
    body.stageId = 1;
    body.level = _teamCollectData.Level;
    body.groupId = _teamCollectData.GroupId;
    body.progress = _teamCollectData.MyCollectionsCount;
    body.groupNum = kGroupNum;
    body.winNum = kWinNum;
    body.seq = _teamCollectData.Seq;
    body.flag = true;
    // Remembered so the reply can be matched with the team it was asked for.
    const std::int64_t group = _teamCollectData.GroupId;
    CompetitionReply::Post(kTag, HttpUtils::ServerAddress() + kReportPath, engine::ToJsonText(body),
                           [this, group, onReport = std::move(onReport)](const engine::Json& data) {
                               std::string why;
                               std::optional<corvane::Modules::RespRaceData> standings =
                                   CompetitionReply::ReadStandings(data, &why);
                               if (!standings) {
                                   engine::Log::Warning("[TeamCollect] the standings are refused: " + why);
                                   return;
                               }
                               if (_teamCollectData.GroupId != group) {
                                   // The record moved on to another edition while the reply travelled.
                                   engine::Log::Warning("[TeamCollect] standings of a former team are ignored");
                                   return;
                               }
                               _teamCollectData.rankData = std::move(standings);
                               Save();
                               if (onReport) {
                                   onReport(*_teamCollectData.rankData);
                               }
                           });
}

void TeamCollectManager::ProgressAnimFinished(std::int32_t total)
{
    // Becomes the old total that GetAwardState uses when asked for the earlier state.
    _teamCollectData.LastTotalCount = total;
    Save();
}

bool TeamCollectManager::AddFightCollectProgress()
{
    // Counted outside the save record for now; AddFightCollectToData moves the count over. The
    // endless double item makes a pickup worth 2.
    _tempCollectCount += UserData::JudgeIsEndlessItem(kDoubleItem) ? 2 : 1;
    return true;
}

void TeamCollectManager::AddFightCollectToData()
{
    // Offline, outside the open time or without a team, the level's items are not added.
    if (!NetworkTools::CheckNetworkConnectState() || !TeamCollectConfig().IsOpen(0) || !IsJoin()) {
        return;
    }
    _teamCollectData.MyCollectionsCount += _tempCollectCount;
    // Saved before reporting, so a failed request does not lose the items; the report carries the
    // full count, and the next one makes up for it.
    Save();
    TeamCollectReport(nullptr);
}

std::int32_t TeamCollectManager::GetCollectionsReplaceCount()
{
    switch (RemoteConfig::GetLevelHard(UserData::PlayLevel())) {
    // Hardness 1 gives 2, hardness 2 gives 4, and any other level gives 1.
    case 1: return 2;
    case 2: return 4;
    default: return 1;
    }
}

// Entries with the same id are added up: "3,10;3,5;7,1" gives 15 of item 3 and 1 of item 7. Empty
// entries and those with id 0 are skipped, so a trailing semicolon does no harm.
ItemCountMap TeamCollectManager::ReadRewards(const std::optional<std::string>& text)
{
    ItemCountMap rewards;
    if (!text || text->empty()) {
        return rewards;
    }
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t at = rest.find(';');
        const std::string_view entry = rest.substr(0, at);
        if (!entry.empty()) {
            const auto [id, count] = StringUtil::SplitNumbers(entry, ',');
            if (id != 0) {
                rewards[id] += count;
            }
        }
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    }
    return rewards;
}
