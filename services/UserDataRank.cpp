// The profile's ranking data: the kept world and country lists with the player's own entry, the
// server's list text, and the upload of the own entry.
#include "services/UserData.h"

#include "services/EncryptSet.h"
#include "services/GameData.h"
#include "services/HttpUtils.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "engine/core/Clock.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Gzip.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Parse.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/tools/StringTools.h"
#include "home/MainUIPanel.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "rewards/BuyWaitingUIPanel.h"

#include <algorithm>

namespace {

// Keeps the world and country rankings and merges the player's own entry into them. A server reply
// enters through NetFromWorldRank or NetFromChinaRank, is unpacked by GetRankDataList, stored by
// AcceptList and then passed to RefreshRank, which inserts the own entry, sorts, cuts, renumbers
// and broadcasts the list. Changes to the own entry take the same RefreshRank path and are also
// uploaded through HttpUtils. The state sits in s_RankPullData and s_RankConfig, and the
// configuration has to be loaded first because a new own entry takes its default rank from it.
constexpr const char* kRankDataKey = "RankData";
constexpr const char* kTotalCellectedStarKey = "TotalCellectedStar";
constexpr const char* kWorldRankFetchTimeKey = "WorldRankFetchTime";
constexpr const char* kChinaRankFetchTimeKey = "ChinaRankFetchTime";
// A ranking text inflates to far less; a bigger one is refused rather than filling memory.
constexpr std::size_t kRankTextLimit = 4u * 1024u * 1024u;

// A malformed number counts as 0, so one bad numeric field does not cost the whole ranking list.
std::int32_t IntOrZero(std::string_view text)
{
    std::int32_t value = 0;
    return engine::TryParseInt(text, value) ? value : 0;
}

// Accepts a server list into the kept one: time, save, refresh.
void AcceptList(std::string_view text, bool world)
{
    // The text is parsed before any state is touched. A refused or empty list leaves the old list
    // and its pull time alone, so PullWorldRank and PullLocalityRank still answer from the last
    // accepted one.
    std::optional<std::vector<RankPackModel>> list = UserData::GetRankDataList(text);
    if (!list || list->empty()) {
        return;
    }
    RankPullDataClass& data = UserData::RankPullData();
    const auto now = static_cast<std::int32_t>(engine::Clock::UnixSeconds());
    if (world) {
        // PullWorldRank measures the pull interval from this time.
        data.succeedPullWorldRankTime = now;
        engine::Log::Info("世界排行榜请求成功:" + std::to_string(now));
        data.WorldRankPackModels = std::move(list);
    } else {
        data.succeedPullLocalityRankTime = now;
        engine::Log::Info("国家排行榜请求成功:" + std::to_string(now));
        data.LocalityRankPackModels = std::move(list);
    }
    // Saved before RefreshRank, while the list is still as the server sent it; the own entry is
    // merged in afterwards.
    data.Save();
    UserData::RefreshRank(world ? EmRankType::World : EmRankType::Locality);
}

// The common end of both ranking requests. On success the text is the server's list, on failure it
// is the error message.
void FetchDone(bool success, std::string_view text, bool world)
{
    if (success) {
        if (world) {
            UserData::SetWorldRankList(text);
        } else {
            UserData::SetLocalityRankList(text);
        }
        // Written for each successful request, even when AcceptList refused the text. It is
        // therefore separate from the succeedPull times, which move only with an accepted list.
        EncryptSet::SetString(world ? kWorldRankFetchTimeKey : kChinaRankFetchTimeKey,
                              std::to_string(engine::Clock::UnixSeconds()));
    } else {
        engine::Log::Warning(std::string(world ? "NetFromWorldRank Error：" : "NetFromChinaRank Error：") +
                             std::string(text));
        // The error is shown only if the home panel exists and has a rank page; otherwise the log
        // line is all that remains of it.
        if (MainUIPanel* home = MainUIPanel::Existing(); home != nullptr && home->m_RankPage != nullptr) {
            home->m_RankPage->ShowConnectError();
        }
    }
    // Reached on success and on failure, so the waiting panel does not stay open after a failed
    // request.
    UserData::ShowOrHideBuyWattingUIPanel(false);
}

} // namespace

// Takes the rank from s_RankConfig, so InitRankUpdateConfigData has to run before it for the
// configured default to apply.
RankPackModel UserData::NewOwnEntry()
{
    RankPackModel own;
    own.RankNum = s_RankConfig.defaultRanking;
    own.countryCode = DeviceFunction::CountryCode().value_or("");
    own.mid = StringTools::GetUniqueId();
    return own;
}

// Creates the data on first use, so callers need no null check. Do not hold the reference across
// InitRankData, which resets the object behind it.
RankPullDataClass& UserData::RankPullData()
{
    if (!s_RankPullData) {
        s_RankPullData.emplace();
        s_RankPullData->m_RankData = NewOwnEntry();
    }
    return *s_RankPullData;
}

void UserData::InitRankData()
{
    // The configuration comes first because both a newly made own entry and the negative-rank
    // check below use its default ranking.
    InitRankUpdateConfigData(false);
    const std::string text = EncryptSet::GetString(kRankDataKey, "");
    // With the old data gone, an empty or unreadable save leaves nothing here, and RankPullData()
    // below builds a fresh object.
    s_RankPullData.reset();
    if (!text.empty()) {
        // Read into a local record, so a text that fails halfway leaves no partly filled data
        // behind.
        RankPullDataClass record;
        std::string error;
        if (engine::FromJsonText(text, record, &error)) {
            s_RankPullData = std::move(record);
        } else {
            engine::Log::Warning("UserData: the saved \"" + EncryptSet::GetKeyName(kRankDataKey) +
                                 "\" cannot be read (" + error + "); the rankings start anew");
        }
    }
    RankPullDataClass& data = RankPullData();
    // A saved negative rank is replaced by the configured default.
    if (data.m_RankData.RankNum < 0) {
        data.m_RankData.RankNum = s_RankConfig.defaultRanking;
    }
}

void UserData::InitRankUpdateConfigData(bool)
{
    std::string text = RemoteConfig::GetConfig(RemoteConfigType::RankConfig);
    // The shipped file stands in for an empty remote text only. A remote text that is present but
    // unreadable leads to the default RankConfig below.
    if (text.empty()) {
        text = engine::Resources::LoadText("Configs/RankConfig").value_or("");
    }
    RankConfig config;
    if (!text.empty() && !engine::FromJsonText(text, config)) {
        engine::Log::Warning("Init Rank In Data Error：" + text);
        // Drops whatever fields were filled before the parse failed.
        config = RankConfig{};
    }
    s_RankConfig = std::move(config);
}

// Returns a reference to the kept list, so its contents change with the next refresh. A type other
// than World or Locality gets the empty static, which has to be static because a reference to it
// leaves the function.
const std::optional<std::vector<RankPackModel>>& UserData::getRankData(EmRankType type, bool)
{
    static const std::optional<std::vector<RankPackModel>> none;
    switch (type) {
    case EmRankType::World: return RankPullData().WorldRankPackModels;
    case EmRankType::Locality: return RankPullData().LocalityRankPackModels;
    default: return none;
    }
}

// Undoes the packing in order, Base64 first and then gzip. A failure in either step gives nothing
// instead of partial text.
std::optional<std::string> UserData::Decompress(std::string_view text)
{
    const std::optional<engine::Bytes> packed = engine::Base64::Decode(text);
    if (!packed) {
        return std::nullopt;
    }
    const std::optional<engine::Bytes> plain = engine::Gzip::Decompress(*packed, kRankTextLimit);
    if (!plain) {
        return std::nullopt;
    }
    return engine::ToText(*plain);
}

// The reply is a JSON object whose "rank" member holds the packed list. Unpacked, entries are
// separated by '@' and the fields of an entry by '#'.
std::optional<std::vector<RankPackModel>> UserData::GetRankDataList(std::string_view reply)
{
    // Text without a brace cannot hold a JSON object, so it is turned away before the parser runs.
    if (reply.find('{') == std::string_view::npos) {
        return std::nullopt;
    }
    const engine::JsonParseResult parsed = engine::ParseJson(reply);
    // Only the presence of "dataVersion" is required; its value is not looked at.
    if (!parsed.Ok() || !parsed.value.is_object() || engine::FindMember(parsed.value, "dataVersion") == nullptr) {
        return std::nullopt;
    }
    const engine::Json* rank = engine::FindMember(parsed.value, "rank");
    const std::string text = rank != nullptr ? engine::JsonScalarText(*rank) : std::string();
    if (text.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> plain = Decompress(text);
    if (!plain) {
        return std::nullopt;
    }
    std::vector<RankPackModel> list;
    std::int32_t position = 0;
    for (const std::string_view piece : StringTools::detail::SplitKeepEmpty(*plain, '@')) {
        const std::vector<std::string_view> fields = StringTools::detail::SplitKeepEmpty(piece, '#');
        // One short entry refuses the whole list. Empty pieces are kept by the split, so a
        // trailing '@' also counts as a short entry. Fields after the ninth are ignored.
        if (fields.size() < 9) {
            return std::nullopt;
        }
        RankPackModel entry;
        // Counts from 0 in the server's order. UpdateRadnkList later overwrites these numbers with
        // ranks from 1.
        entry.RankNum = position++;
        entry.mid = std::string(fields[0]);
        entry.nikeName = std::string(fields[1]);
        entry.headId = IntOrZero(fields[2]);
        // Field 3 is not read. For example, "m1#Ann#3#x#120#45#US#6#2" gives headId 3, starAmount
        // 120, maxLevel 45, countryCode US, passVip 6 and badgeId 2.
        entry.starAmount = IntOrZero(fields[4]);
        entry.maxLevel = IntOrZero(fields[5]);
        entry.countryCode = std::string(fields[6]);
        entry.passVip = IntOrZero(fields[7]);
        entry.badgeId = IntOrZero(fields[8]);
        list.push_back(std::move(entry));
    }
    return list;
}

void UserData::NetFromWorldRank(bool success, std::string_view text) { FetchDone(success, text, true); }

void UserData::NetFromChinaRank(bool success, std::string_view text) { FetchDone(success, text, false); }

void UserData::SetWorldRankList(std::string_view text) { AcceptList(text, true); }

void UserData::SetLocalityRankList(std::string_view text) { AcceptList(text, false); }

// Puts the own entry into a list and restores the list's rules: sorted, at most listMaxCount long,
// ranks numbered from 1 without gaps.
void UserData::UpdateRadnkList(const RankPackModel& own, std::optional<std::vector<RankPackModel>>& list)
{
    if (!list) {
        // Without a list the own entry stands alone and keeps the rank number it came with, as the
        // renumbering below is not reached.
        list = std::vector<RankPackModel>{own};
        return;
    }
    const auto it =
        std::find_if(list->begin(), list->end(), [&own](const RankPackModel& e) { return e.mid == own.mid; });
    // Matching by mid updates an entry the server already listed, so the player does not appear
    // twice.
    if (it != list->end()) {
        it->Copy(own);
    } else {
        list->push_back(own);
    }
    SortRankList(*list);
    // A negative limit is treated as 0, since converting it directly to an unsigned size would
    // give a huge one.
    const auto max = static_cast<std::size_t>(std::max(s_RankConfig.listMaxCount, 0));
    if (list->size() > max) {
        // The cut comes after the sort, so the lowest entries go. With a limit of 100 and 101
        // entries the last is dropped, and that can be the player's own.
        list->resize(max);
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        (*list)[i].RankNum = static_cast<std::int32_t>(i + 1);
    }
}

// Higher maxLevel first, then more stars: level 45 with 120 stars precedes level 45 with 100, and
// both precede level 44 with 300. The sort is stable, so a newly appended own entry lands behind
// others with equal values.
void UserData::SortRankList(std::vector<RankPackModel>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const RankPackModel& a, const RankPackModel& b) {
        if (a.maxLevel != b.maxLevel) {
            return a.maxLevel > b.maxLevel;
        }
        return a.starAmount > b.starAmount;
    });
}

// Returns a pointer into the given list, or null when there is no match. It stops being valid once
// that list is changed.
const RankPackModel* UserData::GetSameRankModel(const RankPackModel* own, const std::vector<RankPackModel>* list)
{
    if (own == nullptr || list == nullptr) {
        return nullptr;
    }
    const auto it =
        std::find_if(list->begin(), list->end(), [own](const RankPackModel& e) { return e.mid == own->mid; });
    return it == list->end() ? nullptr : &*it;
}

// Merges the own entry into the chosen lists and broadcasts them. It neither saves nor uploads;
// callers that need an upload call HttpUtils themselves.
void UserData::RefreshRank(EmRankType type)
{
    RankPullDataClass& data = RankPullData();
    engine::Messenger& messenger = AppMessenger::Instance();
    const auto send = [&messenger](MessageDefines id, const std::optional<std::vector<RankPackModel>>& list) {
        messenger.Broadcast<std::vector<RankPackModel>>(static_cast<int>(id),
                                                        list.value_or(std::vector<RankPackModel>{}));
    };
    switch (type) {
    case EmRankType::World:
        UpdateRadnkList(data.m_RankData, data.WorldRankPackModels);
        send(MessageDefines::WorldRankChanged, data.WorldRankPackModels);
        break;
    case EmRankType::Locality:
        UpdateRadnkList(data.m_RankData, data.LocalityRankPackModels);
        send(MessageDefines::LocalRankChanged, data.LocalityRankPackModels);
        break;
    case EmRankType::General:
        // Both lists are updated before either message goes out, so a listener to the first
        // message that also reads the other list finds it current.
        UpdateRadnkList(data.m_RankData, data.LocalityRankPackModels);
        UpdateRadnkList(data.m_RankData, data.WorldRankPackModels);
        send(MessageDefines::LocalRankChanged, data.LocalityRankPackModels);
        send(MessageDefines::WorldRankChanged, data.WorldRankPackModels);
        break;
    }
}

// Types other than World read the country list. The result falls back to the own entry with the
// default ranking when there is no list or the player was cut from it.
std::pair<RankPackModel, std::int32_t> UserData::GetMyPlayerRank(EmRankType type)
{
    RankPullDataClass& data = RankPullData();
    const std::optional<std::vector<RankPackModel>>& list =
        type == EmRankType::World ? data.WorldRankPackModels : data.LocalityRankPackModels;
    if (const RankPackModel* found = GetSameRankModel(&data.m_RankData, list ? &*list : nullptr)) {
        return {*found, found->RankNum};
    }
    return {data.m_RankData, s_RankConfig.defaultRanking};
}

RankPackModel UserData::GetPlayerRankPackModel(EmRankType type) { return GetMyPlayerRank(type).first; }

// Gives the live entry, not a copy: writing through the reference changes what the next refresh
// merges and broadcasts.
RankPackModel& UserData::GetSelfRankPackModel() { return RankPullData().m_RankData; }

void UserData::ReportRankWinLevelAndStar(std::int32_t level, std::int32_t stars)
{
    // The new total builds on the saved one: 120 saved stars plus 3 just won gives 123. It is
    // written back at once because GetStarHave reads the saved value.
    const std::int32_t total = GetStarHave() + stars;
    EncryptSet::SetInt(kTotalCellectedStarKey, total);
    RankPackModel& own = GetSelfRankPackModel();
    own.starAmount = total;
    own.maxLevel = level;
    own.passVip = PassVip();
    HttpUtils::ReportRankData();
    RefreshRank(EmRankType::General);
}

// Copies the current settings, level and stars into the own entry in memory; it does not refresh,
// save or upload. HeadID() may itself swap and save the avatar on the way.
void UserData::SetupMyRankData()
{
    RankPackModel& own = GetSelfRankPackModel();
    own.nikeName = UserName();
    own.headId = HeadID();
    own.badgeId = BadgeID();
    own.passVip = PassVip();
    own.maxLevel = PlayLevel();
    own.starAmount = GetStarHave();
}

void UserData::SavePlayerHeadId(std::int32_t id)
{
    RankPackModel& own = GetSelfRankPackModel();
    // An unchanged avatar ends here, which spares a re-sort, two broadcasts and an upload. The
    // badge and the nickname are handled the same way.
    if (own.headId == id) {
        return;
    }
    own.headId = id;
    RefreshRank(EmRankType::General);
    HttpUtils::ReportRankData();
}

void UserData::SavePlayerBadgeId(std::int32_t id)
{
    RankPackModel& own = GetSelfRankPackModel();
    if (own.badgeId == id) {
        return;
    }
    own.badgeId = id;
    RefreshRank(EmRankType::General);
    HttpUtils::ReportRankData();
}

void UserData::SaveNickName(const std::string& name)
{
    RankPackModel& own = GetSelfRankPackModel();
    if (own.nikeName == name) {
        return;
    }
    own.nikeName = name;
    RefreshRank(EmRankType::General);
    HttpUtils::ReportRankData();
}

// Has no check for an unchanged level, so each call refreshes both lists and uploads.
void UserData::SaveMaxLevel(std::int32_t level)
{
    GetSelfRankPackModel().maxLevel = level;
    RefreshRank(EmRankType::General);
    HttpUtils::ReportRankData();
}

std::int32_t UserData::GetStarHave() { return EncryptSet::GetInt(kTotalCellectedStarKey, 0); }

std::int32_t UserData::PassVip() { return HonorPassManager::Instance().IsVip() ? 6 : 0; }

// Tells whether a pull is due and does not start one. With a last pull at 1000 and an interval of
// 600 it is false up to 1599 and true from 1600. The sum is made in 64 bits, as it could overflow
// 32.
bool UserData::PullWorldRank()
{
    return engine::Clock::UnixSeconds() >=
           std::int64_t{RankPullData().succeedPullWorldRankTime} + s_RankConfig.rankPullInterval;
}

bool UserData::PullLocalityRank()
{
    return engine::Clock::UnixSeconds() >=
           std::int64_t{RankPullData().succeedPullLocalityRankTime} + s_RankConfig.rankPullInterval;
}

void UserData::ShowOrHideBuyWattingUIPanel(bool show)
{
    if (show) {
        // The panel is shown in the home scene only, but closing it below works from any scene,
        // and goes through Existing() so that a panel need not be there.
        if (GameData::CurScene == GameScene::Home) {
            BuyWaitingUIPanel::Instance().ShowBuyWaittingUIPanel();
        }
    } else if (BuyWaitingUIPanel* panel = BuyWaitingUIPanel::Existing()) {
        panel->CloseUI();
    }
}

// Types other than World read the country's time. The text is empty until a first request has
// succeeded.
std::string UserData::GetRankFetchTime(EmRankType type)
{
    return EncryptSet::GetString(type == EmRankType::World ? kWorldRankFetchTimeKey : kChinaRankFetchTimeKey, "");
}
