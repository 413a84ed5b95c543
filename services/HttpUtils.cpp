/*
 * Exchanges time, configuration, data recovery and ranking with the game server and applies the
 * replies. BaseRequest asks for the time first, and only an accepted time leads on to
 * FetchConfigs, which stores entries and versions through RemoteConfig before OnFetchConfigFinish
 * rebuilds game state from them. A recovery reply is read whole into a RecoveryPlan and only then
 * applied. HttpGet and HttpPost turn an oversized reply into a failure before their caller parses
 * it. The address and URLs are formed on first use and then kept, so EnsureUrls has to run before
 * a URL member is read.
 */
#include "services/HttpUtils.h"

#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/ItemConfig.h"
#include "services/NativeUtils.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"
#include "services/ServerLimits.h"
#include "services/UserData.h"
#include "services/server/HttpService.h"
#include "services/server/HttpUtilsRecords.h"

#include "ads_analytics/device/DeviceFunction.h"
#include "debug/DebugOptionsOverlay.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"
#include "events/RequestActivityManager.h"
#include "foundation/notify/AppMessenger.h"
#include "foundation/notify/MessageDefines.h"
#include "home/GuidanceManager.h"
#include "home/I18n.h"
#include "home/TaskManager.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "rewards/CommomRewardPopTip.h"
#include "shell/AppArchitecture.h"
#include "shell/DebugEvents.h"
#include "shop/RemoveAdManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr const char* kConfigQueryPath = "/config/info/query";
constexpr const char* kDataRecoveryPath = "/q7v/v2/quilletRepair/info";

// Seconds since startup, the time base of the request intervals; a stored value of 0 stands for
// "not requested yet".
float RealTime() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

bool IsAbsoluteHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// The value of a JSON integer that fits 64 bits.
std::optional<std::int64_t> IntegerOf(const engine::Json* node)
{
    if (node == nullptr || !node->is_number_integer()) {
        return std::nullopt;
    }
    // The unsigned case is tested first because a value above the signed maximum, such as
    // 9223372036854775808, would not survive the conversion to 64 signed bits. It yields nothing
    // instead.
    if (node->is_number_unsigned()) {
        const auto value = node->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(value);
    }
    return node->get<std::int64_t>();
}

// A missing or non-integer code gives an empty optional, which never equals 1, so such replies
// fail the check as well.
bool IsCodeOne(const engine::Json& reply) { return IntegerOf(engine::FindMember(reply, "code")) == 1; }

// The reply check of the configuration pull: "code" the JSON integer 1 and "data" an object.
std::optional<engine::Json> PullData(const std::string& text)
{
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok()) {
        engine::Log::Warning("HttpUtils: configuration reply is not JSON: " + parsed.error);
        return std::nullopt;
    }
    const engine::Json* data = engine::FindMember(parsed.value, "data");
    if (!IsCodeOne(parsed.value) || data == nullptr || !data->is_object()) {
        return std::nullopt;
    }
    // Returned as a copy, since the parsed document that data points into ends with this function.
    return *data;
}

// The versions of the reply, but not of the types whose entry was refused: their stored version stays,
// so that the server sends them again.
void MergeDataVersions(const engine::Json& data, const std::vector<std::string>& refused)
{
    const engine::Json* versions = engine::FindMember(data, RemoteConfigType::dataVersion);
    if (versions == nullptr) {
        return; // a "dataDisable" alone is ignored
    }
    FlatTextMap<std::string, std::int32_t> remote;
    if (versions->is_object()) {
        for (const auto& [type, version] : versions->items()) {
            const std::optional<std::int64_t> value = IntegerOf(&version);
            // Checked before the cast below: a version of 3000000000 is skipped, not wrapped to a
            // negative number, and the other types are still merged.
            if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
                *value > std::numeric_limits<std::int32_t>::max()) {
                engine::Log::Warning("HttpUtils: dataVersion of \"" + type +
                                     "\" is not an integer and is skipped: " + engine::DumpJson(version));
                continue;
            }
            if (std::find(refused.begin(), refused.end(), type) == refused.end()) {
                remote[type] = static_cast<std::int32_t>(*value);
            }
        }
    } else {
        // Only the versions are lost here; the disabled list below is still read and passed on
        // with an empty version map.
        engine::Log::Warning("HttpUtils: dataVersion is not an object and is skipped: " + engine::DumpJson(*versions));
    }
    std::vector<std::string> disabled;
    if (const engine::Json* list = engine::FindMember(data, RemoteConfigType::dataDisable)) {
        // One entry that is not a string makes the whole list count as empty, so a damaged list
        // disables nothing.
        const bool texts = list->is_array() &&
                           std::all_of(list->begin(), list->end(), [](const engine::Json& e) { return e.is_string(); });
        if (texts) {
            for (const engine::Json& name : *list) {
                disabled.push_back(name.get<std::string>());
            }
        } else {
            engine::Log::Warning("HttpUtils: dataDisable is not a list of type names and counts as empty: " +
                                 engine::DumpJson(*list));
        }
    }
    RemoteConfig::UpdateDataVersion(remote, disabled);
}

// Splits at every separator, empty parts kept.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

std::vector<std::int32_t> AppliedRecoveryIds()
{
    return EncryptSet::GetData<std::vector<std::int32_t>>(HttpUtils::kDataRecoveryIdsKey);
}

// A reply larger than the setting allows is refused before anything reads it.
bool ReplyTooLarge(const std::string& url, bool success, const std::string& text)
{
    const std::size_t limit = ServerLimits::Get().MaxReplyBytes;
    // A failed request is passed through whatever its size, since the caller gets it as a failure
    // anyway. A text of exactly the limit is still accepted.
    if (!success || text.size() <= limit) {
        return false;
    }
    engine::Log::Warning("HttpUtils: the reply of " + std::to_string(text.size()) + " bytes from " + url +
                         " is larger than " + std::to_string(limit) + " bytes and is refused");
    return true;
}

// A data recovery record read whole: what it changes, decided before anything changes.
struct RecoveryPlan {
    bool removeAds = false;
    bool honorPassVip = false;
    // The level to restore (the second part of "a-b"), when the record names one above 0.
    std::optional<std::int32_t> level;
    ItemCountMap items;
};

// Reads and checks the whole record; nothing (with why) when any part of it does not read or passes a
// limit, so that nothing of it is applied and the server can send it again corrected.
std::optional<RecoveryPlan> ReadRecovery(const RewardRecoverResponse& record, std::string& why)
{
    const ServerLimitsSetting& limits = ServerLimits::Get();
    RecoveryPlan plan;
    plan.removeAds = record.removeAds == "1";
    plan.honorPassVip = record.honorPassVip == 1;
    // The text has the form "a-b" and only the second part counts: "12-15" restores level 15. A
    // text without a dash names no level and is no error.
    if (!record.level.empty() && record.level.find('-') != std::string::npos) {
        const std::vector<std::string> parts = Split(record.level, '-');
        int level = 0;
        if (parts.size() >= 2) {
            if (!engine::TryParseInt(parts[1], level)) {
                // As before: no level to restore, the rest of the record still stands.
                engine::Log::Warning("HttpUtils: data recovery level is not a level number: " + record.level);
            } else if (level > limits.MaxLevel) {
                why = "data recovery level " + std::to_string(level) + " is beyond the last level " +
                      std::to_string(limits.MaxLevel);
                return std::nullopt;
            } else if (level > 0) {
                plan.level = level;
            }
        }
    }
    if (!record.prop.empty()) {
        // Counted and checked before the item map is built: a list past the limit costs no more than
        // its reading.
        std::vector<std::pair<int, int>> pieces;
        std::unordered_set<int> named;
        for (const std::string& piece : Split(record.prop, ';')) {
            // Empty pieces are allowed, so "101,2;102,5;" reads as two items in spite of the
            // closing semicolon.
            if (piece.empty()) {
                continue;
            }
            const std::vector<std::string> pair = Split(piece, ',');
            int id = 0;
            int count = 0;
            if (pair.size() != 2 || !engine::TryParseInt(pair[0], id) || !engine::TryParseInt(pair[1], count)) {
                why = "data recovery item is not \"id,count\": " + piece;
                return std::nullopt;
            }
            // The item map holds one count per id, so a second entry would silently replace the
            // first; the record is refused instead.
            if (!named.insert(id).second) {
                why = "data recovery item " + std::to_string(id) + " is named twice";
                return std::nullopt;
            }
            // Tested before the append, so exactly MaxRecoveryItems items pass: with a limit of 2,
            // the third item refuses the record.
            if (pieces.size() >= limits.MaxRecoveryItems) {
                why = "data recovery names more than " + std::to_string(limits.MaxRecoveryItems) + " items";
                return std::nullopt;
            }
            pieces.emplace_back(id, count);
        }
        for (const auto& [id, count] : pieces) {
            plan.items[id] = count;
        }
    }
    return plan;
}

void RememberRecoveryId(std::int32_t id)
{
    // Mirrors the check in ApplyDataRecovery, where only ids above 0 are looked up; other records
    // carry no mark.
    if (id <= 0) {
        return;
    }
    std::vector<std::int32_t> ids = AppliedRecoveryIds();
    // Keeps each id in the stored list once and avoids rewriting the store when nothing changes.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
        EncryptSet::SetData(HttpUtils::kDataRecoveryIdsKey, ids);
    }
}

} // namespace

// Cuts the base before its last "/q7v", so "abcdef/q7v/v2" gives "abcdef" and the callers can
// append their own paths. A match at index 5 or lower, or none at all, leaves the base as it is.
std::string HttpUtils::ServerAddressOf(std::string_view base)
{
    const std::size_t at = base.rfind("/q7v");
    return std::string(at != std::string_view::npos && at > 5 ? base.substr(0, at) : base);
}

std::string HttpUtils::ServerAddress()
{
    if (mHostUrl.empty()) {
        // An empty address (no configuration yet) is not kept, so a later call can still form one.
        mHostUrl = ServerAddressOf(HttpService::Instance().GetRequestAddress());
    }
    return mHostUrl;
}

bool HttpUtils::EnsureUrls()
{
    // TimeUrl stands for all four URLs, because they are filled together below. Once it is set,
    // nothing is rebuilt, so the country code in the local ranking URL stays the one read at that
    // moment.
    if (!TimeUrl.empty()) {
        return true;
    }
    const std::string address = ServerAddress();
    // The URLs stay empty and the next call tries again. HttpGet and HttpPost report an empty URL
    // to their callback as a failure, which is why callers here can ignore the result.
    if (address.empty()) {
        return false;
    }
    TimeUrl = address + "/q7v/v2/getTimestamp";
    WorldRankListUrl = engine::Format("{0}/q7v/global/rank?isCompress={1}", address, true);
    CountryCodeRankListUrl = engine::Format("{0}/q7v/local/rank?countryCode={1}&isCompress={2}", address,
                                            DeviceFunction::CountryCode().value_or(""), true);
    ReportedWorldRankListUrl = address + "/q7v/rank/data/upload";
    return true;
}

// Built anew for each POST, so a changed user id or language is sent with the next request. An
// unknown country is sent as an empty text.
HttpRequest::HeaderMap HttpUtils::GetHeaders()
{
    HttpRequest::HeaderMap headers;
    headers["Content-Type"] = HttpRequest::kJsonContentType;
    headers["client-name"] = GameData::AppName();
    headers["uid"] = DeviceFunction::DeviceId();
    headers["userid"] = CommonDataManager::Instance().UserID();
    headers["version"] = std::to_string(NativeUtils::AppVersionCode());
    headers["language"] = NativeUtils::SystemLanguage();
    headers["countryCode"] = DeviceFunction::CountryCode().value_or("");
    return headers;
}

void HttpUtils::HttpGet(const std::string& url, ResponseCallback callback)
{
    if (!IsAbsoluteHttpUrl(url)) {
        // No server address could be formed: nothing is sent; the caller hears a failure next frame.
        engine::MainThread::Post([callback = std::move(callback)] { callback(false, ""); });
        return;
    }
    // The callback is moved into the closure because the reply arrives after this call has
    // returned; the URL is copied along for the log line about an oversized reply.
    HttpRequest::Get(url, [url, callback = std::move(callback)](bool success, const std::string& text) {
        if (ReplyTooLarge(url, success, text)) {
            callback(false, "reply too large");
            return;
        }
        callback(success, text);
    });
}

void HttpUtils::HttpPost(const std::string& url, const std::string& body, ResponseCallback callback)
{
    if (!IsAbsoluteHttpUrl(url)) {
        // Handed to the main thread queue and not called directly, so the caller's own code
        // finishes before its callback runs, as with a real reply.
        engine::MainThread::Post([callback = std::move(callback)] { callback(false, ""); });
        return;
    }
    HttpRequest::Post(url, body, GetHeaders(),
                      [url, callback = std::move(callback)](bool success, const std::string& text) {
                          if (ReplyTooLarge(url, success, text)) {
                              callback(false, "reply too large");
                              return;
                          }
                          callback(success, text);
                      });
}

// Unwraps the usual envelope for the caller: {"code":1,"data":{"id":5}} arrives as {"id":5}.
// Transport errors, text that is not JSON and any integer code other than 1 arrive as failures,
// with the reply or the parse error as text.
void HttpUtils::Post(const std::string& url, const std::string& body, ResponseCallback callback)
{
    HttpPost(url, body, [callback = std::move(callback)](bool success, const std::string& text) {
        if (!success) {
            callback(false, text);
            return;
        }
        const engine::JsonParseResult parsed = engine::ParseJson(text);
        if (!parsed.Ok()) {
            callback(false, parsed.error);
            return;
        }
        const std::optional<std::int64_t> code = IntegerOf(engine::FindMember(parsed.value, "code"));
        if (code && *code != 1) {
            // An error code is a failure, whatever the transport says.
            callback(false, text);
            return;
        }
        const engine::Json* data = engine::FindMember(parsed.value, "data");
        // Without an integer code, or without a data member, the reply is not treated as an
        // envelope and the whole text is handed over as a success.
        callback(true, code && data != nullptr ? engine::DumpJson(*data) : text);
    });
}

// Starts the time request followed by the configuration pull, at most once per kExchangeInterval.
// Calls inside the interval are dropped, not queued, so a caller can't count on a fresh pull.
void HttpUtils::BaseRequest()
{
    const float now = RealTime();
    if (mLastRequest > 0.0f && now - mLastRequest < kExchangeInterval) {
        return;
    }
    // Set before the reply is known, so a failed exchange uses up the interval as well.
    mLastRequest = now;
    FetchServerTime([] { FetchConfigs(); });
}

// Sets the shared server clock and then runs the continuation. On any failure or refused reply the
// clock keeps its value and the continuation is not called, so the configuration pull behind it
// doesn't start.
void HttpUtils::FetchServerTime(std::function<void()> continuation)
{
    EnsureUrls();
    HttpGet(TimeUrl, [continuation = std::move(continuation)](bool success, const std::string& text) {
        if (!success) {
            engine::Log::Warning(text);
            return;
        }
        const engine::JsonParseResult parsed = engine::ParseJson(text);
        if (!parsed.Ok()) {
            engine::Log::Warning(parsed.error);
            return;
        }
        // Milliseconds since 1970 are always outside the 32-bit range; anything smaller is not a time.
        const std::optional<std::int64_t> ms = IntegerOf(engine::FindMember(parsed.value, "data"));
        if (!IsCodeOne(parsed.value) || !ms ||
            (*ms >= std::numeric_limits<std::int32_t>::min() && *ms <= std::numeric_limits<std::int32_t>::max())) {
            return;
        }
        // Milliseconds to whole seconds: 1700000000999 becomes 1700000000. Stored before the
        // continuation, so the work started there already sees the new time.
        DateTools::serverTimestamp = *ms / 1000;
        if (continuation) {
            continuation();
        }
    });
}

// Pulls the given configuration types, or all when no list is given. The stored versions go along
// in "map", so the server can tell which entries this device already holds.
void HttpUtils::FetchConfigs(std::optional<std::vector<std::string>> typeList)
{
    engine::Json body = engine::Json::object();
    body["app"] = GameData::AppName();
    if (typeList && !typeList->empty()) {
        body["configTypeList"] = *typeList;
    }
    engine::Json versions = engine::Json::object();
    for (const auto& [type, version] : RemoteConfig::LoadDataVersion()) {
        // With a list, only the versions of the named types are sent; with an empty list, none
        // are.
        if (!typeList || std::find(typeList->begin(), typeList->end(), type) != typeList->end()) {
            versions[type] = version;
        }
    }
    if (!versions.empty()) {
        body["map"] = std::move(versions);
    }
    HttpPost(ServerAddress() + kConfigQueryPath, engine::DumpJson(body), [](bool success, const std::string& text) {
        if (!success) {
            // A transport failure still finishes, so the game is set up from the entries stored by
            // earlier pulls.
            OnFetchConfigFinish(false);
            return;
        }
        const std::optional<engine::Json> data = PullData(text);
        if (!data) {
            return; // not a success envelope: nothing stored, applied or refreshed
        }
        std::string stored;
        std::vector<std::string> refused;
        const std::size_t limit = ServerLimits::Get().MaxConfigEntryBytes;
        for (const auto& [type, value] : data->items()) {
            // The two bookkeeping members are not entries and are left to MergeDataVersions. A
            // null value does not overwrite what is stored.
            if (type != RemoteConfigType::dataVersion && type != RemoteConfigType::dataDisable && !value.is_null()) {
                std::string entry = engine::DumpJson(value);
                if (entry.size() > limit) {
                    // The stored entry and its version stay; the server sends the entry again.
                    engine::Log::Warning("HttpUtils: the configuration entry \"" + type + "\" of " +
                                         std::to_string(entry.size()) + " bytes is larger than " +
                                         std::to_string(limit) + " bytes and is not stored");
                    refused.push_back(type);
                    continue;
                }
                RemoteConfig::SaveConfig(type, entry);
                stored += (stored.empty() ? "" : ", ") + type;
            }
        }
        engine::Log::Info("HttpUtils: configuration pull answered, stored: " + (stored.empty() ? "none" : stored));
        // Follows the saving of the entries, so a version is recorded only after its entry was
        // handed to the store. The finish step comes last because it reads the stored entries
        // back.
        MergeDataVersions(*data, refused);
        OnFetchConfigFinish(true);
    });
}

// Rebuilds server-driven game state from the stored configuration. The result flag is ignored on
// purpose of the same path: after a failed pull the same steps run on the older entries.
void HttpUtils::OnFetchConfigFinish(bool /*success*/)
{
    UserData::InitServerGameDataInfo(RemoteConfig::GetConfig(RemoteConfigType::GameConfig));
    UserData::InitSignModel(true);
    RequestActivityManager::Instance().RefreshAllActivity();
    const std::string userId = CommonDataManager::Instance().UserID();
    const bool whiteListed =
        std::find(GameConfig::WhiteList.begin(), GameConfig::WhiteList.end(), userId) != GameConfig::WhiteList.end();
    // Outside production everyone gets the debug options; in production only user ids on the white
    // list do.
    if (GameData::DebugMode() || whiteListed) {
        DebugOptionsOverlay::Init();
        DebugOptionsOverlay::AddOptionContainer(std::make_shared<DebugSROptions>());
    }
}

// Post has already removed the envelope, so ApplyDataRecovery receives the text of the data member
// alone. A failure changes nothing.
void HttpUtils::DataRecoveryRequest()
{
    engine::Json body = engine::Json::object();
    body["app"] = GameData::AppName();
    Post(ServerAddress() + kDataRecoveryPath, engine::DumpJson(body), [](bool success, const std::string& text) {
        if (success) {
            ApplyDataRecovery(text);
        }
    });
}

// Works in three stages: refuse a record whose id is already kept, read it completely through
// ReadRecovery, then apply the plan. All early returns lie before the first change, so a refused
// record leaves the player's data as it was.
void HttpUtils::ApplyDataRecovery(const std::string& text)
{
    RewardRecoverResponse record;
    std::string error;
    if (!engine::FromJsonText(text, record, &error)) {
        engine::Log::Warning("HttpUtils: data recovery reply does not map: " + error);
        return;
    }
    // A record is applied once: its id is kept when applied, and a kept id changes nothing.
    if (record.id > 0) {
        const std::vector<std::int32_t> applied = AppliedRecoveryIds();
        if (std::find(applied.begin(), applied.end(), record.id) != applied.end()) {
            engine::Log::Warning("HttpUtils: data recovery " + std::to_string(record.id) + " was applied already");
            return;
        }
    }
    // Read whole before anything changes: a record that does not read is left unmarked, so the server
    // can send it again corrected.
    std::string why;
    const std::optional<RecoveryPlan> plan = ReadRecovery(record, why);
    if (!plan) {
        engine::Log::Warning("HttpUtils: " + why + "; the record (id " + std::to_string(record.id) +
                             ") is not applied and not marked, so it can come again corrected");
        return;
    }

    // What it gives and the mark that it was given reach the store in one commit.
    engine::PrefsTransaction recovery;
    if (plan->removeAds) {
        RemoveAdManager::Instance().SetIsAdRemoved(true);
    }
    if (plan->honorPassVip) {
        HonorPassManager& pass = HonorPassManager::Instance();
        const HonorPassConfig* config = pass.honorPassConfig();
        // The pass is granted only while it is open for the current play level and not bought yet.
        // This runs before the level is restored, so the level tested is the one the player had
        // before.
        if (config != nullptr && config->IsOpen(UserData::PlayLevel()) && !config->isBuy) {
            pass.BuyVipSuccess();
        }
    }
    bool levelChanged = false;
    if (plan->level && *plan->level != UserData::PlayLevel()) {
        // The setter takes the last passed level while the record names the one to play: for level
        // 15, 14 is set as passed and the event carries 15.
        UserData::SetLevelPass(*plan->level - 1);
        AppArchitecture::Interface().SendEvent(EvtDebugLevelUpdate{*plan->level});
        AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::BattlePassStateChange));
        // Subject to the interval in BaseRequest, so this may send nothing.
        BaseRequest();
        levelChanged = true;
    }
    if (plan->items.find(ItemConfig::Item_StarID) != plan->items.end()) {
        levelChanged = false; // the star grant reports the ranking itself
    }
    if (!plan->items.empty()) {
        CommomRewardPopTip::ShowRewardPopUIPanel(plan->items, I18n::GetValueOr("Recovery_Title", "Data Recovery"));
        UserData::AddItemNotBroad(plan->items, false);
    }
    // Runs after the items are added, and only when the level changed and no star item was in the
    // plan; otherwise the ranking would be reported twice.
    if (levelChanged) {
        UserData::ReportRankWinLevelAndStar(UserData::PlayLevel(), 0);
    }
    RememberRecoveryId(record.id);
}

void HttpUtils::ReportRankData()
{
    // Counts calls, not sent reports: it goes up even when no application runs and the method
    // returns below.
    ++s_ReportRankDataCount;
    if (engine::Application::Instance() == nullptr) {
        return; // no running game, no server
    }
    EnsureUrls();
    WorldRankBody body;
    body.mid = StringTools::GetUniqueId();
    body.nikeName = UserData::UserName();
    body.headId = UserData::HeadID();
    body.badgeId = UserData::BadgeID();
    body.starAmount = UserData::GetStarHave();
    body.maxLevel = UserData::PassLevel();
    body.passVip = UserData::PassVip();
    body.countryCode = DeviceFunction::CountryCode().value_or("");
    HttpPost(ReportedWorldRankListUrl, engine::ToJsonText(body), [](bool success, const std::string& text) {
        if (success) {
            engine::Log::Info("ReportedRankSucceed");
        } else {
            engine::Log::Warning(engine::Format("req.{0}->{1}", "FetchGroupRankList", text));
        }
    });
}

// Shared by both rankings; the reference is the caller's own timestamp, so fetching one list does
// not block the other.
void HttpUtils::FetchRank(float& lastFetch, const std::string& url, ResponseCallback callback)
{
    const float now = RealTime();
    if (lastFetch > 0.0f && now - lastFetch < kRankFetchInterval) {
        // Within the interval the callback is not called at all; only the waiting panel is hidden.
        // A caller must not rely on the callback to finish its work.
        UserData::ShowOrHideBuyWattingUIPanel(false);
        return;
    }
    // Set at sending, so a failed fetch also has to wait out the interval before the next try.
    lastFetch = now;
    HttpService::Instance().Get(
        url, [callback](const engine::Json* data) { callback(true, engine::DumpJson(*data)); },
        [callback](const engine::Json* reply) { callback(false, reply != nullptr ? engine::DumpJson(*reply) : ""); });
}

void HttpUtils::FetchWorldRank(ResponseCallback callback)
{
    EnsureUrls();
    FetchRank(mLastRequest1, WorldRankListUrl, std::move(callback));
}

// Fetches the ranking of the country code the device reported when the URLs were built, whichever
// country that is.
void HttpUtils::FetchChinaRank(ResponseCallback callback)
{
    EnsureUrls();
    FetchRank(mLastRequest2, CountryCodeRankListUrl, std::move(callback));
}

void HttpUtils::UpdateTopCollectTask()
{
    UpdateTopCollectTask(RemoteConfig::GetConfig(RemoteConfigType::TopCollectTask));
}

void HttpUtils::UpdateTopCollectTask(const std::string& taskConfig)
{
    // An empty configuration leaves the current tasks as they are.
    if (!taskConfig.empty()) {
        TaskManager::Instance().InitTaskFromServer(taskConfig, true);
    }
}

std::string HttpUtils::GetBody(std::string_view configType)
{
    engine::Json body = engine::Json::object();
    body["configType"] = std::string(configType);
    body["app"] = GameData::AppName();
    body["kind"] = "appConfig";
    return engine::DumpJsonPretty(body);
}

bool HttpUtils::IsValidObject(const engine::Json& node) { return engine::IsNonEmptyObject(node); }

void HttpUtils::UpdateGuidanceConfig(const std::string& text)
{
    // An exception derived from std::exception ends here as a warning, so bad guidance text cannot
    // break off the caller's work.
    try {
        GuidanceManager::Instance().TryPraseGuidanceConfig(text);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("HttpUtils: guidance configuration: ") + error.what());
    }
}

// Returns the shared state to that of a new process: cleared URLs make EnsureUrls build them again
// from the current address, and zero timestamps let the next request through without waiting.
void HttpUtils::ResetForTests()
{
    mHostUrl.clear();
    TimeUrl.clear();
    mLastRequest = 0.0f;
    WorldRankListUrl.clear();
    CountryCodeRankListUrl.clear();
    ReportedWorldRankListUrl.clear();
    mLastRequest1 = 0.0f;
    mLastRequest2 = 0.0f;
    s_ReportRankDataCount = 0;
    ServerLimits::Reload();
}
