/*
 * Runs the duel from sign-up to result over one saved record and two server requests. A
 * configuration text is merged into the record by DataCheck; SignUp posts a request whose reply,
 * if it names an opponent, goes through Match into the record. From then on MarkEnter and Score
 * turn level entries into points, AddProgress adds them and Report exchanges them for the
 * opponent's. The last report reply is held in memory beside the record and is not saved. Load has
 * to run before the rest, because the configuration and the player's part are both read from that
 * record.
 */
#include "events/solo_race/SoloRaceManage.h"

#include "events/CompetitionReply.h"
#include "events/SavedRecord.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/RewardTools.h"
#include "foundation/tools/StringUtil.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "services/server/HttpService.h"

#include <algorithm>
#include <utility>

namespace SoloRace {

namespace {

constexpr const char* kTag = "SoloRace";

/// POSTs body on a route of the route table; onSuccess gets the data of a success reply (code 1 or 200,
/// data an object). Anything else is logged and calls nothing.
void PostRoute(RequestURLType route, const std::string& body, std::function<void(const engine::Json&)> onSuccess)
{
    // The callbacks may run after this function has returned, so they own copies of url and
    // onSuccess instead of referring to the locals.
    HttpService& service = HttpService::Instance();
    const std::string url = service.GetRequestUrl(route);
    service.Post(
        url, body, [](const engine::Json*) {},
        [url](const engine::Json*) { engine::Log::Warning(std::string("[") + kTag + "] " + url + " failed"); },
        [url, onSuccess = std::move(onSuccess)](const engine::Json* reply) {
            if (reply == nullptr) {
                return;
            }
            std::string why;
            // SuccessData is given text, so the reply is dumped first. Both a refused envelope and
            // its reason end here, and onSuccess can count on having data.
            const std::optional<engine::Json> data =
                CompetitionReply::SuccessData(engine::DumpJson(*reply), CompetitionReply::Codes::RouteTable, &why);
            if (!data) {
                engine::Log::Warning(std::string("[") + kTag + "] " + url + " refused: " + why);
                return;
            }
            onSuccess(*data);
        });
}

} // namespace

void SoloRaceManage::OnInit()
{
    HotUpdateAssetsAbstractSingleton::OnInit();
    // Has to come before the check below, which reads the stored configuration and the stored
    // isLaunchCheckSign.
    Load();
    if (SoloRaceConfig().IsOpen(0) && PlayerDataSoloRace().isLaunchCheckSign) {
        engine::Log::Info("用户之前报名到一半退出,启动游戏后检查是否报名成功");
        // The flag survives a restart because SignUp saves it before posting. The empty callback
        // is enough: Match stores the opponent, and the panel draws it from the record when
        // opened.
        SignUp([](const RespSoloRaceSignUp&) {}, false);
    }
    IsShowIcon(false);
}

void SoloRaceManage::Load() { _soloRaceData = LoadSavedRecord<Data::SoloRaceData>(kTag, SaveKey, BadSaveKey); }

void SoloRaceManage::Save() { EncryptSet::SetData(SaveKey, _soloRaceData); }

void SoloRaceManage::RefreshConfig(const std::string& json)
{
    // Parsed into a local, so a text that fails halfway cannot leave the stored configuration
    // partly overwritten.
    Config::SoloRaceConfig server;
    std::string error;
    if (!engine::FromJsonText(json, server, &error)) {
        engine::Log::Warning("[SoloRace] the configuration does not read, nothing changes: " + error);
        return;
    }
    DataCheck(server);
}

void SoloRaceManage::DataCheck(const Config::SoloRaceConfig& server)
{
    // A closed configuration is dropped, so the stored edition and a duel still in it stay
    // readable until an open one arrives.
    if (!server.IsOpen(0)) {
        return;
    }
    Config::SoloRaceConfig& stored = SoloRaceConfig();
    if (stored.ActivityIdIsNull()) {
        if (stored.activityId < server.activityId) {
            // A higher id is a new edition: match, points and pending entry flags of the old one
            // go. With stored id 7, server id 8 resets the player, 7 takes the branch below and 6
            // changes neither part.
            PlayerDataSoloRace() = {};
            stored = server;
        } else if (stored.activityId == server.activityId) {
            // Same edition: new settings are taken over while the duel and its points stay.
            stored = server;
        }
    } else {
        stored = server;
        PlayerDataSoloRace() = {};
    }
    Save();
    IsShowIcon(false);
}

bool SoloRaceManage::IsShowIcon(bool isCheckHotUpdate) const
{
    if (isCheckHotUpdate && !HotUpdateIsReady) {
        return false;
    }
    // Asked before the configuration, so a matched player keeps the icon after entries have closed
    // and can still reach the result.
    if (IsJoin()) {
        return true;
    }
    const Config::SoloRaceConfig& config = SoloRaceConfig();
    return config.IsOpen(0) && config.IsForbiddenTime();
}

bool SoloRaceManage::IsJoin() const
{
    const auto& reply = PlayerDataSoloRace().RespSoloRaceSignUp;
    return reply && reply->pkUser;
}

bool SoloRaceManage::IsJoinAndNotEnd() const
{
    // IsJoin comes first because it guarantees that the optional dereferenced after it holds a
    // reply. At racingEndTime itself the duel already counts as ended.
    return IsJoin() && DateTools::GetTimestamp_10() < PlayerDataSoloRace().RespSoloRaceSignUp->racingEndTime;
}

void SoloRaceManage::SignUp(SignUpCallBack signUpSuccessCallBack, bool isSign)
{
    const Config::SoloRaceConfig& config = SoloRaceConfig();
    // As used here, true means that entries are still accepted; IsShowIcon reads it the same way.
    if (!config.IsForbiddenTime()) {
        return;
    }
    // Stays set through failed requests and replies without an opponent. Match clears it, as does
    // any reset of the player's part.
    PlayerDataSoloRace().isLaunchCheckSign = true;
    corvane::Modules::ReqGroupSignUp body;
    body.userId = CommonDataManager::Instance().UserID();
    body.activityId = config.activityId;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.forbiddenTime = config.forbiddenTime;
    body.activityName = kActivityName;
    body.racingTime = config.duration;
    body.minStageId = config.GetMinConfigLevel();
    body.progress = 0;
    body.sign = isSign;
    body.stageId = UserData::PlayLevel();
    body.nickName = UserData::UserName();
    // Only the value 6 is passed on; a 3, for instance, is sent as 0. Report does the same.
    body.passVip = UserData::PassVip() == 6 ? 6 : 0;
    body.headId = std::to_string(UserData::HeadID());
    body.photoFrameId = "1";
    // Saved before the request leaves, so that quitting while it is under way still leaves the
    // flag for OnInit to find.
    Save();
    PostRoute(RequestURLType::SoloRaceSingnUp, engine::ToJsonText(body),
              [this, callback = std::move(signUpSuccessCallBack)](const engine::Json& data) {
                  std::string why;
                  const std::optional<RespSoloRaceSignUp> reply =
                      CompetitionReply::Read<RespSoloRaceSignUp>(data, &why);
                  if (!reply) {
                      engine::Log::Warning("[SoloRace] the sign-up reply is refused: " + why);
                      return;
                  }
                  if (!reply->pkUser) {
                      return; // no opponent yet
                  }
                  // The panel sends a sign-up on nearly every tick of its search, so several
                  // replies with an opponent can arrive; the first one wins.
                  if (IsJoin()) {
                      engine::Log::Warning("[SoloRace] a match reply for a player already matched is ignored");
                      return;
                  }
                  // Match runs before the callback, so the callback finds the duel already stored
                  // and saved.
                  Match(*reply);
                  if (callback) {
                      callback(*reply);
                  }
              });
}

void SoloRaceManage::Match(const RespSoloRaceSignUp& reply)
{
    // The coins of a pending entry and the match are one commit.
    engine::PrefsTransaction commit;
    Data::PlayerDataSoloRace& player = PlayerDataSoloRace();
    player.isLaunchCheckSign = false;
    player.isVideoFree = false;
    if (player.isTakeCoin) {
        // Cleared in the same commit that takes the coins, so one pending entry is charged once.
        player.isTakeCoin = false;
        const std::int32_t price = std::max(0, SoloRaceConfig().coinCount);
        // Bounded on both sides. With a price of 100, holding 150 takes 100 and holding 60 takes
        // 60 with a warning; a negative price or balance counts as 0 and takes nothing.
        const std::int32_t take = std::min(std::max(0, UserData::m_nCoin()), price);
        if (take < price) {
            engine::Log::Warning("[SoloRace] the coin entry costs " + std::to_string(price) + ", only " +
                                 std::to_string(take) + " coins are left to take");
        }
        if (take > 0) {
            UserData::bAddCoin(-take);
        }
    }
    // Forgets entries marked earlier, so the first level entered in this duel starts at one.
    // progress is not touched here; Clear and a new edition zero it.
    player.enterLevelInfo = "";
    player.RespSoloRaceSignUp = reply;
    Save();
}

void SoloRaceManage::Report(bool flag, ReportCallBack onReportCallBack)
{
    // Being matched is enough, the duel need not be running: the result is fetched by a report
    // sent after its end.
    if (!IsJoin()) {
        return;
    }
    const Config::SoloRaceConfig& config = SoloRaceConfig();
    const Data::PlayerDataSoloRace& player = PlayerDataSoloRace();
    const RespSoloRaceSignUp& match = *player.RespSoloRaceSignUp;
    corvane::Modules::ReqGroupReport body;
    body.userId = CommonDataManager::Instance().UserID();
    body.progress = player.progress;
    body.groupId = match.groupId;
    body.seq = match.seq;
    body.activityId = config.activityId;
    body.startTime = config.startTime;
    body.endTime = config.endTime;
    body.activityName = kActivityName;
    body.racingEndTime = match.racingEndTime;
    body.flag = flag;
    body.nickName = UserData::UserName();
    body.passVip = UserData::PassVip() == 6 ? 6 : 0;
    body.headId = std::to_string(UserData::HeadID());
    body.photoFrameId = "1";
    PostRoute(RequestURLType::SoloRaceReport, engine::ToJsonText(body),
              [this, callback = std::move(onReportCallBack)](const engine::Json& data) {
                  std::string why;
                  std::optional<Config::Resp::RespReportData> reply =
                      CompetitionReply::Read<Config::Resp::RespReportData>(data, &why);
                  if (!reply) {
                      engine::Log::Warning("[SoloRace] the report reply is refused: " + why);
                      return;
                  }
                  // Kept even when no opponent row follows, since the panel's ShowResult reads
                  // complete and winner from here.
                  respReportData = std::move(reply);
                  // Clear may have ended the duel while the request was under way, and then there
                  // is no opponent to update.
                  if (!IsJoin() || !respReportData->userList) {
                      return;
                  }
                  PkUser& opponent = *PlayerDataSoloRace().RespSoloRaceSignUp->pkUser;
                  const corvane::Modules::RespPlayerInfo* found = nullptr;
                  for (const corvane::Modules::RespPlayerInfo& row : *respReportData->userList) {
                      // Both ids must be present, so two missing ids do not pass as a match. If
                      // the id is listed twice, the last row is taken.
                      if (row.userId && opponent.userId && *row.userId == *opponent.userId) {
                          found = &row;
                      }
                  }
                  if (found == nullptr) {
                      return;
                  }
                  PkUser updated;
                  // PkUser adds no fields to its base, so copying the base part fills it
                  // completely. The new values are in memory and reach the save with the next
                  // Save.
                  static_cast<corvane::Modules::RespPlayerInfo&>(updated) = *found;
                  opponent = updated;
                  // Reached only when the opponent's row was found; callers passing nullptr just
                  // refresh the stored points.
                  if (callback) {
                      callback(*respReportData);
                  }
              });
}

void SoloRaceManage::AddProgress(std::int32_t count)
{
    if (!IsJoinAndNotEnd()) {
        return;
    }
    // The running total is saved and then sent, not the increase. Wins of 10 and 5 report 10 and
    // then 15, so a lost report is made up for by the next one.
    PlayerDataSoloRace().progress += count;
    Save();
    Report(true, nullptr);
}

void SoloRaceManage::MarkEnter(std::int32_t level)
{
    if (!IsJoinAndNotEnd()) {
        return;
    }
    std::optional<std::string>& info = PlayerDataSoloRace().enterLevelInfo;
    const std::string text = info.value_or("");
    const auto [marked, entries] = StringUtil::SplitNumbers(text, '#');
    // "12#2" becomes "12#3" on entering level 12 again and "13#1" on entering level 13. Going back
    // to 12 afterwards starts at one, because a single level is remembered. The empty test covers
    // the first entry of a duel.
    const std::int32_t count = text.empty() || marked != level ? 1 : entries + 1;
    info = std::to_string(level) + "#" + std::to_string(count);
    Save();
}

std::int32_t SoloRaceManage::Score(std::int32_t level) const
{
    const auto [marked, entries] = StringUtil::SplitNumbers(PlayerDataSoloRace().enterLevelInfo.value_or(""), '#');
    // With "12#2" level 12 gives index 2, so 5 points; "12#7" is held at 3, so 3 points; any other
    // level gives index 0 and no points. The clamp also keeps a damaged count inside the array.
    const std::int32_t index = std::clamp(marked == level ? entries : 0, 0, 3);
    return mScore[static_cast<std::size_t>(index)];
}

void SoloRaceManage::Clear()
{
    PlayerDataSoloRace() = {};
    // Without this the next duel could be judged by the complete reply of the previous one.
    respReportData.reset();
    Save();
}

float SoloRaceManage::GetProgressNormalization(std::int32_t Ac, std::int32_t Bc)
{
    // Also catches 0 to 0, which would divide by zero below.
    if (Ac == Bc) {
        return 160.0f;
    }
    // Bc's share of a width of 320: Ac 10 and Bc 30 give 240. When one side has 0 points the share
    // would be the full width or nothing, so 0 to 5 is drawn as 240 and 5 to 0 as 80.
    const float w = static_cast<float>(Bc) / static_cast<float>(Ac + Bc) * 320.0f;
    if (w == 320.0f) {
        return 240.0f;
    }
    if (w == 0.0f) {
        return 80.0f;
    }
    return w;
}

std::vector<std::pair<std::int32_t, std::int32_t>> SoloRaceManage::RewardPairs() const
{
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    try {
        const auto parsed = RewardTools::ParseRewards(SoloRaceConfig().reward);
        if (!parsed) {
            return pairs;
        }
        for (const PropData& entry : *parsed) {
            const auto id = static_cast<std::int32_t>(entry.propsId);
            const auto count = static_cast<std::int32_t>(entry.count);
            // Equal ids are added up in the order they first appear: "1,50;2,1;1,30" gives (1,80)
            // and (2,1).
            auto it = std::find_if(pairs.begin(), pairs.end(), [id](const auto& p) { return p.first == id; });
            if (it == pairs.end()) {
                pairs.emplace_back(id, count);
            } else {
                it->second += count;
            }
        }
    } catch (const FlatTextError& error) {
        engine::Log::Warning(std::string("[SoloRace] the reward does not read: ") + error.what());
        // All or nothing: a text that fails to parse yields no reward, not a part of one.
        pairs.clear();
    }
    return pairs;
}

} // namespace SoloRace
