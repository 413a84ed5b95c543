/*
 * Prices revives for each kind by joining the revive table, the stored day cache and one
 * ReviveContext per kind. Awake loads the cache, decides whether it still belongs to today and
 * builds the contexts from it or afresh. Queries read the contexts, while the three revive events
 * change one context and then write the cache, so a restart on the same day resumes at the same
 * place. A kind without a context reports itself as disabled and ignores events.
 */
#include "shell/level/ReviveManager.h"

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"
#include "services/UserData.h"

#include <charconv>
#include <cmath>

namespace {

// The name is the key in both the revive table and the stored cache, so changing it would cut a
// kind off from its saved place.
constexpr const char* KindName(ReviveType type) { return type == ReviveType::Slot ? "Slot" : "Time"; }

// Rounds down for times before 1970 too, where plain division would round towards zero: -1 gives
// day -1, not day 0.
std::int64_t UtcDay(std::int64_t unixSeconds)
{
    constexpr std::int64_t day = 86400;
    return unixSeconds >= 0 ? unixSeconds / day : -((-unixSeconds + day - 1) / day);
}

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

// The text "0, 0.6,,x" gives 0, 0.6 and 0: blanks around an entry are trimmed, the empty entry
// vanishes and x becomes 0, which ReviveContext treats as an advert step.
std::vector<float> ReviveData::ParseFactors(const std::string& text)
{
    std::vector<float> factors;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The last entry has no comma after it, so the search result is cut to the text length;
        // start then passes the end and the loop stops.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string entry = Trim(std::string_view(text).substr(start, comma - start));
        if (!entry.empty()) {
            float value = 0.0f;
            const char* end = entry.data() + entry.size();
            // from_chars does not accept a leading plus, so it is stepped over. Reading must reach
            // the end of the entry, which makes "0.6x" a 0 and not 0.6.
            const auto [ptr, ec] = std::from_chars(entry.data() + (entry.front() == '+' ? 1 : 0), end, value);
            factors.push_back(ec == std::errc() && ptr == end ? value : 0.0f);
        }
        start = comma + 1;
    }
    return factors;
}

ReviveData ReviveData::From(const ReviveModel& model, bool purchaseModel)
{
    ReviveData data;
    data.Type = model.type;
    data.IsPurchaseType = purchaseModel;
    data.DiscountInfo1 = ParseFactors(model.discountInfo1);
    data.DiscountInfo2 = ParseFactors(model.discountInfo2);
    data.DiscountInfo3 = ParseFactors(model.discountInfo3);
    data.DiamondBalance = model.diamondBalance;
    data.MaxReviveNum = model.maxReviveNum;
    data.UnlockStage = model.unlockStage;
    return data;
}

std::string ReviveInfo::ToString() const
{
    return engine::Format("HasAd:{0},Discount:{1:F2}", HasAd ? 1 : 0, Discount);
}

int ReviveManager::DiscountedPrice(float factor, int fullPrice)
{
    char text[32];
    // Stays in use as the plain widened factor if the text conversion fails.
    double written = factor;
    if (const auto [end, error] = std::to_chars(text, text + sizeof(text), factor); error == std::errc()) {
        std::from_chars(text, end, written);
    }
    const double product = written * static_cast<double>(fullPrice);
    // Rounding to 4 decimals removes the noise of the double product before the ceiling sees it. A
    // real fraction still goes up: 0.85 x 1990 is 1691.5 and costs 1692.
    return static_cast<int>(std::ceil(std::round(product * 10000.0) / 10000.0));
}

// Both kinds are written even if the map lacks one, which then gets a record of zeros.
std::string ReviveManager::CacheToJson(const ReviveCache& cache)
{
    engine::Json map = engine::Json::object();
    for (ReviveType type : {ReviveType::Slot, ReviveType::Time}) {
        const auto it = cache.DataMap.find(type);
        map[KindName(type)] = engine::ToJson(it != cache.DataMap.end() ? it->second : ReviveCacheData{});
    }
    engine::Json json = engine::Json::object();
    json["DateTime"] = cache.DateTime;
    json["DataMap"] = std::move(map);
    return json.dump();
}

// DateTime must be present as an integer, while DataMap or either kind in it may be absent; an
// absent kind later gets a context without a cache entry. One unreadable entry rejects the whole
// cache.
std::optional<ReviveCache> ReviveManager::CacheFromJson(const std::string& text)
{
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok() || !parsed.value.is_object()) {
        return std::nullopt;
    }
    const engine::Json& json = parsed.value;
    ReviveCache cache;
    const auto date = json.find("DateTime");
    if (date == json.end() || !date->is_number_integer()) {
        return std::nullopt;
    }
    cache.DateTime = date->get<std::int64_t>();
    if (const auto map = json.find("DataMap"); map != json.end()) {
        if (!map->is_object()) {
            return std::nullopt;
        }
        for (ReviveType type : {ReviveType::Slot, ReviveType::Time}) {
            if (const auto entry = map->find(KindName(type)); entry != map->end()) {
                ReviveCacheData data;
                if (!engine::FromJson(*entry, data)) {
                    return std::nullopt;
                }
                cache.DataMap[type] = data;
            }
        }
    }
    return cache;
}

void ReviveManager::Awake() { Start(); }

void ReviveManager::Start()
{
    const std::int64_t now = DateTools::GetTimestamp_10();
    std::optional<ReviveCache> stored;
    if (const std::string text = EncryptSet::GetString(CacheKey, ""); !text.empty()) {
        stored = CacheFromJson(text);
        if (!stored) {
            // A damaged cache costs the player only today's ladder position: start the day afresh.
            engine::Log::Warning("[ReviveManager] the stored ReviveCache does not read; a new one is made");
        }
    }
    // The days must be equal, so a clock set back to an earlier day also starts afresh. DateTime
    // is not renewed on this path, and nothing is saved because nothing has moved.
    if (stored && UtcDay(stored->DateTime) == UtcDay(now)) {
        mCacheData = std::move(stored);
        BuildContexts(&*mCacheData);
        return;
    }
    // The contexts come before the save because SaveCache copies their state over the zero entries
    // below. Saved without them, AdCount would be 0 and a restart the same day would lose the
    // opening advert.
    BuildContexts(nullptr);
    ReviveCache fresh;
    fresh.DateTime = now;
    fresh.DataMap[ReviveType::Slot] = {};
    fresh.DataMap[ReviveType::Time] = {};
    mCacheData = std::move(fresh);
    SaveCache();
}

void ReviveManager::BuildContexts(const ReviveCache* cache)
{
    // Cleared first, so that a table that fails to load leaves no old prices behind.
    mReviveCtxMap.clear();
    mReviveInfoExtra.reset();
    std::string text = RemoteConfig::GetConfig(RemoteConfigType::ReviveConfig);
    // The bundled table stands in only for an empty remote one; a remote text that does not parse
    // ends the build.
    if (text.empty()) {
        text = engine::Resources::TryLoadText("Configs/ReviveConfig").value_or("");
    }
    if (text.empty()) {
        return;
    }
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok() || !parsed.value.is_object()) {
        engine::Log::Error("[ReviveManager] " +
                           (parsed.Ok() ? std::string("the revive table is not an object") : parsed.error));
        return;
    }
    const engine::Json& table = parsed.value;
    const bool buyer = UserData::IsPurchaseUser();
    const char* modelName = buyer ? "reviveConfigIAP" : "reviveConfig";
    // A kind missing from the table is skipped, but a broken one ends the build. As Time is read
    // first, a broken Slot leaves Time working, without the Extra limits.
    for (ReviveType type : {ReviveType::Time, ReviveType::Slot}) {
        const auto member = table.find(KindName(type));
        if (member == table.end()) {
            continue;
        }
        const auto model = member->is_object() ? member->find(modelName) : member->end();
        ReviveModel read;
        std::string error;
        if (!member->is_object() || model == member->end()) {
            engine::Log::Error(std::string("[ReviveManager] ") + KindName(type) + " has no " + modelName);
            return;
        }
        if (!engine::FromJson(*model, read, &error)) {
            engine::Log::Error("[ReviveManager] " + error);
            return;
        }
        const ReviveCacheData* entry = nullptr;
        if (cache != nullptr) {
            if (const auto found = cache->DataMap.find(type); found != cache->DataMap.end()) {
                entry = &found->second;
            }
        }
        mReviveCtxMap.emplace(type, ReviveContext(ReviveData::From(read, buyer), entry));
    }
    if (const auto extra = table.find("Extra"); extra != table.end()) {
        ReviveInfoExtra read;
        std::string error;
        if (engine::FromJson(*extra, read, &error)) {
            mReviveInfoExtra = read;
        } else {
            engine::Log::Error("[ReviveManager] " + error);
        }
    }
}

void ReviveManager::SaveCache()
{
    if (!mCacheData) {
        return;
    }
    // A kind the table does not define keeps its entry as it was.
    for (ReviveType type : {ReviveType::Slot, ReviveType::Time}) {
        if (const auto it = mReviveCtxMap.find(type); it != mReviveCtxMap.end()) {
            mCacheData->DataMap[type] = it->second.ToCache();
        }
    }
    EncryptSet::SetString(CacheKey, CacheToJson(*mCacheData));
}

// HasAd and Discount are filled in even while Enable is false, so callers have to look at Enable
// themselves.
ReviveInfo ReviveManager::GetReviveInfo(ReviveType type) const
{
    const auto it = mReviveCtxMap.find(type);
    if (it == mReviveCtxMap.end()) {
        return {};
    }
    return {it->second.Enable(), it->second.HasAd(), it->second.Discount()};
}

int ReviveManager::GetExtraAd(ReviveType type) const
{
    if (!mReviveInfoExtra) {
        return 0;
    }
    const ReviveInfoExtra& extra = *mReviveInfoExtra;
    const int level = UserData::PlayLevel();
    if (type == ReviveType::Time) {
        // With timeLv 10, level 10 still gets timeAd1 and level 11 is the first to get timeAd2.
        return level > extra.timeLv ? extra.timeAd2 : extra.timeAd1;
    }
    return level > extra.slotLv ? extra.slotAd2 : extra.slotAd1;
}

// Returns null for a locked kind too, so its place does not move before the unlock level is
// passed. The pointer leads into mReviveCtxMap and dies when BuildContexts clears the map.
ReviveContext* ReviveManager::EnabledContext(ReviveType type)
{
    const auto it = mReviveCtxMap.find(type);
    return it != mReviveCtxMap.end() && it->second.Enable() ? &it->second : nullptr;
}

// Moves the ladder only; no coins are taken here.
void ReviveManager::MoneyRevive(ReviveType type)
{
    if (ReviveContext* context = EnabledContext(type)) {
        context->UseMoney();
        SaveCache();
    }
}

void ReviveManager::AdRevive(ReviveType type)
{
    if (ReviveContext* context = EnabledContext(type)) {
        context->UseAd();
        SaveCache();
    }
}

void ReviveManager::CloseRevive(ReviveType type)
{
    if (ReviveContext* context = EnabledContext(type)) {
        context->CloseWindow();
        SaveCache();
    }
}
