/*
 * Keeps the competition's saved record, turns won levels into score, and trades sign-ups and
 * reports with the server. A configuration text is parsed by ParseRankAward and then merged by
 * DataCheck, which decides whether it may replace the stored edition. GameWin either signs the
 * player up or adds points and climbs the multiplier ladder, with the gain saved before it is
 * reported. Server replies fill a rank list held in memory, which the ranking lookups and the
 * panel read. OnInit has to run first, because it loads the record and fills the player card.
 */
#include "events/pearl_rush/PearlRushManager.h"

#include "events/CompetitionReply.h"
#include "events/SavedRecord.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/tools/StringUtil.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"

#include <any>
#include <string_view>

namespace PearlRush {

using corvane::Modules::RankListItem;
using corvane::Modules::RespRaceData;

namespace {

constexpr const char* kTag = "PearlRush";

/// The text split at a separator, empty parts kept.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    // The tail is added before the return, so there is at least one part: "1-3#5,2" split at '#'
    // gives "1-3" and "5,2", and an empty text gives one empty part. The views point into text,
    // whose characters must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

} // namespace

void PearlRushManager::OnInit()
{
    Load();
    playerData = {};
    playerData.headId = UserData::HeadID();
    playerData.badgeId = UserData::BadgeID();
    playerData.playerName = UserData::UserName();
    playerData.frameId = 1;
}

void PearlRushManager::Load()
{
    _pearlRushData = LoadSavedRecord<decltype(_pearlRushData)>("PearlRush", SaveKey, BadSaveKey);
}

void PearlRushManager::Save() { EncryptSet::SetString(SaveKey, engine::ToJsonText(_pearlRushData)); }

void PearlRushManager::RefreshConfig(const std::string& json)
{
    engine::Log::Info("PearlRushManager.RefreshConfig----->" + json);
    PearlRush::PearlRushConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[PearlRush] the configuration does not read, nothing changes: " + error);
        return;
    }
    // Parsing comes before the merge because DataCheck copies the whole configuration. In the
    // other order the stored Awards, which GetAwardsByRank reads, would miss the parsed ranges.
    ParseRankAward(server);
    DataCheck(server);
}

// awards holds the raw texts and Awards their parsed form. "1-3#5,2;7,1" becomes ranks 1 to 3 with
// 2 of item 5 and 1 of item 7. An entry without '#' takes its own 1-based place as its rank, so
// "5,2" in third place is for rank 3 alone.
void PearlRushManager::ParseRankAward(PearlRush::PearlRushConfig& config)
{
    if (config.Awards) {
        config.Awards->clear();
    }
    if (!config.awards || config.awards->empty()) {
        return;
    }
    if (!config.Awards) {
        config.Awards.emplace();
    }
    std::int32_t position = 0;
    for (const std::string& entry : *config.awards) {
        ++position;
        const std::vector<std::string_view> parts = Split(entry, '#');
        RankAward award;
        std::string_view rewards;
        if (parts.size() == 2) {
            const auto [low, high] = StringUtil::SplitNumbers(parts[0], '-');
            award.RankMin = low;
            award.RankMax = high;
            rewards = parts[1];
        } else if (parts.size() == 1) {
            award.RankMin = position;
            award.RankMax = position;
            rewards = parts[0];
        }
        // Split returns one empty part for an empty text, so without this test an entry that has
        // no rewards would still be given an item.
        if (!rewards.empty()) {
            for (const std::string_view pair : Split(rewards, ';')) {
                const auto [id, count] = StringUtil::SplitNumbers(pair, ',');
                award.Items.push_back({id, count});
            }
        }
        // One award is added per entry, even for an entry with two '#', which gets no items.
        // Awards therefore lines up with awards index by index.
        config.Awards->push_back(std::move(award));
    }
}

// With equal ids the configuration is replaced and the player's progress stays. A stored id above
// the server's changes nothing. When ActivityIdIsNull returns false, the server copy is taken only
// if it is open.
void PearlRushManager::DataCheck(const PearlRush::PearlRushConfig& server)
{
    PearlRush::PearlRushConfig& stored = PearlRushConfig();
    if (stored.ActivityIdIsNull()) {
        if (stored.activityId == server.activityId) {
            stored = server;
        } else if (stored.activityId < server.activityId) {
            // A newer id on the server ends the stored edition at once by moving its end into the
            // past: at time 50000 the end becomes 49000.
            stored.endTime = DateTools::GetTimestampOrServerTime_10() - 1000;
            PearlRush::PlayerDataPearlRush& player = PlayerDataPearlRush();
            // A player who has not joined has nothing to claim, so the newer edition can move in
            // now. A joined player keeps the old one, with its score and group, until isGet is
            // set.
            if (!player.IsJoin()) {
                player.isGet = true;
            }
            if (player.isGet) {
                stored = server;
                player = {};
                NotificationController::Instance().SendNotification(NotifyConst::PearlRushMultipleChange,
                                                                    {std::any(false), std::any(1), std::any(1)});
            }
        }
    } else if (server.IsOpen(0)) {
        stored = server;
    }
    Save();
}

// Without a sign-up the icon needs both IsForbiddenTime and IsOpen to return true. A joined player
// sees it while the event is open and afterwards until isGet is set, which keeps the final reward
// reachable.
bool PearlRushManager::IsShowIcon() const
{
    const PearlRush::PearlRushConfig& config = PearlRushConfig();
    const bool joined = IsJoin();
    if (!joined && !config.IsForbiddenTime()) {
        return false;
    }
    if (config.IsOpen(0)) {
        return true;
    }
    return joined && !PlayerDataPearlRush().isGet;
}

void PearlRushManager::SetMultiple(std::int32_t targetMultiple, bool isSave)
{
    if (!PearlRushConfig().IsOpen(0)) {
        return;
    }
    PearlRush::PlayerDataPearlRush& player = PlayerDataPearlRush();
    const std::int32_t old = player.multiple;
    player.multiple = targetMultiple;
    NotificationController::Instance().SendNotification(NotifyConst::PearlRushMultipleChange,
                                                        {std::any(isSave), std::any(old), std::any(targetMultiple)});
    if (isSave) {
        Save();
    }
}

// The step starts from the value passed in, not from the stored multiplier, so a win entered with
// 4 leads to 6 even if 1 is stored by now. A value off the ladder changes nothing.
void PearlRushManager::MultiplyUp(std::int32_t multiply)
{
    switch (multiply) {
    case 1: SetMultiple(2, true); break;
    case 2: SetMultiple(4, true); break;
    case 4: SetMultiple(6, true); break;
    case 6: SetMultiple(10, true); break;
    case 10:
        // The 10 is kept and saved before the notification: the entry step had stored 1, and a restart
        // would otherwise drop the streak. The notification says "stays at 10, no jump": [false, 10, 10].
        if (PearlRushConfig().IsOpen(0)) {
            PlayerDataPearlRush().multiple = 10;
            Save();
        }
        SetMultiple(10, false);
        break;
    default: break;
    }
}

void PearlRushManager::AddExp(std::int32_t exp)
{
    if (!PearlRushConfig().IsOpen(0)) {
        return;
    }
    // ReportMy reads the score from the record, so exp has to be added first. Saving before the
    // request keeps the points when no reply comes.
    PlayerDataPearlRush().score += exp;
    Save();
    NotificationController::Instance().SendNotification(NotifyConst::PearlRushExpChange, {std::any(exp)});
    ReportMy(true, nullptr);
}

void PearlRushManager::GameWin()
{
    if (!IsShowIcon()) {
        return;
    }
    if (IsJoin()) {
        // One number serves twice, as the points and as the rung to climb from: a level entered
        // with 6 adds 6 to the score and leaves the multiplier at 10.
        const std::int32_t exp = _enterGameMultiple;
        AddExp(exp);
        MultiplyUp(exp);
    } else if (PearlRushConfig().IsOpenNotForbiddenTime(UserData::PlayLevel())) {
        SignUpMy(nullptr);
    }
}

std::int32_t PearlRushManager::GetMyRanking() const
{
    if (!newSailingData) {
        return 0;
    }
    const std::vector<RankListItem>& rows = newSailingData->Rows();
    const std::string& me = CommonDataManager::Instance().UserID();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].userId && *rows[i].userId == me) {
            return static_cast<std::int32_t>(i) + 1;
        }
    }
    return 0;
}

// Points into the held rank list, so the result must not be kept past a new reply,
// ClearRankListData or a reset. Rank 3 is row 2.
const RankListItem* PearlRushManager::GetMyRankingItemData() const
{
    const std::int32_t rank = GetMyRanking();
    return rank == 0 ? nullptr : &newSailingData->Rows()[static_cast<std::size_t>(rank - 1)];
}

std::optional<std::vector<AwardInfo>> PearlRushManager::GetAwardsByRank(std::int32_t rank) const
{
    const auto& awards = PearlRushConfig().Awards;
    if (!awards) {
        return std::nullopt;
    }
    // Both ends of a range count, and the first match wins: with 1-3 listed before 3-5, rank 3
    // gets the items of 1-3.
    for (const RankAward& award : *awards) {
        if (award.RankMin <= rank && rank <= award.RankMax) {
            return award.Items;
        }
    }
    return std::nullopt;
}

std::optional<std::string> PearlRushManager::GetRewardByRank(std::int32_t index) const
{
    const auto& awards = PearlRushConfig().awards;
    if (!awards || index < 0 || static_cast<std::size_t>(index) >= awards->size()) {
        return std::nullopt;
    }
    return (*awards)[static_cast<std::size_t>(index)];
}

// Leaves progress, score and the group fields unset; SignUpMy and ReportMy fill in what their
// request needs.
SignUpPlayerInfo PearlRushManager::CommonCard()
{
    SignUpPlayerInfo card;
    card.userId = CommonDataManager::Instance().UserID();
    card.photoFrameId = std::to_string(playerData.FrameId());
    card.nickName = playerData.PlayerName();
    card.headId = std::to_string(playerData.HeadId());
    card.badgeId = playerData.BadgeId();
    card.passVip = UserData::PassVip();
    return card;
}

void PearlRushManager::SignUpMy(OnSignUpCallBack action)
{
    if (IsJoin() || !PearlRushConfig().IsOpen(0)) {
        return;
    }
    PearlRush::PlayerDataPearlRush& player = PlayerDataPearlRush();
    // Starting from 1 makes SetMultiple announce a climb, [true, 1, 2]. Its save also stores the
    // score of 1, so both are kept before the server has answered.
    player.multiple = 1;
    player.score = 1;
    SetMultiple(2, true);
    SignUpPlayerInfo card = CommonCard();
    card.progress = player.score;
    SignUp(card, [this, action = std::move(action)](const RespSignUp& reply) {
        SetRespSignUp(reply);
        if (action) {
            action(reply);
        }
    });
}

void PearlRushManager::SignUp(const SignUpPlayerInfo& card, OnSignUpCallBack callback)
{
    const PearlRush::PearlRushConfig& config = PearlRushConfig();
    if (!config.IsForbiddenTime()) {
        return;
    }
    corvane::Modules::ReqRaceSignUpData body;
    body.activityId = config.activityId;
    body.activityName = config.activityName;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.forbiddenTime = config.forbiddenTime;
    body.stage = 1;
    body.mapping = config.groupingConfig;
    body.groupNum = kGroupNum;
    body.minStageId = config.GetMinConfigLevel();
    body.stageId = kStageId;
    body.userId = card.userId;
    body.photoFrameId = card.photoFrameId;
    body.passVip = card.passVip;
    body.nickName = card.nickName;
    body.headId = card.headId;
    body.badgeId = card.badgeId;
    body.progress = card.progress;
    CompetitionReply::Post(kTag, HttpUtils::ServerAddress() + kSignUpPath, engine::ToJsonText(body),
                           [callback = std::move(callback)](const engine::Json& data) {
                               std::string why;
                               std::optional<RespSignUp> reply = CompetitionReply::Read<RespSignUp>(data, &why);
                               if (!reply || !reply->group) {
                                   engine::Log::Warning("[PearlRush] a sign-up reply without a group is ignored" +
                                                        (why.empty() ? std::string() : ": " + why));
                                   return;
                               }
                               if (callback) {
                                   callback(*reply);
                               }
                           });
}

void PearlRushManager::SetRespSignUp(const RespSignUp& reply)
{
    if (!reply.group) {
        return;
    }
    PearlRush::PlayerDataPearlRush& player = PlayerDataPearlRush();
    player.groupId = reply.group->groupId;
    player.level = reply.group->level;
    player.seq = reply.group->seq;
    newSailingData = reply.list;
    Save();
}

// Asks only for a joined player, not for an open event, so that the panel can still fetch the
// final list after the end.
void PearlRushManager::Report(const SignUpPlayerInfo& card, bool flag, OnReportCallBack callback)
{
    if (!IsJoin()) {
        return;
    }
    const PearlRush::PearlRushConfig& config = PearlRushConfig();
    corvane::Modules::ReqRaceReportData body;
    body.userId = card.userId;
    body.nickName = card.nickName;
    body.headId = card.headId;
    body.badgeId = card.badgeId;
    body.photoFrameId = card.photoFrameId;
    body.passVip = card.passVip;
    // The score travels as progress here, while SignUp sends card.progress, so a caller has to
    // fill the field that its request reads.
    body.progress = card.score;
    body.level = card.level;
    body.groupId = card.groupId;
    body.seq = card.seq;
    body.activityId = config.activityId;
    body.activityName = config.activityName;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.stage = 1;
    body.groupNum = kGroupNum;
    body.winNum = 1;
    body.flag = flag;
    CompetitionReply::Post(kTag, HttpUtils::ServerAddress() + kReportPath, engine::ToJsonText(body),
                           [this, callback = std::move(callback)](const engine::Json& data) {
                               std::string why;
                               std::optional<RespRaceData> standings = CompetitionReply::ReadStandings(data, &why);
                               if (!standings) {
                                   engine::Log::Warning("[PearlRush] the rank list is refused: " + why);
                                   return;
                               }
                               newSailingData = std::move(standings);
                               if (callback) {
                                   callback(*newSailingData);
                               }
                           });
}

void PearlRushManager::ReportMy(bool flag, OnReportCallBack callback)
{
    SignUpPlayerInfo card = CommonCard();
    const PearlRush::PlayerDataPearlRush& player = PlayerDataPearlRush();
    card.score = player.score;
    card.level = player.level;
    card.groupId = player.groupId;
    card.seq = player.seq;
    Report(card, flag, std::move(callback));
}

// Clears memory only. The saved record stays, so the next OnInit loads it as a new process would.
void PearlRushManager::ResetForNewRun()
{
    _pearlRushData = {};
    newSailingData.reset();
    playerData = {};
    _enterGameMultiple = 1;
}

} // namespace PearlRush
